#!/usr/bin/env bash
# Start-up failures of the real binary: no font means a clear message and a non-zero status;
# no usable video driver means a silent exit with status 0; a display that never answers means
# one line on stderr and an exit, never a game running off screen where nobody sees it.
set -u
build="$1"; source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Outside the project (no Assets here, in the binary's directory or above it).
cp "$build/varkel" "$work/varkel"
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 ./varkel) >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "no font: status $status, expected a failure"
grep -q "Calibri.ttf" "$work/err" || fail "no font: stderr does not name the font: $(cat "$work/err")"

# The game's data with the font a link that resolves nowhere, as installs once left it: the
# same message and a failure status, and nothing left holding the output the caller reads.
mkdir -p "$work/dangling/Assets"
ln -s ../nowhere/Carlito-Regular.ttf "$work/dangling/Assets/Calibri.ttf"
status=0
err="$(cd "$work/dangling" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$work/varkel" 2>&1 >/dev/null)" ||
    status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a dangling font: status $status, expected a failure"
grep -q "cannot open the font .*Calibri.ttf" <<<"$err" || fail "a dangling font: stderr does not say so: $err"

# With the game's data but no video driver, SDL cannot start: exit 0 at once.
mkdir -p "$work/game"
ln -s "$source/Assets" "$work/game/Assets"
(cd "$work/game" && SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy timeout 20 "$work/varkel") >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "no video driver: status $status, expected 0"

# A display nobody serves: SDL would fall back to drawing off screen. The game tries again for
# about two seconds and then ends with a line naming the display.
display=""
for n in $(seq 4000 4099); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display number"
(cd "$work/game" && env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy \
    timeout 20 "$work/varkel") >/dev/null 2>"$work/err"
status=$?
[ "$status" -ne 124 ] || fail "no display: the game still ran off screen after 20 s"
[ "$status" -eq 0 ] || fail "no display: status $status, expected 0"
grep -q "no display answers (DISPLAY=$display)" "$work/err" ||
    fail "no display: stderr does not say so: $(cat "$work/err")"
echo "ok"
