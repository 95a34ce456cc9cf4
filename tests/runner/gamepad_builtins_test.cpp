// The gamepad built-ins, called by name through the built-in table over a pad table fed by SDL
// virtual devices.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "runner/app/game_pass.h"
#include "runner/input/gamepad_builtins.h"
#include "runner/input/gamepads.h"
#include "platform/platform_process.h"
#include "platform/sdl_gamepads.h"
#include "runner_test_support.h"
#include "gamepad_test_support.h"

namespace {

// The values are doubles because script arguments are reals. Constants from 32768 up are
// translated by the layout of the pad they are used on, so gp_padu finds a d-pad button on a
// controller and a hat direction on a plain stick.
constexpr double gp_face1 = 32769, gp_shoulderlb = 32775, gp_padu = 32781, gp_padd = 32782, gp_padl = 32783,
                 gp_padr = 32784, gp_axislh = 32785, gp_axislv = 32786, gp_axisrv = 32788;

class GamepadBuiltinsTest : public gamepad_test::JoystickTest {
protected:
    // The order matters. The options are reset before Gamepad_Init because noDirectInput decides
    // how many slots the table gets, and the built-in table is emptied before registration so that
    // it holds the gamepad names alone.
    void SetUp() override
    {
        GamePass_Begin();
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        Code_Function_FreeAll();
        Gamepad_RegisterBuiltins();
        Gamepad_Init();
    }
    void TearDown() override
    {
        result.SetUndefined();
        Gamepad_Shutdown();
        // Device indices shift down when a device goes away, so the loop runs from the highest
        // index: with devices 0 and 1, detaching 1 leaves 0 where it was.
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) SDL_JoystickDetachVirtual(device);
        Code_Function_FreeAll();
        GamePass_End();
    }

    // Calls the built-in with real arguments; the result stays in `result`.
    void Call(const char* name, std::initializer_list<double> arguments)
    {
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
    }
    // The check is an EXPECT because gtest's ASSERT macros need a function that returns void. A
    // result of the wrong kind is recorded as a failure under the built-in's name and the test
    // goes on.
    double Real(const char* name, std::initializer_list<double> arguments)
    {
        Call(name, arguments);
        EXPECT_EQ(result.Kind(), ValueKind::Real) << name;
        return result.real;
    }
    std::string Text(const char* name, std::initializer_list<double> arguments)
    {
        Call(name, arguments);
        EXPECT_EQ(result.Kind(), ValueKind::String) << name;
        // A null text is turned into "" because building a std::string from null is undefined
        // behaviour.
        const char* text = ScriptValue_GetText(result);
        return text ? text : "";
    }

    // SDL_JoystickFromInstanceID finds opened sticks only, and it is Gamepad_Update that opens the
    // new device, so the update has to come first. The answer is null if the table did not open
    // the device, which is why tests that use the stick assert on it.
    SDL_Joystick* AttachController()
    {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        EXPECT_GE(device, 0) << SDL_GetError();
        Gamepad_Update();
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    }
    // A flight stick has no controller layout, so it goes to the generic slots. The first of these
    // is 4, the index the hat test uses.
    SDL_Joystick* AttachStick()
    {
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 12, 1);
        EXPECT_GE(device, 0) << SDL_GetError();
        Gamepad_Update();
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    }

    ScriptValue result{};
    // As a member it is installed before SetUp and removed after TearDown, so it also covers
    // Gamepad_Init and Gamepad_Shutdown.
    gamepad_test::ConnectionLog connections;   // no asynchronous events
};

TEST_F(GamepadBuiltinsTest, RegistersTheEighteenNames)
{
    const char* names[] = {"gamepad_is_supported", "gamepad_get_device_count", "gamepad_is_connected",
                           "gamepad_get_description", "gamepad_get_button_threshold",
                           "gamepad_set_button_threshold", "gamepad_get_axis_deadzone", "gamepad_set_axis_deadzone",
                           "gamepad_button_count", "gamepad_button_check", "gamepad_button_check_pressed",
                           "gamepad_button_check_released", "gamepad_button_value", "gamepad_axis_count",
                           "gamepad_axis_value", "gamepad_set_vibration", "gamepad_set_color", "gamepad_set_colour"};
    // Together with the lookups below, the exact count shows that nothing beyond these names is
    // registered.
    EXPECT_EQ(Code_Function_Count(), 18);
    for (const char* name : names) {
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_IdFromName(name, id)) << name;
    }
}

