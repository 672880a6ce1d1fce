#!/usr/bin/env bash
# Shared machinery of the tests that play the real game in a real window under a virtual X
# server: the work directory and its clean-up, failure reports with a screenshot and the
# game's stderr, the X11 probe (tests/e2e/x11_probe.c), Xvfb, starting the game and waiting
# for its window, pointer and keys as a person uses them, screens recognised by what they
# draw, level files read the way the game reads them, and closing the window.
#
# Sourced by the test scripts after they set `build` and `source` (absolute directories);
# `e2e_name` names the work directory. Sourcing it makes the work directory and the probe.

started_at=$SECONDS

work="$(mktemp -d "/tmp/${e2e_name:-varkel-e2e}.XXXXXX")"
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
    if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
        # What a game that is alive but shows nothing is doing, and what the server holds.
        echo "---- the game's threads ----"
        if ! { command -v gdb >/dev/null &&
            timeout 60 gdb -p "$game_pid" -batch -ex "thread apply all bt 12" 2>/dev/null |
            grep -E '^(Thread|#)'; }; then
            for task in /proc/"$game_pid"/task/*; do
                echo "$(cat "$task/comm" 2>/dev/null): waiting in $(cat "$task/wchan" 2>/dev/null)"
            done
        fi
        echo "---- the X server's windows ----"
        timeout 10 xwininfo -root -tree 2>&1 | head -n 60
        echo "---- Xvfb log ----"
        cat "$work/xvfb.log" 2>/dev/null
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

# --- X server and the game -------------------------------------------------------------------

# Starts Xvfb and exports DISPLAY. The server picks a free display itself and writes its number
# once it accepts clients (-displayfd), so two runs at once never share a server. -noreset: by
# default the server starts afresh whenever its last client leaves (every xdotool call here is
# such a client) and drops each connection that arrives meanwhile; a game starting at that
# moment found no display, SDL drew off screen, and no window ever appeared.
start_xvfb() {
    step "starting Xvfb"
    Xvfb -displayfd 3 -noreset -screen 0 1600x900x24 -nolisten tcp \
        3>"$work/display-number" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    display=""
    local number
    for _ in $(seq 300); do
        kill -0 "$xvfb_pid" 2>/dev/null || break
        number="$(head -n 1 "$work/display-number" 2>/dev/null)"
        if [ -n "$number" ]; then
            display=":$number"
            break
        fi
        sleep 0.1
    done
    [ -n "$display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY="$display" timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1 ||
        fail "Xvfb on $display does not answer: $(cat "$work/xvfb.log")"
    export DISPLAY="$display"
    note "Xvfb on $DISPLAY"
}

# Starts a program (the game, with any environment given through env) in a directory, then
# waits for its window: focused, 1280 by 720. The game speaks Polish unless env names a language.
start_game() { # DIR COMMAND...
    step "starting the game"
    (
        cd "$1" || exit 1
        unset SDL_VIDEODRIVER
        # No language named by the environment: the game speaks Polish, whatever the machine's
        # locale, unless the command names one.
        unset LANGUAGE LC_ALL LC_MESSAGES LANG
        export SDL_AUDIODRIVER=dummy
        export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
        export UBSAN_OPTIONS="print_stacktrace=1"
        shift
        exec "$@"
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
    if ! timeout 10 xdotool windowfocus --sync "$window" 2>"$work/focus-error.txt"; then
        # What held the focus instead, and what became of the window, for the next look at
        # this failure.
        fail "cannot focus the window $window: focus on $(timeout 5 xdotool getwindowfocus 2>&1);" \
             "$(timeout 5 xwininfo -id "$window" 2>&1 | grep -E 'Map State|geometry|error' | tr -s ' \n' ' ');" \
             "xdotool said: $(head -c 300 "$work/focus-error.txt")"
    fi
    geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
    [ "$geometry" = "1280x720" ] || fail "window size $geometry, expected 1280x720"
}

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


# Asks the window to close and expects the game to end with status 0.
close_game() {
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
}

# Fails when the game wrote a sanitizer report.
check_sanitizer_reports() {
    step "sanitizer reports"
    if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$game_err"; then
        fail "the game's stderr holds a sanitizer report"
    fi
}
