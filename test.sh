#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through ctest (each program in a shuffled order), runs the threaded tests under
# ThreadSanitizer, checks that the benchmarks still
# build, and builds the fuzz targets with clang and replays their corpora. Warnings are errors in
# every build made here.
# Arguments go to ctest (e.g. -R runner).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install-packages.sh"
jobs=$(nproc)

cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGS_SANITIZE=ON -DGS_WERROR=ON >/dev/null
cmake --build "$top/build/asan" -j "$jobs"
# Every test program runs its tests in a random order; each prints its seed ("Randomizing tests'
# orders with a seed of N"), and GTEST_RANDOM_SEED=N replays that order. A program that hangs is
# ended after 20 minutes and fails (the longest takes about 3 on two busy cores).
test_timeout=1200
# A failure's cases are printed again at the end, where a log cut to its last lines still shows them.
(cd "$top/build/asan" && GTEST_SHUFFLE=1 ctest --output-on-failure --timeout "$test_timeout" -j "$jobs" "$@") ||
  { status=$?; "$top/tools/print_test_failures.sh" "$top/build/asan"; exit "$status"; }

# ThreadSanitizer (it cannot share a build with AddressSanitizer) over the threaded tests only: the
# audio and file-layer test programs, the memory manager's and the texture-page decoders' are the
# targets built there.
cmake -S "$top" -B "$top/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGS_TSAN=ON -DGS_WERROR=ON >/dev/null
cmake --build "$top/build/tsan" -j "$jobs" --target tests_audio tests_io tests_memory_threads tests_page_decode_threads
(cd "$top/build/tsan" && GTEST_SHUFFLE=1 ctest --output-on-failure --timeout "$test_timeout" -R '^(audio_threads|audio_device_threads|http_threads|memory_threads|page_decode_threads)$') ||
  { status=$?; "$top/tools/print_test_failures.sh" "$top/build/tsan"; exit "$status"; }

cmake -S "$top" -B "$top/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGS_BENCH=ON -DGS_WERROR=ON >/dev/null
cmake --build "$top/build/bench" -j "$jobs" --target benchmarks

# Each fuzz/<name>_fuzz.cpp is the program fuzz_<name>; it runs every file of tests/fuzz_corpus/<name>
# once and exits (no fuzzing, nothing written).
fuzz_names=()
for source in "$top"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" _fuzz.cpp)
  fuzz_names+=("$name")
done
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DGS_FUZZ=ON -DGS_TESTS=OFF -DGS_WERROR=ON >/dev/null
cmake --build "$top/build/fuzz" -j "$jobs" --target "${fuzz_names[@]/#/fuzz_}"
for name in "${fuzz_names[@]}"; do
  corpus=("$top/tests/fuzz_corpus/$name"/*)
  [[ -e "${corpus[0]}" ]] || { echo "No corpus for fuzz_$name in tests/fuzz_corpus/$name" >&2; exit 1; }
  echo "Replaying ${#corpus[@]} inputs through fuzz_$name"
  "$top/build/fuzz/fuzz_$name" "${corpus[@]}" >"$top/build/fuzz/replay_$name.log" 2>&1 ||
    { cat "$top/build/fuzz/replay_$name.log" >&2; echo "fuzz_$name failed on its corpus" >&2; exit 1; }
done
# A fatal signal during fuzzing leaves the input that was running (fuzz builds keep libFuzzer's
# handlers); the bytecode target runs the runner's whole start-up, which installs handlers of its own.
"$top/fuzz/crash_artifact_check.sh" "$top/build/fuzz/fuzz_bytecode"
echo "All builds and tests passed."
