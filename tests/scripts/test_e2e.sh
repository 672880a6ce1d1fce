#!/usr/bin/env bash
# End to end: the real game binary in a real window under a virtual X server, played as a
# person plays it: pointer motion and clicks held over several frames (xdotool), keys held for
# a tenth of a second (XTEST through the probe tests/e2e/x11_probe.c, quick enough for the
# level clock). The results are read from the files the game writes and from screenshots of
# its window:
#   1. a new campaign: the title card, level 0 played to a win with the level tool's solution,
#      the won card, the next level's title card, the back button: "Saves/Zapis 1.sav"; the
#      level tool's records list the win with its solution, and its play wins with it;
#   2. the continue screen lists that save, its floppy button resumes the campaign, a step and
#      the back button store the new position, a second resume restores it;
#   3. the user maps browser: copy a level, delete the copy, edit a level, paint a cell, save;
#   3b. keys and the mouse on a new campaign's level 0: two steps, Z, back (the save holds the
#      first step); R R, back (the start); a press on a free square, back (that square);
#      F11 twice (fullscreen and back);
#   3c. a hint on a user map: H shows the marks, H plays the walk and the push; the save prompt's
#      "Zapisz" stores the position after them;
#   3d. keys only, from the main menu: Down and Enter start a new campaign, level 0 is won,
#      Enter goes on, Esc pauses, the arrows and Enter take "Wyjdź": the new save is at level 1;
#   4. the window's close request during a resumed campaign level stores it (the level and the
#      position reached) and ends the process with status 0;
#   5. started again with LANGUAGE=en (and LANG=C): F1 on the main menu shows the key card in
#      English, as it showed it in Polish (3a) in the first run.
# Whatever binary the build directory holds is played; in the sanitizer build that is the
# AddressSanitizer one, and any sanitizer report fails the test.
#
#   bash test_e2e.sh BUILD_DIR SOURCE_DIR
# With VARKEL_E2E_KEEP=1 the work directory (screenshots, the game's files) is kept on success;
# VARKEL_E2E_TRACE=1 tells how long each click and wait took.
set -u

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
# Machinery shared with the other Xvfb tests.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
game_dir="$work/game"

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

start_xvfb
start_game "$game_dir" env VARKEL_FRAME_STATS=1 "$build/varkel"

# --- 0. the main menu; the continue screen without saves ----------------------------------

step "main menu"
wait_for 30 "the main menu" $(main_menu)
shot main-menu
# Xvfb's GL (when Mesa's drivers are installed) is a software rasteriser: the game then draws
# with SDL's own software renderer.
if grep -q "draws on the processor" "$game_err"; then
    grep -q "^varkel-frames: renderer=software" "$game_err" ||
        fail "a software GL driver was found but the game draws with another renderer: $(head -c 600 "$game_err")"
fi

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

step "records: the win and its solution"
records_out="$(cd "$game_dir" && "$build/varkel-maps" records)" || fail "varkel-maps records failed"
title0="$(map_key "$level0" name)"
record0="$(printf '%s\n' "$records_out" | awk -F'\t' -v t="$title0" '$1 == t')"
[ -n "$record0" ] || fail "varkel-maps records does not list \"$title0\": $records_out"
IFS=$'\t' read -r _ best_moves0 best_pushes0 least_time0 by_moves0 by_pushes0 <<<"$record0"
[ "$best_moves0" = "${#solution0}" ] || fail "records: best moves $best_moves0, the win took ${#solution0}"
[ "${by_moves0,,}" = "${solution0,,}" ] || fail "records: solution $by_moves0, played $solution0"
[ "$by_pushes0" = "$by_moves0" ] || fail "records: one win, two solutions: $record0"
case "$least_time0" in *.???) ;; *) fail "records: least time \"$least_time0\"" ;; esac
"$build/varkel-maps" play "$level0" "$by_moves0" | grep -qx "result: won" ||
    fail "varkel-maps play does not win $level0 with the recorded $by_moves0"
note "recorded: $best_moves0 moves, $best_pushes0 pushes, $least_time0 s"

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


# --- 3b. keys and the mouse on campaign level 0 ----------------------------------------------

