#include "runner/instances/collision_tree_service.h"
#include "platform/service_slot.h"

namespace {

class NoCollisionTree final : public CollisionTreeService {
public:
    bool Present() override { return false; }
    void Refresh() override {}
    void Search(const InstanceBox&, TreeVisitor, void*) override {}
    void SearchSegment(int32_t, int32_t, int32_t, int32_t, TreeVisitor, void*) override {}
    int32_t RootLevel() override { return 0; }
    void AddInstance(CInstance*) override {}
    void DeleteTree() override {}
    void RebuildTree() override {}
    void MarkDirty(CInstance*) override {}
    void UpdateBox(CInstance*, const InstanceBox&) override {}
    void RemoveInstance(CInstance*) override {}
};

NoCollisionTree g_none;
constinit ServiceSlot<CollisionTreeService> g_installed{"CollisionTree", g_none};
const ServiceListing g_installedListed{g_installed};

}  // namespace

CollisionTreeService& CollisionTree() { return g_installed.Get(); }

void CollisionTree_Install(CollisionTreeService* service) { g_installed.Install(service); }
