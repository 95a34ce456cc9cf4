#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through ctest, and checks that the benchmarks still build.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install-packages.sh"
jobs=$(nproc)
cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGS_SANITIZE=ON >/dev/null
cmake --build "$top/build/asan" -j "$jobs"
(cd "$top/build/asan" && ctest --output-on-failure -j "$jobs" "$@")
cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGS_BENCH=ON >/dev/null
cmake --build "$top/build/bench" -j "$jobs" --target benchmarks
