/*
 * Reads the system clocks and sleeps, with the millisecond wait built on the microsecond one.
 */
#include "platform/clock.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <ctime>

int64_t Platform_MonotonicMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void Platform_WaitMicros(int64_t us)
{
    if (us <= 0) return;
    timespec ts{};
    ts.tv_sec = us / 1000000;
    ts.tv_nsec = (us % 1000000) * 1000;
    // An interrupted sleep writes the time left into `ts`, so the loop resumes with the remainder.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

void Platform_WaitMillis(int64_t ms)
{
    // Clamped first, so the multiplication by 1000 cannot overflow.
    Platform_WaitMicros(std::min(ms, std::numeric_limits<int64_t>::max() / 1000) * 1000);
}

int64_t Platform_WallClockSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec);
}
