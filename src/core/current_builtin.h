#pragma once
// The built-in function whose handler is running. The call paths set it around every handler call
// (and put the previous one back) in RunningCall_Get().builtin; argument messages and the memory log
// name it.
#include <cstdint>

#include "core/core_process.h"

struct ScriptValue;
class CInstance;

// Every built-in's handler: writes its outcome into result (cleared by the caller); the caller owns
// the argument array.
using BuiltinHandler = void (*)(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                                ScriptValue* arguments);

struct BuiltinFunction;

// A built-in's in-place form: a road for the commonest calls of one handler that finishes the whole
// call (script/builtin_call.h, Builtin_SetInPlaceForm). It is given neither self nor other: only a
// handler that reads neither has one.
using BuiltinInPlaceForm = void (*)(ScriptValue* result, int32_t argumentCount, ScriptValue** arguments,
                                    const BuiltinFunction& row);

// A built-in's quick form: what the interpreter's loop asks first of a call whose arguments stand
// where the loop holds them, before anything of the call is set up (script/builtin_call.h,
// Builtin_SetQuickForm). It is asked only of a call of at least the row's argument count, which
// it is given one by one, the first of up to four (those past the call's count repeat one of its
// own). The result holds a real 0, as a handler's does; it is null for a call whose result is
// dropped, which the form answers only where the handler's result would hold nothing to give back
// and not be unset, and then writes nothing. It answers true having done exactly what the handler
// would, result included; false for any other call, having changed nothing a call of the handler
// would not change alike.
using BuiltinQuickForm = bool (*)(ScriptValue* result, const ScriptValue& a0, const ScriptValue& a1,
                                  const ScriptValue& a2, const ScriptValue& a3);

// What a quick real form answers: whether it answered, and then the real the result would hold.
struct BuiltinQuickReal {
    double real;
    bool answered;
};
// A built-in's quick real form: the quick form of a two-argument call whose result the loop takes
// into arithmetic at once, so handed back in registers rather than written to a result (which on
// its way to the arithmetic waits on its own store). It answers, having done exactly what the
// handler would, only where the handler's result is a plain real; for any other call it answers
// false, having changed nothing a call of the handler would not change alike.
using BuiltinQuickRealForm = BuiltinQuickReal (*)(const ScriptValue& a0, const ScriptValue& a1);

// One row of the built-in function table.
struct BuiltinFunction {
    char name[64];  // at most 63 characters, zero-terminated
    BuiltinHandler handler;
    int32_t argumentCount;  // -1 for any number
    uint8_t flags;          // stored with the row and handed out with it; nothing decides by it
    // Set only where the handler runs no script code, however it ends: no callbacks, no
    // script_execute, no events, no message pump, no debugger stop, no nested run of any kind
    // (errors it reports included: the error path takes the counts of lent arguments first). The
    // dispatch loop lends such a built-in the texts of locals it pushes without taking their
    // counts; a nested run begun while it runs fails an assertion in test builds.
    bool runsNoScript;
    // Set on the rows of the families that act on their self (and other) as an instance: the call
    // paths hand such a handler null for a self or other that is a script object but no instance
    // (Builtin_InstanceOrNull). Every other row gets the object as it is.
    bool needsInstance;
    // Null but while the handler is the one the form was given for: replacing the handler drops it.
    BuiltinInPlaceForm inPlace;
    // The same for the quick form and the quick real form.
    BuiltinQuickForm quick;
    BuiltinQuickRealForm quickReal = nullptr;
};

// What a nested run checks as it begins: a built-in marked as running no script code must not be
// running (a report and an assertion in test builds), and arguments lent to the running built-in
// are settled first (RunningCall_SettleLentArguments). In line, as every event's run passes here
// and between calls nothing is lent.
inline void RunningCall_BeginNestedRun()
{
    const RunningCall& call = RunningCall_Get();
#if defined(GS_SANITIZE)
    if (call.builtin != nullptr && call.builtin->runsNoScript)
        RunningCall_ReportNestedRunInMarkedBuiltin();
#endif
    if (call.lentArguments != nullptr) [[unlikely]]
        RunningCall_SettleLentArguments();
}

// What messages print for the running built-in ("(null)" when none runs).
inline const char* CurrentBuiltin_Name()
{
    return RunningCall_Get().builtin != nullptr ? RunningCall_Get().builtin->name : "(null)";
}
