#!/usr/bin/env bash
# End to end: the real game binary in a real window under a virtual X server, played as a
# person plays it: pointer motion and clicks held over several frames (xdotool), keys held for
# a tenth of a second (XTEST through the probe tests/e2e/x11_probe.c, quick enough for the
# level clock). The results are read from the files the game writes and from screenshots of
# its window:
#   1. a new campaign: the title card, level 0 played to a win with the level tool's solution,
#      the won card, the next level's title card, the back button: "Saves/Zapis 1.sav";
#   2. the continue screen lists that save, its floppy button resumes the campaign, a step and
#      the back button store the new position, a second resume restores it;
#   3. the user maps browser: copy a level, delete the copy, edit a level, paint a cell, save;
#   4. the window's close request ends the process with status 0.
# Whatever binary the build directory holds is played; in the sanitizer build that is the
# AddressSanitizer one, and any sanitizer report fails the test.
#
#   bash test_e2e.sh BUILD_DIR SOURCE_DIR
# With VARKEL_E2E_KEEP=1 the work directory (screenshots, the game's files) is kept on success;
# VARKEL_E2E_TRACE=1 tells how long each click and wait took.
set -u

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
started_at=$SECONDS

work="$(mktemp -d /tmp/varkel-e2e.XXXXXX)"
game_dir="$work/game"
game_err="$work/game-stderr.txt"
probe="$work/x11-probe"
step_name="setting up"
xvfb_pid=""
game_pid=""
watchdog_pid=""
window=""
shot_count=0
last_shot=""
keep_work="${VARKEL_E2E_KEEP:-0}"