# Presses and releases one key (by its X key name) in the focused game window: the game takes
# key presses as events, so even a press shorter than a frame counts.
key() { # KEYSYM...
    timeout 10 xdotool key --delay 120 "$@" || fail "xdotool could not press $*"
}
# The key card's heading, centred at (640, 45) twice the small font's size: "Sterowanie" runs
# from x 568 to 712, "Controls" from 587 to 693; the first row's meaning, from x 84 at y 118,
# ends at 327 in Polish ("ruch; przytrzymany klawisz idzie dalej") and at 286 in English.
polish_key_card() { drawn_at 640 45 10; drawn_at 576 45 6; drawn_at 704 45 6; drawn_at 312 118 6; }
english_key_card() { drawn_at 640 45 10; empty_at 576 45 6; empty_at 704 45 6; empty_at 312 118 6; drawn_at 200 118 6; }

step "the key card in Polish: F1 on the main menu, Esc closes it"
key F1
wait_for 10 "the key card in Polish" $(polish_key_card)
shot key-card-polish
key Escape
wait_for 10 "the main menu after the key card" $(main_menu)

save2="$game_dir/Saves/Zapis 2.sav"
# The lines of a save of level 0 after the given moves of it, joined by "|", without the
# "timeleft" line (and without "playerr" when the facing is not checked).
expected_level0() { # RESTART MOVES
    local out player_x player_y facing moves boxes=() i=0 x y state
    out="$("$build/varkel-maps" play --campaign "$level0" "$2")"
    read -r player_x player_y facing < <(printf '%s\n' "$out" |
        sed -n 's/^player: \([0-9-]*\) \([0-9-]*\) facing \([0-9-]*\)$/\1 \2 \3/p')
    moves="$(printf '%s\n' "$out" | sed -n 's/^moves: //p')"
    while read -r x y state; do
        boxes+=("boxx$i=$x" "boxy$i=$y" "boxd$i=$([ "$state" = sunk ] && echo 1 || echo 0)")
        i=$((i + 1))
    done < <(printf '%s\n' "$out" | sed -n 's/^box: //p')
    printf '%s|' "name=Zapis 2" "level=0" "restart=$1" "playerx=$player_x" "playery=$player_y" \
        "playerr=$facing" "mcount=$moves" "bcount=$i" "${boxes[@]}"
    printf 'eof\n'
}
save2_lines() { tr -d '\r' <"$save2" | grep -v '^timeleft=' | paste -sd '|'; }
# Resumes "Zapis 2" (the second row of the continue screen; level 0, so its floppy button is
# in the first score column) and waits for play.
resume_save2() {
    click_until 640 528 "the continue screen" $(back_corner)
    settle 100 5000 >/dev/null
    click_until $((640 - 331)) $((table_top + 62 + 40)) "the title card of level 0 from Zapis 2" $(title_card)
    wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
}

step "keys: a new campaign, two steps of the solution, one undo (Z), back"
click_until 640 480 "the title card of level 0" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
play_moves "$level0" "${solution0:0:2}" || fail "the moves ${solution0:0:2} changed nothing"
key z
settle 300 5000 >/dev/null
click_until 48 96 "the main menu after the undo" $(main_menu)
[ -f "$save2" ] || fail "no file \"Saves/Zapis 2.sav\"; Saves holds: $(ls "$game_dir/Saves" 2>&1)"
expected="$(expected_level0 0 "${solution0:0:1}")"
[ "$(save2_lines)" = "$expected" ] || fail "after two steps and an undo: expected $expected, found $(save2_lines)"

step "keys: R R restarts the resumed level, back"
resume_save2
key r r
wait_for 10 "the title card after R R" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
click_until 48 96 "the main menu after the restart" $(main_menu)
expected="$(expected_level0 1 "")"
[ "$(save2_lines)" = "$expected" ] || fail "after R R: expected $expected, found $(save2_lines)"

