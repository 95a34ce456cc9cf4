#include "runner/app/services/object_model_service.h"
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
constinit ServiceSlot<ObjectModelService> g_objectModel{"ObjectModel", g_noObjectModel};
const ServiceListing g_objectModelListed{g_objectModel};

}  // namespace

ObjectModelService& ObjectModel() { return g_objectModel.Get(); }

void ObjectModel_Install(ObjectModelService* service) { g_objectModel.Install(service); }
