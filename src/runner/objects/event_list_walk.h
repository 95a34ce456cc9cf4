#pragma once
// The walk every event pass makes: for each object listed for (type, number), its own instances
// from the head, the next node read before the instance is visited (an event may destroy or
// create instances: destroyed ones are only marked and stay in the list, new ones are appended).
#include <cstdint>

#include "core/instance.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/object_table.h"

// Instances a pass with this stamp leaves out: marked for destruction, deactivated, or created
// after the pass began.
inline bool EventPass_Skips(const CInstance* instance, uint64_t stamp)
{
    return !instance->IsLive() || static_cast<uint64_t>(instance->creationStamp) > stamp;
}

// Asks for the lines of an instance a pass reads first (its links and flags), without waiting.
inline void PrefetchInstance(const CInstance* instance)
{
    __builtin_prefetch(instance);
    __builtin_prefetch(&instance->next);
    __builtin_prefetch(&instance->creationStamp);
}

// Calls visit(instance, object) for every instance of every object listed for (type, number), the
// object the one whose own list holds it. The list is looked up again for each object, so a
// rebuild during the walk is never read from freed storage.
template <typename Visit>
void ForEachListedInstanceOf(int32_t type, int32_t number, Visit visit)
{
    for (int32_t i = 0; i < Object_Lists_Get(type, number).count; ++i) {
        const CGameObject* object = Object_Get(Object_Lists_Get(type, number).objects[i]);
        if (object == nullptr)
            continue;
        const ObjectInstanceList::Node* next = nullptr;
        for (const ObjectInstanceList::Node* node = object->Instances().First(); node && node->instance; node = next) {
            next = node->next;
            // The walk reaches a new instance's lines at every step: the next node, fetched one
            // step ahead, tells where the instance after it and the node after that lie, and both
            // are fetched while this instance's event runs.
            if (next != nullptr) {
                PrefetchInstance(next->instance);
                __builtin_prefetch(next->next);
            }
            visit(node->instance, *object);
        }
    }
}

// The same, visit(instance) alone.
template <typename Visit>
void ForEachListedInstance(int32_t type, int32_t number, Visit visit)
{
    ForEachListedInstanceOf(type, number, [&visit](CInstance* instance, const CGameObject&) { visit(instance); });
}

// A pass's walk: every listed instance the pass with this stamp does not skip and that passes
// `test` gets the event, under the pending-room rule. Each object's handler is found once, for
// all its instances.
template <typename Test>
void EventPass_Walk(int32_t type, int32_t number, uint64_t stamp, Test test)
{
    const CGameObject* found = nullptr;
    CEvent* event = nullptr;
    int32_t owner = -1;
    ForEachListedInstanceOf(type, number, [&](CInstance* instance, const CGameObject& object) {
        if (EventPass_Skips(instance, stamp) || !test(instance))
            return;
        if (&object != found) {
            event = object.FindEvent(type, number, &owner);
            found = &object;
        }
        Event_PerformListed(instance, object, event, owner, type, number);
    });
}

// A pass of its own that gives the event to every listed instance it does not skip.
inline void EventPass_WalkAll(int32_t type, int32_t number)
{
    EventPass_Walk(type, number, EventPass_Begin(), [](CInstance*) { return true; });
}
