// The ds_priority_* built-ins: each checks its index (ds_pool.h) and hands the work to
// CDS_Priority. Finds answer undefined when nothing is found; the deletes answer the real 0 for an
// empty queue.
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "library/ds_handlers.h"
#include "library/ds_state.h"
#include "library/ds_priority.h"
#include "library/ds_registrars.h"

namespace {

using Args = ScriptValue*;

CDS_Priority* LiveQueue(const ScriptValue* arguments) { return DS_ArgLive(DataStructures_Get().priorityPool, arguments, 0); }

// queue, value, priority
void ds_priority_add(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        queue->Add(args[1], args[2]);
}

void ds_priority_change_priority(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 3))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        queue->ChangePriority(args[1], args[2]);
}

void ds_priority_find_priority(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        DS_ReturnSlot(result, queue->FindPriority(args[1]));
}

void ds_priority_delete_value(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        queue->DeleteValue(args[1]);
}

void ds_priority_delete_min(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        queue->DeleteMin(result);
}

void ds_priority_delete_max(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Priority* queue = LiveQueue(args))
        queue->DeleteMax(result);
}

// The legacy flag of this one reader is the third argument read as a boolean (true above 0.5).
void ds_priority_read(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    CDS_Priority* queue = LiveQueue(args);
    if (queue == nullptr)
        return;
    const bool legacy = argc == 3 && Arg_GetBool(args, 2);
    queue->ReadFromString(Arg_GetString(args, 1), legacy);
}

}  // namespace

void DsPriority_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"ds_priority_create", DsBuiltin_Create<CDS_Priority>, 0},
        {"ds_priority_destroy", DsBuiltin_Destroy<CDS_Priority>, 1},
        {"ds_priority_clear", DsBuiltin_Clear<CDS_Priority>, 1},
        {"ds_priority_copy", DsBuiltin_Copy<CDS_Priority>, 2},
        {"ds_priority_size", DsBuiltin_Size<CDS_Priority>, 1},
        {"ds_priority_empty", DsBuiltin_Empty<CDS_Priority>, 1},
        {"ds_priority_add", ds_priority_add, 3},
        {"ds_priority_change_priority", ds_priority_change_priority, 3},
        {"ds_priority_find_priority", ds_priority_find_priority, 2},
        {"ds_priority_delete_value", ds_priority_delete_value, 2},
        {"ds_priority_delete_min", ds_priority_delete_min, 1},
        {"ds_priority_find_min", DsBuiltin_Take<CDS_Priority, &CDS_Priority::FindMin>, 1},
        {"ds_priority_delete_max", ds_priority_delete_max, 1},
        {"ds_priority_find_max", DsBuiltin_Take<CDS_Priority, &CDS_Priority::FindMax>, 1},
        {"ds_priority_write", DsBuiltin_Write<CDS_Priority>, 1},
        {"ds_priority_read", ds_priority_read, 2},
    };
    Code_Function_RegisterRows(kRows);
}
