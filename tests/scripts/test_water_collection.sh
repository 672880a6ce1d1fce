#!/usr/bin/env bash
# The shipped water collection (Collections/wodne-sciezki.txt) against its rules, measured in
# one `rate` run over its levels and the first 200 generated benchmark levels: at least 50
# levels, each titled, its water mattering, at most one box without a purpose, at most 35 % of
# its floor untouched; none the same puzzle as another level of it or of the campaign turned or
# mirrored; and the curve: the first ten between the benchmark's 25th percentile and its
# median, the last ten above its 90th percentile, at least three above its 99th, and the states
# falling from one level to the next at most three times.
# Called with the build directory and the source directory; without the benchmark beside the
# repository (../shared) the test is skipped.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tool=$build_dir/varkel-maps
collection=$source_dir/Collections/wodne-sciezki.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/tests/scripts/curve_lib.sh"

# The levels as the game reads them, one .map file each, in the collection's order.
"$tool" import "$collection" "$work/water" > "$work/import.txt" 2>&1 || fail "import: $(cat "$work/import.txt")"
levels=("$work"/water/*.map)
count=${#levels[@]}
((count >= 50)) || fail "the collection holds $count levels, fewer than 50"

start=$SECONDS
out=$("$tool" rate "${levels[@]}" "${bench_files[@]}"); status=$?
echo "rated $count collection and ${#bench_files[@]} benchmark levels in $((SECONDS - start)) s"
[[ $status -eq 0 ]] || fail "rate exit $status: every level must be rated"
benchmark_percentiles "$out"

twins=$("$tool" twins "$collection" "$source_dir"/Maps/*.map); status=$?
echo "${twins##*$'\n'}"
[[ $status -eq 0 ]] || fail "levels alike, turned or mirrored: $twins"

inversions=0
above99=0
previous=-1
index=0
for file in "${levels[@]}"; do
  index=$((index + 1))
  line=$(grep "^$file " <<< "$out")
  title=$(field "$file" name)
  echo "$index $title: ${line#* }"
  [[ -n $title ]] || fail "level $index has no title"
  states=$(states_of "$line")
  [[ $(rated "$line" water_matters) == yes ]] || fail "level $index ($title): the water does not matter"
  slack=$(rated "$line" slack)
  ((${slack:-99} <= 1)) || fail "level $index ($title): slack $slack over 1"
  unused=$(rated "$line" unused); unused=${unused%\%}
  ((${unused:-100} <= 35)) || fail "level $index ($title): $unused % of the floor unused"
  if ((index <= 10)); then
    ((states >= p25 && states <= p50)) || fail "level $index ($title): $states states, outside $p25..$p50"
  fi
  if ((index > count - 10)); then
    ((states > p90)) || fail "level $index ($title): $states states, not above the 90th percentile $p90"
  fi
  ((states > p99)) && above99=$((above99 + 1))
  ((previous >= 0 && states < previous)) && inversions=$((inversions + 1))
  previous=$states
done
echo "above the 99th percentile: $above99; inversions: $inversions"
((above99 >= 3)) || fail "only $above99 levels above the benchmark's 99th percentile $p99"
((inversions <= 3)) || fail "the states fall $inversions times from one level to the next"

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "the water collection meets its rules"
