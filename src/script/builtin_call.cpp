#include "script/builtin_call.h"

#include <alloca.h>

#include <algorithm>
#include <new>

#include "core/runtime_error.h"

namespace builtin_call {
namespace {

// Copies the argumentCount values bitwise into values, then undefined values up to readable.
void CopyArguments(int32_t argumentCount, int32_t readable, ScriptValue* values, ScriptValue** arguments)
{
    for (int32_t i = 0; i < argumentCount; ++i)
        CopyValue(&values[i], arguments[i]);
    for (int32_t i = argumentCount; i < readable; ++i)
        new (&values[i]) ScriptValue(ScriptValue::MakeUndefined());
}

}  // namespace

ScriptValue* CallUnknownId(ScriptValue* result, int32_t id)
{
    result->SetUndefined();
    VM_Error("Unable to find function with id %d", id);
    return result;
}

ScriptValue* CallWithOtherCount(const BuiltinFunction& row, CInstance* self, CInstance* other, ScriptValue* result,
                                int32_t argumentCount, ScriptValue** arguments)
{
    argumentCount = std::max(argumentCount, 0);
    // A handler may read as many arguments as its row announces whatever count it is given: a
    // shorter call gets the missing ones as undefined values, and the handler still sees the count
    // it was called with.
    const int32_t readable = std::max(argumentCount, row.argumentCount);
    // On this call's own stack frame: a call allocates nothing.
    auto* values = static_cast<ScriptValue*>(alloca(sizeof(ScriptValue) * static_cast<size_t>(readable)));
    CopyArguments(argumentCount, readable, values, arguments);
    RunHandler(row, self, other, result, argumentCount, values);
    return result;
}

}  // namespace builtin_call

void Builtin_SetInPlaceForm(int32_t id, BuiltinHandler handler, BuiltinInPlaceForm form)
{
    const BuiltinFunction* row = Code_Function_Row(id);
    if (row != nullptr && form != nullptr && handler != nullptr && row->handler == handler)
        BuiltinTable_Get().rows[id].inPlace = form;
}

void Builtin_SetQuickForm(int32_t id, BuiltinHandler handler, BuiltinQuickForm form)
{
    const BuiltinFunction* row = Code_Function_Row(id);
    if (row != nullptr && form != nullptr && handler != nullptr && row->handler == handler)
        BuiltinTable_Get().rows[id].quick = form;
}

void Builtin_SetQuickRealForm(int32_t id, BuiltinHandler handler, BuiltinQuickRealForm form)
{
    const BuiltinFunction* row = Code_Function_Row(id);
    if (row != nullptr && form != nullptr && handler != nullptr && row->handler == handler)
        BuiltinTable_Get().rows[id].quickReal = form;
}

void Builtin_HandOn(ScriptValue* result, int32_t argumentCount, ScriptValue** arguments, const BuiltinFunction& row)
{
    builtin_call::CallHandler(row, nullptr, nullptr, result, argumentCount, arguments);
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
