// What the frame tick measures and registers on a test clock: fps_real (a million over the last
// present time plus the frame's own time), delta_time (the time between the starts of the last two
// frame bodies), the overlay's stage bars recorded only while the bars are shown, the profiler's
// section around the particle step, and the pause event of a real loss of focus that comes through
// the message pump.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "event_test_support.h"
#include "graphics/device_layer.h"
#include "runner/app/frame_tick.h"
#include "runner/app/graphics_choice.h"
#include "runner/load/drawing_service.h"
#include "core/clock.h"
#include "runner/app/services/window_focus_service.h"
#include "runner/builtins/frame_measure_service.h"
#include "runner/input/input_pump.h"
#include "services/debug_overlay.h"
#include "services/profiler.h"
#include "services/services_pass.h"
#include "services/system_queries.h"
#include "frame_tick_test_support.h"

namespace {


// Sleeps last exactly what was asked; the step event moves the clock by the frame's work.
class TestClock final : public SystemClock {
public:
    int64_t Now() override { return now; }
    void Sleep(int64_t us) override { now += us; }
    int64_t now = 0;
};

// The constructor swaps in the test clock and the tick's own measures and sets the run state; the
// destructor takes them out again, because they live longer than one fixture.
class FrameMeasuresTest : public ::testing::Test {
protected:
    FrameMeasuresTest() : m_runState(GameState_Get().runState), m_previousMeasures(&FrameMeasures())
    {
        Clock.Install(&clock);
        FrameMeasures.Install(&FrameMeasures_Tick());
        runner_test::FreshFrameTick();
        // A present time left from earlier would be added to the first frame's own time and lower
        // its fps_real.
        DeviceLayer_State().presentMicroseconds = 0;
        event_test::ObjectRecord record = event_test::Object("worker");
        // The handler reads work when it runs, not when it is bound, so a test changes a frame's
        // length by setting work before the tick.
        event_test::On(record, EventType::Step, 0, world.Bind([this](CInstance*, CInstance*) { clock.now += work; }));
        EXPECT_TRUE(world.Load({record}));
        world.Make(0);
        // 30 frames a second make a frame time of 1,000,000 / 30 = 33,333 microseconds, which the
        // delta checks expect.
        world.room.speed = 30;
        // With a run state of 0 Run_FrameTick returns without running a frame.
        GameState_Get().runState = 1;
    }
    ~FrameMeasuresTest() override
    {
        runner_test::FreshFrameTick();
        FrameMeasures.Install(m_previousMeasures);
        Clock.Install(nullptr);
        ServicesPass_Begin();
        GameState_Get().runState = m_runState;
    }

