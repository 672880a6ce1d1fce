#!/usr/bin/env bash
# Solver benchmark: imports the classic levels of a benchmark file with `varkel-maps import`,
# solves every level with `varkel-maps solve`, replays each solution through `varkel-maps play`
# (also with --campaign) and prints the figures.
#
#   tools/bench_solver.sh [--sample N] [--max-seconds S] BUILD_DIR [LEVEL_FILE]
#
# LEVEL_FILE defaults to the Boxoban "hard" set kept beside the project
# (../shared/bench/boxoban/hard-000.txt); it is read from there and never copied.
# --sample N solves N levels spread evenly over the file instead of all of them.
# Exit status 0 when every level chosen was solved and replayed to a win, 1 otherwise.
set -euo pipefail

sample=0
max_seconds=60
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --sample) sample=$2; shift 2 ;;
    --max-seconds) max_seconds=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $# -lt 1 ]]; then
  echo "usage: $0 [--sample N] [--max-seconds S] BUILD_DIR [LEVEL_FILE]" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
level_file=${2:-$source_dir/../shared/bench/boxoban/hard-000.txt}
tool=$build_dir/varkel-maps
[[ -x $tool ]] || { echo "no $tool: build the project first" >&2; exit 2; }
[[ -r $level_file ]] || { echo "cannot read $level_file" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source_levels=$level_file
total_levels=$(grep -c '^;' "$level_file" || true)
if [[ $sample -gt 0 && $sample -lt $total_levels ]]; then
  # Only the chosen levels are imported: every `; title` line starts a level.
  source_levels=$work/sample.txt
  awk -v n="$total_levels" -v k="$sample" '
    BEGIN { for (i = 0; i < k; i++) chosen[int(i * n / k)] = 1 }
    /^;/ { index_ = (index_ == "" ? 0 : index_ + 1) }
    index_ != "" && (index_ in chosen) { print }' "$level_file" > "$source_levels"
fi
"$tool" import "$source_levels" "$work/levels" > "$work/import.txt"
levels=("$work/levels"/*.map)

# Figures are read with the shell's own matching: a benchmark of a thousand levels should not
# spend its time starting text tools.
solved=0
failed=0
total_ms=0
worst_ms=0
worst_level=-
peak_kib=0
wall_start=$SECONDS
for level in "${levels[@]}"; do
  name=${level##*/}
  status=0
  out=$("$tool" solve --max-seconds "$max_seconds" "$level" 2> "$work/err.txt") || status=$?
  err=$(< "$work/err.txt")
  if [[ $status -ne 0 || ! $err =~ time:\ ([0-9]+)\.([0-9]{3})\ s\;\ peak:\ ([0-9]+) ]]; then
    echo "NOT SOLVED: $name (exit $status) ${out:0:100} ${err:0:200}"
    failed=$((failed + 1))
    continue
  fi
  ms=$((10#${BASH_REMATCH[1]} * 1000 + 10#${BASH_REMATCH[2]}))
  peak=${BASH_REMATCH[3]}
  [[ $out =~ solution:\ ([A-Za-z]*) ]]
  solution=${BASH_REMATCH[1]}
  replay=$("$tool" play "$level" "$solution")
  replay_campaign=$("$tool" play --campaign "$level" "$solution")
  if [[ $replay != *"result: won"* || $replay_campaign != *"result: won"* ]]; then
    echo "REPLAY FAILED: $name"
    failed=$((failed + 1))
    continue
  fi
  solved=$((solved + 1))
  total_ms=$((total_ms + ms))
  if ((ms > worst_ms)); then worst_ms=$ms; worst_level=$name; fi
  if ((peak > peak_kib)); then peak_kib=$peak; fi
done

echo "levels: ${#levels[@]} of $total_levels in ${level_file##*/}"
echo "solved and replayed to a win: $solved"
echo "not solved or not replayed: $failed"
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
echo "solver time total: $(seconds $total_ms) s"
echo "solver time worst: $(seconds $worst_ms) s ($worst_level)"
echo "peak memory of one solve: $peak_kib KiB"
echo "wall time of solves and replays: $((SECONDS - wall_start)) s"
[[ $failed -eq 0 && $solved -eq ${#levels[@]} ]]
