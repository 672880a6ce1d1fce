#!/usr/bin/env bash
# The asset generator: the same tree on every run (and the one the build put into the source
# directory), and the stamp that lets the build skip it only while the tree is complete.
set -u
build="$1"; source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
gen="$build/gen-assets"
[ -x "$gen" ] || fail "no $gen"
export ASAN_OPTIONS=detect_leaks=0

# No stamp yet (as after any change to the generator, whose stamp would not match): it writes.
"$gen" "$work/a" --stamp "$work/stamp" >"$work/out1" || fail "first run failed"
grep -q "wrote" "$work/out1" || fail "first run without a stamp did not write: $(cat "$work/out1")"
"$gen" "$work/b" >/dev/null || fail "second run failed"
diff -r "$work/a/Assets" "$work/b/Assets" >/dev/null || fail "two runs differ"
if [ -d "$source/Assets" ]; then
  diff -r "$work/a/Assets" "$source/Assets" >/dev/null || fail "the source tree's Assets differ from this generator's output"
fi
[ -z "$(find "$work/a" -name '*.tmp*')" ] || fail "temporary files left behind"
# The English pictures with words: each beside a Polish one of the same name and size, whose
# words it replaces (so it differs from it).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
english="$(cd "$work/a/Assets/imgs/en" && find . -name '*.png' | sort)"
[ "$(printf '%s\n' "$english" | grep -c png)" -ge 40 ] || fail "too few English pictures: $english"
for picture in $english; do
  polish="$work/a/Assets/imgs/$picture"
  [ -f "$polish" ] || fail "imgs/en/$picture has no Polish picture beside it"
  [ "$(png_size "$polish")" = "$(png_size "$work/a/Assets/imgs/en/$picture")" ] || fail "imgs/en/$picture is not the size of the Polish one"
  cmp -s "$polish" "$work/a/Assets/imgs/en/$picture" && fail "imgs/en/$picture is the Polish picture"
done

# With a matching stamp and every file present nothing is written.
"$gen" "$work/a" --stamp "$work/stamp" >"$work/out2" || fail "stamped run failed"
grep -q "up to date" "$work/out2" || fail "stamped run did not skip: $(cat "$work/out2")"
# A missing file brings the whole tree back.
rm "$work/a/Assets/audio/effects/effect_tick.wav"
"$gen" "$work/a" --stamp "$work/stamp" >"$work/out3" || fail "repair run failed"
grep -q "wrote" "$work/out3" || fail "a missing file was not regenerated"
cmp -s "$work/a/Assets/audio/effects/effect_tick.wav" "$work/b/Assets/audio/effects/effect_tick.wav" || fail "regenerated file differs"
echo "ok"
