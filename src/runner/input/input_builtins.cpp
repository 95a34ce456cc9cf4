#include "runner/input/input_builtins.h"

#include <cmath>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/value_string.h"
#include "platform/sdl_input.h"
#include "platform/sdl_joysticks.h"
#include "core/clock.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/frame_events.h"
#include "runner/input/input_messages.h"
#include "runner/input/input_state.h"
#include "runner/input/input_layer_state.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kMbAny = -1, kMbNone = 0;
constexpr int32_t kNumpad5 = 101;
constexpr int32_t kVkNumLock = 144;


// Direction events of a stick at base .. base + 3 (left, right, up, down), buttons 1-8 at
// base + 5 .. base + 12.
constexpr int32_t kStickEventBase[2] = {16, 31};

// keyboard_wait and mouse_wait pause this long between rounds of the message pump.
constexpr int64_t kWaitPauseUs = 50000;

bool IsJoystickEvent(int32_t number)
{
    for (int32_t base : kStickEventBase) {
        if (number >= base && number <= base + 3) return true;
        if (number >= base + 5 && number <= base + 12) return true;
    }
    return false;
}

int32_t CountObjectsWithJoystickEvents()
{
    int32_t count = 0;
    for (int32_t number = 0; number < kEventListNumbers; ++number)
        if (IsJoystickEvent(number)) count += Object_Lists_Get(EventType::Mouse, number).count;
    return count;
}

bool AnyObjectHasJoystickEvents()
{
    if (InputLayer_Get().objectsWithJoystickEvents < 0) InputLayer_Get().objectsWithJoystickEvents = CountObjectsWithJoystickEvents();
    return InputLayer_Get().objectsWithJoystickEvents > 0;
}

// Joystick id 2 is the second stick; any other id the first.
int32_t StickOf(const Args args) { return Arg_GetInt32(args, 0) == 2 ? 1 : 0; }

template <typename Query>
void CheckMouse(ScriptValue& result, int32_t button, int32_t device, Query query)
{
    bool answer = false;
    if (button == kMbNone) answer = !query(1, device) && !query(2, device) && !query(3, device);
    else if (button >= 1 && button <= 3) answer = query(button, device);
    else if (button == kMbAny) answer = query(1, device) || query(2, device) || query(3, device);
    result.SetReal(answer ? 1.0 : 0.0);
}

bool Wait(bool (*done)())
{
    while (!done()) {
        if (Platform_PumpInputEvents()) {
            GameState_Get().runState = 0;   // a quit request: no key will come
            return false;
        }
        if (done()) break;
        Clock().Sleep(kWaitPauseUs);
    }
    return true;
}

void keyboard_get_numlock(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Platform_NumLockOn() ? 1.0 : 0.0);
}

void keyboard_set_numlock(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc < 1) return;
    const bool on = Arg_GetBool(args, 0);
    if (Platform_NumLockOn() == on) return;
    Platform_SetNumLock(on);
    // Toggling is pressing and letting go of the key, which the game hears as it does any key.
    IO_OnKeyDown(kVkNumLock, false);
    IO_OnKeyUp(kVkNumLock);
}

// A simulated key reaches the game as its own key message.
void keyboard_key_press(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc >= 1) IO_OnKeyDown(Arg_GetInt32(args, 0), false);
}

void keyboard_key_release(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc >= 1) IO_OnKeyUp(Arg_GetInt32(args, 0));
}

// Down now, as the messages so far tell (not waiting for the next frame).
void keyboard_check_direct(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc < 1) return;
    const int32_t key = Arg_GetInt32(args, 0);
    if (key >= 0 && key < kInputKeyCount && IO_MessageInput().keyHeld[key]) result.SetReal(1.0);
}

void mouse_check_button(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc >= 1) IO_CheckMouseButton(result, Arg_GetInt32(args, 0), 0);
}

void mouse_check_button_pressed(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc >= 1) IO_CheckMouseButtonPressed(result, Arg_GetInt32(args, 0), 0);
}

