/*
 * Gives the ObjectModel slot a fallback whose calls do nothing, so callers need not ask whether a
 * runtime is installed.
 */
#include "runner/load/object_model_service.h"
#include "platform/service_slot.h"

namespace {

class NoObjectModel final : public ObjectModelService {
public:
    void CreateBuiltinObjects() override {}
    void BuildResourceObject() override {}
    void AddBuiltinAccessors(CInstance&) override {}
    void CollectGarbage() override {}
};

NoObjectModel g_noObjectModel;

}  // namespace

constinit ServiceSlot<ObjectModelService> ObjectModel{"ObjectModel", g_noObjectModel};
const ServiceListing g_objectModelListed{ObjectModel};
