#!/usr/bin/env bash
# A fuzz target must leave the input it was running when a fatal signal ended it: fuzz builds keep
# libFuzzer's signal handlers, which save that input, instead of the runner's own crash handlers.
# Usage: crash_artifact_check.sh <fuzz program>. Starts the program fuzzing from an empty corpus,
# sends it SIGSEGV once its first inputs have run (the runner's start-up with them) and expects a
# crash-* file under the artifact prefix.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus"
# Nothing is symbolised: a signal that lands while a report is being symbolised would wait on
# the symboliser for ever.
ASAN_OPTIONS=symbolize=0 "$program" -seed=1 -max_total_time=120 -print_funcs=0 -artifact_prefix="$work/" \
  "$work/corpus" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 600); do
  grep -q "INITED" "$work/log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q "INITED" "$work/log"; then
  kill "$pid" 2>/dev/null || true
  cat "$work/log" >&2
  echo "$(basename "$program") did not start fuzzing" >&2
  exit 1
fi
sleep 1
kill -SEGV "$pid"
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$pid" 2>/dev/null || true
wait "$pid" || true
if ! compgen -G "$work/crash-*" >/dev/null; then
  tail -20 "$work/log" >&2
  echo "$(basename "$program") ended by SIGSEGV left no crash input" >&2
  exit 1
fi
echo "$(basename "$program") saved its crash input on SIGSEGV"
