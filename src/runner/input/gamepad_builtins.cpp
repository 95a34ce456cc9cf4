#include "runner/input/gamepad_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/value_string.h"
#include "runner/input/gamepads.h"

namespace {

using Args = ScriptValue*;

constexpr int32_t kFirstConstant = 32768;
constexpr int32_t kFirstButton = 32769;   // gp_face1
constexpr int32_t kButtonConstants = 16;  // gp_face1 .. gp_padr
constexpr int32_t kFirstAxis = 32785;     // gp_axislh
constexpr int32_t kAxisConstants = 4;     // gp_axislh .. gp_axisrv

// By constant, gp_face1 first: the standard layout's button index, the generic layout's code (the
// d-pad is the first hat's pair of axes, 32 and 33, with 0x2000 for the negative direction).
constexpr int32_t kStandardButtons[kButtonConstants] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
constexpr int32_t kGenericButtons[kButtonConstants] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                                       0x1021, 0x3021, 0x3020, 0x1020};
// gp_axislh first; 0x8000 negates (the standard layout's vertical axes grow upwards).
constexpr int32_t kStandardAxes[kAxisConstants] = {0, 0x8001, 2, 0x8003};
constexpr int32_t kGenericAxes[kAxisConstants] = {0, 1, 2, 5};

bool StandardSlot(int32_t slot) { return slot < kGamepadStandardSlots; }

// The pad of the first argument, or null (after the result got its default 0). The slot read
// from that argument goes to `slot` when asked for, so the argument is read (and reported) once.
GamepadRecord* Pad(ScriptValue& result, int32_t argc, const Args args, int32_t needed, int32_t* slot = nullptr)
{
    result.SetReal(0.0);
    if (argc < needed) return nullptr;
    const int32_t index = Arg_GetInt32(args, 0);
    if (slot) *slot = index;
    return Gamepad_Get(index);
}

void gamepad_is_supported(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Gamepad_LibraryLoaded() ? 1.0 : 0.0);
}

void gamepad_get_device_count(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(Gamepad_DeviceCount());
}

void gamepad_is_connected(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (GamepadRecord* pad = Pad(result, argc, args, 1)) result.SetReal(pad->Connected() ? 1.0 : 0.0);
}

void gamepad_get_description(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    GamepadRecord* pad = Pad(result, argc, args, 1);
    ScriptValue_SetString(result, pad ? pad->Description().c_str() : "");
}

void gamepad_get_button_threshold(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (GamepadRecord* pad = Pad(result, argc, args, 1)) result.SetReal(pad->Threshold());
}

void gamepad_set_button_threshold(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t slot = -1;
    if (Pad(result, argc, args, 2, &slot)) Gamepad_SetButtonThreshold(slot, Arg_GetReal(args, 1));
}

void gamepad_get_axis_deadzone(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (GamepadRecord* pad = Pad(result, argc, args, 1)) result.SetReal(pad->DeadZone());
}

void gamepad_set_axis_deadzone(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t slot = -1;
    if (Pad(result, argc, args, 2, &slot)) Gamepad_SetAxisDeadZone(slot, Arg_GetReal(args, 1));
}

void gamepad_button_count(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    Gamepad_WarnWhenLibraryMissing();
    if (GamepadRecord* pad = Pad(result, argc, args, 1)) result.SetReal(pad->Connected() ? pad->ButtonCount() : 0);
}

void gamepad_axis_count(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    Gamepad_WarnWhenLibraryMissing();
    if (GamepadRecord* pad = Pad(result, argc, args, 1)) result.SetReal(pad->Connected() ? pad->AxisCount() : 0);
}

// The button built-ins: the pad and the record code of the second argument.
template <typename Query>
void ButtonQuery(ScriptValue& result, int32_t argc, Args args, Query query)
{
    Gamepad_WarnWhenLibraryMissing();
    int32_t slot = -1;
    if (GamepadRecord* pad = Pad(result, argc, args, 2, &slot))
        result.SetReal(query(*pad, Gamepad_ButtonCode(slot, Arg_GetInt32(args, 1))));
}

