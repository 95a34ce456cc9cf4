/*
 * Names the error kinds by index and puts the shared runtime state back to its defaults.
 */
#include "script/object/runtime_state.h"

const char* const kJSErrorKindNames[JSErrorKind::Count] = {"Error",          "EvalError",   "RangeError", "ReferenceError",
                                                           "SyntaxError",    "TypeError",   "URIError"};

void JSRuntime_Reset()
{
    JSRuntimeState& runtime = JSRuntime_Get();
    // Gives up the owned count before the state is overwritten.
    runtime.pendingException.Release();
    runtime = JSRuntimeState{};
}
