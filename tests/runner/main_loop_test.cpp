// The main loop end to end in the process: a game started by Run_Start, frames ticked until
// game_end, and the game ended; the order of a frame's stages across two instances and two frames,
// destruction applied after the stage that asked for it, and game_restart inside the loop.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_numbers.h"
#include "platform/environment.h"
#include "runner/app/command_line.h"

#include "core/game_state.h"
#include "core/pending_room_change.h"
#include "core/runner_options.h"
#include "debugger/debug_link.h"
#include "services/profiler.h"
#include "room_test_support.h"
#include "runner/app/frame_tick.h"
#include "runner/app/game_pass.h"
#include "runner/app/main_loop.h"
#include "runner/app/services/service_layer.h"
#include "graphics/device_setup.h"
#include "runner/instances/collision_events_service.h"
#include "runner_test_support.h"
#include "runner/load/prepare_game.h"
#include "runner/rooms/room_commands.h"
#include "runner/rooms/room_switch.h"
#include "frame_tick_test_support.h"
#include "runner/roomless_game.h"
#include "runner/runner_process.h"

namespace {

using event_test::Object;
using event_test::On;
using room_test::RoomInstance;
using room_test::RoomRecord;


std::vector<std::string> g_log;

// The collision stage logs how many instances it would test.
class LoggedCollisions final : public CollisionEventStage {
public:
    void Run() override
    {
        int count = 0;
        for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next) ++count;
        g_log.push_back("collisions over " + std::to_string(count));
    }
};

class MainLoopTest : public ::testing::Test {
protected:
    MainLoopTest()
        : m_runState(GameState_Get().runState), m_previousCollisions(&CollisionEvents())
    {
        g_log.clear();
        CollisionEvents.Install(&m_collisions);
        GameState_Get().runState = 0;
    }
    ~MainLoopTest() override
    {
        Run_EndOfPass();
        runner_test::FreshFrameTick();
        CollisionEvents.Install(m_previousCollisions);
        GameState_Get().runState = m_runState;
    }

    int32_t Log(const std::string& text)
    {
        return world.Bind([text](CInstance*, CInstance*) { g_log.push_back(text); });
    }
    // Begin step, alarm 0, step and end step logged as "<tag> <stage>"; the create event sets alarm 0
    // to 1 so that it rings in the first frame.
    event_test::ObjectRecord FrameObject(const std::string& tag)
    {
        event_test::ObjectRecord record = Object("obj_" + tag);
        On(record, EventType::Create, 0, world.Bind([](CInstance* self, CInstance*) { self->SetAlarm(0, 1); }));
        On(record, EventType::Step, 1, Log(tag + " begin step"));
        On(record, EventType::Alarm, 0, Log(tag + " alarm"));
        On(record, EventType::Step, 2, Log(tag + " end step"));
        On(record, EventType::Destroy, 0, Log(tag + " destroy"));
        On(record, EventType::Other, OtherEvent::GameEnd, Log(tag + " game end"));
        return record;
    }
    void LoadRoom(std::vector<int32_t> objects)
    {
        RoomRecord room;
        room.name = "room_main";
        int32_t id = 100001;
        for (int32_t object : objects) {
            RoomInstance instance;
            instance.objectIndex = object;
            instance.id = id++;
            room.instances.push_back(instance);
        }
        ASSERT_TRUE(world.LoadRooms({room}, {0}));
    }

    room_test::RoomWorld world;

private:
    runner_test::ManualClock m_clock;
    LoggedCollisions m_collisions;
    uint8_t m_runState;
    CollisionEventStage* m_previousCollisions;
};

TEST_F(MainLoopTest, FramesRunTheirStagesInOrderUntilGameEnd)
{
    event_test::ObjectRecord a = FrameObject("a");
    event_test::ObjectRecord b = FrameObject("b");
    On(a, EventType::Step, 0, world.Bind([](CInstance*, CInstance*) {
        g_log.push_back("a step");
        if (GameState_Get().stepCounter == 1) Command_EndGame();
    }));
    On(b, EventType::Step, 0, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("b step");
        Command_DestroyInstance(self);
    }));
    ASSERT_TRUE(world.Load({a, b}));
    LoadRoom({1, 0});

    Run_Start();
    EXPECT_EQ(GameState_Get().runState, 1);
    Run_MainLoop();
    EXPECT_EQ(GameState_Get().runState, 0);
    EXPECT_EQ(GameState_Get().stepCounter, 1);   // the second frame stopped at its step stage
    Run_EndOfPass();
    EXPECT_EQ(Room_Current(), nullptr);

    EXPECT_EQ(g_log, (std::vector<std::string>{
                         // frame 1: b goes during the step stage, before the collision stage
                         "a begin step", "b begin step", "a alarm", "b alarm", "a step", "b step", "b destroy",
                         "collisions over 1", "a end step",
                         // frame 2: game_end in the step stage skips the rest of the frame
                         "a begin step", "a step",
                         // the end of the game
                         "a game end"}));
}

