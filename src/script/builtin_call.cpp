#include "script/builtin_call.h"

#include <alloca.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/runtime_error.h"

namespace {

// Names the running built-in for the length of a handler call, also when the call is left by
// unwinding.
class CurrentBuiltinScope {
public:
    explicit CurrentBuiltinScope(const BuiltinFunction* row) : m_saved(CurrentBuiltin) { CurrentBuiltin = row; }
    ~CurrentBuiltinScope() { CurrentBuiltin = m_saved; }
    CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
    CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

private:
    const BuiltinFunction* m_saved;
};

}  // namespace

namespace {

// Arguments up to this many are copied into an array of fixed size on the call's frame; more go to
// a block sized on the stack as the call needs it.
constexpr int32_t kArgumentsOnFrame = 8;

// Fills `values` (room for `readable`) with the argument copies and undefined after them, then runs
// the row's handler into the cleared result.
inline void RunHandler(const BuiltinFunction* row, CInstance* self, CInstance* other, ScriptValue* result,
                       int32_t argumentCount, int32_t readable, ScriptValue* values, ScriptValue** arguments)
{
    for (int32_t i = 0; i < argumentCount; ++i)
        std::memcpy(static_cast<void*>(&values[i]), arguments[i], sizeof(ScriptValue));
    for (int32_t i = argumentCount; i < readable; ++i)
        new (&values[i]) ScriptValue(ScriptValue::MakeUndefined());
    result->SetUndefined();

    CurrentBuiltinScope named(row);
    row->handler(*result, self, other, argumentCount, values);
}

}  // namespace

ScriptValue* Builtin_CallById(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                              int32_t id, ScriptValue** arguments)
{
    const BuiltinFunction* row = Code_Function_Row(id);
    if (row == nullptr) [[unlikely]] {
        result->SetUndefined();
        VM_Error("Unable to find function with id %d", id);
        return result;
    }
    if (argumentCount < 0)
        argumentCount = 0;
    // On this call's own stack frame: a call allocates nothing. A handler may read as many
    // arguments as its row announces whatever count it is given: a shorter call gets the missing
    // ones as undefined values, and the handler still sees the count it was called with.
    const int32_t readable = std::max(argumentCount, row->argumentCount);
    if (readable <= kArgumentsOnFrame) [[likely]] {
        ScriptValue values[kArgumentsOnFrame];
        RunHandler(row, self, other, result, argumentCount, readable, values, arguments);
        return result;
    }
    auto* values = static_cast<ScriptValue*>(alloca(sizeof(ScriptValue) * static_cast<size_t>(readable)));
    RunHandler(row, self, other, result, argumentCount, readable, values, arguments);
    return result;
}

ScriptValue* Builtin_Call(CInstance* self, CInstance* other, ScriptValue* result, int32_t argumentCount,
                          const BuiltinFunctionRef& function, ScriptValue** arguments)
{
    const BuiltinFunction* row = Code_Function_Row(function.id);
    if (row == nullptr) {
        result->SetUndefined();
        VM_Error("Unable to find function %s", function.name ? function.name : "(null)");
        return result;
    }
    return Builtin_CallById(self, other, result, argumentCount, function.id, arguments);
}
