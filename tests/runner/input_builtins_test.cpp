// The keyboard, mouse and legacy joystick built-ins, called by name, and the joystick event pass;
// the joysticks are SDL virtual devices.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "input_start.h"
#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "platform/sdl_input.h"
#include "platform/sdl_joysticks.h"
#include "room_test_support.h"
#include "runner/app/frame_tick.h"
#include "core/clock.h"
#include "runner_test_support.h"
#include "runner/input/input_builtins.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/app/main_loop.h"
#include "runner/load/prepare_game.h"
#include "runner/rooms/room_switch.h"
#include "runner/input/virtual_buttons.h"
#include "frame_tick_test_support.h"
#include "gamepad_test_support.h"

namespace {

// Numbers that scripts pass as button constants. -1 and 0 are not buttons: they ask whether any
// button, or none, is in the state asked about.
constexpr double mb_any = -1, mb_none = 0, mb_left = 1, mb_right = 2, mb_middle = 3;

// Each test starts with a function table that holds just the input rows registered in SetUp, and
// calls the built-ins by name as a script would. The last answer stays in `result`, so a test can
// look at it again after the call.
class InputBuiltinsTest : public gamepad_test::JoystickTest {
protected:
    void SetUp() override
    {
        g_RunnerOptions = RunnerOptions{};
        savedRunState_ = GameState_Get().runState;
        // A button table outlives the input's set-up, so one left by an earlier test has to be
        // freed before StartInput.
        IO_FreeVirtualButtonTable();
        runner_test::StartInput();
        // The table is emptied here and again in TearDown, so these rows neither join those of an
        // earlier test nor stay behind for a later one.
        Code_Function_FreeAll();
        Input_RegisterKeyRows();
        Input_RegisterButtonRows();
        Input_RegisterJoystickRows();
        Input_RegisterWaitRows();
    }
    void TearDown() override
    {
        // The last call may have left a string here, as joystick_name does, so the value is let go
        // before the rest is taken down.
        result.SetUndefined();
        Code_Function_FreeAll();
        IO_Shutdown();
        // Detaching a device moves the ones after it down by one. Going from the highest index to
        // 0 keeps the indexes still to come valid.
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) SDL_JoystickDetachVirtual(device);
        // The wait test lets a quit request set the run state to 0, which must not reach later
        // tests.
        GameState_Get().runState = savedRunState_;
    }

    // Passes null for both instances. Used directly where the answer is not a number; Real adds
    // the check of its kind.
    void Call(const char* name, std::initializer_list<double> arguments)
    {
        std::vector<ScriptValue> args = builtin_test::Reals(arguments);
        builtin_test::CallByName(result, name, nullptr, nullptr, args);
    }
    // The check of the kind also covers calls whose answer the tests ignore, such as keyboard_wait
    // or keyboard_key_press: they must answer with a real as well.
    double Real(const char* name, std::initializer_list<double> arguments)
    {
        Call(name, arguments);
        EXPECT_EQ(result.Kind(), ValueKind::Real) << name;
        return result.real;
    }

    // A virtual stick: 6 axes, 12 buttons, 1 hat; the first one attached is joystick 1.
    static SDL_Joystick* AttachStick()
    {
        // SDL answers with a device index, or -1 when it fails. Opened joysticks are counted, so
        // the test's SDL_JoystickClose gives back this handle and no other user's.
        const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 6, 12, 1);
        EXPECT_GE(device, 0) << SDL_GetError();
        return SDL_JoystickOpen(device);   // a handle of our own to move its controls
    }

    ScriptValue result{};
    uint8_t savedRunState_ = 0;
};

TEST_F(InputBuiltinsTest, MouseButtonChecksByConstant)
{
    IO_OnMouseDown(2, 5, 5);
    // The recorder only notes the button; the checks read the frame state, which takes it over in
    // this update.
    IO_Update();
    struct Case {
        double button;
        double held;
    };
    // With the right button down, "any" is true and "none" is false. 5 and -2 name no button and
    // answer 0.
    const Case cases[] = {{mb_none, 0}, {mb_left, 0}, {mb_right, 1}, {mb_middle, 0}, {mb_any, 1}, {5, 0}, {-2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Real("mouse_check_button", {c.button}), c.held) << c.button;
        EXPECT_EQ(Real("mouse_check_button_pressed", {c.button}), c.held) << c.button;
        // Nothing has gone up yet, so among the releases the question for "none" is the one
        // answered with 1.
        EXPECT_EQ(Real("mouse_check_button_released", {c.button}), c.button == mb_none ? 1.0 : 0.0) << c.button;
    }
    IO_OnMouseUp(2, 5, 5);
    IO_Update();
    EXPECT_EQ(Real("mouse_check_button", {mb_none}), 1.0);
    EXPECT_EQ(Real("mouse_check_button_released", {mb_right}), 1.0);
    EXPECT_EQ(Real("mouse_check_button_released", {mb_any}), 1.0);
}

