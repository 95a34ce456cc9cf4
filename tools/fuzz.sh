#!/usr/bin/env bash
# Fuzzing: installs what is missing, builds the fuzz targets with clang and libFuzzer in build/fuzz,
# checks that a fuzz program ended by a fatal signal leaves the input it was running, then fuzzes.
#   tools/fuzz.sh                      builds every target and runs the check, nothing more
#   tools/fuzz.sh <name> [options...]  fuzzes fuzz_<name> from its corpus copy in build/fuzz/corpus/<name>
#                                      (new inputs land there, tests/fuzz_corpus stays as it is),
#                                      with the leak suppressions its corpus replay has;
#                                      options go to libFuzzer, e.g. -max_total_time=600 -fork=3
# The test command (test.sh) replays every corpus through the same targets in its own build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-packages.sh"
build="$top/build/fuzz"
fuzz_names=()
for source in "$top"/fuzz/*_fuzz.cpp; do fuzz_names+=("$(basename "$source" _fuzz.cpp)"); done
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGS_FUZZ=ON -DGS_TESTS=OFF -DGS_WERROR=ON >/dev/null
if (($# == 0)); then
  cmake --build "$build" -j "$(nproc)" --target "${fuzz_names[@]/#/fuzz_}"
  # A fatal signal during fuzzing leaves the input that was running (fuzz builds keep libFuzzer's
  # handlers); the bytecode target runs the runner's whole start-up, which installs handlers of its own.
  "$top/fuzz/crash_artifact_check.sh" "$build/fuzz_bytecode"
  exit 0
fi
name=$1
shift
[[ -d "$top/tests/fuzz_corpus/$name" ]] || { echo "No fuzz target named $name (tests/fuzz_corpus/$name)" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" --target "fuzz_$name"
corpus="$build/corpus/$name"
mkdir -p "$corpus"
cp -n "$top/tests/fuzz_corpus/$name"/* "$corpus/"
# The leak suppressions the target's corpus replay runs with (fuzz/CMakeLists.txt writes them).
export LSAN_OPTIONS="suppressions=$build/leak_suppressions/fuzz_$name.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
cd "$build"
exec "./fuzz_$name" "$@" "$corpus"
