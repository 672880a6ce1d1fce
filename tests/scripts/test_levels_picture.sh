#!/usr/bin/env bash
# The pictures of the campaign and of the water collection in the documentation show the level
# files as they are: a fresh drawing of every level must give the same pixels as
# docs/levels.png and docs/wodne-sciezki.png. Run draw-levels (with --collection for the
# second) to make them again after a level changes.
# Called with the build directory and the source directory.
set -uo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
cd "$source_dir" || exit 1
"$build_dir/draw-levels" --compare docs/levels.png || exit 1
"$build_dir/draw-levels" --collection Collections/wodne-sciezki.txt --compare docs/wodne-sciezki.png || exit 1
