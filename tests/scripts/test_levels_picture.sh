#!/usr/bin/env bash
# The picture of the campaign in the documentation shows the level files as they are: a fresh
# drawing of every level must give the same pixels as docs/levels.png. Run draw-levels to make
# it again after a level changes.
# Called with the build directory and the source directory.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
cd "$source_dir" || exit 1
"$build_dir/draw-levels" --compare docs/levels.png
