#pragma once
// The arguments of the running script as the built-in variables argument0 to argument15 and
// argument_count read them. The script runner and the interpreter set them around every script
// call and put the caller's back afterwards.
#include <cstdint>

struct ScriptValue;

struct CurrentScriptArguments {
    ScriptValue* values = nullptr;   // argument 0 first; null when the script got none
    int32_t count = 0;
};

inline CurrentScriptArguments g_CurrentScriptArguments;
