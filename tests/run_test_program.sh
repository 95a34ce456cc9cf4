#!/usr/bin/env bash
# Runs one test program for ctest. On a loaded machine the leak checker's own tracer can crash while it
# stops a process's threads at exit ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal
# error"). That is a fault of the tool, not of the program, so the program is then run once more; any
# other failure, a leak report among them, stands as it is.
log=$(mktemp)
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$log"; then
  echo "The leak checker's tracer crashed at exit; running $1 once more."
  "$@"
  status=$?
fi
rm -f "$log"
exit "$status"
