#pragma once
// How compiled code calls a built-in: by its function id (its row in the built-in table), with
// pointers to its argument values. The handler gets a private contiguous copy of the values, the
// result cleared to undefined, and CurrentBuiltin naming its row for the argument messages.
#include <cstdint>

#include "core/value.h"

class CInstance;

// One entry of the compiled game's list of called built-ins: the name, and the id that the
// loader resolved for it (-1 when nothing has that name).
struct BuiltinFunctionRef {
    const char* name;
    int32_t id;
};

// Runs the built-in of row id: the argumentCount values that arguments point to are copied bitwise
// into an array on this call's stack (no reference changes: the caller's values stay the owners and
// must live until the call returns), result is released and made undefined, and CurrentBuiltin
// names the row during the handler and is put back afterwards. An id outside the table runs
// nothing: it is reported as the runtime error "Unable to find function with id %d" and result is
// left undefined. Allocates nothing. Answers result.
ScriptValue* Builtin_CallById(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                              int32_t id, ScriptValue** arguments);

// The same through a list entry, so that a built-in the loader could not resolve is named in its
// runtime error: "Unable to find function %s".
ScriptValue* Builtin_Call(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                          const BuiltinFunctionRef& function, ScriptValue** arguments);
