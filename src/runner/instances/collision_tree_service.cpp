/*
 * Stands in for the collision tree while none is installed: Present answers false, searches visit
 * nobody and updates are dropped, so callers can use the slot unconditionally.
 */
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

}  // namespace

// Constant initialisation has the slot ready before start-up code in other files can install into
// it.
constinit ServiceSlot<CollisionTreeService> CollisionTree{"CollisionTree", g_none};
const ServiceListing g_installedListed{CollisionTree};
