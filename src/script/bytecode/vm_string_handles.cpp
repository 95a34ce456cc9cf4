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

// The table of string records. Slot 0 is never handed out, so that handle 0 means the null string.
struct StringHandleState {
    Slot* slots = nullptr;   // memory-manager block
    uint32_t capacity = 0;
    uint32_t firstFree = kNoFreeSlot;
    uint32_t used = 1;
    int32_t live = 0;
};
StringHandleState g_strings;

bool Grow()
{
    const uint32_t capacity = g_strings.capacity == 0 ? 256 : g_strings.capacity * 2;
    if (capacity > kIndexMask + 1)
        return false;
    MemoryManager::ResizeBlockRef(g_strings.slots, capacity * sizeof(Slot), __FILE__, __LINE__);
    for (uint32_t i = g_strings.capacity; i < capacity; ++i)
        g_strings.slots[i] = Slot{nullptr, 1, kNoFreeSlot};
    g_strings.capacity = capacity;
    return true;
}

Slot* Find(uint32_t handle)
{
    const uint32_t index = handle & kIndexMask;
    if (index == 0 || index >= g_strings.used)
        return nullptr;
    Slot& slot = g_strings.slots[index];
    if (slot.record == nullptr || slot.generation != handle >> kIndexBits)
        return nullptr;
    return &slot;
}

void Free(Slot* slot)
{
    slot->record = nullptr;
    slot->generation = slot->generation == 255 ? 1 : slot->generation + 1;
    slot->nextFree = g_strings.firstFree;
    g_strings.firstFree = static_cast<uint32_t>(slot - g_strings.slots);
    --g_strings.live;
}

}  // namespace

uint32_t VMString_Adopt(CountedString* record)
{
    if (record == nullptr)
        return kVMNullString;
    uint32_t index = g_strings.firstFree;
    if (index != kNoFreeSlot) {
        g_strings.firstFree = g_strings.slots[index].nextFree;
    } else {
        if (g_strings.used >= g_strings.capacity && !Grow()) {
            // Sixteen million live strings on the VM stack: the string reads as null.
            record->Release();
            return kVMNullString;
        }
        index = g_strings.used++;
    }
    Slot& slot = g_strings.slots[index];
    slot.record = record;
    slot.nextFree = kNoFreeSlot;
    ++g_strings.live;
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

int32_t VMString_LiveCount() { return g_strings.live; }

void VMString_ResetState()
{
    for (uint32_t i = 1; i < g_strings.used; ++i)
        CountedString_SafeRelease(g_strings.slots[i].record);
    MemFree(g_strings.slots);
    g_strings = StringHandleState{};
}
