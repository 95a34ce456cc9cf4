// Frame pacing against an injected clock: the wait before a frame, the rate taken from the room,
// and the tick's sleep through Timing_Sleep's hooks, so no test waits for real.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "graphics/device_setup.h"
#include "graphics/graphics_device.h"
#include "graphics/null/null_graphics_device.h"
#include "event_test_support.h"
#include "runner/app/frame_tick.h"
#include "runner/app/services/frame_rate_tick.h"
#include "graphics/frame_rate_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/load/frame_timer.h"
#include "core/clock.h"
#include "runner/load/game_header.h"
#include "runner/load/load_state.h"
#include "frame_tick_test_support.h"
#include "services/debug_overlay.h"

namespace {

struct WaitCase {
    int64_t elapsed;
    int32_t rate;
    int64_t wait;
};

TEST(FramePacingTest, WaitIsTheFrameTimeLeftWithinOneSecond)
{
    const WaitCase cases[] = {
        {0, 30, 33333},            // 1,000,000 / 30 truncated
        {10000, 30, 23333},
        {33333, 30, 0},
        {50000, 30, 0},            // a long frame gets no wait, never a negative one
        {0, 60, 16666},
        {0, 1, 1000000},
        {-5000000, 60, 1000000},   // a clock that ran backwards still waits at most one second
        {0, 0, 1000000},           // a rate of 0 counts as 1
    };
    for (const WaitCase& c : cases)
        EXPECT_EQ(FrameTick_Wait(c.elapsed, c.rate), c.wait) << c.elapsed << " at " << c.rate;
}

TEST(FramePacingTest, RateIsTheRoomSpeedRaisedToOneOr60WithoutARoom)
{
    EXPECT_EQ(FrameTick_Rate(nullptr), 60);
    CGameRoom room;
    room.speed = 45;
    EXPECT_EQ(FrameTick_Rate(&room), 45);
    room.speed = -3;
    EXPECT_EQ(FrameTick_Rate(&room), 1);
    EXPECT_EQ(room.speed, 1);   // raised in the room itself
}

// In the layer model the frame timer paces: its target as whole frames per second, or no wait at
// all without a target (the timer then only measures real time). The room's speed is not read.
TEST(FramePacingTest, LayerModelPacesByTheFrameTimer)
{
    const bool savedLayerModel = LoadState_Get().layerModelActive;
    LoadState_Get().layerModelActive = true;
    CGameRoom room;
    room.speed = 45;
    struct Case {
        double target;
        int32_t rate;
        bool waits;
    };
    const Case cases[] = {
        {0.0, 60, false},
        {50.0, 50, true},
        {59.94, 59, true},
        {1e12, 2147483647, true},
    };
    for (const Case& c : cases) {
        Runner_FrameTimer().SetTargetFps(c.target);
        const FramePacing pacing = FrameTick_Pacing(&room);
        EXPECT_EQ(pacing.rate, c.rate) << c.target;
        EXPECT_EQ(pacing.waits, c.waits) << c.target;
    }
    Runner_FrameTimer().SetTargetFps(50.0);
    const int64_t advancedBefore = Runner_FrameTimer().Accumulated();
    FrameTick_Pacing(&room);
    EXPECT_EQ(Runner_FrameTimer().Accumulated() - advancedBefore, 20000) << "one frame of the timer per tick";
    // The present's pacing asks the same rate and must not move the timer a second time.
    const int64_t advancedByTick = Runner_FrameTimer().Accumulated();
    EXPECT_EQ(FrameRates_Tick().FrameRate(), 50);
    EXPECT_EQ(Runner_FrameTimer().Accumulated(), advancedByTick) << "asking the rate moves no clock";
    Runner_FrameTimer().SetTargetFps(0.0);
    LoadState_Get().layerModelActive = savedLayerModel;
    EXPECT_EQ(FrameTick_Pacing(&room).rate, savedLayerModel ? 60 : 45);
}

// Skeleton animations count their images by the game speed in games with layers (the target, else
// the measured rate, truncated) and by the room's speed otherwise (30 without a room); asking
// moves no clock.
TEST(FramePacingTest, AnimationsCountByTheGameSpeedWithLayersAndTheRoomSpeedWithout)
{
    const bool savedLayerModel = LoadState_Get().layerModelActive;
    CGameRoom* savedRoom = GameState_Get().currentRoom;
    CGameRoom room;
    room.speed = 45;
    GameState_Get().currentRoom = &room;
    FrameRateService& rates = FrameRates_Tick();

    LoadState_Get().layerModelActive = true;
    Runner_FrameTimer().SetTargetFps(59.94);
    const int64_t accumulated = Runner_FrameTimer().Accumulated();
    EXPECT_EQ(rates.AnimationFps(), 59);
    EXPECT_EQ(Runner_FrameTimer().Accumulated(), accumulated) << "the timer is not advanced by asking";
    Runner_FrameTimer().SetTargetFps(0.0);
    EXPECT_EQ(rates.AnimationFps(), int32_t(Runner_FrameTimer().CurrentFps())) << "the measured rate without a target";

    LoadState_Get().layerModelActive = false;
    EXPECT_EQ(rates.AnimationFps(), 45);
    GameState_Get().currentRoom = nullptr;
    EXPECT_EQ(rates.AnimationFps(), 30);

    GameState_Get().currentRoom = savedRoom;
    LoadState_Get().layerModelActive = savedLayerModel;
}

// A clock that only moves when the sleep waits or pumps, or when the test moves it.
int64_t g_clock = 0;
int64_t FakeNow() { return g_clock; }
void FakeCoarseWait(int64_t ms) { g_clock += ms * 1000; }
void FakePump() { g_clock += 100; }

// The frame tick reads the fake clock and sleeps through the runner's sleep, whose plan (coarse
// wait, then pumps) runs on the fake clock too.
class SleepPlanClock final : public SystemClock {
public:
    int64_t Now() override { return g_clock; }
    void Sleep(int64_t us) override { Timing_Sleep(us); }
};

// Counts the graphics frames the tick begins.
class FrameCountingDevice final : public NullGraphicsDevice {
public:
    const char* Name() const override { return "counting"; }
    bool Init(const DevicePresentation&) override { return true; }
    void Quit() override {}
    bool IsInitialised() const override { return true; }
    bool BeginFrame() override
    {
        ++framesBegun;
        return true;
    }
    void EndFrame(bool) override {}
    int framesBegun = 0;
};

class FrameTickPacing : public ::testing::Test {
protected:
    FrameTickPacing() : m_runState(GameState_Get().runState)
    {
        g_clock = 0;
        TestSleep_Install(FakeNow, FakeCoarseWait, FakePump);
        Clock.Install(&m_clock);
        EXPECT_TRUE(world.Load({event_test::Object("obj")}));
        GameState_Get().runState = 1;
    }
    ~FrameTickPacing() override
    {
        TestSleep_Install(nullptr, nullptr, nullptr);
        runner_test::FreshFrameTick();
        Clock.Install(nullptr);
        GameState_Get().runState = m_runState;
    }
    event_test::EventWorld world;

private:
    SleepPlanClock m_clock;
    uint8_t m_runState;
};

TEST_F(FrameTickPacing, FramesStartOneFrameTimeApart)
{
    world.room.speed = 30;
    Run_EnterMainLoop();
    int64_t previousStart = g_clock;
    for (int frame = 0; frame < 3; ++frame) {
        g_clock += 5000;   // the work of the previous frame
        EXPECT_EQ(Run_FrameTick(), 30);
        // The sleep ends at the first pump past the target: within one pump step of it.
        EXPECT_GE(g_clock - previousStart, 33333);
        EXPECT_LT(g_clock - previousStart, 33333 + 100);
        previousStart = g_clock;
    }
}

TEST_F(FrameTickPacing, LongFrameGetsNoWaitAndNoRoomPacesAt60)
{
    world.room.speed = 30;
    Run_EnterMainLoop();
    g_clock += 40000;
    const int64_t before = g_clock;
    EXPECT_EQ(Run_FrameTick(), 30);
    EXPECT_EQ(g_clock, before);

    GameState_SetCurrentRoom(nullptr);
    g_clock += 1000;
    const int64_t start = before;
    EXPECT_EQ(Run_FrameTick(), 60);
    EXPECT_GE(g_clock - start, 16666);
    EXPECT_LT(g_clock - start, 16666 + 100);
}

TEST_F(FrameTickPacing, ClockJumpBackwardsMeasuresFromTheLoweredStart)
{
    world.room.speed = 50;
    g_clock = 5000000;
    Run_EnterMainLoop();
    g_clock = 1000000;   // the clock went back four seconds
    EXPECT_EQ(Run_FrameTick(), 50);
    EXPECT_GE(g_clock - 1000000, 20000);
    EXPECT_LT(g_clock - 1000000, 20000 + 100);
}

TEST_F(FrameTickPacing, StoppedGameReturns60WithoutAFrame)
{
    world.room.speed = 30;
    Run_EnterMainLoop();
    FrameCountingDevice device;
    Graphics_Device.Install(&device);
    EXPECT_EQ(Run_FrameTick(), 30);
    EXPECT_EQ(device.framesBegun, 1);
    GameState_Get().runState = 0;
    const int32_t steps = GameState_Get().stepCounter;
    EXPECT_EQ(Run_FrameTick(), 60);
    EXPECT_EQ(device.framesBegun, 1);
    EXPECT_EQ(GameState_Get().stepCounter, steps);
    Graphics_Device.Install(nullptr);
}

// Frames exactly one frame time apart: the fps value is the count of frames started in the last
// whole second, and the run's statistics cover every whole second.
TEST_F(FrameTickPacing, FpsCountsTheFramesOfEachWholeSecond)
{
    // Each sleep lasts exactly what was asked.
    class ExactClock final : public SystemClock {
    public:
        int64_t Now() override { return g_clock; }
        void Sleep(int64_t us) override { g_clock += us; }
    } exact;
    Clock.Install(&exact);
    world.room.speed = 30;
    Run_EnterMainLoop();
    for (int frame = 0; frame < 61; ++frame) Run_FrameTick();   // 61 x 33,333 us crosses 2 s
    EXPECT_EQ(FrameTick_Fps(), 30);
    EXPECT_EQ(FrameMeasures_Tick().Fps(), 30);   // what the fps variable reads
    world.room.speed = 10;
    for (int frame = 0; frame < 10; ++frame) Run_FrameTick();   // the next second at 10 frames
    EXPECT_EQ(FrameTick_Fps(), 10);
    EXPECT_EQ(FrameMeasures_Tick().Fps(), 10);
    const FrameRateStats stats = FrameTick_Stats();
    EXPECT_EQ(stats.minFps, 10);
    EXPECT_EQ(stats.maxFps, 30);
    EXPECT_EQ(stats.avgFps, 23);   // (30 + 30 + 10) / 3
}


// The tick's sleeps, each with the overlay bar open around it (none: no bar was open).
struct TickSleep {
    int64_t wait;
    std::string bar;
    uint32_t colour;
    bool operator==(const TickSleep&) const = default;
};

class BarRecordingClock final : public SystemClock {
public:
    int64_t Now() override { return g_clock; }
    void Sleep(int64_t us) override
    {
        const DebugOverlayState& overlay = DebugOverlay_State();
        TickSleep sleep{us, "", 0};
        if (overlay.openDepth > 0) {
            const TimingBar& bar = overlay.bars[overlay.open[overlay.openDepth - 1]];
            sleep.bar = bar.name;
            sleep.colour = bar.colour;
        }
        sleeps.push_back(sleep);
        g_clock += us;
    }
    std::vector<TickSleep> sleeps;
};

// The wait lies inside the overlay's "TimingWait" bar; the alternate synchronisation waits 0 (it
// paces against the display), and a tick whose pacing is turned off neither waits nor opens the
// bar. In the layer model without a game speed the wait is 0 inside the bar.
TEST_F(FrameTickPacing, TheWaitLiesInsideTheTimingWaitBar)
{
    const uint32_t savedFlags = g_RunnerOptions.debugOverlayFlags;
    const bool savedSync = DeviceSetup_State().alternateSync;
    const bool savedLayerModel = LoadState_Get().layerModelActive;
    g_RunnerOptions.debugOverlayFlags = kOverlayBarsBit;
    constexpr uint32_t kWaitColour = 0xFF804040u;
    struct Case {
        const char* what;
        bool pacing;
        bool alternateSync;
        bool layerModel;
        std::vector<TickSleep> sleeps;
    };
    const Case cases[] = {
        {"paced", true, false, false, {{28333, "TimingWait", kWaitColour}}},
        {"alternate synchronisation", true, true, false, {{0, "TimingWait", kWaitColour}}},
        {"pacing off", false, false, false, {}},
        {"layer model without a game speed", true, false, true, {{0, "TimingWait", kWaitColour}}},
    };
    world.room.speed = 30;
    for (const Case& c : cases) {
        BarRecordingClock clock;
        Clock.Install(&clock);
        FrameTick_SetWaiting(c.pacing);
        DeviceSetup_State().alternateSync = c.alternateSync;
        LoadState_Get().layerModelActive = c.layerModel;
        Runner_FrameTimer().SetTargetFps(0.0);
        Run_EnterMainLoop();
        g_clock += 5000;   // the work of the previous frame
        Run_FrameTick();
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.what;
        Clock.Install(nullptr);
    }
    FrameTick_SetWaiting(true);
    LoadState_Get().layerModelActive = savedLayerModel;
    DeviceSetup_State().alternateSync = savedSync;
    g_RunnerOptions.debugOverlayFlags = savedFlags;
}

}  // namespace
