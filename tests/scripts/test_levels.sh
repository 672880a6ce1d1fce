#!/usr/bin/env bash
# The shipped levels: every file of Maps and UserMaps loads, the campaign is complete and in
# order, the template suits the editor, and every level is solved within a total time budget,
# each solution replayed through the game's rules to a win (also as a campaign level), with
# each campaign time limit 2 to 4 times the solution's playing time, rounded to 5 s.
# Called with the build directory and the source directory.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tool=$build_dir/varkel-maps
budget_seconds=${VARKEL_LEVELS_BUDGET:-240}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cd "$source_dir" || exit 1
maps=(Maps/*)
user_maps=(UserMaps/*)

# --- every file loads as the game loads it ---
check_out=$("$tool" check "${maps[@]}" "${user_maps[@]}") || fail "check: $check_out"
for file in "${maps[@]}" "${user_maps[@]}"; do
  [[ $file == *.map ]] || fail "$file is not a .map file"
  # Written with CR LF: every line ends in CR LF, and there is no bare LF.
  if [[ $(grep -c $'\r$' "$file") -ne $(wc -l < "$file") ]]; then fail "$file: not CR LF"; fi
  grep -q '^name=..*' "$file" || fail "$file has no name"
done

# field FILE KEY: the value of one key of a file.
field() { sed -n "s/^$2=\\([^\\r]*\\)\\r\\?$/\\1/p" "$1" | head -n 1; }

# --- the campaign ---
[[ ${#maps[@]} -eq 20 ]] || fail "Maps holds ${#maps[@]} levels, not 20"
declare -A seen_keys
declare -a tier_count=(0 0 0 0)
previous_key=-1
previous_tier=1
# The campaign order is the order key; files are visited in that order.
mapfile -t ordered < <(for f in "${maps[@]}"; do echo "$(field "$f" difficulty) $f"; done | sort -n)
for entry in "${ordered[@]}"; do
  key=${entry%% *}
  file=${entry#* }
  tier=$(field "$file" difficultylevel)
  width=$(field "$file" width)
  height=$(field "$file" height)
  [[ -z ${seen_keys[$key]:-} ]] || fail "order key $key used twice"
  seen_keys[$key]=1
  [[ $key -eq $((previous_key + 1)) ]] || fail "$file: order key $key after $previous_key"
  [[ $tier -ge $previous_tier ]] || fail "$file: difficulty level $tier after $previous_tier"
  ((width <= 20 && height <= 14)) || fail "$file: ${width}x${height} does not fit the window well"
  grep -q 'W' <(sed -n '/^mapstart/,/^mapend/p' "$file") && water=$((${water:-0} + 1))
  tier_count[$tier]=$((tier_count[tier] + 1))
  previous_key=$key
  previous_tier=$tier
done
for tier in 1 2 3; do
  ((tier_count[tier] >= 5)) || fail "only ${tier_count[tier]} levels of difficulty $tier"
done
((${water:-0} >= 11)) || fail "only ${water:-0} campaign levels use water"

# --- the user maps: one template for the editor and samples ---
templates=0
samples=0
for file in "${user_maps[@]}"; do
  key=$(field "$file" difficulty)
  rows=$(sed -n '/^mapstart/,/^mapend/p' "$file")
  if [[ $key -eq 0 ]]; then
    templates=$((templates + 1))
    starts=$(grep -o P <<< "$rows" | wc -l)
    boxes=$(grep -o B <<< "$rows" | wc -l)
    targets=$(grep -o T <<< "$rows" | wc -l)
    ((starts == 1 && boxes >= targets && targets >= 1)) ||
      fail "$file: the template does not pass the editor's checks"
  elif [[ $key -eq 1 ]]; then
    samples=$((samples + 1))
  else
    fail "$file: order key $key in UserMaps"
  fi
done
[[ $templates -eq 1 ]] || fail "UserMaps holds $templates templates"
[[ $samples -ge 3 ]] || fail "UserMaps holds $samples sample levels"

# --- every level is solved and replayed to a win ---
start=$SECONDS
for file in "${maps[@]}" "${user_maps[@]}"; do
  status=0
  out=$("$tool" solve --max-seconds 60 "$file" 2> /dev/null) || status=$?
  if [[ $status -ne 0 ]]; then
    fail "$file: solve exit $status"
    continue
  fi
  solution=$(sed -n 's/^solution: //p' <<< "$out")
  seconds=$(sed -n 's/^seconds: //p' <<< "$out")
  for mode in "" "--campaign"; do
    # shellcheck disable=SC2086
    "$tool" play $mode "$file" "$solution" | grep -qx 'result: won' ||
      fail "$file: the solution does not replay to a win $mode"
  done
  if [[ $file == Maps/* ]]; then
    # Time limits were set from the reference search's solutions, which later solver
    # techniques do not change (they may find longer solutions).
    seconds=$("$tool" solve --reference --max-seconds 60 "$file" 2> /dev/null |
              sed -n 's/^seconds: //p')
    limit=$(field "$file" timelimit)
    awk -v l="$limit" -v s="$seconds" 'BEGIN { exit !(l % 5 == 0 && l >= 2 * s - 2.5 && l <= 4 * s + 2.5) }' ||
      fail "$file: time limit $limit s for a solution of $seconds s"
  fi
done
spent=$((SECONDS - start))
echo "solved and replayed ${#maps[@]} campaign and ${#user_maps[@]} user levels in $spent s"
((spent <= budget_seconds)) || fail "solving took $spent s, over the budget of $budget_seconds s"

if [[ $failures -ne 0 ]]; then
  echo "$failures failures"
  exit 1
fi
echo "all shipped levels passed"