TEST_F(GamepadBuiltinsTest, IndicesOutsideTheTableGiveTheDefaultsAndChangeNothing)
{
    // Each argument list refers to an array whose life is extended to that of the `cases` array it
    // initialises. A Case copied out to live longer would refer to a dead array.
    struct Case {
        const char* name;
        std::initializer_list<double> arguments;
    };
    // 12 is the first index past the table, and -1 and -3 lie below it. The threshold of 2.0 is
    // itself out of range, so that row also shows that a bad index is settled without a range
    // error.
    const Case cases[] = {
        {"gamepad_is_connected", {12}},         {"gamepad_get_button_threshold", {-1}},
        {"gamepad_get_axis_deadzone", {12}},    {"gamepad_button_count", {99}},
        {"gamepad_button_check", {12, gp_face1}}, {"gamepad_button_value", {-1, gp_face1}},
        {"gamepad_axis_count", {12}},           {"gamepad_axis_value", {12, gp_axislh}},
        {"gamepad_set_button_threshold", {12, 2.0}}, {"gamepad_set_axis_deadzone", {-3, 0.5}},
        {"gamepad_set_vibration", {12, 1, 1}},  {"gamepad_set_color", {12, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(Real(c.name, c.arguments), 0.0) << c.name;
    EXPECT_FALSE(Error_Occurred());   // an index outside the table is not a range error
    EXPECT_EQ(Text("gamepad_get_description", {12}), "");
    // The count is of slots, not of connected pads: 4 standard and 8 generic ones.
    EXPECT_EQ(Real("gamepad_get_device_count", {}), 12.0);
    // Connected pads answer; empty slots read as not connected with no buttons or axes.
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0.0);
    // The record in slot 0 has room for 16 buttons even when empty; the built-in answers 0 until a
    // pad is connected.
    EXPECT_EQ(Real("gamepad_button_count", {0}), 0.0);
    EXPECT_EQ(Real("gamepad_get_button_threshold", {0}), 0.5);
}

TEST_F(GamepadBuiltinsTest, SupportedWhereSdlReadsThePadsAndThePadsAnswer)
{
    runner_test::ConsoleCapture console;
    EXPECT_EQ(Real("gamepad_is_supported", {}), 1.0);
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0.0);
    AttachController();
    // The count is that of the standard layout, not the device's 15 buttons: the guide button has
    // no place in it, and the two triggers count as buttons, so 14 + 2 = 16. The triggers leave
    // the axes in turn, so 6 become 4.
    EXPECT_EQ(Real("gamepad_button_count", {0}), 16.0);
    EXPECT_EQ(Real("gamepad_axis_count", {0}), 4.0);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 0.0);
    EXPECT_EQ(console.Text(), "");   // nothing is missing, so nothing is said
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 1.0);
    EXPECT_EQ(Text("gamepad_get_description", {0}), "Virtual Controller");
}

TEST_F(GamepadBuiltinsTest, WithoutSdlPadSupportTheQueriesSaySoOnceAndGoOn)
{
    // SDL's game-controller support as it stands after a start that failed.
    PadState& pads = PlatformProcess_Get().pads;
    // The real outcome is kept so that it can be put back at the end. The pad state belongs to the
    // whole process, and later tests would otherwise find no support.
    const bool started = Platform_PadsStart();
    pads.available = false;
    Gamepad_LoadLibrary();
    // The capture starts after Gamepad_LoadLibrary, so the text compared below comes from the
    // queries alone.
    runner_test::ConsoleCapture console;
    EXPECT_EQ(Real("gamepad_is_supported", {}), 0.0);
    EXPECT_EQ(Real("gamepad_is_connected", {0}), 0.0);
    EXPECT_EQ(console.Text(), "");   // the connection query does not print it
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 0.0);
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislh}), 0.0);
    // Two queries have run by now, and equality with a single message shows that the second one
    // added nothing.
    EXPECT_EQ(console.Text(), kGamepadLibraryMissing);
    pads.available = started;
    Platform_PadsClose();
}

TEST_F(GamepadBuiltinsTest, ConstantsReadTheStandardLayout)
{
    SDL_Joystick* pad = AttachController();
    ASSERT_NE(pad, nullptr);
    SDL_JoystickSetVirtualButton(pad, 0, 1);        // a
    SDL_JoystickSetVirtualButton(pad, 13, 1);       // d-pad left
    SDL_JoystickSetVirtualAxis(pad, 1, -32768);     // left stick up
    SDL_JoystickSetVirtualAxis(pad, 3, 16384);      // right stick half down
    SDL_JoystickSetVirtualAxis(pad, 4, 32767);      // left trigger pulled
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_face1}), 1.0);
    EXPECT_EQ(Real("gamepad_button_check_pressed", {0, gp_face1}), 1.0);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_padl}), 1.0);
    EXPECT_EQ(Real("gamepad_button_check", {0, gp_padr}), 0.0);
    // A fully pulled trigger reads 255/256, about 0.996, and not 1.
    EXPECT_NEAR(Real("gamepad_button_value", {0, gp_shoulderlb}), 0.996, 1e-3);
    // The record's vertical axis grows upwards and holds +1 here; the constant reads it negated,
    // so up is -1 for the script.
    EXPECT_NEAR(Real("gamepad_axis_value", {0, gp_axislv}), -1.0, 1e-4);
    EXPECT_NEAR(Real("gamepad_axis_value", {0, gp_axisrv}), 0.5, 1e-4);
    EXPECT_EQ(Real("gamepad_axis_value", {0, gp_axislh}), 0.0);
    // Plain numbers below 32768 are record codes; other constants are code 0 (the d-pad's up).
    EXPECT_EQ(Real("gamepad_button_value", {0, 12}), 1.0);
    // This gives 0 only because the d-pad's up is not pressed yet.
    EXPECT_EQ(Real("gamepad_button_value", {0, 40000}), 0.0);
    SDL_JoystickSetVirtualButton(pad, 11, 1);       // d-pad up is button 0
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_value", {0, gp_axislh}), 1.0);
    EXPECT_EQ(Real("gamepad_button_check_pressed", {0, gp_face1}), 0.0);   // held since the last poll
    SDL_JoystickSetVirtualButton(pad, 0, 0);
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check_released", {0, gp_face1}), 1.0);
}

