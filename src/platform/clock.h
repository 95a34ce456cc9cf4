#pragma once
// Monotonic time, the wall clock and plain waiting.
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Platform_MonotonicMicros();
// Blocks the calling thread for at least `ms` milliseconds (no-op for ms <= 0).
void Platform_WaitMillis(int64_t ms);
// Whole seconds since 1970-01-01 00:00:00 UTC by the system's real-time clock.
int64_t Platform_WallClockSeconds();
