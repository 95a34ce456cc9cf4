#include "core/instance_queue.h"

#include "core/instance.h"

namespace {

struct Queue {
    std::vector<CInstance*> entries;
    bool walk = false;
};

Queue g_queues[2];

Queue& Of(InstanceQueue queue) { return g_queues[static_cast<int32_t>(queue)]; }
int32_t& SlotOf(InstanceQueue queue, CInstance* instance) { return instance->queueSlots[static_cast<int32_t>(queue)]; }

}  // namespace

void InstanceQueue_Add(InstanceQueue queue, CInstance* instance)
{
    int32_t& slot = SlotOf(queue, instance);
    if (slot >= 0) return;
    std::vector<CInstance*>& entries = Of(queue).entries;
    slot = static_cast<int32_t>(entries.size());
    entries.push_back(instance);
}

void InstanceQueue_Forget(CInstance* instance)
{
    for (InstanceQueue queue : {InstanceQueue::Destroyed, InstanceQueue::Switched}) {
        int32_t& slot = SlotOf(queue, instance);
        if (slot < 0) continue;
        Of(queue).entries[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
    }
}

const std::vector<CInstance*>& InstanceQueue_Entries(InstanceQueue queue) { return Of(queue).entries; }

void InstanceQueue_Keep(InstanceQueue queue, bool (*keep)(const CInstance* instance, const void* context),
                        const void* context)
{
    std::vector<CInstance*>& entries = Of(queue).entries;
    size_t kept = 0;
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

void InstanceQueue_Clear(InstanceQueue queue)
{
    InstanceQueue_Keep(queue, [](const CInstance*, const void*) { return false; }, nullptr);
}

void InstanceQueue_RequestWalk()
{
    for (Queue& queue : g_queues) queue.walk = true;
}

bool InstanceQueue_WalkRequested(InstanceQueue queue) { return Of(queue).walk; }

void InstanceQueue_WalkDone(InstanceQueue queue) { Of(queue).walk = false; }
