#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it from the repository root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DVARKEL_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
cd "$root"
exec "$root/build/varkel"
