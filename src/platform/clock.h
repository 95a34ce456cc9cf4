#pragma once
// Monotonic time and plain waiting.
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Platform_MonotonicMicros();
// Blocks the calling thread for at least `ms` milliseconds (no-op for ms <= 0).
void Platform_WaitMillis(int64_t ms);
