// The data-structure registrar and the two built-ins that belong to no single kind.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "library/ds_pool.h"
#include "library/ds_registrars.h"
#include "library/ds_value.h"

namespace {

// ds_exists(index, kind): 1 when the index is live in the pool of that kind number, else 0; never
// reports a bad index.
void ds_exists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    const int32_t index = DS_ArgIndex(args, 0);
    const int32_t kind = Arg_GetInt32(args, 1);
    result.SetReal(DsPool_IsLive(kind, index) ? 1.0 : 0.0);
}

void ds_set_precision(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    DS_SetPrecision(Arg_GetReal(args, 0));
}

}  // namespace

void DataStructures_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"ds_set_precision", ds_set_precision, 1},
        {"ds_exists", ds_exists, 2},
    };
    Code_Function_RegisterRows(kRows);
    DsStack_RegisterBuiltins();
    DsQueue_RegisterBuiltins();
    DsList_RegisterBuiltins();
    DsMap_RegisterBuiltins();
    DsPriority_RegisterBuiltins();
    DsGrid_RegisterBuiltins();
}
