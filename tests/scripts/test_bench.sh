#!/usr/bin/env bash
# varkel-bench with few frames: the output format that scripts read, the set of screens, the
# figures being consistent with each other, the scratch directory cleaned up, and the targets
# that hold on a loaded machine: peak memory, and every median inside the whole 16 ms frame.
# Frame times on a shared CI machine are noisy, so the tighter targets (ratios to the blend
# floor, 99th percentiles, start-up time) are only reported, and a sanitizer build checks no
# figure at all.
set -u
build="$(cd "$1" && pwd)"; source="$(cd "$2" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

bench="$build/varkel-bench"
[ -x "$bench" ] || fail "no $bench"

# Bad options are refused.
"$bench" --frames 0 --source "$source" >/dev/null 2>&1 && fail "--frames 0 was accepted"
"$bench" --no-such-option >/dev/null 2>&1 && fail "an unknown option was accepted"

mkdir "$work/tmp"
(cd "$work" && TMPDIR="$work/tmp" timeout 600 "$bench" --frames 40 --source "$source") \
    >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "varkel-bench exited with $status: $(cat "$work/err")"
cat "$work/out"
[ -z "$(ls -A "$work/tmp")" ] || fail "the scratch directory was left behind: $(ls -A "$work/tmp")"

sanitized=0
grep -q '^VARKEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null && sanitized=1

awk -v sanitized="$sanitized" '
function number(s) { return s ~ /^[0-9]+(\.[0-9]+)?$/ }
function bad(msg) { print "FAIL: line " NR ": " msg ": " $0; failed = 1 }
NR == 1 {
    if (!($1 == "reference" && $2 == "bare" && $3 == "median_ms" && number($4) && $5 == "p99_ms" && number($6) && NF == 6))
        bad("expected the bare reference")
    bare = $4; next
}
NR == 2 {
    if (!($1 == "reference" && $2 == "blend_floor" && $3 == "median_ms" && number($4) && $5 == "p99_ms" && number($6) && NF == 6))
        bad("expected the blend floor reference")
    floor = $4
    if (!(floor > bare)) bad("a blended fill of the window costs no more than a bare frame")
    next
}
$1 == "scene" {
    if (!(NF == 8 && $3 == "median_ms" && number($4) && $5 == "p99_ms" && number($6) && $7 == "ratio_to_floor" && number($8)))
        { bad("malformed scene line"); next }
    if (seenStartup) bad("scene after startup_ms")
    if (names[$2]++) bad("scene listed twice")
    scenes++
    if ($2 ~ /^game/) gameScenes++
    if ($6 + 0 < $4 + 0) bad("99th percentile below the median")
    # The ratio is the median over the floor, both rounded as printed.
    expected = $4 / floor
    if ($8 - expected > 0.02 + 0.01 * expected || expected - $8 > 0.02 + 0.01 * expected) bad("ratio is not median / floor")
    if (sanitized == 0 && $4 + 0 >= 16) bad("median frame time over the whole 16 ms frame")
    next
}
$1 == "records" {
    if (!(NF == 7 && $2 == "levels" && $3 == 10000 && $4 == "load_ms" && number($5) && $6 == "win_write_ms" && number($7)))
        bad("malformed records line")
    seenRecords = 1
    next
}
$1 == "collection_import_10000_levels_ms" { seenImport = 1; if (!(NF == 2 && number($2) && $2 > 0)) bad("malformed collection_import_10000_levels_ms"); next }
$1 == "startup_ms" { seenStartup = 1; if (!(NF == 2 && number($2) && $2 > 0)) bad("malformed startup_ms"); next }
$1 == "peak_rss_large_windows_mb" {
    seenLargeRss = 1
    if (!(NF == 2 && number($2) && $2 > 0)) bad("malformed peak_rss_large_windows_mb")
    next
}
$1 == "peak_rss_mb" {
    seenRss = 1
    if (!(NF == 2 && number($2) && $2 > 0)) bad("malformed peak_rss_mb")
    else if (sanitized == 0 && $2 > 80) bad("peak resident memory over 80 MB")
    next
}
{ bad("unexpected line") }
END {
    if (NR < 2) { print "FAIL: no output"; exit 1 }
    if (scenes != 18) { print "FAIL: " scenes " scenes, expected 18"; failed = 1 }
    if (!seenImport) { print "FAIL: collection_import_10000_levels_ms missing"; failed = 1 }
    if (gameScenes < 1) { print "FAIL: no game scene"; failed = 1 }
    if (!seenStartup || !seenRss) { print "FAIL: startup_ms or peak_rss_mb missing"; failed = 1 }
    if (!seenLargeRss) { print "FAIL: peak_rss_large_windows_mb missing"; failed = 1 }
    if (!seenRecords) { print "FAIL: the records line is missing"; failed = 1 }
    exit failed
}' "$work/out" || fail "output format"

# The targets, for the reader only: frame times on a shared machine are too noisy to fail on.
awk '
NR == 2 { floor = $4 }
$1 == "scene" {
    limit = $2 ~ /^game/ ? 2 : 1
    if ($8 > limit) print "note: target missed: " $2 " median is " $8 " times the blend floor (target " limit ")"
    if ($6 >= 8) print "note: target missed: " $2 " 99th percentile " $6 " ms (target under 8)"
}
$1 == "startup_ms" && $2 > 250 { print "note: target missed: start-up took " $2 " ms (target 250)" }
$1 == "records" && $5 >= 50 { print "note: target missed: a store of " $3 " levels loads in " $5 " ms (target under 50)" }
$1 == "records" && $7 >= 50 { print "note: target missed: a win writes the store in " $7 " ms (target under 50)" }
$1 == "collection_import_10000_levels_ms" && $2 > 1000 { print "note: target missed: importing 10000 levels took " $2 " ms (target under 1000)" }
' "$work/out"

# Every screen the benchmark promises is there.
for scene in main_menu game_largest_level_ game_won_overlay game_hint_search_wall_clock \
             continue_12_saves user_maps_three_30x20_previews editor_30x20_painting training \
             game_largest_accepted_1000x1000_ collections_list collections_grid_1000 main_menu_2x main_menu_3x \
             'game_largest_level_.*_walking_2x' 'game_largest_level_.*_walking_3x'; do
    grep -q "^scene $scene" "$work/out" || fail "no scene $scene"
done
echo "ok"
