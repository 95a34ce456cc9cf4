#include "script/with_iterator.h"

#include <cstring>
#include <span>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/memory_manager.h"
#include "core/object_instances.h"
#include "core/room_instances.h"

namespace {

// The single-instance targets visit nothing after their first instance: their "snapshot" is this
// one null slot.
CInstance* const kEndSlot[1] = {nullptr};

WithIteratorState& State() { return WithIteratorPass.Get(); }

// The buffer of the next level, emptied to its null slot.
int32_t AcquireLevel()
{
    if (State().depth == State().levelCapacity) {
        const int32_t grown = State().levelCapacity ? State().levelCapacity * 2 : 8;
        MemoryManager::ResizeBlockRef(State().levels, sizeof(SnapshotBuffer) * static_cast<size_t>(grown), __FILE__,
                                      __LINE__);
        for (int32_t i = State().levelCapacity; i < grown; ++i)
            State().levels[i] = SnapshotBuffer{};
        State().levelCapacity = grown;
    }
    SnapshotBuffer& buffer = State().levels[State().depth];
    if (buffer.capacity == 0) {
        buffer.capacity = 64;
        buffer.slots = static_cast<CInstance**>(MemAlloc(sizeof(CInstance*) * 64));
    }
    buffer.slots[0] = nullptr;
    buffer.count = 1;
    return State().depth++;
}

// Room in the buffer for `more` slots after those written.
void Reserve(SnapshotBuffer& buffer, size_t more)
{
    const size_t needed = static_cast<size_t>(buffer.count) + more;
    if (needed <= static_cast<size_t>(buffer.capacity))
        return;
    size_t grown = static_cast<size_t>(buffer.capacity);
    while (grown < needed) grown *= 2;
    MemoryManager::ResizeBlockRef(buffer.slots, sizeof(CInstance*) * grown, __FILE__, __LINE__);
    buffer.capacity = static_cast<int32_t>(grown);
}

void Append(SnapshotBuffer& buffer, CInstance* instance)
{
    Reserve(buffer, 1);
    buffer.slots[buffer.count++] = instance;
}

// The instances of a list's array that take part, in its order. Each slot is written and kept only
// for an instance that takes part: the flags of one instance are read while those of the next are
// on their way, where a walk along the links waits for each next node.
void AppendLiveInOrder(SnapshotBuffer& buffer, std::span<const ObjectListPlace> places)
{
    Reserve(buffer, places.size());
    CInstance** out = buffer.slots + buffer.count;
    for (const ObjectListPlace& place : places) {
        *out = place.instance;
        out += place.instance->IsLive() ? 1 : 0;
    }
    buffer.count = static_cast<int32_t>(out - buffer.slots);
}

// Moves an instance already in the snapshot to its end, or appends it: an instance found twice is
// visited once, at its later place.
void MoveToEnd(SnapshotBuffer& buffer, CInstance* instance)
{
    for (int32_t i = 1; i < buffer.count; ++i) {
        if (buffer.slots[i] == instance) {
            std::memmove(&buffer.slots[i], &buffer.slots[i + 1],
                         sizeof(CInstance*) * static_cast<size_t>(buffer.count - i - 1));
            buffer.slots[buffer.count - 1] = instance;
            return;
        }
    }
    Append(buffer, instance);
}

struct ObjectGather {
    SnapshotBuffer* buffer;
    int32_t objectIndex;
};

bool AppendTakingPart(CInstance* instance, void* context)
{
    if (instance->IsLive())
        Append(*static_cast<ObjectGather*>(context)->buffer, instance);
    return true;
}

// Queued instances count only when their object index is the target itself (not a descendant's).
bool AppendQueued(CInstance* instance, void* context)
{
    auto* gather = static_cast<ObjectGather*>(context);
    if (instance->IsLive() && instance->objectIndex == gather->objectIndex)
        MoveToEnd(*gather->buffer, instance);
    return true;
}

void GatherRoom(SnapshotBuffer& buffer)
{
    const InstanceList* list = RoomInstances_CurrentList();
    if (!list)
        return;
    for (CInstance* instance = list->first; instance; instance = instance->next) {
        if (instance->IsLive())
            Append(buffer, instance);
    }
}

// The object's all-instances list, then the instances re-filed into it or activated in this stage
// that its lists do not show yet.
void GatherObject(SnapshotBuffer& buffer, int32_t objectIndex)
{
    ObjectGather gather{&buffer, objectIndex};
    ObjectInstanceService& objects = ObjectInstances();
    std::span<const ObjectListPlace> places;
    if (objects.OfObjectInOrder(objectIndex, places))
        AppendLiveInOrder(buffer, places);
    else if (!objects.ForEachOfObject(objectIndex, AppendTakingPart, &gather))
        return;
    objects.ForEachObjectChanged(AppendQueued, &gather);
    objects.ForEachActivationQueued(AppendQueued, &gather);
}

// Starts a block on one instance: it becomes self, the entering self becomes other.
int32_t BeginSingle(WithIterator* iterator, CInstance** self, CInstance** other, CInstance* instance)
{
    if (!instance)
        return 0;
    iterator->cursor = kEndSlot + 1;
    *other = iterator->savedSelf;
    *self = instance;
    return 1;
}

}  // namespace

int32_t WithIterator_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target)
{
    iterator->savedSelf = *self;
    iterator->savedOther = *other;
    iterator->cursor = nullptr;
    iterator->level = -1;

    switch (target) {
    case WithTarget::Self:
    case WithTarget::SelfAlias:
        return BeginSingle(iterator, self, other, iterator->savedSelf);
    case WithTarget::Other:
        return BeginSingle(iterator, self, other, iterator->savedOther);
    case WithTarget::Noone:
    case WithTarget::Global:
    case WithTarget::Local:
        return -1;
    default:
        break;
    }
    if (target < 0 && target != WithTarget::All)
        return 0;
    if (target >= WithTarget::kFirstInstanceId) {
        CInstance* instance = Instance_FindById(target);
        return BeginSingle(iterator, self, other, instance && instance->IsLive() ? instance : nullptr);
    }

    const int32_t level = AcquireLevel();
    SnapshotBuffer& buffer = State().levels[level];
    if (target == WithTarget::All)
        GatherRoom(buffer);
    else
        GatherObject(buffer, target);
    const int32_t n = buffer.count - 1;
    if (n == 0) {
        State().depth = level;
        return 0;
    }
    iterator->level = level;
    iterator->cursor = buffer.slots + n;
    *other = iterator->savedSelf;
    *self = buffer.slots[n];
    return n;
}

void WithIterator_End(WithIterator* iterator, CInstance** self, CInstance** other)
{
    // The levels above this one belong to blocks that were left without their end; their frames
    // are gone, so their buffers are free again too.
    if (iterator->level >= 0 && iterator->level < State().depth)
        State().depth = iterator->level;
    iterator->level = -1;
    iterator->cursor = nullptr;
    *self = iterator->savedSelf;
    *other = iterator->savedOther;
}

const char* WithIterator_TargetError(int32_t target)
{
    switch (target) {
    case WithTarget::Global:
        return "Cannot use global in with statement";
    case WithTarget::Local:
        return "Cannot use local in with statement";
    default:
        return nullptr;
    }
}

void WithIterator_FreeBuffers()
{
    for (int32_t i = 0; i < State().levelCapacity; ++i)
        MemFree(State().levels[i].slots);
    MemFree(State().levels);
    State().levels = nullptr;
    State().levelCapacity = 0;
}
