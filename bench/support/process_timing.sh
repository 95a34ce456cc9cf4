# What the start-up scripts (bench/runner_start, bench/gelshape_start) share, sourced by both:
# the CPU every timed process is pinned to, a scratch folder removed on exit, the clock, medians of
# repeated runs, ratios, and rows of bench/run's table.

# The last CPU, or GS_BENCH_CPU: what a process does beside its main thread (the sound device's
# opening on its own threads) is then paid for on the same CPU instead of hiding on an idle one.
bench_cpu=${GS_BENCH_CPU:-$(($(nproc) - 1))}
pin=(taskset -c "$bench_cpu")

# A scratch folder for the script's files, removed when the script ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Microseconds on bash's own clock (EPOCHREALTIME).
microseconds() { local t=$EPOCHREALTIME; echo "${t//[.,]/}"; }

# Microseconds taken by a command, its output discarded and its failure ignored. The clock is read
# in this shell itself, so no process started to read it lands inside the time.
elapsed_us() {
  local start end
  start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  end=$EPOCHREALTIME
  echo $((${end//[.,]/} - ${start//[.,]/}))
}

# The median of numbers given one a line on standard input (the upper one of an even count).
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of times in microseconds given as arguments, in milliseconds to a tenth.
median_ms() { printf '%s\n' "$@" | median | awk '{ printf "%.1f", $1 / 1e3 }'; }
# a / b to two places (0 when b is not above 0).
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# Appends a row to bench/run's table: what, ours, baseline, ratio, goal.
table_row() { printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" "$5" >>"$table"; }

# Microseconds of CPU (user and system, of every thread) a command took, its output discarded and
# its failure ignored: on a loaded machine the wall clock also counts the time other programs held
# the CPU.
cpu_us() {
  python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
print(int((usage.ru_utime + usage.ru_stime) * 1e6))' "$@"
}
