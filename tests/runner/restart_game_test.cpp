// game_restart inside the main loop: the game ends, every connected gamepad is announced again,
// the game starts again and the run-time library's generator restarts from 2101988.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/crt_random.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "room_test_support.h"
#include "runner/app/frame_tick.h"
#include "runner/input/gamepads.h"
#include "runner/app/main_loop.h"
#include "runner_test_support.h"
#include "runner/load/prepare_game.h"
#include "runner/rooms/room_commands.h"
#include "runner/rooms/room_switch.h"
#include "frame_tick_test_support.h"
#include "gamepad_test_support.h"

namespace {

using event_test::Object;
using event_test::On;
using room_test::RoomInstance;
using room_test::RoomRecord;


std::vector<std::string> g_log;
// The step handler draws before it asks for the restart or the end, so entry 0 belongs to the
// first run and entry 1 to the run after the restart.
std::vector<std::vector<int32_t>> g_draws;   // four draws of the generator in each step

class RestartGameTest : public gamepad_test::JoystickTest {
protected:
    RestartGameTest()
        : m_runState(GameState_Get().runState)
    {
        // The members, m_connections among them, are built before this body runs, so lines logged
        // during their construction are dropped here.
        g_log.clear();
        g_draws.clear();
        GameState_Get().runState = 0;
    }
    ~RestartGameTest() override
    {
        // The members still exist while this body runs, so the pass ends with the world and the
        // connection sink in place. The saved run state goes back last.
        Run_EndOfPass();
        runner_test::FreshFrameTick();
        GameState_Get().runState = m_runState;
    }

    int32_t Log(const std::string& text)
    {
        // The text is captured by value because the handler runs long after this call has
        // returned.
        return world.Bind([text](CInstance*, CInstance*) { g_log.push_back(text); });
    }

    room_test::RoomWorld world;

private:
    runner_test::ManualClock m_clock;
    uint8_t m_runState;
    // Connection changes go to the log.
    struct LoggedConnections final : GamepadConnectionSink {
        LoggedConnections() { GamepadConnections.Install(this); }
        ~LoggedConnections() override { GamepadConnections.Install(nullptr); }
        void Changed(int32_t slot, bool connected) override
        {
            g_log.push_back(std::string(connected ? "pad discovered " : "pad lost ") + std::to_string(slot));
        }
    } m_connections;
};

TEST_F(RestartGameTest, RestartAnnouncesConnectedPadsAndReseedsTheGenerator)
{
    event_test::ObjectRecord a = Object("obj_a");
    On(a, EventType::Create, 0, Log("create"));
    On(a, EventType::Other, OtherEvent::GameStart, Log("game start"));
    On(a, EventType::Other, OtherEvent::GameEnd, Log("game end"));
    On(a, EventType::Step, 0, world.Bind([](CInstance*, CInstance*) {
        g_log.push_back("step");
        std::vector<int32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(CrtRandom_Next());
        g_draws.push_back(draws);
        // The draws are already pushed, so size 1 means the first step: it restarts the game. The
        // second step ends the game, which lets Run_MainLoop return.
        if (g_draws.size() == 1) Command_RestartGame();
        else Command_EndGame();
    }));
    ASSERT_TRUE(world.Load({a}));
    RoomRecord room;
    room.name = "room_main";
    RoomInstance instance;
    instance.objectIndex = 0;
    instance.id = 100001;
    room.instances.push_back(instance);
    ASSERT_TRUE(world.LoadRooms({room}, {0}));

    // One pad connected, in slot 0: the frames' input step polls it and finds it still there.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Gamepad_Init();
    GamepadRecord* pad = Gamepad_Get(0);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->Connected());
    // Drops what Gamepad_Init may have logged, so a "pad discovered 0" found later must come from
    // the restart.
    g_log.clear();

    // Any seed other than 2101988 serves here; the first run's draws must differ from those after
    // the restart.
    CrtRandom_Seed(77);
    Run_Start();
    Run_MainLoop();
    Gamepad_Shutdown();
    SDL_JoystickDetachVirtual(device);

    // The whole log is compared, so one game end, before the pad line, and one announcement are
    // allowed. The shutdown and the detach above must not add a line either.
    EXPECT_EQ(g_log, (std::vector<std::string>{"create", "game start", "step", "game end", "pad discovered 0",
                                                "create", "game start", "step"}));
    ASSERT_EQ(g_draws.size(), 2u);
    // Seeding again replays the sequence: the second run's four draws must be its first four
    // values, so nothing between the restart's reseed and that step may draw a number.
    CrtRandom_Seed(2101988);
    for (int32_t value : g_draws[1]) EXPECT_EQ(CrtRandom_Next(), value);
    EXPECT_NE(g_draws[0], g_draws[1]);
}

}  // namespace
