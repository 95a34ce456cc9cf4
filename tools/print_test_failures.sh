#!/usr/bin/env bash
# Prints, for each test program that failed in the last ctest run of a build tree, the failing test
# cases with what they reported (from "[ RUN" to "[  FAILED  ]"), so that the end of a long log says
# which case failed and why, not only which program.
# usage: tools/print_test_failures.sh BUILD_DIR
log="$1/Testing/Temporary/LastTest.log"
[[ -f "$log" ]] || { echo "No ctest log at $log" >&2; exit 0; }
awk '
  /^[0-9]+\/[0-9]+ Test: / { name = $3; n = 0; inout = 0; next }
  /^Output:$/ { inout = 1; next }
  inout && /^<end of output>$/ { inout = 0; next }
  inout { lines[n++] = $0; next }
  /^Test Failed\.$/ || /^Test (Timeout|Killed|Crashed)/ {
    print "==== " name ": " $0
    shown = 0; block = ""; blockLines = 0
    for (i = 0; i < n; ++i) {
      line = lines[i]
      if (line ~ /^\[ RUN      \]/) { block = line "\n"; blockLines = 1; continue }
      if (blockLines > 0 && blockLines < 60) { block = block line "\n"; ++blockLines }
      if (line ~ /^\[  FAILED  \] .*\(/ && block != "") {
        if (blockLines >= 60) block = block "...\n" line "\n"
        printf "%s", block; block = ""; blockLines = 0; ++shown
      }
    }
    if (shown == 0) for (i = (n > 40 ? n - 40 : 0); i < n; ++i) print lines[i]
  }
' "$log"
