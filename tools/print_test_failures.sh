#!/usr/bin/env bash
# Prints, for each test program that failed in the last ctest run of a build tree, the failing test
# cases with what they reported, so that the end of a long log says which case failed and why, not
# only which program. A case's own chatter (a game child's console log runs to hundreds of lines)
# is cut to its first lines; what the test framework reported, from its first "Failure" line to
# the case's "[  FAILED  ]" line, is kept (past its first 200 lines, only the lines that name a
# failure).
# usage: tools/print_test_failures.sh BUILD_DIR
log="$1/Testing/Temporary/LastTest.log"
[[ -f "$log" ]] || { echo "No ctest log at $log" >&2; exit 0; }
awk '
  function flush_block(last,   i, shown_head, skipped) {
    print block[0]
    shown_head = 0; skipped = 0
    for (i = 1; i < size; ++i) {
      if (report < 0 || i < report) {
        if (shown_head < 10) { print block[i]; ++shown_head } else ++skipped
        continue
      }
      if (skipped) { print "... (" skipped " lines of the case'"'"'s own output)"; skipped = 0 }
      if (i - report < 200 || block[i] ~ /FAILED|Failure|Sanitizer/) print block[i]
      else if (i - report == 200) print "... (the report goes on; only its failure lines follow)"
    }
    if (skipped) print "... (" skipped " lines of the case'"'"'s own output)"
    print last
  }
  /^[0-9]+\/[0-9]+ Test: / { name = $3; n = 0; inout = 0; next }
  /^Output:$/ { inout = 1; next }
  inout && /^<end of output>$/ { inout = 0; next }
  inout { lines[n++] = $0; next }
  /^Test Failed\.$/ || /^Test (Timeout|Killed|Crashed)/ {
    print "==== " name ": " $0
    shown = 0; size = 0
    for (i = 0; i < n; ++i) {
      line = lines[i]
      if (line ~ /^\[ RUN      \]/) { size = 0; report = -1; block[size++] = line; continue }
      if (size == 0) continue
      if (line ~ /^\[  FAILED  \] .*\(/) { flush_block(line); size = 0; ++shown; continue }
      if (report < 0 && (line ~ /: Failure$/ || line ~ /^\[  DEATH   \]/ || line ~ /ERROR: [A-Za-z]+Sanitizer/)) report = size
      block[size++] = line
    }
    if (shown == 0) for (i = (n > 40 ? n - 40 : 0); i < n; ++i) print lines[i]
  }
' "$log"
