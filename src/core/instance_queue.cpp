/*
 * Keeps two lists of instances, each instance remembering its index in both, so adding and
 * removing need no search. An index counts only when the entry there points back to the instance.
 * InstanceQueue_Forget leaves null holes, and InstanceQueue_Keep later closes them and renumbers
 * the instances that stay.
 */
#include "core/instance_queue.h"

#include "core/instance.h"

namespace {

using Queue = InstanceQueues::Queue;

Queue& Of(InstanceQueue queue) { return InstanceQueuesPass.Get().queues[static_cast<int32_t>(queue)]; }
int32_t& SlotOf(InstanceQueue queue, CInstance* instance) { return instance->queueSlots[static_cast<int32_t>(queue)]; }

// Whether the instance's place in the queue holds it (not a place kept from an earlier pass).
bool Holds(const Queue& queue, int32_t slot, const CInstance* instance)
{
    return slot >= 0 && static_cast<size_t>(slot) < queue.entries.size() && queue.entries[static_cast<size_t>(slot)] == instance;
}

}  // namespace

void InstanceQueue_Add(InstanceQueue queue, CInstance* instance)
{
    int32_t& slot = SlotOf(queue, instance);
    if (Holds(Of(queue), slot, instance)) return;
    std::vector<CInstance*>& entries = Of(queue).entries;
    slot = static_cast<int32_t>(entries.size());
    entries.push_back(instance);
}

void InstanceQueue_Forget(CInstance* instance)
{
    for (InstanceQueue queue : {InstanceQueue::Destroyed, InstanceQueue::Switched}) {
        int32_t& slot = SlotOf(queue, instance);
        if (slot < 0) continue;
        // Nulled rather than erased, since erasing would shift later entries away from the indices
        // their instances hold.
        if (Holds(Of(queue), slot, instance)) Of(queue).entries[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
    }
}

const std::vector<CInstance*>& InstanceQueue_Entries(InstanceQueue queue) { return Of(queue).entries; }

void InstanceQueue_Keep(InstanceQueue queue, bool (*keep)(const CInstance* instance, const void* context),
                        const void* context)
{
    std::vector<CInstance*>& entries = Of(queue).entries;
    size_t kept = 0;
    // Compacts in place, as kept never passes the read position: with B refused, [A, null, B, C]
    // becomes [A, C] and C's index goes from 3 to 1. The keep callback must not add to this queue,
    // because growing the vector would invalidate the loop.
    for (CInstance* instance : entries) {
        if (instance == nullptr) continue;
        if (!keep(instance, context)) {
            SlotOf(queue, instance) = -1;
            continue;
        }
        SlotOf(queue, instance) = static_cast<int32_t>(kept);
        entries[kept++] = instance;
    }
    entries.resize(kept);
}

void InstanceQueue_RequestWalk()
{
    for (Queue& queue : InstanceQueuesPass.Get().queues) queue.walk = true;
}

bool InstanceQueue_WalkRequested(InstanceQueue queue) { return Of(queue).walk; }

void InstanceQueue_WalkDone(InstanceQueue queue) { Of(queue).walk = false; }
