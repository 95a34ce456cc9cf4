#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it; arguments go to the game.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install-packages.sh"
cmake -S "$top" -B "$top/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build/release" --target gelshape runner
exec "$top/build/release/gelshape" "$@"
