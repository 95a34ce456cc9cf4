#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to the game.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install-packages.sh"
# The benchmarks' optimisation (Release, -O3), with debug information kept for stack traces.
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g" -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG -g" >/dev/null
cmake --build "$top/build/release" --target gelshape runner
exec "$top/build/release/gelshape" "$@"
