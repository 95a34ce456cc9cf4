/*
 * Answers questions about an object's instances, the frame's queued changes and object ancestry by
 * forwarding to the object table and the two pending lists. A walk over an object's own list ends
 * where the visitor answers false. The pending lists are handed a callback that returns nothing,
 * so those walks go through StoppableVisit, which silences the visitor instead. The service holds
 * no state of its own.
 */
#include "runner/instances/object_instances_service.h"

#include "runner/instances/activation_changes.h"
#include "runner/instances/instance_changes.h"
#include "runner/objects/object_table.h"

namespace {

// Hands each instance of a list that cannot stop to a visit that can, until it answers false.
struct StoppableVisit {
    InstanceVisitor visit;
    void* context;
    bool stopped = false;
};

void VisitUntilStopped(void* data, CInstance* instance)
{
    auto& walk = *static_cast<StoppableVisit*>(data);
    // The list still runs to its end: if the visitor answers false at the second of five
    // instances, the other three pass without a call.
    if (!walk.stopped)
        walk.stopped = !walk.visit(instance, walk.context);
}

class RunnerObjectInstances final : public ObjectInstanceService {
public:
    bool ForEachOfObject(int32_t objectIndex, InstanceVisitor visit, void* context) override
    {
        const CGameObject* object = Object_Get(objectIndex);
        if (object == nullptr)
            return false;
        const ObjectInstanceList::Node* node = object->AllInstances().First();
        while (node != nullptr) {
            // Read before the visit, so the walk does not need the current node once the visitor
            // has run.
            const ObjectInstanceList::Node* next = node->next;
            if (!visit(node->instance, context))
                break;
            node = next;
        }
        // True means the object exists, even if its list was empty or the visitor stopped early.
        return true;
    }
    bool OfObjectInOrder(int32_t objectIndex, std::span<const ObjectListPlace>& places) override
    {
        const CGameObject* object = Object_Get(objectIndex);
        if (object != nullptr && object->AllInstances().WholeInOrder(places))
            return true;
        // Clears the caller's span, so a false answer leaves no earlier places in it.
        places = {};
        return false;
    }
    void ForEachObjectChanged(InstanceVisitor visit, void* context) override
    {
        StoppableVisit walk{visit, context};
        InstanceChanges_ForEachObjectChanged(VisitUntilStopped, &walk);
    }
    void ForEachActivationQueued(InstanceVisitor visit, void* context) override
    {
        StoppableVisit walk{visit, context};
        ActivationChanged_ForEach(VisitUntilStopped, &walk);
    }
    bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex) override
    {
        // Equal indices answer true before the lookup, even when no such object exists.
        if (objectIndex == ancestorIndex)
            return true;
        const CGameObject* object = Object_Get(objectIndex);
        return object != nullptr && object->IsDescendantOf(ancestorIndex);
    }
    const char* ObjectName(int32_t objectIndex) override { return Object_GetName(objectIndex); }
};

}  // namespace

ObjectInstanceService& ObjectInstances_Runner()
{
    static RunnerObjectInstances service;
    return service;
}
