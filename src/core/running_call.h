#pragma once
// The context of the call that runs now: the built-in whose handler runs, the running script's
// arguments, the innermost compiled entry's trace frame, and the walk that turns nested values into
// text. The call paths set each part around a call and put the caller's back; all are empty
// between calls. It lives in CoreProcess (core/core_process.h), read through RunningCall_Get().
#include <cstdint>

struct BuiltinFunction;
struct ScriptTraceFrame;
struct ScriptValue;

// The arguments of the running script as the built-in variables argument0 to argument15 and
// argument_count read them.
struct CurrentScriptArguments {
    ScriptValue* values = nullptr;   // argument 0 first; null when the script got none
    int32_t count = 0;
};

struct RunningCall {
    const BuiltinFunction* builtin = nullptr;   // null before the first call
    CurrentScriptArguments arguments;
    ScriptTraceFrame* traceHead = nullptr;      // null while no compiled code runs
    // A value-to-text walk: objects visited at a stamp at or past the start were seen in this walk.
    uint64_t textWalkCounter = 0;
    uint32_t textWalkDepth = 0;
    uint64_t textWalkStart = 0;
};
