// The ds_stack_* and ds_queue_* built-ins: each checks its index (ds_pool.h) and hands the work to
// CDS_Stack or CDS_Queue; values taken out are copied into the result, the slot keeps its own, and
// an empty structure answers undefined. What every family shares comes from ds_handlers.h.
// Also the native queue functions, which go through the same handlers.
#include <cmath>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "library/ds_handlers.h"
#include "library/ds_state.h"
#include "library/ds_queue.h"
#include "library/ds_registrars.h"
#include "library/ds_stack.h"

namespace {

using Args = ScriptValue*;

CDS_Stack* LiveStack(const ScriptValue* arguments) { return DS_ArgLive(DataStructures_Get().stackPool, arguments, 0); }
CDS_Queue* LiveQueue(const ScriptValue* arguments) { return DS_ArgLive(DataStructures_Get().queuePool, arguments, 0); }

// Stacks.

// Every value from the second argument on, in order: the last one ends on top.
void ds_stack_push(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2) {
        DS_ReportMissingIndex();
        return;
    }
    CDS_Stack* stack = LiveStack(args);
    if (stack == nullptr)
        return;
    for (int32_t i = 1; i < argc; ++i)
        stack->Push(args[i]);
}

// Queues.

// Every value from the second argument on, in order. With the index alone the index is checked
// and nothing else happens.
void ds_queue_enqueue(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    CDS_Queue* queue = LiveQueue(args);
    if (queue == nullptr)
        return;
    for (int32_t i = 1; i < argc; ++i)
        queue->Enqueue(args[i]);
}

// The index as the built-ins take it.
ScriptValue IndexArgument(int32_t index) { return ScriptValue::MakeReal(index); }

int32_t NearestInteger(const ScriptValue& value)
{
    return value.Is(ValueKind::Real) ? static_cast<int32_t>(std::nearbyint(value.real)) : 0;
}

}  // namespace

int32_t DsStack_Create() { return DataStructures_Get().stackPool.Add(new CDS_Stack()); }

void DsStack_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"ds_stack_create", DsBuiltin_Create<CDS_Stack>, 0},
        {"ds_stack_destroy", DsBuiltin_Destroy<CDS_Stack>, 1},
        {"ds_stack_clear", DsBuiltin_Clear<CDS_Stack>, 1},
        {"ds_stack_copy", DsBuiltin_Copy<CDS_Stack>, 2},
        {"ds_stack_size", DsBuiltin_Size<CDS_Stack>, 1},
        {"ds_stack_empty", DsBuiltin_Empty<CDS_Stack>, 1},
        {"ds_stack_push", ds_stack_push, -1},
        {"ds_stack_pop", DsBuiltin_Take<CDS_Stack, &CDS_Stack::Pop>, 1},
        {"ds_stack_top", DsBuiltin_Take<CDS_Stack, &CDS_Stack::Top>, 1},
        {"ds_stack_write", DsBuiltin_Write<CDS_Stack>, 1},
        {"ds_stack_read", DsBuiltin_Read<CDS_Stack>, 2},
    };
    Code_Function_RegisterRows(kRows);
}

void DsQueue_RegisterBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"ds_queue_create", DsBuiltin_Create<CDS_Queue>, 0},
        {"ds_queue_destroy", DsBuiltin_Destroy<CDS_Queue>, 1},
        {"ds_queue_clear", DsBuiltin_Clear<CDS_Queue>, 1},
        {"ds_queue_copy", DsBuiltin_Copy<CDS_Queue>, 2},
        {"ds_queue_size", DsBuiltin_Size<CDS_Queue>, 1},
        {"ds_queue_empty", DsBuiltin_Empty<CDS_Queue>, 1},
        {"ds_queue_enqueue", ds_queue_enqueue, -1},
        {"ds_queue_dequeue", DsBuiltin_Take<CDS_Queue, &CDS_Queue::Dequeue>, 1},
        {"ds_queue_head", DsBuiltin_Take<CDS_Queue, &CDS_Queue::Head>, 1},
        {"ds_queue_tail", DsBuiltin_Take<CDS_Queue, &CDS_Queue::Tail>, 1},
        {"ds_queue_write", DsBuiltin_Write<CDS_Queue>, 1},
        {"ds_queue_read", DsBuiltin_Read<CDS_Queue>, 2},
    };
    Code_Function_RegisterRows(kRows);
}

int32_t DsQueue_Create()
{
    ScriptValue result = ScriptValue::MakeUndefined();
    DsBuiltin_Create<CDS_Queue>(result, nullptr, nullptr, 0, nullptr);
    const int32_t index = NearestInteger(result);
    result.Release();
    return index;
}

void DsQueue_Enqueue(int32_t index, int32_t itemCount, const DsQueueItem* items)
{
    if (index < 0)
        return;
    for (int32_t i = 0; i < itemCount; ++i) {
        ScriptValue arguments[2] = {IndexArgument(index), ScriptValue::MakeReal(items[i].real)};
        if (items[i].pointer != nullptr)
            arguments[1] = ScriptValue::MakePointer(items[i].pointer);
        ScriptValue result = ScriptValue::MakeUndefined();
        ds_queue_enqueue(result, nullptr, nullptr, 2, arguments);
        result.Release();
    }
}

void DsQueue_Dequeue(int32_t index, ScriptValue& result)
{
    if (index < 0)
        return;
    ScriptValue argument = IndexArgument(index);
    DsBuiltin_Take<CDS_Queue, &CDS_Queue::Dequeue>(result, nullptr, nullptr, 1, &argument);
}

int32_t DsQueue_Size(int32_t index)
{
    if (index < 0)
        return 0;
    ScriptValue argument = IndexArgument(index);
    ScriptValue result = ScriptValue::MakeUndefined();
    DsBuiltin_Size<CDS_Queue>(result, nullptr, nullptr, 1, &argument);
    const int32_t size = NearestInteger(result);
    result.Release();
    return size;
}

void DsQueue_Clear(int32_t index)
{
    if (index < 0)
        return;
    ScriptValue argument = IndexArgument(index);
    ScriptValue result = ScriptValue::MakeUndefined();
    DsBuiltin_Clear<CDS_Queue>(result, nullptr, nullptr, 1, &argument);
    result.Release();
}
