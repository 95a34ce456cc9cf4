#include "script/bytecode/vm_string_handles.h"

#include "core/counted_string.h"
#include "core/memory_manager.h"

namespace {

constexpr uint32_t kIndexBits = 24;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kNoFreeSlot = 0;

struct Slot {
    CountedString* record;
    uint32_t generation;   // 1-255, raised each time the slot is freed
    uint32_t nextFree;     // index of the next free slot, 0 for none
};

// Slot 0 is never handed out, so that handle 0 means the null string.
Slot* g_slots = nullptr;
uint32_t g_capacity = 0;
uint32_t g_firstFree = kNoFreeSlot;
uint32_t g_used = 1;
int32_t g_live = 0;

bool Grow()
{
    const uint32_t capacity = g_capacity == 0 ? 256 : g_capacity * 2;
    if (capacity > kIndexMask + 1)
        return false;
    MemoryManager::ResizeBlockRef(g_slots, capacity * sizeof(Slot), __FILE__, __LINE__);
    for (uint32_t i = g_capacity; i < capacity; ++i)
        g_slots[i] = Slot{nullptr, 1, kNoFreeSlot};
    g_capacity = capacity;
    return true;
}

Slot* Find(uint32_t handle)
{
    const uint32_t index = handle & kIndexMask;
    if (index == 0 || index >= g_used)
        return nullptr;
    Slot& slot = g_slots[index];
    if (slot.record == nullptr || slot.generation != handle >> kIndexBits)
        return nullptr;
    return &slot;
}

void Free(Slot* slot)
{
    slot->record = nullptr;
    slot->generation = slot->generation == 255 ? 1 : slot->generation + 1;
    slot->nextFree = g_firstFree;
    g_firstFree = static_cast<uint32_t>(slot - g_slots);
    --g_live;
}

}  // namespace

uint32_t VMString_Adopt(CountedString* record)
{
    if (record == nullptr)
        return kVMNullString;
    uint32_t index = g_firstFree;
    if (index != kNoFreeSlot) {
        g_firstFree = g_slots[index].nextFree;
    } else {
        if (g_used >= g_capacity && !Grow()) {
            // Sixteen million live strings on the VM stack: the string reads as null.
            record->Release();
            return kVMNullString;
        }
        index = g_used++;
    }
    Slot& slot = g_slots[index];
    slot.record = record;
    slot.nextFree = kNoFreeSlot;
    ++g_live;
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

int32_t VMString_LiveCount() { return g_live; }