TEST_F(InputBuiltinsTest, SimulatedKeysArriveAsKeyMessages)
{
    // The character becomes key code 75; the key codes of letters are their capital ASCII codes.
    Real("keyboard_key_press", {'K'});
    EXPECT_EQ(Real("keyboard_check_direct", {'K'}), 1.0);   // down at once
    EXPECT_FALSE(IO_IsKeyDown('K'));                        // scripts see it from the next frame
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed('K'));
    Real("keyboard_key_release", {'K'});
    EXPECT_EQ(Real("keyboard_check_direct", {'K'}), 0.0);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyReleased('K'));
    // Codes past either end of the 256 keys answer 0.
    EXPECT_EQ(Real("keyboard_check_direct", {300}), 0.0);
    EXPECT_EQ(Real("keyboard_check_direct", {-1}), 0.0);
}

TEST_F(InputBuiltinsTest, NumLockReadsBackWhatWasSet)
{
    // No IO_Update comes between setting and reading: the state reads back at once, and only the
    // key messages wait for the next frame.
    Real("keyboard_set_numlock", {1});
    EXPECT_EQ(Real("keyboard_get_numlock", {}), 1.0);
    Real("keyboard_set_numlock", {0});
    EXPECT_EQ(Real("keyboard_get_numlock", {}), 0.0);
}

// A change of Num Lock is a press and a release of its key (144), which the next frame shows; a
// setting it already has sends nothing.
TEST_F(InputBuiltinsTest, ChangingNumLockPressesAndReleasesItsKey)
{
    constexpr int32_t kNumLock = 144;
    Real("keyboard_set_numlock", {0});
    // Num Lock may have been on before, so turning it off can itself send a press and a release.
    // The first update takes them in and the second clears them, so the edges checked below belong
    // to the next change.
    IO_Update();
    IO_Update();
    Real("keyboard_set_numlock", {1});
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed(kNumLock));
    EXPECT_TRUE(IO_IsKeyReleased(kNumLock));
    // Both messages fall within one frame: the two edges show together, but the key does not count
    // as held at the end of it.
    EXPECT_FALSE(IO_IsKeyDown(kNumLock));
    EXPECT_EQ(IO_GetLastKey(), kNumLock);
    Real("keyboard_set_numlock", {1});
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed(kNumLock)) << "already on";
    EXPECT_FALSE(IO_IsKeyReleased(kNumLock));
}

// The pauses between the rounds of the message pump: each lasts 50 ms; in the pause numbered
// `arrivesIn`, what the test waits for arrives.
class WaitClock final : public SystemClock {
public:
    // Installs itself as the program's clock for as long as it lives, so each wait below sits in
    // its own block and the next clock is installed after this one has been removed. `arrive` is a
    // plain function pointer, so the lambdas passed in cannot capture anything.
    WaitClock(int arrivesIn, void (*arrive)()) : m_arrivesIn(arrivesIn), m_arrive(arrive) { Clock.Install(this); }
    ~WaitClock() override { Clock.Install(nullptr); }
    // The time stands still; the tests count the pauses instead.
    int64_t Now() override { return 0; }
    void Sleep(int64_t us) override
    {
        EXPECT_EQ(us, 50000);
        // Counted before it is compared, so arrivesIn 2 fires during the second pause. The
        // equality makes it fire once, however many pauses follow.
        if (++pauses == m_arrivesIn) m_arrive();
    }
    int pauses = 0;

private:
    int m_arrivesIn;
    void (*m_arrive)();
};

