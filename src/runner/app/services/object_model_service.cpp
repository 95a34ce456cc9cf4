#include "runner/app/services/object_model_service.h"

namespace {

class NoObjectModel final : public ObjectModelService {
public:
    void CreateBuiltinObjects() override {}
    void BuildResourceObject() override {}
    void AddBuiltinAccessors(CInstance&) override {}
    void CollectGarbage() override {}
};

NoObjectModel g_noObjectModel;
ObjectModelService* g_objectModel = &g_noObjectModel;

}  // namespace

ObjectModelService& ObjectModel() { return *g_objectModel; }

void ObjectModel_Install(ObjectModelService* service)
{
    g_objectModel = service != nullptr ? service : &g_noObjectModel;
}
