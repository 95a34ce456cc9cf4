#include "core/object_instances.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoObjectInstances final : public ObjectInstanceService {
public:
    bool ForEachOfObject(int32_t, InstanceVisitor, void*) override
    {
        GS_UNWIRED("ObjectInstances::ForEachOfObject");
        return false;
    }
    bool OfObjectInOrder(int32_t, std::span<const ObjectListPlace>& places) override
    {
        GS_UNWIRED("ObjectInstances::OfObjectInOrder");
        // The caller's span may still hold an earlier result, so it is emptied too.
        places = {};
        return false;
    }
    void ForEachObjectChanged(InstanceVisitor, void*) override { GS_UNWIRED("ObjectInstances::ForEachObjectChanged"); }
    void ForEachActivationQueued(InstanceVisitor, void*) override
    {
        GS_UNWIRED("ObjectInstances::ForEachActivationQueued");
    }
    bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex) override
    {
        GS_UNWIRED("ObjectInstances::ObjectIsA");
        // No ancestry is known here, so only equality counts: 5 is a 5 but not a 3.
        return objectIndex == ancestorIndex;
    }
    const char* ObjectName(int32_t) override
    {
        GS_UNWIRED("ObjectInstances::ObjectName");
        return "<undefined>";
    }
};

NoObjectInstances g_none;

}  // namespace

// Being constinit, the slot is set up before any dynamic initializer can run.
constinit ServiceSlot<ObjectInstanceService> ObjectInstances{"ObjectInstances", g_none};
const ServiceListing g_installedListed{ObjectInstances};