TEST_F(InputBuiltinsTest, WaitingPumpsUntilAKeyOrButtonComesOrAQuitIsRequested)
{
    // The waits pump SDL's queue, so a key or quit event left over from before could end one too
    // early.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        WaitClock clock(2, [] { IO_OnKeyDown('Q', false); });
        IO_MessageInput().lastKey = 'Z';   // an older key does not end the wait
        Real("keyboard_wait", {});
        // The key arrives in the second pause and the pump goes no further. Had the old 'Z'
        // counted, there would have been no pause at all.
        EXPECT_EQ(clock.pauses, 2);
        EXPECT_EQ(IO_MessageInput().lastKey, 'Q');
    }
    {
        WaitClock clock(1, [] { IO_OnMouseDown(3, 0, 0); });
        Real("mouse_wait", {});
        EXPECT_EQ(clock.pauses, 1);
    }
    {
        // Nothing ever comes, but the desktop asks the program to quit: the pump after the third
        // pause finds the request.
        WaitClock clock(3, [] {
            // Goes through SDL's queue rather than straight to a recorder, because the pump itself
            // has to notice it.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        });
        // Starts at 1 so that the 0 below shows that the quit request ended the run.
        GameState_Get().runState = 1;
        Real("keyboard_wait", {});
        EXPECT_EQ(clock.pauses, 3);
        EXPECT_EQ(GameState_Get().runState, 0);
    }
}

TEST_F(InputBuiltinsTest, LegacyJoystickQueries)
{
    // No device: the failure answers.
    EXPECT_EQ(Real("joystick_exists", {1}), 0.0);
    // Directions are given as numeric keypad key codes, laid out as on the keypad: 101 is keypad
    // 5, the centre, which is also the answer without a device.
    EXPECT_EQ(Real("joystick_direction", {1}), 101.0);
    EXPECT_EQ(Real("joystick_pov", {1}), -1.0);
    EXPECT_EQ(Real("joystick_xpos", {1}), 0.0);
    EXPECT_EQ(Real("joystick_axes", {1}), 0.0);
    // The name is a string, so it goes through Call; Real would fail on its kind.
    Call("joystick_name", {1});
    EXPECT_STREQ(ScriptValue_GetText(result), "");

    SDL_Joystick* stick = AttachStick();
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(Real("joystick_exists", {1}), 1.0);
    EXPECT_EQ(Real("joystick_exists", {7}), 1.0);   // any id but 2 is joystick 1
    EXPECT_EQ(Real("joystick_exists", {2}), 0.0);
    EXPECT_EQ(Real("joystick_axes", {1}), 6.0);
    EXPECT_EQ(Real("joystick_buttons", {1}), 12.0);
    EXPECT_EQ(Real("joystick_has_pov", {1}), 1.0);
    Call("joystick_name", {1});
    EXPECT_STREQ(ScriptValue_GetText(result), SDL_JoystickName(stick));

    // Positions run 0 .. 65535 (SDL's axis + 32768).
    struct Direction {
        Sint16 x, y;
        double key;
    };
    // -1 is position 32767, the centre. {-1, -32768} is x centred and y at 0, which is up: keypad
    // 8, code 104. Both axes at their low end give up-left: keypad 7, code 103.
    const Direction directions[] = {{-1, -32768, 104}, {-1, 32767, 98}, {-32768, -1, 100}, {32767, -1, 102},
                                    {-1, -1, 101},     {-32768, -32768, 103}, {32767, 32767, 99}};
    for (const Direction& d : directions) {
        // A virtual control's new value shows only after SDL updates its joysticks. The test does
        // not ask for that, so the built-in has to see to it.
        SDL_JoystickSetVirtualAxis(stick, 0, d.x);
        SDL_JoystickSetVirtualAxis(stick, 1, d.y);
        EXPECT_EQ(Real("joystick_direction", {1}), d.key) << d.x << ", " << d.y;
    }
    SDL_JoystickSetVirtualAxis(stick, 0, -1);   // position 32767: centred
    SDL_JoystickSetVirtualAxis(stick, 2, -32768);
    EXPECT_NEAR(Real("joystick_xpos", {1}), 0.0, 1e-9);
    // Axis 2 at its lowest is position 0, which reads as -1.0, while the centre position 32767
    // reads as 0.0.
    EXPECT_NEAR(Real("joystick_zpos", {1}), -1.0, 1e-9);

    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    // Scripts count buttons from 1 and SDL from 0, so SDL's buttons 0 and 2 are the script's 1 and
    // 3. 0, 33 and -1 are no buttons and answer 0.
    const double expected[] = {0, 1, 0, 1, 0, 0};   // buttons 0 (none), 1, 2, 3, 33, -1
    const double buttons[] = {0, 1, 2, 3, 33, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Real("joystick_check_button", {1, buttons[i]}), expected[i]) << buttons[i];

    // The hat is given in degrees clockwise from up: right is 90, left-up is 315, and -1 means
    // centred.
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    EXPECT_EQ(Real("joystick_pov", {1}), 90.0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_LEFTUP);
    EXPECT_EQ(Real("joystick_pov", {1}), 315.0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_CENTERED);
    EXPECT_EQ(Real("joystick_pov", {1}), -1.0);
    SDL_JoystickClose(stick);
}

// The joystick pass runs the mouse events of held buttons and pushed directions.
std::vector<std::string> g_log;

// Runs the joystick pass in a small loaded game. The destructor's body runs before the members are
// destroyed, so the run is ended while `world` and the clock still exist.
class JoystickPassTest : public gamepad_test::JoystickTest {
protected:
    JoystickPassTest() : m_runState(GameState_Get().runState)
    {
        g_log.clear();
        g_RunnerOptions = RunnerOptions{};
        GameState_Get().runState = 0;
        // Forgets what an earlier scan found, so the first pass of each test scans for devices
        // itself.
        Joystick_Reset();
    }
    ~JoystickPassTest() override
    {
        Run_EndOfPass();
        runner_test::FreshFrameTick();
        GameState_Get().runState = m_runState;
        // The runner's own handles are closed before the devices they belong to are detached.
        Platform_LegacyJoysticksClose();
        for (int device = SDL_NumJoysticks() - 1; device >= 0; --device) SDL_JoystickDetachVirtual(device);
        g_RunnerOptions = RunnerOptions{};
    }

    // One object with mouse events 16-28 logging their number, one instance of it in the room.
    void StartGame()
    {
        event_test::ObjectRecord object = event_test::Object("obj_stick");
        // `number` is captured by value, so each handler logs the number it was bound to.
        for (int32_t number = 16; number <= 28; ++number)
            event_test::On(object, 6, number, world.Bind([number](CInstance*, CInstance*) {
                g_log.push_back(std::to_string(number));
            }));
        ASSERT_TRUE(world.Load({object}));
        room_test::RoomRecord room;
        room.name = "room_main";
        room_test::RoomInstance instance;
        // Index 0 is the one object loaded above.
        instance.objectIndex = 0;
        instance.id = 100001;
        room.instances.push_back(instance);
        ASSERT_TRUE(world.LoadRooms({room}, {0}));
        Run_Start();
    }

    room_test::RoomWorld world;

private:
    runner_test::ManualClock m_clock;
    uint8_t m_runState;
};

TEST_F(JoystickPassTest, HeldButtonsAndPushedDirectionsRunTheirEvents)
{
    StartGame();
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 8, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr);
    // -1 is position 32767, the exact centre, so neither axis counts as pushed.
    SDL_JoystickSetVirtualAxis(stick, 0, -1);
    SDL_JoystickSetVirtualAxis(stick, 1, -1);

    HandleJoystick();   // centred, nothing held
    EXPECT_TRUE(g_log.empty());

    SDL_JoystickSetVirtualButton(stick, 0, 1);
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);   // left
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);    // down
    HandleJoystick();
    // Directions come before buttons: 16 is left and 19 is down, then button n is event 20 + n, so
    // SDL's buttons 0 and 2, the script's 1 and 3, give 21 and 23.
    EXPECT_EQ(g_log, (std::vector<std::string>{"16", "19", "21", "23"}));

    // "-nodirectinput" turns the pass off.
    g_log.clear();
    // The buttons are still held and the stick is still pushed, so an empty log below comes from
    // the option and not from a release.
    g_RunnerOptions.noDirectInput = true;
    HandleJoystick();
    EXPECT_TRUE(g_log.empty());
    SDL_JoystickClose(stick);
}

TEST_F(JoystickPassTest, AStickAttachedAfterTheFirstPassIsFoundByTheRescan)
{
    StartGame();
    // This pass remembers that there is no stick; later passes go by that until a device change is
    // seen.
    HandleJoystick();   // the first pass scans: no stick
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 8, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    SDL_JoystickSetVirtualButton(stick, 1, 1);
    HandleJoystick();
    EXPECT_TRUE(g_log.empty());   // not known to be present yet
    // The arrival reaches the pump as a device change, which re-scans.
    IO_ConnectWindowInput();
    // The window input has to be connected first, so that the pumped device event reaches the
    // runner.
    Platform_PumpInputEvents();
    HandleJoystick();
    // SDL's button 1 is the script's button 2, hence 20 + 2 = 22.
    EXPECT_EQ(g_log, (std::vector<std::string>{"22"}));   // button 2; the axes rest at the centre
    SDL_JoystickClose(stick);
}

}  // namespace
