#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test through ctest (each program in a shuffled order) with every fuzz corpus replayed,
# checks that the benchmarks still build, and runs the threaded tests under ThreadSanitizer.
# Warnings are errors in every build made here.
# Arguments go to ctest (e.g. -R runner).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/install-packages.sh"
jobs=$(nproc)
# After each step its time is printed: wall, and the CPU time of all its processes.
step_time() { TIMEFORMAT="$1: %R s wall, %U s user, %S s system"; }

# One sanitizer build holds everything the tests need: the programs, the test programs (their files
# compiled a few to a compiler run), the benchmarks (built to check that they still compile; bench/run
# measures them in a Release build of its own) and the fuzz targets behind a plain driver that
# replays each corpus as the ctest test fuzz_<name> (tools/fuzz.sh builds them with libFuzzer).
cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGS_SANITIZE=ON -DGS_WERROR=ON \
  -DGS_UNITY_TESTS=ON -DGS_BENCH=ON -DGS_FUZZ_REPLAY=ON >/dev/null
step_time "Sanitizer build"
time cmake --build "$top/build/asan" -j "$jobs"
# Every test program runs its tests in a random order; each prints its seed ("Randomizing tests'
# orders with a seed of N"), and GTEST_RANDOM_SEED=N replays that order. A program that hangs is
# ended after 20 minutes and fails (the longest takes about 3 on two busy cores).
test_timeout=1200
# A failure's cases are printed again at the end, where a log cut to its last lines still shows them.
step_time "Tests"
time (cd "$top/build/asan" && GTEST_SHUFFLE=1 ctest --output-on-failure --timeout "$test_timeout" -j "$jobs" "$@") ||
  { status=$?; "$top/tools/print_test_failures.sh" "$top/build/asan"; exit "$status"; }

# ThreadSanitizer (it cannot share a build with AddressSanitizer) over the threaded tests only: the
# audio streams' and groups', the HTTP workers', the memory manager's and the texture-page decoders'
# programs are the targets built there.
cmake -S "$top" -B "$top/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGS_TSAN=ON -DGS_WERROR=ON -DGS_UNITY_TESTS=ON >/dev/null
step_time "ThreadSanitizer build"
time cmake --build "$top/build/tsan" -j "$jobs" --target tests_audio_threads tests_http_threads tests_memory_threads tests_page_decode_threads
step_time "ThreadSanitizer tests"
time (cd "$top/build/tsan" && GTEST_SHUFFLE=1 ctest --output-on-failure --timeout "$test_timeout" -R '^(audio_threads|audio_device_threads|http_threads|memory_threads|page_decode_threads)$') ||
  { status=$?; "$top/tools/print_test_failures.sh" "$top/build/tsan"; exit "$status"; }

echo "All builds and tests passed."
