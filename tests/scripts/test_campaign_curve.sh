#!/usr/bin/env bash
# The campaign's difficulty curve, measured against the generated benchmark levels: `rate` runs
# once over every campaign level and the first 200 levels of the benchmark, and the campaign's
# ratings must meet its rules against the benchmark's percentiles of the reference search's
# states. With the same percentiles, the level generator must keep a level that meets the
# "Trudny" tier's rules within a bounded number of tries.
# Called with the build directory and the source directory; the benchmark lies beside the
# repository (../shared); without it the test is skipped.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tool=$build_dir/varkel-maps
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$source_dir/tests/scripts/curve_lib.sh"

cd "$source_dir" || exit 1
mapfile -t campaign < <(for f in Maps/*.map; do echo "$(field "$f" difficulty) $f"; done | sort -n | cut -d' ' -f2)
start=$SECONDS
out=$("$tool" rate "${campaign[@]}" "${bench_files[@]}"); status=$?
echo "rated ${#campaign[@]} campaign and ${#bench_files[@]} benchmark levels in $((SECONDS - start)) s"
[[ $status -eq 0 ]] || fail "rate exit $status: every level must be rated"

benchmark_percentiles "$out"

# median of the given numbers (the lower middle for an even count, the stricter reading).
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -a tier_states_1=() tier_states_2=() tier_states_3=() tier_ratio_1=() tier_ratio_2=() tier_ratio_3=()
declare -a exceptions=(0 0 0 0)
previous_states=-1
previous_tier=0
water_matters=0
index=0
for file in "${campaign[@]}"; do
  index=$((index + 1))
  line=$(grep "^$file " <<< "$out")
  echo "$line"
  tier=$(field "$file" difficultylevel)
  states=$(states_of "$line")
  [[ $(rated "$line" water_matters) == yes ]] && water_matters=$((water_matters + 1))
  case $index in
    1) (($(field "$file" bcount) == 1 && $(rated "$line" water) == 0)) ||
         fail "$file: the first level teaches walking and pushing: one box, no water" ;;
    2) (($(rated "$line" water) == 0 && $(rated "$line" spare) == 0)) ||
         fail "$file: the second level teaches pushing onto targets: no water, no spare box" ;;
    3) (($(rated "$line" sunk) >= 1)) && [[ $(rated "$line" water_matters) == yes ]] ||
         fail "$file: the third level teaches sinking a box to cross" ;;
    *)
      (($(rated "$line" slack) <= 1)) || fail "$file: slack $(rated "$line" slack) over 1"
      unused=$(rated "$line" unused); unused=${unused%\%}
      ((unused <= 35)) || fail "$file: $unused % of the floor unused"
      [[ $tier -ne 1 ]] || ((states >= p25)) || fail "$file: $states states, under the benchmark's 25th percentile $p25"
      ;;
  esac
  ((index <= 3)) && [[ $tier -ne 1 ]] && fail "$file: a teaching level outside the first tier"
  # Within a tier difficulty rises; the teaching levels stand apart.
  if ((index > 3)); then
    if [[ $tier -eq $previous_tier ]] && ((states < previous_states)); then
      exceptions[tier]=$((exceptions[tier] + 1))
    fi
    previous_states=$states
    previous_tier=$tier
    eval "tier_states_$tier+=($states)"
  fi
  width=$(field "$file" width); height=$(field "$file" height)
  ((width <= 30 && height <= 20)) || fail "$file: ${width}x${height} does not fit the editor"
  seconds=$(rated "$line" seconds)
  limit=$(field "$file" timelimit)
  awk -v l="$limit" -v s="$seconds" 'BEGIN { exit !(l % 5 == 0 && l >= 2 * s - 2.5 && l <= 4 * s + 2.5) }' ||
    fail "$file: time limit $limit s is not 2 to 4 times the solution's $seconds s rounded to 5 s"
  eval "tier_ratio_$tier+=($(awk -v l="$limit" -v s="$seconds" 'BEGIN { printf "%d", 100 * l / s }'))"
done

for tier in 1 2 3; do
  ((exceptions[tier] <= 2)) || fail "tier $tier: states fall ${exceptions[tier]} times"
done
trudny=$(median "${tier_states_2[@]}")
ekspert=$(median "${tier_states_3[@]}")
echo "medians of states: Trudny $trudny, Ekspert $ekspert"
((trudny >= p50)) || fail "the Trudny tier's median $trudny is under the benchmark's median $p50"
((ekspert >= p90)) || fail "the Ekspert tier's median $ekspert is under the benchmark's 90th percentile $p90"
last=$(states_of "$(grep "^${campaign[-1]} " <<< "$out")")
((last > p99)) || fail "the last level's $last states are not above the benchmark's 99th percentile $p99"
((water_matters >= 16)) || fail "water matters in only $water_matters levels"
# Harder levels get the wider margins: the median margin does not shrink from tier to tier.
r1=$(median "${tier_ratio_1[@]}"); r2=$(median "${tier_ratio_2[@]}"); r3=$(median "${tier_ratio_3[@]}")
echo "median time limit per solution time, percent: $r1, $r2, $r3"
((r1 <= r2 && r2 <= r3)) || fail "time margins shrink on harder tiers: $r1, $r2, $r3"

# --- the generator meets the Trudny tier's rules ---
start=$SECONDS
gen=$("$tool" generate --seed 1 --size 10x9 --boxes 4 --spare 1 --water 3 --tries 40 --min-states "$p50" \
      --max-slack 1 --max-unused 35 --water-matters "$work/drafts")
echo "generator, Trudny thresholds: ${gen##*$'\n'} in $((SECONDS - start)) s"
kept=$(sed -n 's/^tried [0-9]*, kept \([0-9]*\)$/\1/p' <<< "$gen")
((${kept:-0} >= 1)) || fail "the generator kept no level at the Trudny tier's thresholds"
if ((${kept:-0} >= 1)); then
  while read -r file fields; do
    [[ -n $file ]] || continue
    (($(states_of " $fields") >= p50)) || fail "$file: a draft under the median: $fields"
  done < <("$tool" rate "$work"/drafts/*.map)
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "the campaign meets its curve"
