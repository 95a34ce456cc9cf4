#!/usr/bin/env bash
# Lists the engine's data-holding mutable statics (see mutable_statics.query for what counts) and
# prints their number last. Reads the compile commands of a configured build folder:
#   tools/state_count/count_mutable_statics.sh [build folder, default build/asan]
# JOBS sets how many parsers run at once (default 3). Needs clang-query (Debian package
# clang-tools). Takes several minutes: every source is parsed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/asan}
[[ -f "$build/compile_commands.json" ]] || { echo "no $build/compile_commands.json: configure that build first" >&2; exit 2; }
command -v clang-query >/dev/null || { echo "clang-query is missing (Debian package clang-tools)" >&2; exit 2; }
sources=$(python3 -c '
import json, sys
for entry in json.load(open(sys.argv[1])):
    if "/src/" in entry["file"]: print(entry["file"])' "$build/compile_commands.json" | sort -u)
# Each batch of sources writes its matches to a file of its own: parsers writing into one pipe at
# once would mix their lines.
matches=$(mktemp -d)
trap 'rm -rf "$matches"' EXIT
export build matches here
printf '%s\n' "$sources" |
  xargs -P "${JOBS:-3}" -n 40 sh -c 'clang-query -p "$build" --extra-arg=-Wno-unknown-warning-option \
    -f "$here/mutable_statics.query" "$@" > "$(mktemp -p "$matches")" 2>/dev/null || true' batch
# One location per variable: a definition in a header is seen by every source that includes it.
locations=$(cat "$matches"/* |
  sed -n 's/^\([^:]*:[0-9]*\):[0-9]*: note: "static" binds here$/\1/p' | sort -u)
count=0
while IFS=: read -r file line; do
  [[ -n "$file" ]] || continue
  printf '%s:%s: %s\n' "${file#"$root"/}" "$line" "$(sed -n "${line}p" "$file" | sed 's/^ *//')"
  count=$((count + 1))
done <<<"$locations"
echo "$count data-holding mutable statics"