# The first free square (reading order) three steps from the player by a walk that pushes
# nothing and stays out of water: its column, row and distance.
read -r walk_x walk_y walk_steps < <(map_rows "$level0" | awk '
    { rows[NR - 1] = $0; width = length($0) }
    END {
        height = NR
        for (y = 0; y < height; ++y) for (x = 0; x < width; ++x) {
            c = substr(rows[y], x + 1, 1)
            free[x, y] = (c != "#" && c != "." && c != "B" && c != "W")
            if (c == "P") { px = x; py = y }
        }
        head = 0; tail = 0; qx[tail] = px; qy[tail] = py; tail++; dist[px, py] = 0
        while (head < tail) {
            x = qx[head]; y = qy[head]; head++
            if (dist[x, y] == 3) { print x, y, 3; exit }
            split("0 1 0 -1", dx, " "); split("-1 0 1 0", dy, " ")
            for (d = 1; d <= 4; ++d) {
                nx = x + dx[d]; ny = y + dy[d]
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue
                if (!free[nx, ny] || ((nx, ny) in dist)) continue
                dist[nx, ny] = dist[x, y] + 1; qx[tail] = nx; qy[tail] = ny; tail++
            }
        }
    }')
[ -n "${walk_steps:-}" ] || fail "level 0 has no free square three steps from the start"

step "mouse: a press on square ($walk_x, $walk_y) walks there, back"
resume_save2
level0_left=$((640 - 16 * $(map_key "$level0" width)))
level0_top=$((360 - 16 * $(map_key "$level0" height)))
click $((level0_left + 32 * walk_x + 16)) $((level0_top + 32 * walk_y + 16))
settle 500 10000 >/dev/null
click_until 48 96 "the main menu after the walk" $(main_menu)
found="$(save2_lines)"
case "$found" in
    "name=Zapis 2|level=0|restart=0|playerx=$walk_x|playery=$walk_y|playerr="?"|mcount=$walk_steps|"*) ;;
    *) fail "after the walk to ($walk_x, $walk_y): found $found" ;;
esac
expected_boxes="$(expected_level0 1 "" | sed 's/^.*|bcount=/bcount=/')"
[ "${found#*|bcount=}" = "${expected_boxes#bcount=}" ] || fail "the walk moved a box: $found"

step "fullscreen: F11 and back"
key F11
sleep 1
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
screen="$(xdotool getdisplaygeometry | tr ' ' x)"
if [ "$geometry" = "$screen" ]; then
    note "fullscreen: the window covers the screen ($screen)"
else
    # Without a window manager the X server may keep the window's size; the harness checks
    # the fullscreen size against the dummy driver's display.
    note "fullscreen: window $geometry on a $screen screen without a window manager"
fi
key F11
for _ in $(seq 50); do
    geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')"
    [ "$geometry" = "1280x720" ] && break
    sleep 0.1
done
[ "$geometry" = "1280x720" ] || fail "the window is $geometry after leaving fullscreen, expected 1280x720"
settle 100 5000 >/dev/null
wait_for 10 "the main menu after fullscreen" $(main_menu)

# --- 3c. a hint on a user map -----------------------------------------------------------------

hinted="${user_maps[$((${#user_maps[@]} - 1))]}"
hinted_path="$game_dir/UserMaps/$hinted"
# The hint is the solver's first push from the start: its walk and the push.
hint_solution="$(solve "$hinted_path")"
first_push="$(printf '%s' "$hint_solution" | sed 's/\([A-Z]\).*/\1/')"
case "$first_push" in *[A-Z]) ;; *) fail "no push in the solution of $hinted: $hint_solution" ;; esac
# Waits until the level (the window without the clock) has shown the same picture for a second.
level_still() {
    local before after i
    before="$(region_hash 0 64 1280 656)"
    for i in $(seq 60); do
        sleep 1
        after="$(region_hash 0 64 1280 656)"
        [ "$after" = "$before" ] && return 0
        before="$after"
    done
    fail "the level kept changing for a minute"
}

step "hint: $hinted played, K marks and hides dead squares, H shows the next push, H plays it, back, Zapisz"
click_until 640 576 "the user maps browser" $(browser)
settle 100 5000 >/dev/null
hinted_index="$(index_of "$hinted")"
browse_to "$hinted_index"
card_action "$hinted_index" 2 "the game on $hinted" holds $(game_buttons)
level_still
before_hint="$(region_hash 0 64 1280 656)"
# K marks the squares from which no box reaches a target, and K again hides them.
key k
wait_for 15 "the dead-square marks" "0,64,1280,656!=$before_hint"
level_still
shot deadlock-marks
key k
wait_for 15 "the level without the marks" "0,64,1280,656==$before_hint"
[ "$(tr -d '\r' <"$game_dir/settings.txt" | sed -n 's/^deadlocks=//p')" = 0 ] ||
    fail "settings.txt keeps deadlocks=0 after K twice: $(cat "$game_dir/settings.txt")"
