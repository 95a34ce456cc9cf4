// The runner's message pump and the frame's input step: SDL's queued events reach the input
// recorders through the start-up's and the main loop's pump, a quit request ends the run, and the
// input step polls the gamepads unless input is played back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "input_start.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "runner/input/gamepads.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/input/input_pump.h"
#include "runner/input/virtual_buttons.h"
#include "platform/sdl_input.h"
#include "gamepad_test_support.h"

namespace {

namespace fs = std::filesystem;

class InputPumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS); }

    void SetUp() override
    {
        savedRunState_ = GameState_Get().runState;
        g_RunnerOptions = RunnerOptions{};
        IO_FreeVirtualButtonTable();
        IO_ConnectWindowInput();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        IO_Shutdown();
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) SDL_JoystickDetachVirtual(device);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameState_Get().runState = savedRunState_;
        g_RunnerOptions = RunnerOptions{};
    }

    static void Push(Uint32 type, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, SDL_Keycode sym = 0)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = sym;
        }
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    uint8_t savedRunState_ = 0;
    gamepad_test::ConnectionLog connections_;   // no asynchronous events
};

TEST_F(InputPumpTest, TheStartUpAndTheMainLoopPumpQueuedInputIntoTheRecorders)
{
    runner_test::StartInput();
    GameState_Get().runState = 1;

    Push(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    IO_ProcessMessages();
    EXPECT_TRUE(IO_MessageInput().keyHeld['A']);

    Push(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    Push(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b);
    IO_ProcessMessages();
    IO_Update();
    EXPECT_TRUE(IO_IsKeyReleased('A'));
    EXPECT_TRUE(IO_IsKeyDown('B'));
    EXPECT_EQ(GameState_Get().runState, 1);
}

TEST_F(InputPumpTest, AQuitRequestEndsTheRunAndLeavesLaterEventsQueued)
{
    runner_test::StartInput();
    GameState_Get().runState = 1;
    Push(SDL_QUIT);
    Push(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c);
    IO_ProcessMessages();
    EXPECT_EQ(GameState_Get().runState, 0);
    EXPECT_FALSE(IO_MessageInput().keyHeld['C']);
    IO_ProcessMessages();
    EXPECT_TRUE(IO_MessageInput().keyHeld['C']);
}

TEST_F(InputPumpTest, TheInputStepPollsThePadsUnlessInputIsPlayedBack)
{
    // Two recorded frames to play back.
    const fs::path file = fs::path(::testing::TempDir()) / ("input_pump_test_" + std::to_string(getpid()) + ".rec");
    g_RunnerOptions.record = true;
    g_RunnerOptions.inputFileName = file.string();
    runner_test::StartInput();
    IO_Update();
    IO_Update();
    IO_Shutdown();

    ASSERT_GE(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0), 0) << SDL_GetError();
    // The pad table reads the devices when it is built; each check below first marks the pad lost,
    // so only a poll can find it again.
    g_RunnerOptions.record = false;
    g_RunnerOptions.playback = true;
    runner_test::StartInput();
    Gamepad_Init();
    ASSERT_TRUE(Gamepad_Get(0)->Connected());
    Gamepad_Get(0)->SetConnected(false);
    IO_Update();
    EXPECT_FALSE(Gamepad_Get(0)->Connected());

    g_RunnerOptions.playback = false;
    runner_test::StartInput();
    IO_Update();
    EXPECT_TRUE(Gamepad_Get(0)->Connected());

    IO_Shutdown();   // also shuts the pads down
    EXPECT_EQ(Gamepad_DeviceCount(), 0);
    fs::remove(file);
}

}  // namespace
