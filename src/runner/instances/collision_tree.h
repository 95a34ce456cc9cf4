#pragma once
// The collision tree of a game with the collision-tree option on: every live instance of an object
// with collisions enabled is filed in an R-tree under its bounding box. Two lists follow the
// instances: the box list (boxes to compute again before the next search) and the update list
// (instances that moved, changed or collided since the last collision pass and look for partners
// in the next one). With the option off nothing is filed and the tree is never made.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/pass_slot.h"
#include "runner/instances/collision_rtree.h"
#include "runner/instances/collision_tree_service.h"

struct CollisionTreeState {
    std::unique_ptr<RTree> tree;
    // Sentinel heads of the box list (link 0 of each instance) and the update list (link 1).
    InstanceListLink boxList;
    InstanceListLink updateList;
    // Counts the tree-mode passes; an instance keeps the number of the last pass it searched in.
    int32_t passNumber = 0;
    // Scratch of the tree-mode pass, kept so that a warm pass allocates nothing: the candidate
    // pairs and the animated instances that search again in the next pass.
    std::vector<std::pair<CInstance*, CInstance*>> candidates;
    std::vector<CInstance*> searchAgain;
};

extern constinit PassSlot<CollisionTreeState> CollisionTreePass;   // the game pass's member
inline CollisionTreeState& CollisionTreeState_Get() { return CollisionTreePass.Get(); }
// Drops the tree and unlinks every listed instance: the end of a pass, or a change of mode.
void CollisionTreeState_Reset();

// Whether the instance's object has collisions enabled (only those are filed and collide).
bool Collision_Enabled(const CInstance& instance);
// Links the instance into the update list (at the front; moved there when already in it).
void Collision_MarkTreeDirty(CInstance& instance);
// The instances of the update list, front first; `visit` may unlink the one it is given.
template <typename Visit>
void Collision_ForEachUpdated(Visit visit)
{
    InstanceListLink& head = CollisionTreeState_Get().updateList;
    InstanceListLink* next = nullptr;
    for (InstanceListLink* link = head.next; link != &head; link = next) {
        next = link->next;
        visit(*static_cast<CInstance*>(link->owner));
    }
}
void Collision_Unlink(InstanceListLink& link);

// The service over this tree, installed by the wiring.
CollisionTreeService& CollisionTree_Runner();
