// The input built-in variables (device 0): mouse position and buttons, keys, the last character
// and the text typed so far.
#include "core/builtin_variables.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/global_variable_rows.h"
#include "runner/builtins/variable_conversions.h"
#include "runner/input/input_state.h"
#include "runner/rooms/window_ops_views.h"

namespace {

template <bool X>
bool GetMouseCoordinate(CInstance*, int32_t, ScriptValue* out)
{
    int32_t x = 0;
    int32_t y = 0;
    // Both coordinates are computed at each read and the template flag picks one. They start at 0,
    // so the result is defined even if the call leaves them alone.
    Window_DeviceToRoom(0, x, y);
    out->SetReal(X ? x : y);
    return true;
}

// These four wrappers fix the device at 0 and give the functions the plain signatures that the
// templates below accept.
int32_t MouseButton() { return IO_GetMouseButton(0); }
void SetMouseButton(int32_t button) { IO_SetMouseButton(button, 0); }
int32_t LastMouseButton() { return IO_GetLastMouseButton(0); }
void SetLastMouseButton(int32_t button) { IO_SetLastMouseButton(button, 0); }

// A row whose value is an integer of the input state, written as the nearest integer.
template <int32_t (*Read)(), void (*Write)(int32_t)>
bool GetInputInteger(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(Read());
    return true;
}

// Read is not used here. It is kept so that getter and setter take the same pair of arguments.
template <int32_t (*Read)(), void (*Write)(int32_t)>
bool SetInputInteger(CInstance*, int32_t, const ScriptValue* value)
{
    // The value goes through a real to the nearest integer before the input state sees it.
    Write(Real_ToInt32Nearest(SetterValue_ToReal(value)));
    return true;
}

// Builds both halves of a row from one pair of functions, so a row reads and writes the same input
// value.
template <int32_t (*Read)(), void (*Write)(int32_t)>
void RegisterInputInteger(const char* name)
{
    BuiltinVariable_Register(name, &GetInputInteger<Read, Write>, &SetInputInteger<Read, Write>);
}

// The UTF-8 form of a 16-bit character code: one to three bytes and a terminator.
void EncodeUtf8(uint16_t code, char (&text)[4])
{
    // Codes below 0x80 are their own single byte. Code 0 gives an empty string, since its byte is
    // also the terminator.
    if (code < 0x80) {
        text[0] = static_cast<char>(code);
        text[1] = '\0';
    } else if (code < 0x800) {
        // Two bytes carry 5 and 6 bits: 0xE9 becomes 0xC3 0xA9.
        text[0] = static_cast<char>(0xC0 | (code >> 6));
        text[1] = static_cast<char>(0x80 | (code & 0x3F));
        text[2] = '\0';
    } else {
        // Three bytes carry 4, 6 and 6 bits, which covers the rest of the 16-bit range: 0x20AC
        // becomes 0xE2 0x82 0xAC. With the terminator this fills the four-byte buffer exactly.
        text[0] = static_cast<char>(0xE0 | (code >> 12));
        text[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (code & 0x3F));
        text[3] = '\0';
    }
}

bool GetLastChar(CInstance*, int32_t, ScriptValue* out)
{
    char text[4];
    EncodeUtf8(IO_GetLastChar(), text);
    ScriptValue_SetString(*out, text);
    return true;
}

bool SetLastChar(CInstance*, int32_t, const ScriptValue* value)
{
    const char* text = value->Is(ValueKind::String) ? ScriptValue_GetText(*value) : nullptr;
    // An empty string or a value of another kind has no character to give, so the last character
    // stays as it was.
    if (text != nullptr && text[0] != '\0')
        IO_SetLastChar(static_cast<uint8_t>(text[0]));
    return true;
}

bool GetKeyboardString(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetString(*out, IO_GetKeyboardString().c_str());
    return true;
}

bool SetKeyboardString(CInstance*, int32_t, const ScriptValue* value)
{
    // Unlike SetLastChar, a value that is not a string is not skipped: the input state is called
    // with null.
    IO_SetKeyboardString(value->Is(ValueKind::String) ? ScriptValue_GetText(*value) : nullptr);
    return true;
}

}  // namespace

// The eight rows have to stay in this order, because they take their place in the fixed order of
// the global variables. The mouse position has no setter, so scripts can only read it.
void GlobalVariables_RegisterInputRows()
{
    BuiltinVariable_Register("mouse_x", &GetMouseCoordinate<true>, nullptr);
    BuiltinVariable_Register("mouse_y", &GetMouseCoordinate<false>, nullptr);
    RegisterInputInteger<MouseButton, SetMouseButton>("mouse_button");
    RegisterInputInteger<LastMouseButton, SetLastMouseButton>("mouse_lastbutton");
    RegisterInputInteger<IO_GetKey, IO_SetKey>("keyboard_key");
    RegisterInputInteger<IO_GetLastKey, IO_SetLastKey>("keyboard_lastkey");
    BuiltinVariable_Register("keyboard_lastchar", &GetLastChar, &SetLastChar);
    BuiltinVariable_Register("keyboard_string", &GetKeyboardString, &SetKeyboardString);
}
