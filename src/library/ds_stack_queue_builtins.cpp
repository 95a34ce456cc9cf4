// The ds_stack_* and ds_queue_* built-ins: each checks its index (ds_pool.h) and hands the work to
// CDS_Stack or CDS_Queue; values taken out are copied into the result, the slot keeps its own.
// Also the native queue functions, which go through the same handlers.
#include <cmath>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "library/ds_pool.h"
#include "library/ds_queue.h"
#include "library/ds_registrars.h"
#include "library/ds_stack.h"

namespace {

using Args = ScriptValue*;

CDS_Stack* LiveStack(const ScriptValue* arguments) { return DS_ArgLive(DsStackPool, arguments, 0); }
CDS_Queue* LiveQueue(const ScriptValue* arguments) { return DS_ArgLive(DsQueuePool, arguments, 0); }

// A copy of the slot's value, or undefined when the structure gave no slot.
void ReturnSlot(ScriptValue& result, const ScriptValue* slot)
{
    if (slot != nullptr)
        DS_ReturnCopy(result, *slot);
    else
        result.SetUndefined();
}

void ReturnText(ScriptValue& result, char* text)
{
    ScriptValue_SetString(result, text);
    MemFree(text);
}

template <typename T>
void Destroy(DsPool<T>& pool, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (!pool.Destroy(DS_ArgIndex(args, 0)))
        DS_ReportMissingIndex();
}

template <typename T>
void Copy(DsPool<T>& pool, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    T* destination = pool.Get(DS_ArgIndex(args, 0));
    T* source = pool.Get(DS_ArgIndex(args, 1));
    if (destination == nullptr || source == nullptr) {
        DS_ReportMissingIndex();
        return;
    }
    destination->Assign(source);
}

// Stacks.

void ds_stack_create(ScriptValue& result, CInstance*, CInstance*, int32_t, Args) { result.SetReal(DsStack_Create()); }

void ds_stack_destroy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { Destroy(DsStackPool, argc, args); }

void ds_stack_clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        stack->Clear();
}

void ds_stack_copy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { Copy(DsStackPool, argc, args); }

void ds_stack_size(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        result.SetReal(stack->Size());
}

void ds_stack_empty(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        result.SetReal(stack->Empty() ? 1.0 : 0.0);
}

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

void ds_stack_pop(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        ReturnSlot(result, stack->Pop());
}

void ds_stack_top(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        ReturnSlot(result, stack->Top());
}

void ds_stack_write(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        ReturnText(result, stack->WriteToString());
}

void ds_stack_read(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Stack* stack = LiveStack(args))
        stack->ReadFromString(Arg_GetString(args, 1), DS_LegacyFlag(argc, args));
}

// Queues.

void ds_queue_create(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    result.SetReal(DsQueuePool.Add(new CDS_Queue()));
}

void ds_queue_destroy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { Destroy(DsQueuePool, argc, args); }

void ds_queue_clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        queue->Clear();
}

void ds_queue_copy(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args) { Copy(DsQueuePool, argc, args); }

void ds_queue_size(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        result.SetReal(queue->Size());
}

void ds_queue_empty(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        result.SetReal(queue->Empty() ? 1.0 : 0.0);
}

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

void ds_queue_dequeue(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        ReturnSlot(result, queue->Dequeue());
}

void ds_queue_head(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        ReturnSlot(result, queue->Head());
}

void ds_queue_tail(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        ReturnSlot(result, queue->Tail());
}

void ds_queue_write(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        ReturnText(result, queue->WriteToString());
}

void ds_queue_read(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (CDS_Queue* queue = LiveQueue(args))
        queue->ReadFromString(Arg_GetString(args, 1), DS_LegacyFlag(argc, args));
}

// The index as the built-ins take it.
ScriptValue IndexArgument(int32_t index) { return ScriptValue::MakeReal(index); }

int32_t NearestInteger(const ScriptValue& value)
{
    return value.Is(ValueKind::Real) ? static_cast<int32_t>(std::nearbyint(value.real)) : 0;
}

}  // namespace

int32_t DsStack_Create() { return DsStackPool.Add(new CDS_Stack()); }

void DsStack_RegisterBuiltins()
{
    Code_Function_Register("ds_stack_create", ds_stack_create, 0);
    Code_Function_Register("ds_stack_destroy", ds_stack_destroy, 1);
    Code_Function_Register("ds_stack_clear", ds_stack_clear, 1);
    Code_Function_Register("ds_stack_copy", ds_stack_copy, 2);
    Code_Function_Register("ds_stack_size", ds_stack_size, 1);
    Code_Function_Register("ds_stack_empty", ds_stack_empty, 1);
    Code_Function_Register("ds_stack_push", ds_stack_push, -1);
    Code_Function_Register("ds_stack_pop", ds_stack_pop, 1);
    Code_Function_Register("ds_stack_top", ds_stack_top, 1);
    Code_Function_Register("ds_stack_write", ds_stack_write, 1);
    Code_Function_Register("ds_stack_read", ds_stack_read, 2);
}

void DsQueue_RegisterBuiltins()
{
    Code_Function_Register("ds_queue_create", ds_queue_create, 0);
    Code_Function_Register("ds_queue_destroy", ds_queue_destroy, 1);
    Code_Function_Register("ds_queue_clear", ds_queue_clear, 1);
    Code_Function_Register("ds_queue_copy", ds_queue_copy, 2);
    Code_Function_Register("ds_queue_size", ds_queue_size, 1);
    Code_Function_Register("ds_queue_empty", ds_queue_empty, 1);
    Code_Function_Register("ds_queue_enqueue", ds_queue_enqueue, -1);
    Code_Function_Register("ds_queue_dequeue", ds_queue_dequeue, 1);
    Code_Function_Register("ds_queue_head", ds_queue_head, 1);
    Code_Function_Register("ds_queue_tail", ds_queue_tail, 1);
    Code_Function_Register("ds_queue_write", ds_queue_write, 1);
    Code_Function_Register("ds_queue_read", ds_queue_read, 2);
}

int32_t DsQueue_Create()
{
    ScriptValue result = ScriptValue::MakeUndefined();
    ds_queue_create(result, nullptr, nullptr, 0, nullptr);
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
    ds_queue_dequeue(result, nullptr, nullptr, 1, &argument);
}

int32_t DsQueue_Size(int32_t index)
{
    if (index < 0)
        return 0;
    ScriptValue argument = IndexArgument(index);
    ScriptValue result = ScriptValue::MakeUndefined();
    ds_queue_size(result, nullptr, nullptr, 1, &argument);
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
    ds_queue_clear(result, nullptr, nullptr, 1, &argument);
    result.Release();
}
