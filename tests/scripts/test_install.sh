#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary DESTDIR (prefix /usr), then the
# installed binary started from / under Xvfb with HOME and XDG_DATA_HOME in a temporary
# directory. A new campaign, left at once, must leave "Saves/Zapis 1.sav" under
# $XDG_DATA_HOME/varkel beside a copy of the sample levels, and the install tree must be byte
# for byte as installed. Then, headless: without XDG_DATA_HOME the player's files go to
# ~/.local/share/varkel, and an unwritable home is reported while the game plays on.
#
#   bash test_install.sh BUILD_DIR SOURCE_DIR
set -u

build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
e2e_name=varkel-install
# Machinery shared with the other Xvfb tests.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"

dest="$work/dest"
home_dir="$work/home"
xdg="$work/xdg"
data="$dest/usr/share/varkel"
game="$dest/usr/bin/varkel"

step "installing into $dest"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >"$work/install.txt" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.txt")"
for file in usr/bin/varkel usr/bin/varkel-maps usr/share/varkel/Assets/icon.png \
    usr/share/varkel/Assets/imgs/logo.png usr/share/applications/org.varkel.varkel.desktop \
    usr/share/metainfo/org.varkel.varkel.metainfo.xml usr/share/man/man6/varkel.6.gz \
    usr/share/man/man6/varkel-maps.6.gz usr/share/doc/varkel/copyright \
    usr/share/locale/en/LC_MESSAGES/varkel.mo usr/share/varkel/Assets/imgs/en/trainingButton_d.png \
    usr/share/doc/varkel/changelog.gz; do
    [ -f "$dest/$file" ] || fail "the install holds no $file"
