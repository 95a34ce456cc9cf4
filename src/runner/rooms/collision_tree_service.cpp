/*
 * Keeps one pointer to the service in use, starting at a do-nothing object, so callers can
 * dereference it without a null check.
 */
#include "runner/rooms/collision_tree_service.h"

namespace {

class NoCollisionTree final : public RoomCollisionTreeService {
public:
    void AddInstance(CInstance*) override {}
    void DeleteTree() override {}
    void RebuildTree() override {}
};

NoCollisionTree g_noTree;
RoomCollisionTreeService* g_tree = &g_noTree;

}  // namespace

RoomCollisionTreeService& RoomCollisionTree() { return *g_tree; }

void RoomCollisionTree_Install(RoomCollisionTreeService* service) { g_tree = service != nullptr ? service : &g_noTree; }