TEST_F(MainLoopTest, GameRestartStartsTheGameAgainInsideTheLoop)
{
    event_test::ObjectRecord a = Object("obj_a");
    On(a, EventType::Create, 0, Log("create"));
    On(a, EventType::Other, OtherEvent::GameStart, Log("game start"));
    On(a, EventType::Other, OtherEvent::GameEnd, Log("game end"));
    On(a, EventType::Step, 0, world.Bind([](CInstance*, CInstance*) {
        g_log.push_back("step " + std::to_string(GameState_Get().stepCounter));
        if (g_log.size() == 3) Command_RestartGame();
        else if (g_log.size() > 6) Command_EndGame();
    }));
    ASSERT_TRUE(world.Load({a}));
    LoadRoom({0});
    GameState_Get().score = 7;

    Run_Start();
    GameState_Get().score = 9;
    Run_MainLoop();
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "game start", "step 0", "game end", "create",
                                                "game start", "step 0"}));
    EXPECT_EQ(GameState_Get().score, 0);   // the restart reset the game values
}

// Another game asked for in a step event: the rest of the frame runs, then the run stops (room
// change -400) with the game's end.
TEST_F(MainLoopTest, AnotherGameAskedForEndsTheRunAtTheEndOfTheFrame)
{
    event_test::ObjectRecord a = FrameObject("a");
    On(a, EventType::Step, 0, world.Bind([](CInstance*, CInstance*) {
        g_log.push_back("a step");
        Runner_RequestGame({"/games/next.win", std::nullopt, std::nullopt});
    }));
    ASSERT_TRUE(world.Load({a}));
    LoadRoom({0});
    Run_Start();
    Run_MainLoop();
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeAbort);
    EXPECT_EQ(GameState_Get().runState, 0);
    EXPECT_EQ(GameState_Get().stepCounter, 1);
    Run_EndOfPass();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a begin step", "a alarm", "a step", "collisions over 1", "a end step",
                                                "a game end"}));
    EXPECT_EQ(Runner_PrepareRestart("/opt/runner"), (std::vector<std::string>{"/opt/runner", "-game", "/games/next.win"}));
}

// A game that waits for the remote debugger starts held, after the main loop's banner, and
// enters no room until the debugger resumes it.
TEST_F(MainLoopTest, TheWaitForTheDebuggerIsAnnouncedAfterTheMainLoopIsEntered)
{
    event_test::ObjectRecord a = Object("obj_a");
    On(a, EventType::Create, 0, Log("create"));
    ASSERT_TRUE(world.Load({a}));
    LoadRoom({0});
    GameState_SetCurrentRoom(nullptr);   // the world's own room is not the game's
    runner_test::ConsoleCapture console;
    DebugLink_State().waitForDebugger = true;
    const RunnerOptions savedOptions = g_RunnerOptions;
    g_RunnerOptions.profileDumpFile = "profile.txt";   // the debugger's profile wins over the dump
    g_RunnerOptions.profileDumpFrames = 5;
    Run_Start();
    g_RunnerOptions = savedOptions;
    DebugLink_State().waitForDebugger = false;
    EXPECT_TRUE(Profiler_Get().Started());
    EXPECT_FALSE(Profiler_Get().Enabled()) << "the debugger's profile, not a timed dump";
    const std::string& text = console.Text();
    const size_t banner = text.find("Entering main loop.\n**********************************.\n");
    const size_t waiting = text.find("...Waiting for debugger to connect...\n");
    ASSERT_NE(banner, std::string::npos) << text;
    ASSERT_NE(waiting, std::string::npos) << text;
    EXPECT_LT(banner, waiting) << text;
    EXPECT_EQ(GameState_Get().debuggerPaused, 1);
    EXPECT_EQ(GameState_Get().runState, 1);
    EXPECT_EQ(Room_Current(), nullptr);
    EXPECT_TRUE(g_log.empty());
    Profiler_Get().Free();
    GameState_Get().debuggerPaused = 0;
}

