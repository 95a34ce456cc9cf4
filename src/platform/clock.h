#pragma once
// Monotonic time, the wall clock and plain waiting.
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Platform_MonotonicMicros();
// Blocks the calling thread for at least `ms` milliseconds (no-op for ms <= 0).
void Platform_WaitMillis(int64_t ms);
// Blocks the calling thread for at least `us` microseconds (no-op for us <= 0).
void Platform_WaitMicros(int64_t us);
// Whole seconds since 1970-01-01 00:00:00 UTC by the system's real-time clock.
int64_t Platform_WallClockSeconds();
