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

// What the code that lends a call its arguments does before anything outside the call looks at the
// run: the interpreter's loop shows its frames and the current arguments then, as it shows them
// before any other built-in's call.
struct LentRun {
    void (*show)(LentRun& run) = nullptr;
};

struct RunningCall {
    const BuiltinFunction* builtin = nullptr;   // null before the first call
    CurrentScriptArguments arguments;
    ScriptTraceFrame* traceHead = nullptr;      // null while no compiled code runs
    // A value-to-text walk: objects visited at a stamp at or past the start were seen in this walk.
    uint64_t textWalkCounter = 0;
    uint32_t textWalkDepth = 0;
    uint64_t textWalkStart = 0;
    // The stack cells of the running built-in's arguments that copy the texts of locals without
    // holding counts of their own (lent to a built-in that runs no script code); null when none.
    ScriptValue* lentArguments = nullptr;
    int32_t lentCount = 0;
    // Set with lentArguments, and read only while they are set.
    LentRun* lentRun = nullptr;
};

// Shows the lending run (LentRun), gives every text among the lent arguments a count of its own and
// ends the lending: anything that may read or change a local or the current arguments, pause or
// unwind while a built-in runs calls it first.
void RunningCall_SettleLentArguments();

// A nested run begun inside a built-in marked as running no script code (RunningCall_BeginNestedRun,
// core/current_builtin.h, in test builds): names the built-in on standard error and stops.
void RunningCall_ReportNestedRunInMarkedBuiltin();