// While the debugger holds the game the display changes wait (the countdown stands) and the
// debugger has its turn each frame; the frame that ends the run gives it none.
TEST_F(MainLoopTest, WhileTheDebuggerHoldsTheGameDisplayChangesWaitAndTheEndingFrameGivesNoTurn)
{
    struct CountedTurns final : ServiceLayer {
        int32_t turns = 0;
        void DebuggerTurn() override { ++turns; }
    } counted;
    event_test::ObjectRecord a = Object("obj_a");
    ASSERT_TRUE(world.Load({a}));
    LoadRoom({0});
    Run_Start();
    Services.Install(&counted);
    DeviceSetupState& setup = DeviceSetup_State();
    const int32_t savedCountdown = setup.displayChangeCountdown;
    setup.displayChangeCountdown = 5;
    GameState_Get().debuggerPaused = 1;
    Run_FrameTick();
    const int32_t whileHeld = setup.displayChangeCountdown;
    const int32_t turnsWhileHeld = counted.turns;
    GameState_Get().debuggerPaused = 0;
    Run_FrameTick();
    const int32_t afterResume = setup.displayChangeCountdown;
    const int32_t turnsAfterResume = counted.turns;
    Command_EndGame();
    Run_FrameTick();
    Services.Install(nullptr);
    setup.displayChangeCountdown = savedCountdown;
    EXPECT_EQ(whileHeld, 5) << "no display change while held";
    EXPECT_EQ(afterResume, 4);
    EXPECT_EQ(turnsWhileHeld, 1);
    EXPECT_EQ(turnsAfterResume, 2);
    EXPECT_EQ(GameState_Get().runState, 0);
    EXPECT_EQ(counted.turns, 2) << "the frame that ended the run";
}

// A quit request waiting when the main loop is entered ends the run before its first frame.
TEST_F(MainLoopTest, AQuitWaitingAtTheMainLoopsEntryEndsTheRunBeforeAnyFrame)
{
    event_test::ObjectRecord a = FrameObject("a");
    ASSERT_TRUE(world.Load({a}));
    LoadRoom({0});
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Run_Start();
    const uint8_t runState = GameState_Get().runState;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ASSERT_EQ(runState, 0);   // else the loop below would never end
    Run_MainLoop();
    EXPECT_EQ(GameState_Get().stepCounter, 0);
    EXPECT_TRUE(std::find(g_log.begin(), g_log.end(), "a begin step") == g_log.end());
}

// The image advances before the begin step; passing the last image wraps it and sends the
// animation-end event in the same frame, going below 0 wraps the other way.
TEST_F(MainLoopTest, AnimationWrapsAndSendsAnimationEndInTheSameFrame)
{
    event_test::ObjectRecord a = Object("obj_a");
    a.spriteIndex = 0;   // one image
    On(a, EventType::Create, 0, world.Bind([](CInstance* self, CInstance*) { self->imageSpeed = self->x > 0 ? -0.75f : 0.5f; }));
    On(a, EventType::Other, OtherEvent::AnimationEnd, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("animation end " + std::to_string(self->id) + " at " + std::to_string(self->imageIndex));
    }));
    On(a, EventType::Step, 1, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("begin step " + std::to_string(self->id));
        if (self->id == 100002 && GameState_Get().stepCounter == 1) Command_EndGame();
    }));
    ASSERT_TRUE(world.Load({a}));
    RoomRecord room;
    room.name = "room_main";
    RoomInstance forwards;
    forwards.objectIndex = 0;
    forwards.id = 100001;
    RoomInstance backwards = forwards;
    backwards.id = 100002;
    backwards.x = 10;
    room.instances = {forwards, backwards};
    ASSERT_TRUE(world.LoadRooms({room}, {0}));

    Run_Start();
    Run_MainLoop();
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "animation end 100002 at 0.250000", "begin step 100001", "begin step 100002",
                         "collisions over 2", "animation end 100001 at 0.000000", "animation end 100002 at 0.500000",
                         "begin step 100001", "begin step 100002"}));
}

