#include "script/object/runtime_state.h"

JSRuntimeState g_JSRuntime;

const char* const kJSErrorKindNames[JSErrorKind::Count] = {"Error",          "EvalError",   "RangeError", "ReferenceError",
                                                           "SyntaxError",    "TypeError",   "URIError"};

void JSRuntime_Reset()
{
    g_JSRuntime.pendingException.Release();
    g_JSRuntime = JSRuntimeState{};
}
