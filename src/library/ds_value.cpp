#include "library/ds_value.h"

#include <cmath>
#include <cstring>

#include "core/counted_array.h"
#include "core/memory_manager.h"
#include "core/value_compare.h"
#include "library/ds_state.h"

void DS_SetPrecision(double x) { DataStructures_Get().precision = std::fabs(x); }

int DS_Compare(const ScriptValue& left, const ScriptValue& right)
{
    return ScriptValue_Compare(left, right, DataStructures_Get().precision);
}

namespace {

// Array records name their owner by address; a cell that moved from `from` to `to` keeps its claim.
void MoveOwnership(const ScriptValue* from, ScriptValue& to)
{
    if (to.Is(ValueKind::Array) && to.arr != nullptr && to.arr->owner == from)
        to.arr->owner = &to;
}

}  // namespace

void DS_SlotAssign(ScriptValue& slot, ScriptValue value) { slot.Assign(value); }

ScriptValue* DS_GrowSlots(ScriptValue* slots, int32_t oldCapacity, int32_t newCapacity)
{
    if (newCapacity <= oldCapacity)
        return slots;
    const size_t bytes = static_cast<size_t>(newCapacity) * sizeof(ScriptValue);
    const uintptr_t oldBase = reinterpret_cast<uintptr_t>(slots);
    // The memory manager hands out zero-filled tails: a zero cell is the real 0.
    auto* grown = static_cast<ScriptValue*>(MemResize(slots, bytes));
    if (grown == nullptr)
        MemoryManager_OutOfMemory(bytes);
    if (slots != nullptr && grown != slots) {
        for (int32_t i = 0; i < oldCapacity; ++i)
            MoveOwnership(reinterpret_cast<const ScriptValue*>(oldBase + static_cast<uintptr_t>(i) * sizeof(ScriptValue)),
                          grown[i]);
    }
    return grown;
}

void DS_AssignSlots(ScriptValue*& slots, int32_t& capacity, const ScriptValue* sourceSlots, int32_t sourceCapacity)
{
    slots = DS_GrowSlots(slots, capacity, sourceCapacity);
    for (int32_t i = sourceCapacity; i < capacity; ++i)
        DS_SlotRelease(slots[i]);
    capacity = sourceCapacity;
    for (int32_t i = 0; i < capacity; ++i)
        DS_SlotCopy(slots[i], sourceSlots[i]);
}

void DS_MoveSlots(ScriptValue* destination, ScriptValue* source, int32_t count)
{
    if (count <= 0 || destination == source)
        return;
    memmove(static_cast<void*>(destination), source, static_cast<size_t>(count) * sizeof(ScriptValue));
    // Walk against the direction of the move: a cell's new address is then never the old address
    // of a cell still to be looked at, so two cells sharing one record cannot pass the claim on.
    if (destination > source) {
        for (int32_t i = count - 1; i >= 0; --i)
            MoveOwnership(source + i, destination[i]);
    } else {
        for (int32_t i = 0; i < count; ++i)
            MoveOwnership(source + i, destination[i]);
    }
}

void DS_SwapSlots(ScriptValue& a, ScriptValue& b)
{
    if (&a == &b)
        return;
    const bool aOwns = a.Is(ValueKind::Array) && a.arr != nullptr && a.arr->owner == &a;
    const bool bOwns = b.Is(ValueKind::Array) && b.arr != nullptr && b.arr->owner == &b;
    const ScriptValue held = a;
    a = b;
    b = held;
    if (aOwns)
        b.arr->owner = &b;
    if (bOwns)
        a.arr->owner = &a;
}
