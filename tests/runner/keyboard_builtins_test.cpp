// The keyboard and mouse built-ins of the interaction family: the key map, the key checks with
// their "no key" and "any key" codes, the wheel, and the clearing built-ins, which take in the
// window's queued messages before they clear.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "input_start.h"
#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "runner/builtins/keyboard_builtins.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/input/virtual_buttons.h"

namespace {

// To the checks these two codes are questions about the whole set of flags, not keys of their own.
constexpr double kNoKey = 0, kAnyKey = 1;

// Runs the rows over the real input path. The IO_On calls write to the message side, and IO_Update
// carries that into the frame the checks read, so a test must step with IO_Update before it can
// see what it sent.
class KeyboardBuiltinsTest : public ::testing::Test {
protected:
    // SDL counts the starts of a subsystem, so this start is paired with exactly one quit when the
    // suite ends.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    void SetUp() override
    {
        g_RunnerOptions = RunnerOptions{};
        savedRunState_ = GameState_Get().runState;
        IO_FreeVirtualButtonTable();
        runner_test::StartInput();
        IO_ConnectWindowInput();
        // Flushed after the window input is connected, so no event left from before reaches the
        // first test step that takes in queued messages.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Code_Function_FreeAll();
        Keyboard_RegisterMapAndCheckRows();
        Mouse_RegisterWheelRows();
        Input_RegisterClearRows();
    }
    void TearDown() override
    {
        result.SetUndefined();
        Code_Function_FreeAll();
        IO_ClearAll();   // no key or button left held for the next suite
        IO_Shutdown();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameState_Get().runState = savedRunState_;
    }

    // For rows that must answer a number. Arguments are doubles, as scripts pass them, so a
    // character such as 'K' goes in as 75.
    double Real(const char* name, std::initializer_list<double> arguments)
    {
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
        return builtin_test::RealResult(result, name);
    }
    void Call(const char* name, std::initializer_list<double> arguments)
    {
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
    }

