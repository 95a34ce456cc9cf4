#pragma once
// Stand-ins for what the runner installs into the core, for tests of the layers below the runner:
// an error host that records what the error path asked of the game, a debugger link that only
// collects the console's lines, a sleep on a test's own clock, and a process exit that returns.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/debugger_link_service.h"
#include "core/error_host_service.h"
#include "core/process_exit_service.h"
#include "core/timing.h"

class TestErrorHost final : public ErrorHostService {
public:
    std::string EventName(int32_t type, int32_t number) override { return eventName(type, number); }
    std::string ObjectName(int32_t index) override { return objectName(index); }
    std::string TimelineName(int32_t index) override { return timelineName(index); }
    bool RunningCode(RunningCodePosition& position) override { return runningCode(position); }
    void ClearInput() override { ++inputClears; }
    void SetPendingRoomChange(int32_t change) override { roomChanges.push_back(change); }
    void PostQuit() override { ++quits; }
    bool EveryErrorAborts() override { return everyErrorAborts; }

    std::function<std::string(int32_t, int32_t)> eventName = [](int32_t, int32_t) { return std::string("<undefined>"); };
    std::function<std::string(int32_t)> objectName = [](int32_t) { return std::string("<undefined>"); };
    std::function<std::string(int32_t)> timelineName = [](int32_t) { return std::string("<undefined>"); };
    std::function<bool(RunningCodePosition&)> runningCode = [](RunningCodePosition&) { return false; };
    bool everyErrorAborts = false;

    int inputClears = 0;
    int quits = 0;
    std::vector<int32_t> roomChanges;
};

// Each install helper below keeps the service it replaces and its remove puts that one back, so a
// test program that runs inside the runner's wiring keeps it after a test's fake is gone.

// The host the test host replaced.
inline ErrorHostService*& TestErrorHost_Replaced()
{
    static ErrorHostService* replaced = nullptr;
    return replaced;
}

// Installs a fresh test host and answers it.
inline TestErrorHost& TestErrorHost_Install()
{
    static TestErrorHost host;
    if (&ErrorHosts() != &host) TestErrorHost_Replaced() = &ErrorHosts();
    host = TestErrorHost{};
    ErrorHosts.Install(&host);
    return host;
}

inline void TestErrorHost_Remove() { ErrorHosts.Install(TestErrorHost_Replaced()); }

// Hands every console line to `sink`; null takes the sink out again.
inline void TestConsoleSink_Install(void (*sink)(const char* text))
{
    class Sink final : public DebuggerLinkService {
    public:
        bool Connected() override { return false; }
        void ShowError(const char*) override {}
        bool OwnsErrorOutput() override { return false; }
        void ConsoleLine(const char* text) override { sink(text); }
        void (*sink)(const char*) = nullptr;
    };
    static Sink link;
    static DebuggerLinkService* replaced = nullptr;
    if (&DebuggerLinks() != &link) replaced = &DebuggerLinks();
    link.sink = sink;
    DebuggerLinks.Install(sink ? &link : replaced);
}

// Makes the sleep wait with a test's clock, wait and pump; null for all three takes them out. The
// wait for messages between pumps does nothing unless `waitForMessages` is given.
inline void TestSleep_Install(int64_t (*now)(), void (*coarseWait)(int64_t ms), void (*pump)(),
                              void (*waitForMessages)(int64_t us) = nullptr)
{
    class FunctionClock final : public SystemClock {
    public:
        int64_t Now() override { return now(); }
        int64_t (*now)() = nullptr;
    };
    class FunctionSleep final : public SleepService {
    public:
        void CoarseWait(int64_t ms) override { coarseWait(ms); }
        void Pump() override { pump(); }
        void WaitForMessages(int64_t us) override
        {
            if (waitForMessages) waitForMessages(us);
        }
        void (*coarseWait)(int64_t) = nullptr;
        void (*pump)() = nullptr;
        void (*waitForMessages)(int64_t) = nullptr;
    };
    static FunctionClock clock;
    static ClockService* replacedClock = nullptr;
    static FunctionSleep sleep;
    static SleepService* replaced = nullptr;
    if (&Clock() != &clock) replacedClock = &Clock();
    if (&Sleepers() != &sleep) replaced = &Sleepers();
    clock.now = now;
    sleep.coarseWait = coarseWait;
    sleep.pump = pump;
    sleep.waitForMessages = waitForMessages;
    Clock.Install(now ? &clock : replacedClock);
    Sleepers.Install(now ? &sleep : replaced);
}

// For its lifetime, the clock's wall time stands at `seconds`; its other readings are the system's.
class WallClockAt final : public SystemClock {
public:
    explicit WallClockAt(int64_t seconds) : m_seconds(seconds), m_replaced(&Clock()) { Clock.Install(this); }
    ~WallClockAt() override { Clock.Install(m_replaced); }
    WallClockAt(const WallClockAt&) = delete;
    WallClockAt& operator=(const WallClockAt&) = delete;
    int64_t WallSeconds() override { return m_seconds; }

private:
    int64_t m_seconds;
    ClockService* m_replaced;
};

// For its lifetime, the clock's microseconds are what `now` answers; its other readings are the
// system's.
class MicrosClockFrom final : public SystemClock {
public:
    explicit MicrosClockFrom(int64_t (*now)()) : m_now(now), m_replaced(&Clock()) { Clock.Install(this); }
    ~MicrosClockFrom() override { Clock.Install(m_replaced); }
    MicrosClockFrom(const MicrosClockFrom&) = delete;
    MicrosClockFrom& operator=(const MicrosClockFrom&) = delete;
    int64_t Now() override { return m_now(); }

private:
    int64_t (*m_now)();
    ClockService* m_replaced;
};

// Makes a fatal runtime error call `exit` with its exit code and return instead of ending the
// process; null takes it out again.
inline void TestProcessExit_Install(void (*exit)(int code))
{
    class FunctionExit final : public ProcessExitService {
    public:
        void Exit(int code) override { exit(code); }
        void (*exit)(int) = nullptr;
    };
    static FunctionExit recorder;
    static ProcessExitService* replaced = nullptr;
    if (&ProcessExits() != &recorder) replaced = &ProcessExits();
    recorder.exit = exit;
    ProcessExits.Install(exit ? &recorder : replaced);
}