void gamepad_button_check(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    ButtonQuery(result, argc, args, [](GamepadRecord& pad, int32_t code) { return pad.ButtonDown(code) ? 1.0 : 0.0; });
}

void gamepad_button_check_pressed(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    ButtonQuery(result, argc, args, [](GamepadRecord& pad, int32_t code) { return pad.ButtonPressed(code) ? 1.0 : 0.0; });
}

void gamepad_button_check_released(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    ButtonQuery(result, argc, args, [](GamepadRecord& pad, int32_t code) { return pad.ButtonReleased(code) ? 1.0 : 0.0; });
}

void gamepad_button_value(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    ButtonQuery(result, argc, args, [](GamepadRecord& pad, int32_t code) { return double(pad.ButtonValue(code)); });
}

void gamepad_axis_value(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    Gamepad_WarnWhenLibraryMissing();
    int32_t slot = -1;
    if (GamepadRecord* pad = Pad(result, argc, args, 2, &slot))
        result.SetReal(pad->AxisValue(Gamepad_AxisCode(slot, Arg_GetInt32(args, 1))));
}

void gamepad_set_vibration(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    Gamepad_WarnWhenLibraryMissing();
    if (GamepadRecord* pad = Pad(result, argc, args, 3)) pad->SetVibration(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// The colour arrives blue-green-red; the pad's light takes 0x01RRGGBB. No pad here has a light.
void gamepad_set_color(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    Gamepad_WarnWhenLibraryMissing();
    if (!Pad(result, argc, args, 2)) return;
    const uint32_t colour = Arg_GetUInt32(args, 1);
    const uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    DebugConsole.Output("setting pad color to 0x%x\n", 0x01000000u | (red << 16) | (green << 8) | blue);
}

constexpr BuiltinRow kRows[] = {
    {"gamepad_is_supported", gamepad_is_supported, 0},
    {"gamepad_get_device_count", gamepad_get_device_count, 0},
    {"gamepad_is_connected", gamepad_is_connected, 1},
    {"gamepad_get_description", gamepad_get_description, 1},
    {"gamepad_get_button_threshold", gamepad_get_button_threshold, 1},
    {"gamepad_set_button_threshold", gamepad_set_button_threshold, 2},
    {"gamepad_get_axis_deadzone", gamepad_get_axis_deadzone, 1},
    {"gamepad_set_axis_deadzone", gamepad_set_axis_deadzone, 2},
    {"gamepad_button_count", gamepad_button_count, 1},
    {"gamepad_button_check", gamepad_button_check, 2},
    {"gamepad_button_check_pressed", gamepad_button_check_pressed, 2},
    {"gamepad_button_check_released", gamepad_button_check_released, 2},
    {"gamepad_button_value", gamepad_button_value, 2},
    {"gamepad_axis_count", gamepad_axis_count, 1},
    {"gamepad_axis_value", gamepad_axis_value, 2},
    {"gamepad_set_vibration", gamepad_set_vibration, 3},
    {"gamepad_set_color", gamepad_set_color, 2},
    {"gamepad_set_colour", gamepad_set_color, 2},
};

}  // namespace

int32_t Gamepad_ButtonCode(int32_t slot, int32_t button)
{
    if (button < kFirstConstant) return button;
    const int32_t index = button - kFirstButton;
    if (index < 0 || index >= kButtonConstants) return 0;
    return StandardSlot(slot) ? kStandardButtons[index] : kGenericButtons[index];
}

int32_t Gamepad_AxisCode(int32_t slot, int32_t axis)
{
    if (axis < kFirstConstant) return axis;
    const int32_t index = axis - kFirstAxis;
    if (index < 0 || index >= kAxisConstants) return 0;
    return StandardSlot(slot) ? kStandardAxes[index] : kGenericAxes[index];
}

void Gamepad_RegisterBuiltins()
{
    Code_Function_RegisterRows(kRows);
    Gamepad_LoadLibrary();
}
