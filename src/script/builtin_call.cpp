#include "script/builtin_call.h"

#include <alloca.h>

#include <vector>

#include "core/runtime_error.h"

namespace builtin_call {

ScriptValue* CallUnknownId(ScriptValue* result, int32_t id)
{
    result->SetUndefined();
    VM_Error("Unable to find function with id %d", id);
    return result;
}

ScriptValue* CallWithManyArguments(const BuiltinFunction* row, CInstance* self, CInstance* other, ScriptValue* result,
                                   int32_t argumentCount, int32_t readable, ScriptValue** arguments)
{
    // On this call's own stack frame: a call allocates nothing.
    auto* values = static_cast<ScriptValue*>(alloca(sizeof(ScriptValue) * static_cast<size_t>(readable)));
    CopyArguments(argumentCount, readable, values, arguments);
    RunHandler(*row, self, other, result, argumentCount, values);
    return result;
}

// The in-place forms by id; the call path reads them through g_InPlaceForms.
std::vector<InPlaceEntry>& InPlaceEntries()
{
    static std::vector<InPlaceEntry> entries;
    return entries;
}

}  // namespace builtin_call

void Builtin_SetInPlaceForm(int32_t id, BuiltinHandler handler, BuiltinInPlaceForm form)
{
    if (id < 0 || handler == nullptr || form == nullptr)
        return;
    std::vector<builtin_call::InPlaceEntry>& entries = builtin_call::InPlaceEntries();
    if (static_cast<size_t>(id) >= entries.size())
        entries.resize(static_cast<size_t>(id) + 1, builtin_call::InPlaceEntry{nullptr, nullptr});
    entries[static_cast<size_t>(id)] = {handler, form};
    builtin_call::g_InPlaceForms = {entries.data(), static_cast<uint32_t>(entries.size())};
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