void mouse_check_button_released(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc >= 1) IO_CheckMouseButtonReleased(result, Arg_GetInt32(args, 0), 0);
}

void keyboard_wait(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(0.0);
    IO_SetLastKey(0);
    IO_MessageInput().lastKey = 0;
    IO_MessageInput().currentKey = 0;
    Wait([] { return IO_MessageInput().lastKey != 0; });
}

void mouse_wait(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(0.0);
    IO_MessageInput().lastMouseButton[0] = 0;
    Wait([] { return IO_MessageInput().lastMouseButton[0] != 0; });
}

void joystick_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    LegacyJoystickState state;
    result.SetReal(argc >= 1 && Platform_LegacyJoystickRead(StickOf(args), state) ? 1.0 : 0.0);
}

void joystick_name(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    LegacyJoystickCaps caps;
    const bool known = argc >= 1 && Platform_LegacyJoystickCaps(StickOf(args), caps);
    ScriptValue_SetString(result, known ? caps.name.c_str() : "");
}

template <typename Field>
void CapsQuery(ScriptValue& result, int32_t argc, Args args, Field field)
{
    LegacyJoystickCaps caps;
    result.SetReal(argc >= 1 && Platform_LegacyJoystickCaps(StickOf(args), caps) ? field(caps) : 0.0);
}

void joystick_axes(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    CapsQuery(result, argc, args, [](const LegacyJoystickCaps& c) { return double(c.axes); });
}

void joystick_buttons(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    CapsQuery(result, argc, args, [](const LegacyJoystickCaps& c) { return double(c.buttons); });
}

void joystick_has_pov(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    CapsQuery(result, argc, args, [](const LegacyJoystickCaps& c) { return c.flags != 0 ? 1.0 : 0.0; });
}

void joystick_check_button(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(0.0);
    if (argc < 2) return;
    const int32_t button = Arg_GetInt32(args, 1);
    LegacyJoystickState state;
    if (button < 1 || button > 32 || !Platform_LegacyJoystickRead(StickOf(args), state)) return;
    result.SetReal((state.buttons >> (button - 1)) & 1u ? 1.0 : 0.0);
}

// An axis position from 0 .. 65535 to about -1 .. 1; 0 when the stick cannot be read.
template <uint32_t LegacyJoystickState::*Axis>
void AxisPosition(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    LegacyJoystickState state;
    const bool read = argc >= 1 && Platform_LegacyJoystickRead(StickOf(args), state);
    result.SetReal(read ? static_cast<double>(state.*Axis) / 32767.0 - 1.0 : 0.0);
}

void joystick_pov(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1.0);
    LegacyJoystickState state;
    if (argc < 1 || !Platform_LegacyJoystickRead(StickOf(args), state)) return;
    const uint32_t degrees = state.pov / 100;
    result.SetReal(degrees > 360 ? -1.0 : static_cast<double>(degrees));
}

// The numeric-keypad key of the stick's direction: 104 up, 98 down, 100 left, 102 right.
void joystick_direction(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(kNumpad5);
    LegacyJoystickState state;
    if (argc < 1 || !Platform_LegacyJoystickRead(StickOf(args), state)) return;
    const int32_t row = state.y < 20000 ? 6 : (state.y <= 44000 ? 3 : 0);
    const int32_t column = state.x < 20000 ? 97 : (state.x <= 44000 ? 98 : 99);
    result.SetReal(column + row);
}

constexpr BuiltinRow kKeyRows[] = {
    {"keyboard_get_numlock", keyboard_get_numlock, 0},
    {"keyboard_set_numlock", keyboard_set_numlock, 1},
    {"keyboard_key_press", keyboard_key_press, 1},
    {"keyboard_key_release", keyboard_key_release, 1},
};

constexpr BuiltinRow kButtonRows[] = {
    {"keyboard_check_direct", keyboard_check_direct, 1},
    {"mouse_check_button", mouse_check_button, 1},
    {"mouse_check_button_pressed", mouse_check_button_pressed, 1},
    {"mouse_check_button_released", mouse_check_button_released, 1},
};

