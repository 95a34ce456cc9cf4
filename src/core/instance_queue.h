#pragma once
// The room passes' queues: the instances marked for destruction that the removal pass has not
// taken yet, and the instances whose deactivated flag was switched since the lists were last
// brought in line. A pass that reads its queue touches only what changed instead of walking every
// instance of the room. An instance is held once per queue, and a deleted instance leaves both
// queues (its place becomes null), so a queue never holds a deleted instance.
//
// The instance's flags queue the instance themselves when they change (CInstance's QueuedFlag).
// Where the lists may disagree with the flags for another reason (a saved game's instances, a
// copied instance, the switch list emptied between games), the changer asks for a walk: the next
// pass then walks its lists whole, as if there were no queue.
#include <cstdint>
#include <vector>

#include "core/pass_slot.h"

class CInstance;

enum class InstanceQueue : int32_t { Destroyed = 0, Switched = 1 };

// Both queues, owned by the core pass. An instance's place in a queue is kept in the instance; one
// left from an earlier pass finds another instance or none at its place, and counts as not held.
struct InstanceQueues {
    struct Queue {
        std::vector<CInstance*> entries;
        bool walk = false;
    };
    Queue queues[2];
};
extern constinit PassSlot<InstanceQueues> InstanceQueuesPass;

// Holds the instance unless it is held already.
void InstanceQueue_Add(InstanceQueue queue, CInstance* instance);
// Takes the instance out of both queues (a deleted instance).
void InstanceQueue_Forget(CInstance* instance);
// The held instances in the order they came, with null where one left.
const std::vector<CInstance*>& InstanceQueue_Entries(InstanceQueue queue);
// Keeps only the held instances for which keep answers true, in their order; the rest leave.
void InstanceQueue_Keep(InstanceQueue queue, bool (*keep)(const CInstance* instance, const void* context),
                        const void* context);

// The next pass of each queue walks its lists whole.
void InstanceQueue_RequestWalk();
// Whether the pass of this queue must walk, and the walk done.
bool InstanceQueue_WalkRequested(InstanceQueue queue);
void InstanceQueue_WalkDone(InstanceQueue queue);
