/*
 * Fills the script function table with the keyboard and mouse rows that query, remap and clear the
 * input state kept by the IO_ functions. The check rows share one template, which passes a key
 * code and a state query through CheckKey, and compiled code reaches the same path through
 * keyboard_check_typed. The clearing rows pump window messages before they touch the state. The
 * three register functions are separate so that the registrar can place other input rows between
 * them.
 */
#include "runner/builtins/keyboard_builtins.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "runner/input/input_pump.h"
#include "runner/input/input_state.h"

namespace {

using Args = ScriptValue*;

// Codes 0 and 1 are questions about the whole table in CheckKey, so neither can be used to ask
// about a single key.
constexpr int32_t kNoKey = 0;
constexpr int32_t kAnyKey = 1;
constexpr int32_t kClearAllButtons = -1;

// Held, pressed or released: one flag table of the frame state.
using KeyQuery = bool (*)(int32_t key);

// Scans from index 0 and stops at the first hit, so the full table is walked only when no key
// matches.
bool AnyKey(KeyQuery query)
{
    for (int32_t key = 0; key < kInputKeyCount; ++key)
        if (query(key)) return true;
    return false;
}

// Codes 0 and 1 ask about every key (themselves included in the scan); 2..255 about that key.
bool CheckKey(int32_t key, KeyQuery query)
{
    if (key == kNoKey) return !AnyKey(query);
    if (key == kAnyKey) return AnyKey(query);
    // The range tests must come before the query, because && then keeps a code such as -5 from
    // ever being used as a table index; it simply answers false.
    return key > kAnyKey && key < kInputKeyCount && query(key);
}

// Query is a template argument so that each instantiation is a plain handler the row table can
// hold. A call without arguments answers 0 and never reads args.
template <KeyQuery Query>
void KeyCheck(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(argc >= 1 && CheckKey(Arg_GetInt32(args, 0), Query) ? 1.0 : 0.0);
}

void keyboard_set_map(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc >= 2) IO_SetKeyMap(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1));
}

void keyboard_get_map(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    // Without an argument the answer is 0.
    result.SetReal(argc >= 1 ? IO_GetKeyMap(Arg_GetInt32(args, 0)) : 0.0);
}

void keyboard_unset_map(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { IO_ResetKeyMap(); }

// The clearing built-ins take in the waiting window messages first, so a key or button message
// already queued is recorded now and cleared, instead of reappearing in the next step.
void keyboard_clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    // The pump runs even when no key was passed, so a call without arguments still takes in
    // waiting messages.
    IO_ProcessMessages();
    if (argc >= 1) IO_ClearKey(Arg_GetInt32(args, 0));
}

void mouse_clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    IO_ProcessMessages();
    if (argc < 1) return;
    const int32_t button = Arg_GetInt32(args, 0);
    // Buttons count from 1: -1 clears 1 to kInputMouseButtons in turn, while 0 or a number above
    // the limit changes nothing.
    if (button == kClearAllButtons) {
        for (int32_t b = 1; b <= kInputMouseButtons; ++b) IO_ClearMouseButton(b, 0);
    } else if (button >= 1 && button <= kInputMouseButtons) {
        IO_ClearMouseButton(button, 0);
    }
}

void io_clear(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    IO_ProcessMessages();
    IO_ClearAll();
}

// Unlike io_clear, this keeps what the pump recorded, so later checks can see it.
void io_handle(ScriptValue&, CInstance*, CInstance*, int32_t, Args) { IO_ProcessMessages(); }

// Double clicks arrive as two ordinary clicks here; there is nothing to switch on.
void device_mouse_dbclick_enable(ScriptValue&, CInstance*, CInstance*, int32_t, Args) {}

void mouse_wheel_up(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(IO_IsWheelUp(0) ? 1.0 : 0.0);
}

void mouse_wheel_down(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(IO_IsWheelDown(0) ? 1.0 : 0.0);
}

constexpr BuiltinRow kMapAndCheckRows[] = {
    {"keyboard_set_map", keyboard_set_map, 2},
    {"keyboard_get_map", keyboard_get_map, 1},
    {"keyboard_unset_map", keyboard_unset_map, 0},
    {"keyboard_check", KeyCheck<IO_IsKeyDown>, 1},
    {"keyboard_check_pressed", KeyCheck<IO_IsKeyPressed>, 1},
    {"keyboard_check_released", KeyCheck<IO_IsKeyReleased>, 1},
};

constexpr BuiltinRow kWheelRows[] = {
    {"mouse_wheel_up", mouse_wheel_up, 0},
    {"mouse_wheel_down", mouse_wheel_down, 0},
};

constexpr BuiltinRow kClearRows[] = {
    {"keyboard_clear", keyboard_clear, 1},
    {"mouse_clear", mouse_clear, 1},
    {"io_clear", io_clear, 0},
    {"io_handle", io_handle, 0},
    {"device_mouse_dbclick_enable", device_mouse_dbclick_enable, 0},
};

}  // namespace

void Keyboard_RegisterMapAndCheckRows() { Code_Function_RegisterRows(kMapAndCheckRows); }
void Mouse_RegisterWheelRows() { Code_Function_RegisterRows(kWheelRows); }
void Input_RegisterClearRows() { Code_Function_RegisterRows(kClearRows); }

bool keyboard_check_typed(int32_t key) { return CheckKey(key, IO_IsKeyDown); }
