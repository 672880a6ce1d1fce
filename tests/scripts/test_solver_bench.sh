#!/usr/bin/env bash
# A sample of the solver benchmark: 20 levels of the Boxoban "hard" set kept beside the project,
# solved and replayed to a win (tools/bench_solver.sh runs all 1000).
# Called with the build directory and the source directory. Skipped (status 77) when the
# benchmark data is not on this machine.
set -euo pipefail
build_dir=$1
source_dir=$2
levels=""
for candidate in "$source_dir/../shared/bench/boxoban/hard-000.txt" /work/shared/bench/boxoban/hard-000.txt; do
  if [ -r "$candidate" ]; then levels=$candidate; break; fi
done
if [ -z "$levels" ]; then
  echo "skipped: no benchmark levels beside the project"
  exit 77
fi
exec bash "$source_dir/tools/bench_solver.sh" --sample 20 --max-seconds 30 "$build_dir" "$levels"
