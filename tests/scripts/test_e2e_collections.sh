#!/usr/bin/env bash
# End to end, level collections: the real game under a virtual X server, a small collection put
# on the X server's clipboard (xclip) and pasted with Ctrl+V on the collections screen, which
# writes it into UserCollections and selects it; the level tool lists it as the game does; Enter
# opens its grid, Enter plays its first level, one step to the right wins it and the won card
# shows. Then the shipped water collection: its first level, chosen with the arrows, played to a
# win with a solution of the level tool. Whatever binary the build directory holds is played
# (the sanitizer one in that build).
#
#   bash test_e2e_collections.sh BUILD_DIR SOURCE_DIR
set -u

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
e2e_name=varkel-e2e-collections
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
game_dir="$work/game"

[ -x "$build/varkel" ] || fail "no game binary at $build/varkel"
command -v xclip >/dev/null || fail "no xclip (scripts/install-deps.sh installs it)"

step "copying the game's data"
mkdir -p "$game_dir"
cp -R "$source/Maps" "$source/UserMaps" "$source/Collections" "$game_dir/" || fail "no data in $source"
if [ -d "$build/Assets/imgs" ]; then
    ln -s "$build/Assets" "$game_dir/Assets"
else
    ln -s "$source/Assets" "$game_dir/Assets"
fi

start_xvfb
start_game "$game_dir" "$build/varkel"

key() { # KEYSYM...
    timeout 10 xdotool key --delay 120 "$@" || fail "xdotool could not press $*"
}
collections_screen() { back_corner; empty_at 640 624 16; }

step "main menu: \"Kolekcje\""
wait_for 30 "the main menu" $(main_menu) $(drawn_at 640 624 16)
shot main-menu
click_until 640 624 "the collections screen" $(collections_screen)

step "a collection pasted with Ctrl+V"
collection="Collection: Schowek próbny
Author: Test

#####
#@\$.#
#####
Title: Jeden krok

######
#@ \$.#
######
Title: Dwa kroki
"
# xclip stays in the background as the owner of the selection until another takes it.
printf '%s' "$collection" | timeout 10 xclip -selection clipboard -loops 3 -quiet &
xclip_pid=$!
sleep 0.5
key ctrl+v
for _ in $(seq 50); do
    [ -f "$game_dir/UserCollections/Schowek próbny.txt" ] && break
    sleep 0.1
done
end_process "$xclip_pid"
[ -f "$game_dir/UserCollections/Schowek próbny.txt" ] ||
    fail "no UserCollections/Schowek próbny.txt; UserCollections holds: $(ls "$game_dir/UserCollections" 2>&1)"
[ "$(cat "$game_dir/UserCollections/Schowek próbny.txt")" = "$(printf '%s' "$collection")" ] ||
    fail "the file does not hold the pasted text: $(cat "$game_dir/UserCollections/Schowek próbny.txt")"
settle 100 5000 >/dev/null
shot pasted

step "the level tool lists it"
listed="$(cd "$game_dir" && "$build/varkel-maps" collections)" || fail "varkel-maps collections failed"
printf '%s\n' "$listed" | grep -q "^Schowek próbny.txt	Schowek próbny	2	" ||
    fail "varkel-maps collections does not list the pasted collection: $listed"

step "Enter opens the grid, Enter plays the first level, one step wins it and counts it solved"
key Return
settle 200 5000 >/dev/null
shot grid
key Return
wait_for 10 "the level (the side buttons)" $(game_buttons)
key Right
wait_for 10 "the won card with its three buttons" $(result_buttons)
shot won

close_game
# The win is in the records store, so the collection counts one level solved.
listed="$(cd "$game_dir" && "$build/varkel-maps" collections)" || fail "varkel-maps collections failed"
printf '%s\n' "$listed" | grep -q "^Schowek próbny.txt	Schowek próbny	2	1$" ||
    fail "after the win, varkel-maps collections does not count one level solved: $listed"
check_sanitizer_reports

step "the shipped water collection: its first level played to a win from the grid"
# Its first level as the game reads it (for its size on screen) and a solution of it.
"$build/varkel-maps" import --level 1 "$source/Collections/wodne-sciezki.txt" "$work/water" >/dev/null ||
    fail "the first level of Collections/wodne-sciezki.txt cannot be imported"
water_level="$(ls "$work"/water/*.map | head -n 1)"
water_moves="$(timeout 120 "$build/varkel-maps" solve --max-seconds 60 "$water_level" | sed -n 's/^solution: //p')"
[ -n "$water_moves" ] || fail "varkel-maps found no solution for $water_level"
start_game "$game_dir" "$build/varkel"
wait_for 30 "the main menu" $(main_menu) $(drawn_at 640 624 16)
click_until 640 624 "the collections screen" $(collections_screen)
# GRIGoRusha, GRIGoRusha II, then Wodne ścieżki.
key Down Down Return
settle 200 5000 >/dev/null
shot water-grid
key Return
wait_for 10 "the level (the side buttons)" $(game_buttons)
shot water-level
play_moves "$water_level" "$water_moves" || fail "the solution could not be played: $(cat "$work/moves.txt")"
wait_for 10 "the won card with its three buttons" $(result_buttons)
close_game
listed="$(cd "$game_dir" && "$build/varkel-maps" collections)" || fail "varkel-maps collections failed"
printf '%s\n' "$listed" | grep -q "^wodne-sciezki.txt	Wodne ścieżki	50	1$" ||
    fail "after the win, varkel-maps collections does not count one water level solved: $listed"
check_sanitizer_reports
note "passed in $((SECONDS - started_at)) s ($(basename "$build"))"
