#pragma once
// The handlers every data-structure family shares, written once over the structure's class T
// (its pool is DsPoolOf<T>): create, destroy, copy, size, empty, clear, taking a value out, write
// and read. Each checks its
// index as the pool conventions say (ds_pool.h) and then calls the class operation of that name.
// Include the class's header before instantiating one.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "library/ds_state.h"

class CInstance;

// A handler's general path, taking the handler's parameters unchanged (noipa: the compiler may not
// drop the unused ones), so that the common path leaves by a plain jump with no register moved.
// Clang has no noipa; there such paths are only kept out of line.
#if defined(__clang__)
#define GS_GENERAL_PATH __attribute__((noinline))
#else
#define GS_GENERAL_PATH __attribute__((noinline, noipa))
#endif

// A new empty structure in the lowest free index; result the index.
template <typename T>
void DsBuiltin_Create(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    result.SetReal(DsPoolOf<T>().Add(new T()));
}

// Deletes the structure and empties its slot. An index that is not live reports the message.
template <typename T>
void DsBuiltin_Destroy(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (!DsPoolOf<T>().Destroy(DS_ArgIndex(args, 0)))
        DS_ReportMissingIndex();
}

// The destroy of lists and maps: only an index outside the pool reports the message; an already
// destroyed index inside it is accepted silently.
template <typename T>
void DsBuiltin_DestroyInPool(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    const int32_t index = DS_ArgIndex(args, 0);
    if (!DsPoolOf<T>().InRange(index)) {
        DS_ReportMissingIndex();
        return;
    }
    DsPoolOf<T>().Destroy(index);
}

// destination, source: both must be live (one message when either is not).
template <typename T>
void DsBuiltin_Copy(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    T* destination = DsPoolOf<T>().Get(DS_ArgIndex(args, 0));
    const T* source = DsPoolOf<T>().Get(DS_ArgIndex(args, 1));
    if (destination == nullptr || source == nullptr) {
        DS_ReportMissingIndex();
        return;
    }
    destination->Assign(source);
}

// The element count (SizeOf names the class's count operation).
template <typename T, int32_t (T::*SizeOf)() const = &T::Size>
void DsBuiltin_Size(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (const T* object = DS_ArgLive(DsPoolOf<T>(), args, 0))
        result.SetReal((object->*SizeOf)());
}

// 1 when the structure holds nothing, else 0.
template <typename T>
void DsBuiltin_Empty(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (const T* object = DS_ArgLive(DsPoolOf<T>(), args, 0))
        result.SetReal(object->Empty() ? 1.0 : 0.0);
}

template <typename T>
void DsBuiltin_Clear(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (T* object = DS_ArgLive(DsPoolOf<T>(), args, 0))
        object->Clear();
}

// A copy of the value the operation yields (pop, top, dequeue, head, tail, minimum, maximum);
// undefined when the structure is empty.
template <typename T, ScriptValue* (T::*Take)()>
void DsBuiltin_Take(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    if (T* object = DS_ArgLive(DsPoolOf<T>(), args, 0))
        DS_ReturnSlot(result, (object->*Take)());
}

// The structure's text as a new string.
template <typename T>
void DsBuiltin_Write(ScriptValue& result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 1))
        return;
    T* object = DS_ArgLive(DsPoolOf<T>(), args, 0);
    if (object == nullptr)
        return;
    char* text = object->WriteToString();
    ScriptValue_SetString(result, text);
    MemFree(text);
}

// index, text [, legacy]: the text read with the string getter, the legacy flag as DS_LegacyFlag.
template <typename T>
void DsBuiltin_Read(ScriptValue&, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (!DS_HasArguments(argc, 2))
        return;
    if (T* object = DS_ArgLive(DsPoolOf<T>(), args, 0))
        object->ReadFromString(Arg_GetString(args, 1), DS_LegacyFlag(argc, args));
}