constexpr BuiltinRow kJoystickRows[] = {
    {"joystick_exists", joystick_exists, 1},
    {"joystick_direction", joystick_direction, 1},
    {"joystick_name", joystick_name, 1},
    {"joystick_axes", joystick_axes, 1},
    {"joystick_buttons", joystick_buttons, 1},
    {"joystick_has_pov", joystick_has_pov, 1},
    {"joystick_check_button", joystick_check_button, 2},
    {"joystick_xpos", AxisPosition<&LegacyJoystickState::x>, 1},
    {"joystick_ypos", AxisPosition<&LegacyJoystickState::y>, 1},
    {"joystick_zpos", AxisPosition<&LegacyJoystickState::z>, 1},
    {"joystick_rpos", AxisPosition<&LegacyJoystickState::r>, 1},
    {"joystick_upos", AxisPosition<&LegacyJoystickState::u>, 1},
    {"joystick_vpos", AxisPosition<&LegacyJoystickState::v>, 1},
    {"joystick_pov", joystick_pov, 1},
};

constexpr BuiltinRow kWaitRows[] = {
    {"keyboard_wait", keyboard_wait, 0},
    {"mouse_wait", mouse_wait, 0},
};

}  // namespace


void Input_RegisterKeyRows() { Code_Function_RegisterRows(kKeyRows); }
void Input_RegisterButtonRows() { Code_Function_RegisterRows(kButtonRows); }
void Input_RegisterJoystickRows() { Code_Function_RegisterRows(kJoystickRows); }
void Input_RegisterWaitRows() { Code_Function_RegisterRows(kWaitRows); }

void IO_CheckMouseButton(ScriptValue& result, int32_t button, int32_t device)
{
    CheckMouse(result, button, device, IO_IsMouseButtonDown);
}

void IO_CheckMouseButtonPressed(ScriptValue& result, int32_t button, int32_t device)
{
    CheckMouse(result, button, device, IO_IsMouseButtonPressed);
}

void IO_CheckMouseButtonReleased(ScriptValue& result, int32_t button, int32_t device)
{
    CheckMouse(result, button, device, IO_IsMouseButtonReleased);
}

void Joystick_Rescan()
{
    if (!AnyObjectHasJoystickEvents()) return;
    LegacyJoystickState state;
    for (int32_t stick = 0; stick < 2; ++stick) {
        if (Platform_LegacyJoystickRead(stick, state)) InputLayer_Get().joystickPresence |= 1u << stick;
        else InputLayer_Get().joystickPresence &= ~(1u << stick);
    }
}

void Joystick_Reset()
{
    InputLayer_Get().joystickPresence = kJoystickRescanDue;
    InputLayer_Get().objectsWithJoystickEvents = -1;
}

void HandleJoystick()
{
    if (g_RunnerOptions.noDirectInput || !AnyObjectHasJoystickEvents()) return;
    if (InputLayer_Get().joystickPresence & kJoystickRescanDue) {
        InputLayer_Get().joystickPresence &= ~kJoystickRescanDue;
        Joystick_Rescan();
    }
    for (int32_t stick = 0; stick < 2; ++stick) {
        LegacyJoystickState state;
        if (!(InputLayer_Get().joystickPresence & (1u << stick)) || !Platform_LegacyJoystickRead(stick, state)) continue;
        const int32_t base = kStickEventBase[stick];
        if (state.x < 20000) HandleMouseGlobal(base);
        if (state.x > 44000) HandleMouseGlobal(base + 1);
        if (state.y < 20000) HandleMouseGlobal(base + 2);
        if (state.y > 44000) HandleMouseGlobal(base + 3);
        for (int32_t n = 1; n <= 8; ++n)
            if (state.buttons & (1u << (n - 1))) HandleMouseGlobal(base + 4 + n);
    }
}
