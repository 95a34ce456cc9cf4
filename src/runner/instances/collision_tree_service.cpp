#include "runner/instances/collision_tree_service.h"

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
CollisionTreeService* g_installed = &g_none;

}  // namespace

CollisionTreeService& CollisionTree() { return *g_installed; }

void CollisionTree_Install(CollisionTreeService* service) { g_installed = service ? service : &g_none; }