// An image index far past the 32-bit range is still past the sprite's images: it wraps back by the
// image count and sends the animation end, as it does below 0.
TEST_F(MainLoopTest, AnImageIndexBeyondThirtyTwoBitsStillEndsTheAnimation)
{
    struct Case {
        float imageIndex;
        bool ends;
    };
    const Case cases[] = {{1.0e10f, true}, {-1.0e10f, true}, {3.0e9f, true}, {0.5f, false}};
    event_test::ObjectRecord a = Object("obj_a");
    a.spriteIndex = 0;   // one image
    On(a, EventType::Create, 0, world.Bind([&cases](CInstance* self, CInstance*) {
        self->imageSpeed = 0.0f;
        self->imageIndex = cases[size_t(self->id - 100001)].imageIndex;
    }));
    On(a, EventType::Other, OtherEvent::AnimationEnd, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("animation end " + std::to_string(self->id));
    }));
    On(a, EventType::Step, 1, world.Bind([](CInstance*, CInstance*) { Command_EndGame(); }));
    ASSERT_TRUE(world.Load({a}));
    RoomRecord room;
    room.name = "room_main";
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(cases); ++i) {
        RoomInstance instance;
        instance.objectIndex = 0;
        instance.id = int32_t(100001 + i);
        room.instances.push_back(instance);
        if (cases[i].ends) expected.push_back("animation end " + std::to_string(instance.id));
    }
    ASSERT_TRUE(world.LoadRooms({room}, {0}));

    Run_Start();
    Run_MainLoop();
    EXPECT_EQ(g_log, expected);
}

// An instance that changes object (queued for re-filing) and is destroyed in the same stage leaves
// the queue when it is deleted: the re-filing after the stage never touches it.
TEST_F(MainLoopTest, DestroyedInstanceLeavesTheChangeQueues)
{
    event_test::ObjectRecord a = Object("obj_a");
    event_test::ObjectRecord b = Object("obj_b");
    b.depth = -5;
    On(a, EventType::Step, 0, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("a step " + std::to_string(self->id));
        if (self->id == 100001) {
            Command_ChangeInstance(self, 1, false);
            Command_DestroyInstance(self);
        } else {
            Command_ChangeInstance(self, 1, false);
        }
    }));
    On(b, EventType::Step, 2, world.Bind([](CInstance* self, CInstance*) {
        g_log.push_back("b end step " + std::to_string(self->id));
        Command_EndGame();
    }));
    ASSERT_TRUE(world.Load({a, b}));
    LoadRoom({0, 0});

    Run_Start();
    Run_MainLoop();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a step 100001", "a step 100002", "collisions over 1",
                                                "b end step 100002"}));
}

namespace fs = std::filesystem;
using runner_test::ReadFileText;
using runner_test::WriteRoomlessGame;

// "-exit" names the game to go back to: when the first game ends, a second pass starts it.
TEST(RestartLoopProcessTest, ExitGameRunsInASecondPass)
{
    const fs::path built = runner_test::BuiltRunner();
    ASSERT_TRUE(fs::exists(built)) << built;
    const fs::path root = fs::path(::testing::TempDir()) / ("restart_loop_test_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path first = root / "first.win";
    const fs::path second = root / "back to.win";
    WriteRoomlessGame(first);
    WriteRoomlessGame(second);
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + built.string() +
                                "' -headless -debugoutput log.txt -game first.win -exit '" + second.string() +
                                "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string log = ReadFileText(root / "log.txt");
    const size_t firstLoad = log.find("RunnerLoadGame: " + first.string() + "\n");
    const size_t firstLoop = log.find("Entering main loop.");
    const size_t secondLoad = log.find("RunnerLoadGame: " + second.string() + "\n");
    ASSERT_NE(firstLoad, std::string::npos) << log;
    ASSERT_NE(secondLoad, std::string::npos) << log;
    EXPECT_LT(firstLoad, firstLoop);
    EXPECT_LT(firstLoop, secondLoad);
    if (!HasFailure()) fs::remove_all(root);
}

// The next pass's arguments hold the "-exit" path as one argument: quotes and blanks in it add
// no option.
TEST(RestartLoopTest, ExitPathIsOneArgumentOfTheNextPass)
{
    const RunnerOptions saved = g_RunnerOptions;
    g_RunnerOptions = RunnerOptions{};
    GamePass_Begin();   // no game asked for by an earlier pass
    const std::string path = "/games/back\" -headless \"x.win";
    g_RunnerOptions.gameDataPath = "/games/first.win";
    g_RunnerOptions.exitGamePath = path;
    g_RunnerOptions.launchedByPlayer = true;
    const std::vector<std::string> next = Runner_PrepareRestart("/opt/runner");
    EXPECT_EQ(next, (std::vector<std::string>{"/opt/runner", "-game", path}));
    EXPECT_FALSE(g_RunnerOptions.launchedByPlayer);
    Runner_ParseArguments(next);
    EXPECT_FALSE(g_RunnerOptions.headless);
    EXPECT_EQ(g_RunnerOptions.gameDataPath, path);

    // Without "-exit" the loop ends.
    g_RunnerOptions.exitGamePath.reset();
    EXPECT_TRUE(Runner_PrepareRestart("/opt/runner").empty());
    g_RunnerOptions = saved;
}

}  // namespace
