/*
 * Stores string records in a growing array of slots and names each by a 32-bit handle. Adopt takes
 * a slot from the free list, or else the next unused one, and Take puts it back; Release is a Take
 * that then drops the count. Lookups go through Find, which checks a handle before its slot is
 * used. The state they share belongs to the pass.
 */
#include "script/bytecode/vm_string_handles.h"

#include "core/counted_string.h"
#include "core/memory_manager.h"

namespace {

constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kNoFreeSlot = 0;

using Slot = StringHandleSlot;

StringHandleState& Strings() { return StringHandlesPass.Get(); }

// Doubles from 256 slots up to 2^24, the most a 24-bit index can reach; on false the table is
// unchanged. The block may move, so hold no Slot pointer across this call.
bool Grow()
{
    const uint32_t capacity = Strings().capacity == 0 ? 256 : Strings().capacity * 2;
    if (capacity > kIndexMask + 1)
        return false;
    MemoryManager::ResizeBlockRef(Strings().slots, capacity * sizeof(Slot), __FILE__, __LINE__);
    for (uint32_t i = Strings().capacity; i < capacity; ++i)
        Strings().slots[i] = Slot{nullptr, 1, kNoFreeSlot};
    Strings().capacity = capacity;
    return true;
}

Slot* Find(uint32_t handle)
{
    // 0x03000005 is slot 5 at generation 3; after a free the slot is at generation 4 and the
    // handle stops matching.
    const uint32_t index = handle & kIndexMask;
    if (index == 0 || index >= Strings().used)
        return nullptr;
    Slot& slot = Strings().slots[index];
    if (slot.record == nullptr || slot.generation != handle >> kIndexBits)
        return nullptr;
    return &slot;
}

void Free(Slot* slot)
{
    slot->record = nullptr;
    // The generation has the 8 bits above the index, so 255 wraps to 1 and 0 stays unused.
    slot->generation = slot->generation == 255 ? 1 : slot->generation + 1;
    slot->nextFree = Strings().firstFree;
    Strings().firstFree = static_cast<uint32_t>(slot - Strings().slots);
    --Strings().live;
}

}  // namespace

uint32_t VMString_Adopt(CountedString* record)
{
    if (record == nullptr)
        return kVMNullString;
    uint32_t index = Strings().firstFree;
    if (index != kNoFreeSlot) {
        Strings().firstFree = Strings().slots[index].nextFree;
    } else {
        if (Strings().used >= Strings().capacity && !Grow()) {
            // Sixteen million live strings on the VM stack: the string reads as null.
            record->Release();
            return kVMNullString;
        }
        index = Strings().used++;
    }
    Slot& slot = Strings().slots[index];
    slot.record = record;
    slot.nextFree = kNoFreeSlot;
    ++Strings().live;
    return (slot.generation << kIndexBits) | index;
}

CountedString* VMString_Get(uint32_t handle)
{
    Slot* slot = Find(handle);
    return slot ? slot->record : nullptr;
}

CountedString* VMString_Take(uint32_t handle)
{
    Slot* slot = Find(handle);
    if (!slot)
        return nullptr;
    // Read first, because Free clears the slot's record.
    CountedString* record = slot->record;
    Free(slot);
    return record;
}

void VMString_Release(uint32_t handle)
{
    if (CountedString* record = VMString_Take(handle))
        record->Release();
}

const char* VMString_Text(uint32_t handle)
{
    CountedString* record = VMString_Get(handle);
    return record ? record->text : nullptr;
}

int32_t VMString_LiveCount() { return Strings().live; }

void VMString_FreeAll()
{
    for (uint32_t i = 1; i < Strings().used; ++i)
        CountedString_SafeRelease(Strings().slots[i].record);
    MemFree(Strings().slots);
    Strings().slots = nullptr;
    Strings().capacity = 0;
    Strings().used = 1;
    Strings().firstFree = 0;
    Strings().live = 0;
}
