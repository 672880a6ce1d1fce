#!/usr/bin/env bash
# Start-up failures of the real binary: no font means a clear message and a non-zero status;
# no usable video driver means a silent exit with status 0.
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

# With the game's data but no video driver, SDL cannot start: exit 0 at once.
mkdir -p "$work/game"
ln -s "$source/Assets" "$work/game/Assets"
(cd "$work/game" && SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy timeout 20 "$work/varkel") >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "no video driver: status $status, expected 0"
echo "ok"