# Ends a process started here: politely first (Xvfb then removes its lock file), then surely.
end_process() { # PID
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 30); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$1" 2>/dev/null
    wait "$1" 2>/dev/null
}
cleanup() {
    end_process "$watchdog_pid"
    end_process "$game_pid"
    end_process "$xvfb_pid"
    [ "$keep_work" -eq 1 ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

note() { echo "e2e [$((SECONDS - started_at)) s] $*"; }

# Screenshot of the game's window into the work directory; its path is left in last_shot.
shot() { # NAME
    shot_count=$((shot_count + 1))
    last_shot="$work/shot-$(printf '%02d' "$shot_count")-$1.png"
    if [ -z "$window" ] || ! timeout 10 "$probe" shot "$window" "$last_shot" 2>/dev/null; then
        last_shot="(no screenshot: the window is gone)"
    fi
}

fail() {
    keep_work=1
    echo "FAIL in step: $step_name"
    echo "  $*"
    shot failure
    echo "  screenshot: $last_shot"
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
        echo "  the game is no longer running"
    fi
    if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$game_err" 2>/dev/null; then
        echo "  the game's stderr holds a sanitizer report"
    fi
    echo "  work directory kept: $work"
    echo "---- game stderr ($game_err) ----"
    cat "$game_err" 2>/dev/null
    echo "---- end of game stderr ----"
    exit 1
}

step() {
    step_name="$*"
    note "$step_name"
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then fail "the game has ended"; fi
}

# --- tools: xvfb, xdotool, and a C compiler with the X11 headers for the probe --------------

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v xdotool >/dev/null || missing+=(xdotool)
command -v cc >/dev/null || missing+=(gcc)
[ -e /usr/include/X11/Xlib.h ] || missing+=(libx11-dev)
compgen -G "/usr/lib/*/libXtst.so.6" >/dev/null || compgen -G "/usr/lib/libXtst.so.6" >/dev/null ||
    missing+=(libxtst6)
if [ ${#missing[@]} -gt 0 ]; then
    note "installing ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo -n)
    export DEBIAN_FRONTEND=noninteractive
    timeout 600 "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 update -qq >/dev/null &&
        timeout 600 "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
            --no-install-recommends "${missing[@]}" >/dev/null ||
        fail "could not install ${missing[*]}"
fi
cc -std=c11 -D_POSIX_C_SOURCE=200809L -O2 -Wall -Wextra -Werror -o "$probe" \
    "$source/tests/e2e/x11_probe.c" -lX11 -l:libXtst.so.6 || fail "the probe does not compile"

[ -x "$build/varkel" ] || fail "no game binary at $build/varkel"
[ -x "$build/varkel-maps" ] || fail "no level tool at $build/varkel-maps"

# --- the game's data in a fresh working directory --------------------------------------------

step "copying the game's data"
mkdir -p "$game_dir"
cp -R "$source/Maps" "$game_dir/Maps" || fail "no Maps in $source"
cp -R "$source/UserMaps" "$game_dir/UserMaps" || fail "no UserMaps in $source"
if [ -d "$build/Assets/imgs" ]; then
    ln -s "$build/Assets" "$game_dir/Assets"
elif [ -d "$source/Assets/imgs" ]; then
    ln -s "$source/Assets" "$game_dir/Assets"
elif [ -x "$build/gen-assets" ]; then
    "$build/gen-assets" "$game_dir" >/dev/null || fail "gen-assets failed"
else
    fail "no Assets (with imgs) in $build or $source, and no gen-assets to make them"
fi

# --- level files, read the way the game reads them --------------------------------------------

map_key() { # FILE KEY: the value of a key line
    sed -n "s/^$2=//p" "$1" | tr -d '\r' | head -n 1
}
map_rows() { # FILE: the tile block
    tr -d '\r' <"$1" | sed -n '/^mapstart$/,/^mapend$/p' | sed '1d;$d'
}
# Every cell with one of the letters, as "x y" lines, row by row, left to right.
map_cells() { # FILE LETTER
    map_rows "$1" | awk -v letter="$2" '{
        for (x = 1; x <= length($0); ++x) if (substr($0, x, 1) == letter) print x - 1, NR - 1 }'
}
# The files of a level directory in the game's order: by "difficulty" key, then by name with
# lower-case letters folded to upper case.
library_order() { # DIR
    local file name
    for file in "$1"/*; do
        [ -f "$file" ] || continue
        name="$(basename "$file")"
        printf '%s\t%s\t%s\n' "$(map_key "$file" difficulty)" \
            "$(printf '%s' "$name" | tr 'a-z' 'A-Z')" "$name"
    done | LC_ALL=C sort -s -t "$(printf '\t')" -k1,1n -k2,2 | cut -f 3
}
mapfile -t campaign < <(library_order "$game_dir/Maps")
[ ${#campaign[@]} -ge 2 ] || fail "Maps holds fewer than two levels: ${campaign[*]}"
level0="$game_dir/Maps/${campaign[0]}"
level1="$game_dir/Maps/${campaign[1]}"

solve() { # FILE: prints the moves
    local out
    out="$(timeout 120 "$build/varkel-maps" solve --max-seconds 60 "$1" 2>/dev/null)"
    printf '%s\n' "$out" | sed -n 's/^solution: //p'
}
solution0="$(solve "$level0")"
[ -n "$solution0" ] || fail "varkel-maps found no solution for $level0"
solution1="$(solve "$level1")"
[ -n "$solution1" ] || fail "varkel-maps found no solution for $level1"
note "level 0 is ${campaign[0]}: ${#solution0} moves; level 1 is ${campaign[1]}"

# --- X server and the game -------------------------------------------------------------------

step "starting Xvfb"
display=""
for n in $(seq 90 189); do
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >"$work/xvfb-$n.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        if DISPLAY=":$n" timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
            display=":$n"
            break
        fi
        sleep 0.1
    done
    [ -n "$display" ] && kill -0 "$xvfb_pid" 2>/dev/null && break
    end_process "$xvfb_pid"
    xvfb_pid=""
    display=""
done
[ -n "$display" ] || fail "no X server could be started on displays :90 to :189"
export DISPLAY="$display"
note "Xvfb on $DISPLAY"

step "starting the game"
(
    cd "$game_dir" || exit 1
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1"
    exec "$build/varkel"
) >"$work/game-stdout.txt" 2>"$game_err" &
game_pid=$!
# Should this script be killed outright (no trap runs then), a watchdog ends the X server and
# the game once it is gone.
script_pid=$$
(
    # Gone, or a zombie not yet reaped.
    while state="$(sed 's/.*) //' "/proc/$script_pid/stat" 2>/dev/null)" && [ "${state%% *}" != Z ]; do
        sleep 1
    done
    kill "$game_pid" "$xvfb_pid" 2>/dev/null
) >/dev/null 2>&1 &
watchdog_pid=$!

for _ in $(seq 300); do
    window="$(timeout 5 xdotool search --onlyvisible --name '^varkel\.$' 2>/dev/null | head -n 1)"
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done
[ -n "$window" ] || fail "no window named \"varkel.\" within 30 s"
timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || fail "cannot focus the window"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = "1280x720" ] || fail "window size $geometry, expected 1280x720"

# --- input and pictures ------------------------------------------------------------------------

mouse_x=0
mouse_y=0
# Moves the pointer to a window position over a few intermediate points, as a hand does.
move_to() { # X Y
    local args=() i x y
    for i in 1 2 3 4; do
        x=$((mouse_x + ($1 - mouse_x) * i / 4))
        y=$((mouse_y + ($2 - mouse_y) * i / 4))
        args+=(mousemove --window "$window" "$x" "$y" sleep 0.02)
    done
    timeout 10 xdotool "${args[@]}" || fail "xdotool could not move the pointer"
    mouse_x=$1
    mouse_y=$2
}
# The game samples the mouse once a frame, so a click is a press held over several frames:
# a tenth of a second, and longer while the game has not yet drawn the press (a busy machine
# delays frames). A button shows its hover look, then its pressed look.
click() { # X Y
    local area="$(($1 - 20)),$(($2 - 20)),40,40" look hover=0 press=0
    if [ "$1" -ne "$mouse_x" ] || [ "$2" -ne "$mouse_y" ]; then
        look="$(region_hash $(($1 - 20)) $(($2 - 20)) 40 40)"
        move_to "$1" "$2"
        hover="$(timeout 10 "$probe" wait "$window" 1000 "$area!=$look" 2>/dev/null || echo -)"
    fi
    look="$(region_hash $(($1 - 20)) $(($2 - 20)) 40 40)"
    timeout 10 xdotool mousedown 1 || fail "xdotool could not press the mouse button"
    sleep 0.1
    press="$(timeout 10 "$probe" wait "$window" 2000 "$area!=$look" 2>/dev/null || echo -)"
    timeout 10 xdotool mouseup 1 || fail "xdotool could not release the mouse button"
    [ -n "${VARKEL_E2E_TRACE:-}" ] && note "click ($1, $2): hover seen after $hover ms, press after $press ms"
    sleep 0.05
}
# The same with a condition that is a command, polled for five seconds after each click.
click_until_true() { # X Y DESCRIPTION COMMAND...
    local x="$1" y="$2" description="$3" try i
    shift 3
    for try in 1 2 3; do
        click "$x" "$y"
        for i in $(seq 50); do
            "$@" && return 0
            sleep 0.1
        done
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $description"
        [ "$try" -lt 3 ] && note "click at ($x, $y) not taken yet ($description), clicking again"
    done
    fail "not seen after three clicks at ($x, $y): $description"
}
# How many pixels of the rectangle are edges of something drawn (none in a plain area).
detail() { # X Y W H
    local out
    out="$(timeout 10 "$probe" detail "$window" "$1" "$2" "$3" "$4")" || fail "the probe cannot read the window"
    echo "${out%% *}"
}
region_hash() { # X Y W H
    timeout 10 "$probe" hash "$window" "$@" || fail "the probe cannot read the window"
}
# Waits until the picture stops changing; prints the time taken and a hash of the picture.
settle() { # MIN_MS MAX_MS
    local out
    out="$(timeout 60 "$probe" settle "$window" "$1" "$2")" || fail "the picture did not settle within $2 ms"
    [ -n "${VARKEL_E2E_TRACE:-}" ] && note "settled after ${out%% *} ms" >&2
    echo "$out"
}

# Conditions on the picture, checked by the probe on one screenshot: at least a sixteenth of
# the square of side 2R centred on (X, Y) is detail (something is drawn there: a button's
# outline, icon or label), or less than that.
drawn_at() { echo "$(($1 - $3)),$(($2 - $3)),$((2 * $3)),$((2 * $3))>=$(($3 * $3 / 4))"; }
empty_at() { echo "$(($1 - $3)),$(($2 - $3)),$((2 * $3)),$((2 * $3))<=$(($3 * $3 / 4 - 1))"; }
# Screens, recognised by what only they draw.
main_menu() { drawn_at 640 480 16; drawn_at 640 576 16; empty_at 1050 504 16; }
back_corner() { drawn_at 48 48 18; } # continue, browser and editor
game_buttons() { drawn_at 48 96 18; drawn_at 48 144 18; }
browser() { drawn_at 1050 504 12; drawn_at 230 504 12; }
editor() { drawn_at 1248 256 18; drawn_at 96 48 18; }
result_buttons() { drawn_at 420 556 12; drawn_at 640 556 12; drawn_at 860 556 12; }
difficulty_up() { drawn_at 640 612 12; empty_at 860 556 12; }
# The title card: text in the upper middle on black; no buttons, no clock.
title_card() { echo "0,0,1280,150<=0" "0,380,1280,340<=0" "240,150,800,230>=200"; }

# Whether conditions hold now.
holds() { # CONDITION...
    timeout 10 "$probe" wait "$window" 0 "$@" >/dev/null 2>&1
}
# Waits until conditions hold; fails after the timeout.
wait_for() { # SECONDS DESCRIPTION CONDITION...
    local seconds="$1" description="$2"
    shift 2
    timeout $((seconds + 30)) "$probe" wait "$window" $((seconds * 1000)) "$@" \
        >/dev/null 2>"$work/wait.txt" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $description"
    fail "not seen within $seconds s: $description ($(cat "$work/wait.txt"))"
}
# Clicks until conditions hold: a click the game did not see (it samples the mouse once a
# frame, and a busy machine can delay frames) is clicked again, up to three times.
click_until() { # X Y DESCRIPTION CONDITION...
    local x="$1" y="$2" description="$3" try
    shift 3
    for try in 1 2 3; do
        click "$x" "$y"
        timeout 40 "$probe" wait "$window" 5000 "$@" >/dev/null 2>"$work/wait.txt" && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $description"
        [ "$try" -lt 3 ] && note "click at ($x, $y) not taken yet ($description), clicking again"
    done
    fail "not seen after three clicks at ($x, $y): $description ($(cat "$work/wait.txt"))"
}

# Plays moves (u r d l, either case) on a level with held keys, through the probe (XTEST, as
# xdotool): the level's clock runs between steps too, so the next key must follow as soon as
# a frame shows the step over, quicker than starting a program per key allows. Arrow keys and
# W A S D take turns, so both sets are played; each key is held for a tenth of a second, never
# long enough for a second step (the shortest step lasts 11 frames). False when a move moved
# nothing, even pressed three times (the level may have ended).
play_moves() { # MAP_FILE MOVES
    local width height
    width="$(map_key "$1" width)"
    height="$(map_key "$1" height)"
    # The level is centred, 32 pixels a cell.
    timeout 300 "$probe" play "$window" $((640 - 16 * width)) $((360 - 16 * height)) \
        $((32 * width)) $((32 * height)) "$2" >"$work/moves.txt" 2>&1
    local status=$?
    grep -q "pressed again\|moved nothing" "$work/moves.txt" && note "$(paste -sd ';' "$work/moves.txt")"
    [ "$status" -eq 0 ]
}

# Compares a file with lines each ended by CR LF.
expect_lines() { # FILE DESCRIPTION LINE...
    local file="$1" description="$2" expected="$work/expected.txt"
    shift 2
    printf '%s\r\n' "$@" >"$expected"
    if ! cmp -s "$expected" "$file"; then
        echo "expected ($description):"
        cat -A "$expected"
        echo "found in $file:"
        cat -A "$file" 2>/dev/null || echo "(no file)"
        fail "$description: the file does not hold the expected lines"
    fi
}

# --- 0. the main menu; the continue screen without saves ----------------------------------

step "main menu"
wait_for 30 "the main menu" $(main_menu)
shot main-menu

step "continue screen without saves"
click_until 640 528 "the continue screen" $(back_corner)
settle 100 5000 >/dev/null
table_top=144 # the window height 720 times 0.2
empty_row="$(detail 160 $((table_top + 52)) 960 24)"
click_until 48 48 "the main menu after the continue screen" $(main_menu)

# --- 1. a new campaign ---------------------------------------------------------------------

step "new game: title card of level 0"
click_until 640 480 "the title card of level 0" $(title_card)
shot title-level0

step "new game: level 0 played to a win (${solution0})"
level0_tier="$(map_key "$level0" difficultylevel)"
# The level's clock runs from the first step; a machine too busy to keep up may let it run
# out, and then the level is played once more from its restart button.
for attempt in 1 2 3; do
    wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
    play_moves "$level0" "$solution0"
    wait_for 10 "a result card" $(drawn_at 420 556 12) $(drawn_at 640 556 12)
    holds $(drawn_at 860 556 12) && break
    [ "$attempt" -lt 3 ] || fail "level 0 not won in three attempts (time limit $(map_key "$level0" timelimit) s)"
    shot not-won
    note "level 0 not won (time limit $(map_key "$level0" timelimit) s): $last_shot; restarting it"
    click_until 420 556 "the title card of level 0 again" $(title_card)
done
wait_for 10 "the won card with its three buttons" $(result_buttons)
holds $(game_buttons) && fail "the side buttons of play are still drawn over the won card"
shot won-card

step "won card: next level"
level1_tier="$(map_key "$level1" difficultylevel)"
if [ "$level1_tier" -gt "$level0_tier" ]; then
    # The next level is harder: the announcement comes first, with its one button.
    click_until 860 556 "the difficulty-up screen" $(difficulty_up)
    settle 100 5000 >/dev/null
    shot difficulty-up
    click_until 640 612 "the title card of level 1" $(title_card)
else
    click_until 860 556 "the title card of level 1" $(title_card)
fi
shot title-level1

step "level 1: back button before the first step"
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
settle 100 5000 >/dev/null
click_until 48 96 "the main menu after leaving the level" $(main_menu)

step "the save of the campaign"
save="$game_dir/Saves/Zapis 1.sav"
[ -f "$save" ] || fail "no file \"Saves/Zapis 1.sav\"; Saves holds: $(ls "$game_dir/Saves" 2>&1)"
boxes0="$(map_cells "$level0" B | wc -l)"
# The level's score: boxes x 10 x difficulty level / (1 + moves / 1000), rounded.
score0="$(awk -v b="$boxes0" -v d="$level0_tier" -v m="${#solution0}" \
    'BEGIN { s = b * 10 * d / (m * 0.001 + 1); printf "%d", int(s + 0.5) }')"
read -r start_x start_y < <(map_cells "$level1" P)
box_lines=()
i=0
while read -r x y; do
    box_lines+=("boxx$i=$x" "boxy$i=$y" "boxd$i=0")
    i=$((i + 1))
done < <(map_cells "$level1" B)
timelimit1="$(map_key "$level1" timelimit)"
expect_lines "$save" "level 1 left before its first step" "name=Zapis 1" "level=1" "restart=1" \
    "playerx=$start_x" "playery=$start_y" "playerr=0" "timeleft=$((60 * timelimit1))" "mcount=0" \
    "bcount=$i" "${box_lines[@]}" "score0=$score0" "eof"

# --- 2. continue --------------------------------------------------------------------------

# The save expected after the given moves of level 1 (a position: restart 0), its lines joined
# by "|", without the "timeleft" line.
expected_after_moves() { # MOVES
    local out player_x player_y facing moves boxes=() i=0 x y state
    out="$("$build/varkel-maps" play --campaign "$level1" "$1")"
    read -r player_x player_y facing < <(printf '%s\n' "$out" |
        sed -n 's/^player: \([0-9-]*\) \([0-9-]*\) facing \([0-9-]*\)$/\1 \2 \3/p')
    moves="$(printf '%s\n' "$out" | sed -n 's/^moves: //p')"
    while read -r x y state; do
        boxes+=("boxx$i=$x" "boxy$i=$y" "boxd$i=$([ "$state" = sunk ] && echo 1 || echo 0)")
        i=$((i + 1))
    done < <(printf '%s\n' "$out" | sed -n 's/^box: //p')
    printf '%s|' "name=Zapis 1" "level=1" "restart=0" "playerx=$player_x" "playery=$player_y" \
        "playerr=$facing" "mcount=$moves" "bcount=$i" "${boxes[@]}" "score0=$score0"
    printf 'eof\n'
}
save_without_time() { tr -d '\r' <"$save" | grep -v '^timeleft=' | paste -sd '|'; }
save_time() { tr -d '\r' <"$save" | sed -n 's/^timeleft=//p'; }

step "continue screen lists the save"
click_until 640 528 "the continue screen" $(back_corner)
settle 100 5000 >/dev/null
row="$(detail 160 $((table_top + 52)) 960 24)"
[ "$row" -ge $((empty_row + 500)) ] ||
    fail "the row of the save is not drawn: detail $row at row 0, $empty_row without saves"
[ "$(detail 160 $((table_top + 92)) 960 24)" -le "$empty_row" ] ||
    fail "a second row is drawn, but there is one save"
floppy_x=$((640 - 331 + 40 * 1)) # the column after the one score of the save
floppy_y=$((table_top + 62))
holds $(drawn_at "$floppy_x" "$floppy_y" 8) || fail "no floppy button at ($floppy_x, $floppy_y)"
shot continue-one-save

step "continue: the floppy button resumes level 1, one step, back"
saved_before="$(cat "$save")"
click_until "$floppy_x" "$floppy_y" "the title card of level 1 after the floppy button" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
first_move="${solution1:0:1}"
play_moves "$level1" "$first_move" || fail "the move $first_move changed nothing"
sleep 0.5 # the clock runs from the first step
click_until 48 96 "the main menu after leaving the resumed level" $(main_menu)
[ "$(cat "$save")" != "$saved_before" ] || fail "the save was not rewritten"
expected="$(expected_after_moves "$first_move")"
[ "$(save_without_time)" = "$expected" ] ||
    fail "after one step: expected $expected, found $(save_without_time)"
time_left="$(save_time)"
[ "$time_left" -lt $((60 * timelimit1)) ] && [ "$time_left" -gt $((60 * timelimit1 - 60 * 60)) ] ||
    fail "after one step: timeleft=$time_left, expected a little under $((60 * timelimit1))"
[ "$(grep -c $'\r$' "$save")" -eq "$(wc -l <"$save")" ] && [ "$(tail -c 1 "$save")" = "" ] ||
    fail "the save's lines do not all end in CR LF"

step "continue: the stored position is resumed"
click_until 640 528 "the continue screen" $(back_corner)
settle 100 5000 >/dev/null
click_until "$floppy_x" "$floppy_y" "the title card of the resumed level" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
sleep 0.3
click_until 48 96 "the main menu after leaving the resumed level" $(main_menu)
[ "$(save_without_time)" = "$expected" ] ||
    fail "after resuming: expected $expected, found $(save_without_time)"
[ "$(save_time)" -lt "$time_left" ] ||
    fail "after resuming: timeleft=$(save_time), expected below $time_left (the clock runs on)"

# --- 3. user maps ---------------------------------------------------------------------------

user_page=0
# Shows the browser page that holds a library index.
browse_to() { # INDEX
    local count page
    count="$(library_order "$game_dir/UserMaps" | wc -l)"
    page=$(($1 / 3))
    while [ "$user_page" -ne "$page" ]; do
        # The page label under the cards changes.
        click_until 1050 504 "the next page" "440,640,400,50!=$(region_hash 440 640 400 50)"
        user_page=$(((user_page + 1) % ((count - 1) / 3 + 1)))
        settle 100 5000 >/dev/null
    done
}
# Rests the pointer on a card, so that its four actions show, then clicks one of them until a
# condition holds.
card_action() { # INDEX ACTION (0 edit, 1 delete, 2 play, 3 copy) DESCRIPTION COMMAND...
    local x ax ay description="$3" try i look
    x=$((640 - 256 + 256 * ($1 % 3)))
    ax=$((x + ($2 % 2 == 0 ? -48 : 48)))
    ay=$((504 + ($2 < 2 ? -48 : 48)))
    shift 3
    for try in 1 2 3; do
        # The actions replace the preview once the card has been drawn hovered.
        look="$(region_hash $((x - 90)) 414 180 180)"
        move_to "$x" 504
        timeout 10 "$probe" wait "$window" 2000 "$((x - 90)),414,180,180!=$look" >/dev/null 2>&1
        click "$ax" "$ay"
        for i in $(seq 50); do
            "$@" && return 0
            sleep 0.1
        done
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for: $description"
        [ "$try" -lt 3 ] && note "card action not taken yet ($description), clicking again"
    done
    fail "not seen after three clicks on the card's action: $description"
}
index_of() { # FILE_NAME: its index in the user maps library
    library_order "$game_dir/UserMaps" | grep -nxF "$1" | cut -d: -f1 | awk '{ print $1 - 1 }'
}
new_user_map() { # the first file of UserMaps that was not there at the start
    (cd "$game_dir/UserMaps" && ls) | grep -vxF -f <(printf '%s\n' "${user_maps[@]}") | head -n 1
}
copy_made() { [ -n "$(new_user_map)" ]; }
copy_gone() { [ ! -e "$game_dir/UserMaps/$copy" ]; }

step "user maps browser"
click_until 640 576 "the user maps browser" $(browser)
mapfile -t user_maps < <(library_order "$game_dir/UserMaps")
[ ${#user_maps[@]} -ge 2 ] || fail "UserMaps holds no level besides the template: ${user_maps[*]}"
settle 100 5000 >/dev/null
shot user-maps

step "user maps: copy ${user_maps[1]}"
browse_to 1
card_action 1 3 "a copy of ${user_maps[1]} in UserMaps" copy_made
copy="$(new_user_map)"
case "$copy" in "${user_maps[1]%.map}copy"[0-9]*.map) ;; *) fail "the copy is named $copy" ;; esac
cmp -s "$game_dir/UserMaps/$copy" "$game_dir/UserMaps/${user_maps[1]}" ||
    fail "the copy $copy differs from ${user_maps[1]}"
settle 100 5000 >/dev/null

step "user maps: delete the copy $copy"
copy_index="$(index_of "$copy")"
browse_to "$copy_index"
card_action "$copy_index" 1 "$copy gone from UserMaps" copy_gone
cmp -s "$game_dir/DeletedUserMaps/$copy" "$game_dir/UserMaps/${user_maps[1]}" ||
    fail "DeletedUserMaps/$copy is missing or differs from the level it copied"
[ "$(new_user_map)" = "" ] || fail "UserMaps holds a new file after the delete: $(new_user_map)"
settle 100 5000 >/dev/null

edited="${user_maps[1]}"
edited_path="$game_dir/UserMaps/$edited"
step "user maps: edit $edited, paint a cell, save"
browse_to 1
card_action 1 0 "the editor" holds $(editor)
settle 100 5000 >/dev/null
shot editor
width="$(map_key "$edited_path" width)"
height="$(map_key "$edited_path" height)"
left=$((640 - 16 * width)) # the level is centred, 32 pixels a cell
top=$((360 - 16 * height))
# A floor cell becomes a wall (or a wall floor), away from the panel at the top left.
paint=""
for letter in " " "#"; do
    while read -r x y; do
        cx=$((left + 32 * x + 16))
        cy=$((top + 32 * y + 16))
        # Clear of the panel at the top left, the palette on the right and the texts below.
        if { [ "$cx" -gt 352 ] || [ "$cy" -gt 272 ]; } && [ "$cx" -lt 1184 ] && [ "$cy" -lt 624 ]; then
            paint="$x $y"
            break
        fi
    done < <(map_cells "$edited_path" "$letter")
    if [ -n "$paint" ]; then
        from="$letter"
        break
    fi
done
[ -n "$paint" ] || fail "no floor or wall cell of $edited lies away from the editor's panel"
read -r paint_x paint_y <<<"$paint"
if [ "$from" = " " ]; then to="#" tile=1; else to=" " tile=0; fi
expected_rows="$(map_rows "$edited_path" | awk -v x="$paint_x" -v y="$paint_y" -v t="$to" \
    'NR == y + 1 { $0 = substr($0, 1, x) t substr($0, x + 2) } { print }')"
before_edit="$(cat "$edited_path")"
# The tile kind being painted is shown above the palette.
if [ "$tile" -ne 0 ]; then # floor (0) is chosen when the editor opens
    click_until $((1280 - 32)) $((192 + 64 * tile)) "the chosen tile kind shown" \
        "1216,32,64,64!=$(region_hash 1216 32 64 64)"
fi
cell_x=$((left + 32 * paint_x + 16))
cell_y=$((top + 32 * paint_y + 16))
move_to "$cell_x" "$cell_y"
settle 100 5000 >/dev/null
cell="$((cell_x - 12)),$((cell_y - 12)),24,24"
click_until "$cell_x" "$cell_y" "the painted cell ($paint_x, $paint_y)" \
    "$cell!=$(region_hash $((cell_x - 12)) $((cell_y - 12)) 24 24)"
shot editor-painted
edit_saved() { [ "$(cat "$edited_path")" != "$before_edit" ]; }
click_until_true 96 48 "\"Zapisz\" changing $edited" edit_saved
[ "$(map_rows "$edited_path")" = "$expected_rows" ] || {
    echo "expected rows:"; printf '%s\n' "$expected_rows" | cat -A
    echo "found:"; map_rows "$edited_path" | cat -A
    fail "$edited does not hold the painted cell ($paint_x, $paint_y) = \"$to\""
}

step "editor closed, back to the main menu"
click_until 48 48 "the user maps browser after the editor" $(browser)
settle 100 5000 >/dev/null
click_until 48 48 "the main menu after the browser" $(main_menu)

# --- 4. closing the window ------------------------------------------------------------------

step "closing the window"
timeout 10 "$probe" close "$window" || fail "the close request could not be sent"
for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game still runs 30 s after the close request"
wait "$game_pid"
status=$?
window=""
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status, expected 0"

step "sanitizer reports"
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$game_err"; then
    fail "the game's stderr holds a sanitizer report"
fi

note "passed in $((SECONDS - started_at)) s ($(basename "$build"))"