TEST_F(GamepadBuiltinsTest, ConstantsReadTheGenericLayoutOnItsHat)
{
    SDL_Joystick* stick = AttachStick();
    ASSERT_NE(stick, nullptr);
    struct Case {
        Uint8 hat;
        double up, down, left, right;
    };
    const Case cases[] = {{SDL_HAT_UP, 1, 0, 0, 0}, {SDL_HAT_LEFT, 0, 0, 1, 0}, {SDL_HAT_DOWN, 0, 1, 0, 0},
                          {SDL_HAT_RIGHT, 0, 0, 0, 1}, {SDL_HAT_CENTERED, 0, 0, 0, 0}};
    // Each direction replaces the one before without a return to the centre, so a direction that
    // stayed down would show up as a 1 where 0 is expected.
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualHat(stick, 0, c.hat);
        Gamepad_Update();
        EXPECT_EQ(Real("gamepad_button_check", {4, gp_padu}), c.up) << int(c.hat);
        EXPECT_EQ(Real("gamepad_button_check", {4, gp_padd}), c.down) << int(c.hat);
        EXPECT_EQ(Real("gamepad_button_check", {4, gp_padl}), c.left) << int(c.hat);
        EXPECT_EQ(Real("gamepad_button_check", {4, gp_padr}), c.right) << int(c.hat);
    }
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    Gamepad_Update();
    EXPECT_EQ(Real("gamepad_button_check", {4, gp_face1}), 1.0);
    EXPECT_EQ(Real("gamepad_axis_value", {4, gp_axislv}), -1.0);   // not negated in this layout
}

TEST_F(GamepadBuiltinsTest, SettersCheckTheirRangesAndClamp)
{
    // A refused value answers 0 and leaves the old threshold in place; it is the reported error
    // that marks the refusal.
    EXPECT_EQ(Real("gamepad_set_button_threshold", {0, 1.5}), 0.0);
    EXPECT_TRUE(Error_Occurred());
    EXPECT_EQ(Real("gamepad_get_button_threshold", {0}), 0.5);
    Real("gamepad_set_button_threshold", {0, 0.25});
    EXPECT_EQ(Real("gamepad_get_button_threshold", {0}), 0.25);
    Real("gamepad_set_axis_deadzone", {1, 0.2});
    // 0.2 has no exact float form and needs a tolerance, while 0.25 above is exact and can be
    // compared directly.
    EXPECT_NEAR(Real("gamepad_get_axis_deadzone", {1}), 0.2, 1e-7);
    EXPECT_EQ(Real("gamepad_get_axis_deadzone", {0}), 0.0);

    // Unlike the threshold, strengths outside 0 to 1 are clamped: 1.5 becomes 1 and -0.5 becomes
    // 0. The slot keeps them with no pad connected.
    Real("gamepad_set_vibration", {2, 1.5, -0.5});
    EXPECT_EQ(Gamepad_Get(2)->VibrationLeft(), 1.0f);
    EXPECT_EQ(Gamepad_Get(2)->VibrationRight(), 0.0f);
    Real("gamepad_set_vibration", {2, 0.25, 0.75});
    EXPECT_EQ(Gamepad_Get(2)->VibrationLeft(), 0.25f);
    EXPECT_EQ(Gamepad_Get(2)->VibrationRight(), 0.75f);
}

TEST_F(GamepadBuiltinsTest, ColourIsPrintedRedGreenBlue)
{
    runner_test::ConsoleCapture console;
    Real("gamepad_is_supported", {});
    Real("gamepad_set_colour", {0, 0x123456});   // blue 0x12, green 0x34, red 0x56
    Real("gamepad_set_color", {1, 0xFF});
    // The script's colour has red in its lowest byte, so the bytes come out reversed: 0x123456
    // prints as 563412 after the leading 0x1, and 0xFF, pure red, as ff0000.
    EXPECT_TRUE(console.Contains("setting pad color to 0x1563412\n"));
    EXPECT_TRUE(console.Contains("setting pad color to 0x1ff0000\n"));
}

}  // namespace