    // Leaves the event in SDL's queue without telling the input system. SDL_PushEvent returns 1
    // only when the event was added; 0 means a filter dropped it, which fails here too.
    static void PushKeyDown(SDL_Scancode scancode, SDL_Keycode sym)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    ScriptValue result{};
    uint8_t savedRunState_ = 0;
};

TEST_F(KeyboardBuiltinsTest, NoKeyAndAnyKeyScanEveryFlagOfTheirKind)
{
    // The same table is run twice, before any key and in the step in which K goes down. Nothing
    // has been released by then, so the released checks answer alike in both runs. Codes outside
    // the flags, 256 and -5, answer 0 both times.
    struct Case {
        const char* name;
        double key;
        double idle;   // nothing pressed
        double held;   // 'K' went down this step
    };
    const Case cases[] = {
        {"keyboard_check", kNoKey, 1, 0},          {"keyboard_check", kAnyKey, 0, 1},
        {"keyboard_check", 'K', 0, 1},             {"keyboard_check", 'J', 0, 0},
        {"keyboard_check", 256, 0, 0},             {"keyboard_check", -5, 0, 0},
        {"keyboard_check_pressed", kNoKey, 1, 0},  {"keyboard_check_pressed", kAnyKey, 0, 1},
        {"keyboard_check_pressed", 'K', 0, 1},     {"keyboard_check_released", kNoKey, 1, 1},
        {"keyboard_check_released", kAnyKey, 0, 0}, {"keyboard_check_released", 'K', 0, 0},
    };
    IO_Update();
    for (const Case& c : cases) EXPECT_EQ(Real(c.name, {c.key}), c.idle) << c.name << " " << c.key;
    IO_OnKeyDown('K', false);
    IO_Update();
    for (const Case& c : cases) EXPECT_EQ(Real(c.name, {c.key}), c.held) << c.name << " " << c.key;
    EXPECT_TRUE(keyboard_check_typed('K'));
    EXPECT_TRUE(keyboard_check_typed(1));
    EXPECT_FALSE(keyboard_check_typed(0));
    EXPECT_FALSE(keyboard_check_typed(300));

    // The release shows one step later: K and "any key" read as released, and with nothing held
    // "no key" is true again.
    IO_OnKeyUp('K');
    IO_Update();
    EXPECT_EQ(Real("keyboard_check_released", {'K'}), 1.0);
    EXPECT_EQ(Real("keyboard_check_released", {kAnyKey}), 1.0);
    EXPECT_EQ(Real("keyboard_check", {kNoKey}), 1.0);
}

TEST_F(KeyboardBuiltinsTest, TheKeyMapTurnsIncomingCodesUntilItIsUnset)
{
    // An entry that was not set answers its own code, and a code outside the map, such as 300 or
    // -2, is handed back unchanged.
    EXPECT_EQ(Real("keyboard_get_map", {65}), 65.0);
    EXPECT_EQ(Real("keyboard_get_map", {300}), 300.0);
    EXPECT_EQ(Real("keyboard_get_map", {-2}), -2.0);
    Call("keyboard_set_map", {65, 66});
    Call("keyboard_set_map", {300, 66});   // outside the map: nothing
    EXPECT_EQ(Real("keyboard_get_map", {65}), 66.0);
    EXPECT_EQ(Real("keyboard_get_map", {300}), 300.0);

    // The map is applied as the key comes in: 65 arrives, 66 is held and 65 itself is not flagged.
    // The release is sent while the map still stands, before it is unset.
    IO_OnKeyDown(65, false);
    IO_Update();
    EXPECT_EQ(Real("keyboard_check", {66}), 1.0);
    EXPECT_EQ(Real("keyboard_check", {65}), 0.0);
    IO_OnKeyUp(65);

    Call("keyboard_unset_map", {});
    // Covers both ends of the map as well as the entry that had been changed.
    for (double key : {0.0, 65.0, 66.0, 255.0}) EXPECT_EQ(Real("keyboard_get_map", {key}), key);
    IO_OnKeyDown(65, false);
    IO_Update();
    EXPECT_EQ(Real("keyboard_check", {65}), 1.0);
}

TEST_F(KeyboardBuiltinsTest, KeyboardClearRemovesAKeyPressedAndReleasedInOneStep)
{
    // Q goes down and up before the step, so both its pressed and released flags are set, and
    // clearing the key has to remove both.
    IO_OnKeyDown('Q', false);
    IO_OnKeyUp('Q');
    IO_OnKeyDown('W', false);
    IO_Update();
    EXPECT_EQ(Real("keyboard_check_pressed", {'Q'}), 1.0);
    EXPECT_EQ(Real("keyboard_check_released", {'Q'}), 1.0);
    Call("keyboard_clear", {'Q'});
    Call("keyboard_clear", {999});   // only the message processing
    EXPECT_EQ(Real("keyboard_check_pressed", {'Q'}), 0.0);
    EXPECT_EQ(Real("keyboard_check_released", {'Q'}), 0.0);
    EXPECT_EQ(Real("keyboard_check", {'W'}), 1.0);   // other keys stay
}

// A key message still waiting in the window's queue is taken in and cleared with the rest, so it
// does not come back in the next step.
TEST_F(KeyboardBuiltinsTest, ClearingTakesInTheQueuedMessagesFirst)
{
    // SDL names the key by its small letter, while scripts check it by the capital's code, 'A'.
    PushKeyDown(SDL_SCANCODE_A, SDLK_a);
    Call("keyboard_clear", {'A'});
    IO_Update();
    EXPECT_EQ(Real("keyboard_check", {'A'}), 0.0);

    // io_handle moves the message from the queue into the message side and no further. The test
    // looks there directly because no IO_Update has carried it into the frame yet.
    PushKeyDown(SDL_SCANCODE_B, SDLK_b);
    Call("io_handle", {});
    EXPECT_EQ(IO_MessageInput().keyHeld['B'], 1);   // recorded, not cleared
    Call("io_clear", {});
    IO_Update();
    EXPECT_EQ(Real("keyboard_check", {kAnyKey}), 0.0);
}

TEST_F(KeyboardBuiltinsTest, MouseClearTakesOneButtonAllThreeOrNone)
{
    struct Case {
        double button;
        bool left, right, middle;   // still held afterwards
    };
    // -1 lets go of all three buttons, 1 to 3 name one, and 0 or 4 changes nothing. In the case of
    // 2, only the right button ends up released.
    const Case cases[] = {{-1, false, false, false}, {0, true, true, true}, {2, true, false, true},
                          {4, true, true, true},     {3, true, true, false}};
    for (const Case& c : cases) {
        // Each case starts with everything released and then presses all three buttons, so what
        // the case before it cleared has no effect.
        IO_ClearAll();
        for (int32_t button = 1; button <= 3; ++button) IO_OnMouseDown(button, 1, 1);
        IO_Update();
        Call("mouse_clear", {c.button});
        EXPECT_EQ(IO_IsMouseButtonDown(1, 0), c.left) << c.button;
        EXPECT_EQ(IO_IsMouseButtonDown(2, 0), c.right) << c.button;
        EXPECT_EQ(IO_IsMouseButtonDown(3, 0), c.middle) << c.button;
        IO_Update();   // the message side was cleared too
        EXPECT_EQ(IO_IsMouseButtonDown(2, 0), c.right) << c.button;
    }
}

// A turn lasts for one step: up in the first, down in the second, and neither in the third, where
// the wheel did not move.
TEST_F(KeyboardBuiltinsTest, TheWheelReportsOnlyTheStepItTurned)
{
    IO_OnWheelUp();
    IO_Update();
    EXPECT_EQ(Real("mouse_wheel_up", {}), 1.0);
    EXPECT_EQ(Real("mouse_wheel_down", {}), 0.0);
    IO_OnWheelDown();
    IO_Update();
    EXPECT_EQ(Real("mouse_wheel_up", {}), 0.0);
    EXPECT_EQ(Real("mouse_wheel_down", {}), 1.0);
    IO_Update();
    EXPECT_EQ(Real("mouse_wheel_down", {}), 0.0);
}

}  // namespace
