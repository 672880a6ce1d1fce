# The benchmark a difficulty curve is measured against, for the curve tests: the first 200
# generated benchmark levels, imported into the game's letters, and the helpers that read the
# level tool's rating lines. Sourced with build_dir, source_dir, tool and work set; leaves
# bench_files (the imported levels) and the functions below. A test without the benchmark
# beside the repository (../shared) is skipped.
bench=$source_dir/../shared/bench/boxoban/hard-000.txt
if [[ ! -f $bench ]]; then
  echo "SKIPPED: $bench is absent, so the levels cannot be measured against it"
  exit 77
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
field() { sed -n "s/^$2=\\([^\\r]*\\)\\r\\?$/\\1/p" "$1" | head -n 1; }
# rated LINE KEY: one key=value field of a rating line.
rated() { sed -n "s/.* $2=\\([^ ]*\\).*/\\1/p" <<< " $1 "; }
# A states value for sorting and comparing: "unknown" lies past every count.
states_of() { local s; s=$(rated "$1" states); [[ $s == unknown ]] && echo 999999999999 || echo "${s:-0}"; }

awk '/^;/ { n++ } n <= 200' "$bench" > "$work/sample.txt"
"$tool" import "$work/sample.txt" "$work/bench" > /dev/null 2>&1
bench_files=("$work"/bench/*.map)
[[ ${#bench_files[@]} -eq 200 ]] || fail "the benchmark sample holds ${#bench_files[@]} levels, not 200"

# benchmark_percentiles RATE_OUTPUT: sets p25, p50, p90 and p99, nearest-rank percentiles of
# the benchmark levels' states in the output of one `rate` run.
benchmark_percentiles() {
  local sorted n
  mapfile -t sorted < <(grep "^$work/bench/" <<< "$1" | while read -r line; do states_of "$line"; done | sort -n)
  n=${#sorted[@]}
  percentile() { local i=$((($1 * n + 99) / 100)); echo "${sorted[$((i - 1))]}"; }
  p25=$(percentile 25); p50=$(percentile 50); p90=$(percentile 90); p99=$(percentile 99)
  echo "benchmark states: 25th $p25, median $p50, 90th $p90, 99th $p99"
}
