#include "runner/load/frame_timer.h"

#include <cstdint>

#include "core/clock.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1000000.0;
constexpr double kFpsWithoutMeasure = 30.0;

int64_t Now() { return Clock().Now(); }

// A tiny target makes a frame longer than the clock can count: the time then stops at the
// largest count instead of wrapping.
int64_t AddFrame(int64_t time, double frameMicroseconds)
{
    constexpr double kLimit = 9.0e18;
    const int64_t frame = frameMicroseconds < kLimit ? static_cast<int64_t>(frameMicroseconds) : INT64_MAX;
    int64_t sum;
    return __builtin_add_overflow(time, frame, &sum) ? INT64_MAX : sum;
}

}  // namespace

void CFrameTimer::Reset()
{
    m_accumulated = 0;
    m_lastDelta = 0;
    m_paused = false;
    m_lastTime = m_targetFps > 0.0 ? Now() : 0;
}

void CFrameTimer::SetTargetFps(double fps)
{
    m_targetFps = fps;
    Reset();
}

void CFrameTimer::Advance()
{
    const int64_t newTime = m_targetFps > 0.0 ? AddFrame(m_lastTime, kMicrosecondsPerSecond / m_targetFps) : Now();
    m_lastDelta = newTime - m_lastTime;
    if (!m_paused && __builtin_add_overflow(m_accumulated, m_lastDelta, &m_accumulated)) m_accumulated = INT64_MAX;
    m_lastTime = newTime;
}

double CFrameTimer::CurrentFps() const
{
    if (m_targetFps > 0.0) return m_targetFps;
    if (m_lastDelta > 0) return kMicrosecondsPerSecond / static_cast<double>(m_lastDelta);
    return kFpsWithoutMeasure;
}