done
cmp -s <(cd "$source/Maps" && ls) <(cd "$data/Maps" && ls) || fail "the installed Maps differ from the source's"
cmp -s <(cd "$source/UserMaps" && ls ./*.map) <(cd "$data/UserMaps" && ls ./*.map) ||
    fail "the installed UserMaps differ from the source's"
# The icon in the sizes its directories name (width and height from the PNG header).
for size in 32 64 128 256; do
    icon="$dest/usr/share/icons/hicolor/${size}x${size}/apps/varkel.png"
    [ -f "$icon" ] || fail "no icon $icon"
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$w x $h" = "$size x $size" ] || fail "$icon is $w x $h"
done
# The font: only the Debian package links to the system's file (test_package.sh); a tree
# installed any other way holds a copy, so that it works run in place or moved.
font="$data/Assets/Calibri.ttf"
[ -L "$font" ] && fail "the installed font is a link to $(readlink "$font"), which the tree cannot follow"
[ -f "$font" ] || fail "the installed font $font cannot be read"

# Every path with its kind, mode and link target, and every file's content.
tree_state() {
    (cd "$dest" && find . -printf '%p %y %m %l\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
tree_state >"$work/tree-before.txt"

# --- the installed game under Xvfb -----------------------------------------------------------

mkdir -p "$home_dir" "$xdg"
start_xvfb
# Every window mapped while the game starts. The game runs here with the OpenGL renderer (the
# end-to-end test runs the software one that the game picks under Xvfb): for it SDL replaces the
# first window with another, and the game must show only the second.
"$probe" maps 60000 >"$work/maps.txt" 2>&1 &
maps_pid=$!
for _ in $(seq 100); do grep -q listening "$work/maps.txt" && break; sleep 0.1; done
start_game / env HOME="$home_dir" XDG_DATA_HOME="$xdg" SDL_RENDER_DRIVER=opengl "$game"

step "main menu"
wait_for 30 "the main menu" $(main_menu)
step "one window shown"
sleep 0.5
kill "$maps_pid" 2>/dev/null
wait "$maps_pid" 2>/dev/null
mapped="$(grep -v listening "$work/maps.txt" | tr '\n' ' ')"
[ "$mapped" = "$(printf '0x%x ' "$window")" ] ||
    fail "windows mapped during start-up: ${mapped:-none}; the game's window is $(printf '0x%x' "$window")"
step "new game: the title card of level 0"
click_until 640 480 "the title card of level 0" $(title_card)
wait_for 30 "the end of the title card (the side buttons)" $(game_buttons)
step "leaving the level"
click_until 48 96 "the main menu after leaving the level" $(main_menu)

step "the player's files"
player="$xdg/varkel"
[ -f "$player/Saves/Zapis 1.sav" ] ||
    fail "no \"Saves/Zapis 1.sav\" under $player: $(cd "$xdg" && find . 2>&1 | paste -sd ' ')"
grep -q $'^name=Zapis 1\r$' "$player/Saves/Zapis 1.sav" || fail "the save is not the campaign's"
diff -r "$data/UserMaps" "$player/UserMaps" >/dev/null ||
    fail "UserMaps under $player is not a copy of the shipped levels"
[ -z "$(ls -A "$home_dir")" ] || fail "the home was written although XDG_DATA_HOME is set: $(ls -A "$home_dir")"

close_game
check_sanitizer_reports

step "the install tree is unchanged"
tree_state >"$work/tree-after.txt"
diff "$work/tree-before.txt" "$work/tree-after.txt" >"$work/tree-diff.txt" ||
    fail "the install tree changed: $(head -n 20 "$work/tree-diff.txt")"

# --- a start that cannot open its font ---------------------------------------------------------

# A tree whose font is a link that resolves nowhere, as installs once left it, started under
# the X server, which has no window manager: one line on stderr and a failure status at once,
# never a message box that nobody can answer holding the game (that game ignored SIGTERM, so
# the limit ends it with SIGKILL).
step "a font that cannot be opened, under an X server without a window manager"
cp -a "$dest" "$work/no-font"
rm -f "$work/no-font/usr/share/varkel/Assets/Calibri.ttf"
ln -s ../../fonts/nowhere/Carlito-Regular.ttf "$work/no-font/usr/share/varkel/Assets/Calibri.ttf"
begin_ns=$(date +%s%N)
status=0
(cd / && exec env -u SDL_VIDEODRIVER HOME="$home_dir" XDG_DATA_HOME="$xdg" SDL_AUDIODRIVER=dummy \
    timeout -k 2 20 "$work/no-font/usr/bin/varkel") >/dev/null 2>"$work/no-font-err.txt" || status=$?
note "the start without its font ended after $(( ($(date +%s%N) - begin_ns) / 1000000 )) ms, status $status"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the start without its font still ran after 20 s"
[ "$status" -ne 0 ] || fail "the start without its font ended with status 0"
grep -q "cannot open the font .*Calibri.ttf" "$work/no-font-err.txt" ||
    fail "no line on stderr names the font: $(cat "$work/no-font-err.txt")"

# --- another prefix, and the tree moved -------------------------------------------------------

step "installed with --prefix, then moved: the game starts from the moved tree"
cmake --install "$build" --prefix "$work/prefix" >"$work/install-prefix.txt" 2>&1 ||
    fail "cmake --install --prefix failed: $(cat "$work/install-prefix.txt")"
mkdir -p "$work/moved/deeper"
mv "$work/prefix" "$work/moved/deeper/tree"
moved_font="$(find "$work/moved" -name Calibri.ttf)"
[ -f "$moved_font" ] && [ ! -L "$moved_font" ] || fail "the moved tree's font is no file of its own: $moved_font"
moved_game="$(find "$work/moved" -type f -name varkel -perm -u+x | head -n 1)"
(cd / && exec env HOME="$home_dir" XDG_DATA_HOME="$work/moved-xdg" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$moved_game") >/dev/null 2>"$work/moved-err.txt" &
moved_pid=$!
for _ in $(seq 300); do
    [ -d "$work/moved-xdg/varkel/UserMaps" ] && break
    kill -0 "$moved_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$moved_pid" 2>/dev/null || fail "the game from the moved tree ended: $(cat "$work/moved-err.txt")"
end_process "$moved_pid"

# --- headless: the default directory and an unwritable home ----------------------------------

# Starts the installed game headless from /, waits until its stderr holds the text (or, with
# an empty text, until the player's UserMaps exists: it is renamed into place whole), checks
# it still runs, and ends it.
run_headless() { # TEXT ENV-ARGUMENTS...
    local text="$1" pid i
    shift
    (cd / && exec env "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$game") \
        >/dev/null 2>"$work/headless-err.txt" &
    pid=$!
    for i in $(seq 300); do
        if [ -n "$text" ]; then grep -qF "$text" "$work/headless-err.txt" && break
        else [ -d "$home_dir/.local/share/varkel/UserMaps" ] && break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null || fail "the game ended: $(cat "$work/headless-err.txt")"
    end_process "$pid"
}

step "no XDG_DATA_HOME: the player's files under ~/.local/share/varkel"
run_headless "" -u XDG_DATA_HOME HOME="$home_dir"
diff -r "$data/UserMaps" "$home_dir/.local/share/varkel/UserMaps" >/dev/null ||
    fail "~/.local/share/varkel/UserMaps is not a copy of the shipped levels"

step "an unwritable home: a message naming it, and the game plays on"
printf 'not a directory' >"$work/blocked"
run_headless "$work/blocked/varkel" HOME="$home_dir" XDG_DATA_HOME="$work/blocked"
grep -q "saves and the player's levels will not be kept" "$work/headless-err.txt" ||
    fail "no clear message: $(cat "$work/headless-err.txt")"

tree_state >"$work/tree-after.txt"
diff -q "$work/tree-before.txt" "$work/tree-after.txt" >/dev/null || fail "the install tree changed"
note "passed in $((SECONDS - started_at)) s ($(basename "$build"))"