key h
wait_for 15 "the hint's marks" "0,64,1280,656!=$before_hint"
level_still
shot hint-marks
key h
level_still
# The push started the clock: the frames that change only the clock present only its part of
# the window, and the screen shows it running.
clock_before="$(region_hash 0 0 1280 64)"
wait_for 5 "the clock running on screen" "0,0,1280,64!=$clock_before"
click_until 48 96 "the save prompt" "420,424,100,30!=$(region_hash 420 424 100 30)"
click_until 420 424 "the main menu after \"Zapisz\"" $(main_menu)
editor_save="$game_dir/Saves/ZZ-EDITOR-.sav"
[ -f "$editor_save" ] || fail "no ZZ-EDITOR-.sav after the hint and \"Zapisz\""
out="$("$build/varkel-maps" play "$hinted_path" "$first_push")"
expected_player="$(printf '%s\n' "$out" | sed -n 's/^player: \([0-9-]*\) \([0-9-]*\) .*/\1 \2/p')"
found_player="$(tr -d '\r' <"$editor_save" | sed -n 's/^playerx=//p;s/^playery=//p' | paste -sd ' ')"
found_moves="$(tr -d '\r' <"$editor_save" | sed -n 's/^mcount=//p')"
[ "$found_player" = "$expected_player" ] && [ "$found_moves" = "${#first_push}" ] ||
    fail "after the hint: player $found_player after $found_moves moves, expected $expected_player after ${#first_push} ($first_push)"
note "the hint played $first_push"

# --- 3d. keys only: a new campaign won, gone on, paused and left -------------------------------

step "keys only: Down, Enter on the main menu starts a new campaign"
saves_before="$(ls "$game_dir/Saves")"
key Down
settle 100 5000 >/dev/null
shot keys-menu-focus
key Return
wait_for 10 "the title card of level 0 (keys)" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)

step "keys only: level 0 won, Enter on the won card goes on"
play_moves "$level0" "$solution0" || fail "the moves of level 0 changed nothing"
wait_for 10 "the won card with its three buttons (keys)" $(result_buttons)
shot keys-won-card
key Return
if [ "$level1_tier" -gt "$level0_tier" ]; then
    wait_for 10 "the difficulty-up screen (keys)" $(difficulty_up)
    key Return
fi
wait_for 10 "the title card of level 1 (keys)" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)

step "keys only: Esc pauses, Up takes \"Wyjdź\" from \"Wznów\", Enter leaves"
key Escape
wait_for 10 "the pause card (keys)" $(drawn_at 420 556 12) $(drawn_at 640 556 12)
settle 100 5000 >/dev/null
key Up
settle 100 5000 >/dev/null
shot keys-pause-card
key Return
wait_for 10 "the main menu after leaving by keys" $(main_menu)
new_save="$(comm -13 <(printf '%s\n' "$saves_before") <(ls "$game_dir/Saves") | head -n 1)"
[ -n "$new_save" ] || fail "no new save after the keys-only campaign; Saves holds: $(ls "$game_dir/Saves" 2>&1)"
tr -d '\r' <"$game_dir/Saves/$new_save" | grep -qx 'level=1' ||
    fail "the keys-only campaign's save $new_save is not at level 1: $(tr -d '\r' <"$game_dir/Saves/$new_save" | paste -sd ' ')"
note "the keys-only campaign is kept in $new_save at level 1"

# --- 4. closing the window during a campaign level ------------------------------------------

step "continue: level 1 resumed, one more step, the window closed"
click_until 640 528 "the continue screen" $(back_corner)
settle 100 5000 >/dev/null
click_until "$floppy_x" "$floppy_y" "the title card of level 1" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
second_move="${solution1:1:1}"
play_moves "$level1" "$second_move" || fail "the move $second_move changed nothing"
sleep 0.3
close_game
expected="$(expected_after_moves "${solution1:0:2}")"
[ "$(save_without_time)" = "$expected" ] ||
    fail "after closing the window: expected $expected, found $(save_without_time)"
[ "$(save_time)" -gt 0 ] && [ "$(save_time)" -lt "$time_left" ] ||
    fail "after closing the window: timeleft=$(save_time), expected below $time_left"

# --- 5. the game in English ------------------------------------------------------------------

start_game "$game_dir" env LANGUAGE=en LANG=C VARKEL_FRAME_STATS=1 "$build/varkel"
step "English: the main menu, F1 shows the key card in English"
wait_for 30 "the main menu in English" $(main_menu)
shot main-menu-english
key F1
wait_for 10 "the key card in English" $(english_key_card)
shot key-card-english
grep -q '^language=' "$game_dir/settings.txt" 2>/dev/null &&
    fail "settings.txt keeps a language without the language button: $(cat "$game_dir/settings.txt")"
close_game
check_sanitizer_reports

note "passed in $((SECONDS - started_at)) s ($(basename "$build"))"