    TestClock clock;
    int64_t work = 20000;
    event_test::EventWorld world;

private:
    uint8_t m_runState;
    FrameMeasureService* m_previousMeasures;
};

TEST_F(FrameMeasuresTest, FpsRealIsAMillionOverThePresentTimeAndTheFramesOwnTime)
{
    Run_EnterMainLoop();
    // The clock starts at 0: the tick sleeps 33,333, the body starts, and the step moves the clock
    // on to 53,333. The frame's own time is 20,000, the wait left out, so 1,000,000 / 20,000 gives
    // 50.
    Run_FrameTick();
    EXPECT_FLOAT_EQ(FrameMeasures().FpsReal(), 50.0f) << "20 ms of work, nothing presented";
    EXPECT_EQ(FrameMeasures().DeltaMicroseconds(), 33333) << "the first body measures from the main loop's entry";

    DeviceLayer_State().presentMicroseconds = 5000;
    work = 15000;
    // Of the frame time 20,000 is gone since the last start, so the tick sleeps the other 13,333
    // and the bodies again start 33,333 apart.
    Run_FrameTick();
    EXPECT_FLOAT_EQ(FrameMeasures().FpsReal(), 50.0f) << "5 ms of present + 15 ms of work";
    EXPECT_EQ(FrameMeasures().DeltaMicroseconds(), 33333) << "paced at 30 frames a second";

    work = 50000;
    // The delta runs from start to start, so the 50,000 of work in the first of these ticks shows
    // only in the second, which starts late with no sleep before it.
    Run_FrameTick();
    Run_FrameTick();
    EXPECT_EQ(FrameMeasures().DeltaMicroseconds(), 50000) << "a long frame is not waited for";
    EXPECT_FLOAT_EQ(FrameMeasures().FpsReal(), float(1000000.0 / 55000.0));
}

TEST_F(FrameMeasuresTest, TheStagesRecordOverlayBarsOnlyWhileTheBarsAreShown)
{
    g_RunnerOptions.debugOverlayFlags = 0;
    Run_EnterMainLoop();
    Run_FrameTick();
    ASSERT_EQ(DebugOverlay_State().barCount, 1);
    EXPECT_STREQ(DebugOverlay_State().bars[0].name, "Total");

    g_RunnerOptions.debugOverlayFlags = kOverlayBarsBit;
    Run_FrameTick();
    const DebugOverlayState& overlay = DebugOverlay_State();
    std::vector<std::string> names;
    for (int32_t i = 0; i < overlay.barCount; ++i) names.push_back(overlay.bars[i].name);
    const std::vector<std::string> expected = {"Total", "Garbage Collector", "IO&Qumo", "Update", "Draw", "Scroll"};
    EXPECT_EQ(names, expected);
    const TimingBar& update = overlay.bars[3];
    EXPECT_EQ(update.end - update.start, 20000) << "the step's work lies inside the update bar";
    // Depth 0 after the tick means that each bar opened was closed again.
    EXPECT_EQ(overlay.openDepth, 0);
}

// The particle step takes `cost` microseconds of the test clock; drawing takes none.
class TimedParticles final : public DrawingService {
public:
    TimedParticles(TestClock& clock, int64_t cost) : m_clock(clock), m_cost(cost) {}
    void InitBackgroundTextures() override {}
    void InitSpriteTextures() override {}
    void InitFontTextures() override {}
    void CreateParticleTextures() override {}
    void StepParticles() override
    {
        // Moving the fixture's own clock puts the cost inside whatever section is open around the
        // call, which lets the test see where it is booked.
        m_clock.now += m_cost;
        ++steps;
    }
    void DrawRoom() override {}
    int steps = 0;

private:
    TestClock& m_clock;
    int64_t m_cost;
};


TEST_F(FrameMeasuresTest, TheParticleStepIsTimedUnderItsOwnProfilerSection)
{
    constexpr uint32_t kParticleKey =
        uint32_t(ProfileCategory::Routine) << 28 | uint32_t(ProfileRoutine::ParticleSystemUpdateAll);
    constexpr uint32_t kStepKey = uint32_t(ProfileCategory::Routine) << 28 | uint32_t(ProfileRoutine::HandleStep);
    DrawingService& previousDrawing = Drawing();
    TimedParticles particles(clock, 7000);
    Drawing.Install(&particles);
    Profiler_ResetState();
    Profiler_Get().Start(nullptr, 0);
    Profiler_Get().SetEnabled(true);

    Run_EnterMainLoop();
    Run_FrameTick();
    Run_FrameTick();

    uint64_t particleCalls = 0, particleTime = 0, stepTime = 0;
    // Times are summed over the nodes with the same key. Two frames give 2 x 7,000 = 14,000 for
    // the particles and 2 x 20,000 = 40,000 for the steps; particle time booked to the steps as
    // well would make that 54,000.
    for (const ProfileNode& node : Profiler_Get().Nodes()) {
        if (node.key == kParticleKey) particleCalls += node.calls, particleTime += node.time;
        if (node.key == kStepKey) stepTime += node.time;
    }
    Profiler_ResetState();
    Drawing.Install(&previousDrawing);

    EXPECT_EQ(particles.steps, 2);
    EXPECT_EQ(particleCalls, 2u) << "one section a frame";
    EXPECT_EQ(particleTime, 14000u) << "the particle step's own time, nothing of the step events";
    EXPECT_EQ(stepTime, 40000u) << "the step events' work stays in their sections";
}

TEST_F(FrameMeasuresTest, ALossOfFocusThroughTheMessagePumpPausesTheGameForOneFrame)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    WindowFocusService* previousFocus = &WindowFocus();
    WindowFocus.Install(&WindowFocus_MainWindow());
    // ASSERT_EQ needs a function that returns void, as this lambda does; a failure leaves only the
    // lambda. SDL_PushEvent answers 1 when the event was queued and 0 when a filter dropped it.
    auto push = [](uint8_t what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    };
    Run_EnterMainLoop();
    Run_FrameTick();
    EXPECT_FALSE(Pause_State().paused);

    push(SDL_WINDOWEVENT_FOCUS_LOST);
    // The pushed event only sits in SDL's queue until the messages are processed, so this call has
    // to come before the tick that should see the pause.
    IO_ProcessMessages();
    Run_FrameTick();
    EXPECT_TRUE(Pause_State().paused) << "os_is_paused answers true in the frame after the loss";
    Run_FrameTick();
    EXPECT_FALSE(Pause_State().paused) << "and only in that frame";

    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    IO_ProcessMessages();
    Run_FrameTick();
    EXPECT_FALSE(Pause_State().paused) << "gaining the focus is no pause";
    WindowFocus.Install(previousFocus);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
