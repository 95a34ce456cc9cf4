// The input built-in variables (device 0): mouse position and buttons, keys, the last character
// and the text typed so far.
#include "core/builtin_variables.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/global_variable_rows.h"
#include "runner/builtins/global_variable_seams.h"
#include "runner/builtins/variable_conversions.h"

namespace {

bool GetMouseX(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GlobalVariable_Seams().mouseX());
    return true;
}

bool GetMouseY(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal(GlobalVariable_Seams().mouseY());
    return true;
}

// A row whose value is an integer of the input state, written as the nearest integer.
template <int32_t (*GlobalVariableSeams::*Read)(), void (*GlobalVariableSeams::*Write)(int32_t)>
bool GetInputInteger(CInstance*, int32_t, ScriptValue* out)
{
    out->SetReal((GlobalVariable_Seams().*Read)());
    return true;
}

template <int32_t (*GlobalVariableSeams::*Read)(), void (*GlobalVariableSeams::*Write)(int32_t)>
bool SetInputInteger(CInstance*, int32_t, const ScriptValue* value)
{
    const int32_t integer = Real_ToInt32Nearest(SetterValue_ToReal(value));
    (GlobalVariable_Seams().*Write)(integer);
    return true;
}

template <int32_t (*GlobalVariableSeams::*Read)(), void (*GlobalVariableSeams::*Write)(int32_t)>
void RegisterInputInteger(const char* name)
{
    BuiltinVariable_Register(name, &GetInputInteger<Read, Write>, &SetInputInteger<Read, Write>);
}

// The UTF-8 form of a 16-bit character code: one to three bytes and a terminator.
void EncodeUtf8(uint16_t code, char (&text)[4])
{
    if (code < 0x80) {
        text[0] = static_cast<char>(code);
        text[1] = '\0';
    } else if (code < 0x800) {
        text[0] = static_cast<char>(0xC0 | (code >> 6));
        text[1] = static_cast<char>(0x80 | (code & 0x3F));
        text[2] = '\0';
    } else {
        text[0] = static_cast<char>(0xE0 | (code >> 12));
        text[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (code & 0x3F));
        text[3] = '\0';
    }
}

bool GetLastChar(CInstance*, int32_t, ScriptValue* out)
{
    char text[4];
    EncodeUtf8(GlobalVariable_Seams().lastChar(), text);
    ScriptValue_SetString(*out, text);
    return true;
}

bool SetLastChar(CInstance*, int32_t, const ScriptValue* value)
{
    const char* text = value->Is(ValueKind::String) ? ScriptValue_GetText(*value) : nullptr;
    if (text != nullptr && text[0] != '\0')
        GlobalVariable_Seams().setLastChar(static_cast<uint8_t>(text[0]));
    return true;
}

bool GetKeyboardString(CInstance*, int32_t, ScriptValue* out)
{
    const char* text = GlobalVariable_Seams().keyboardString();
    ScriptValue_SetString(*out, text != nullptr ? text : "");
    return true;
}

bool SetKeyboardString(CInstance*, int32_t, const ScriptValue* value)
{
    GlobalVariable_Seams().setKeyboardString(value->Is(ValueKind::String) ? ScriptValue_GetText(*value) : nullptr);
    return true;
}

}  // namespace

void GlobalVariables_RegisterInputRows()
{
    using S = GlobalVariableSeams;
    BuiltinVariable_Register("mouse_x", &GetMouseX, nullptr);
    BuiltinVariable_Register("mouse_y", &GetMouseY, nullptr);
    RegisterInputInteger<&S::mouseButton, &S::setMouseButton>("mouse_button");
    RegisterInputInteger<&S::lastMouseButton, &S::setLastMouseButton>("mouse_lastbutton");
    RegisterInputInteger<&S::key, &S::setKey>("keyboard_key");
    RegisterInputInteger<&S::lastKey, &S::setLastKey>("keyboard_lastkey");
    BuiltinVariable_Register("keyboard_lastchar", &GetLastChar, &SetLastChar);
    BuiltinVariable_Register("keyboard_string", &GetKeyboardString, &SetKeyboardString);
}
