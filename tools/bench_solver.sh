#!/usr/bin/env bash
# Solver benchmark: solves the levels of a benchmark file in the classic text notation with
# `varkel-maps solve --index N`, replays each solution through `varkel-maps play` (also with
# --campaign) and prints the figures: solved count, total and worst solver time, peak memory
# and the levels not solved.
#
#   tools/bench_solver.sh [--sample N] [--levels LIST] [--max-seconds S] [--processor-time]
#                         [--table] BUILD_DIR [LEVEL_FILE]
#
# LEVEL_FILE defaults to the Boxoban "hard" set kept beside the project
# (../shared/bench/boxoban/hard-000.txt); the classic 90 are ../shared/bench/classic90/levels.txt.
# Files are read from there and never copied.
# --sample N solves N levels spread evenly over the file instead of all of them.
# --levels LIST solves the levels numbered in LIST (from 1, separated by commas).
# --max-seconds S is the limit per level (60 by default); --processor-time makes it count the
# solver's processor time rather than the wall clock, so that a busy machine does not shorten
# the search. The times printed are processor times with that option, wall times without.
# Exit status 0 when every level chosen was solved and replayed to a win, 1 otherwise.
set -euo pipefail

sample=0
max_seconds=60
chosen_list=
clock=()
table=0
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --sample) sample=$2; shift 2 ;;
    --levels) chosen_list=$2; shift 2 ;;
    --max-seconds) max_seconds=$2; shift 2 ;;
    --processor-time) clock=(--processor-time); shift ;;
    --table) table=1; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
if [[ $# -lt 1 ]]; then
  echo "usage: $0 [--sample N] [--levels LIST] [--max-seconds S] [--processor-time] [--table] BUILD_DIR [LEVEL_FILE]" >&2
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

# Levels are blocks of board lines, as the level tool reads them.
total_levels=$(awk '/^[ #@$.*+_-]*#[ #@$.*+_-]*\r?$/ { if (!inside) n++; inside = 1; next }
                    { inside = 0 } END { print n + 0 }' "$level_file")
if [[ -n $chosen_list ]]; then
  IFS=, read -r -a chosen <<< "$chosen_list"
elif [[ $sample -gt 0 && $sample -lt $total_levels ]]; then
  chosen=()
  for ((i = 0; i < sample; i++)); do chosen+=($((i * total_levels / sample + 1))); done
else
  chosen=($(seq 1 "$total_levels"))
fi

# Figures are read with the shell's own matching: a benchmark of a thousand levels should not
# spend its time starting text tools.
solved=0
failed=0
unsolved=()
total_ms=0
worst_ms=0
worst_level=-
peak_kib=0
wall_start=$SECONDS
seconds() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }
for index in "${chosen[@]}"; do
  status=0
  out=$("$tool" solve "${clock[@]}" --max-seconds "$max_seconds" --index "$index" "$level_file" \
        2> "$work/err.txt") || status=$?
  err=$(< "$work/err.txt")
  # The solver's figures, printed whether or not it solved the level.
  figures=0
  if [[ $err =~ states:\ ([0-9]+)\ expanded,\ ([0-9]+)\ stored\;\ time:\ ([0-9]+)\.([0-9]{3})\ s\;\ peak:\ ([0-9]+)\ KiB\;\ processor:\ ([0-9]+)\.([0-9]{3}) ]]; then
    figures=1
    expanded=${BASH_REMATCH[1]}
    stored=${BASH_REMATCH[2]}
    wall_ms=$((10#${BASH_REMATCH[3]} * 1000 + 10#${BASH_REMATCH[4]}))
    peak=${BASH_REMATCH[5]}
    cpu_ms=$((10#${BASH_REMATCH[6]} * 1000 + 10#${BASH_REMATCH[7]}))
    ms=$wall_ms
    [[ ${#clock[@]} -gt 0 ]] && ms=$cpu_ms
  fi
  if ((table)); then
    row="level $index:"
    if [[ $status -eq 0 && $out =~ pushes:\ ([0-9]+) ]]; then
      row+=" solved, ${BASH_REMATCH[1]} pushes"
    else
      row+=" not solved (${out%%$'\n'*})"
    fi
    if ((figures)); then
      row+="; $(seconds "$ms") s; $expanded expanded, $stored stored; peak $((peak / 1024)) MiB"
    fi
    echo "$row"
  fi
  if [[ $status -ne 0 || $figures -eq 0 ]]; then
    echo "NOT SOLVED: level $index (exit $status) ${out:0:100} ${err:0:200}"
    failed=$((failed + 1))
    unsolved+=("$index")
    continue
  fi
  [[ $out =~ solution:\ ([A-Za-z]*) ]]
  solution=${BASH_REMATCH[1]}
  replay=$("$tool" play --index "$index" "$level_file" "$solution")
  replay_campaign=$("$tool" play --campaign --index "$index" "$level_file" "$solution")
  if [[ $replay != *"result: won"* || $replay_campaign != *"result: won"* ]]; then
    echo "REPLAY FAILED: level $index"
    failed=$((failed + 1))
    unsolved+=("$index")
    continue
  fi
  solved=$((solved + 1))
  total_ms=$((total_ms + ms))
  if ((ms > worst_ms)); then worst_ms=$ms; worst_level="level $index"; fi
  if ((peak > peak_kib)); then peak_kib=$peak; fi
done

echo "levels: ${#chosen[@]} of $total_levels in ${level_file##*/}, at most $max_seconds s each${clock:+ of processor time}"
echo "solved and replayed to a win: $solved"
echo "not solved or not replayed: $failed"
echo "unsolved levels: ${unsolved[*]:--}"
echo "solver time total: $(seconds $total_ms) s"
echo "solver time worst: $(seconds $worst_ms) s ($worst_level)"
echo "peak memory of one solve: $peak_kib KiB"
echo "wall time of solves and replays: $((SECONDS - wall_start)) s"
[[ $failed -eq 0 && $solved -eq ${#chosen[@]} ]]
