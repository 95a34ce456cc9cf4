/*
 * Files live, collision-enabled instances in the shared R-tree and keeps two intrusive lists of
 * those needing attention. A change calls MarkDirty, which puts the instance on both lists;
 * Refresh later empties the box list, and each box computed there comes back through UpdateBox,
 * which moves the tree entry. Refresh must therefore run before a search that is to see recent
 * changes. The lists hold links inside the instances, so an instance has to pass through
 * RemoveInstance before it goes away.
 */
#include "runner/instances/collision_tree.h"

#include <algorithm>

#include "core/instance.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_bbox.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace {

// Indices into an instance's collisionLinks; with a link for each list, an instance can be on both
// at once.
constexpr int kBoxLink = 0;
constexpr int kUpdateLink = 1;

bool OptionOn() { return GameOptions_Get().Has(kOptionCollisionTree); }

void LinkFront(InstanceListLink& head, InstanceListLink& link, CInstance& owner)
{
    // The link may already be in a list. Unlinking needs valid neighbours, so a link outside a
    // list points to itself and is never null.
    Collision_Unlink(link);
    link.owner = &owner;
    link.next = head.next;
    link.previous = &head;
    head.next->previous = &link;
    head.next = &link;
}

void UnlinkAll(InstanceListLink& head)
{
    while (head.next != &head)
        Collision_Unlink(*head.next);
}

RTree& Tree()
{
    if (!CollisionTreeState_Get().tree)
        CollisionTreeState_Get().tree = std::make_unique<RTree>();
    return *CollisionTreeState_Get().tree;
}

// A computed box can be inverted, which the tree does not accept: with a horizontal scale of 0 at
// x = 5, left is 5 and right is 4. This files it as 4 to 5.
InstanceBox Ordered(const InstanceBox& box)
{
    return {std::min(box.left, box.right), std::min(box.top, box.bottom), std::max(box.left, box.right),
            std::max(box.top, box.bottom)};
}

class RunnerCollisionTree final : public CollisionTreeService {
public:
    // With the option on this is still false until the tree has been made.
    bool Present() override { return OptionOn() && CollisionTreeState_Get().tree != nullptr; }

    void Refresh() override
    {
        InstanceListLink& head = CollisionTreeState_Get().boxList;
        while (head.next != &head) {
            InstanceListLink* link = head.next;
            // Taken off before computing, so the loop advances even for an instance that is no
            // longer live and gets no new box.
            Collision_Unlink(*link);
            CInstance& instance = *static_cast<CInstance*>(link->owner);
            if (instance.IsLive())
                Compute_BoundingBox(instance, true);
        }
    }

    void Search(const InstanceBox& box, TreeVisitor visit, void* context) override
    {
        if (CollisionTreeState_Get().tree)
            CollisionTreeState_Get().tree->Search(box, visit, context);
    }

    void SearchSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TreeVisitor visit, void* context) override
    {
        if (CollisionTreeState_Get().tree)
            CollisionTreeState_Get().tree->SearchSegment(x1, y1, x2, y2, visit, context);
    }

    int32_t RootLevel() override { return CollisionTreeState_Get().tree ? CollisionTreeState_Get().tree->RootLevel() : 0; }

    void AddInstance(CInstance* instance) override
    {
        if (!OptionOn())
            return;
        // Made here so that the tree exists even when this instance is not one to be filed; the
        // filing itself happens in UpdateBox, reached through Compute_BoundingBox.
        Tree();
        Compute_BoundingBox(*instance, true);
        Collision_MarkTreeDirty(*instance);
    }

    void DeleteTree() override { CollisionTreeState_Get().tree.reset(); }

    void RebuildTree() override
    {
        CollisionTreeState_Get().tree = std::make_unique<RTree>();
        InstanceList* active = RoomInstances_CurrentList();
        if (!active)
            return;
        for (CInstance* instance = active->first; instance; instance = instance->next) {
            if (!instance->IsLive() || !Collision_Enabled(*instance))
                continue;
            // A dirty box is filed by UpdateBox during the computation; inserting it here as well
            // would give the instance two entries.
            if (instance->bboxDirty)
                Compute_BoundingBox(*instance, true);
            else
                CollisionTreeState_Get().tree->Insert(Ordered(instance->bbox), instance);
        }
    }

    void MarkDirty(CInstance* instance) override
    {
        if (!OptionOn())
            return;
        LinkFront(CollisionTreeState_Get().boxList, instance->collisionLinks[kBoxLink], *instance);
        Collision_MarkTreeDirty(*instance);
    }

    void UpdateBox(CInstance* instance, const InstanceBox& oldBox) override
    {
        if (!OptionOn() || !instance->IsLive() || !Collision_Enabled(*instance))
            return;
        RTree& tree = Tree();
        // The instance already holds its new box, so the old one is needed to find the entry
        // quickly. Finding none is normal for an instance filed for the first time.
        tree.Remove(Ordered(oldBox), instance);
        tree.Insert(Ordered(instance->bbox), instance);
    }

    void RemoveInstance(CInstance* instance) override
    {
        if (OptionOn() && CollisionTreeState_Get().tree)
            CollisionTreeState_Get().tree->Remove(Ordered(instance->bbox), instance);
        // Done whatever the option says, because a link left behind would keep pointing into the
        // deleted instance. Unlinking a link that is in no list changes nothing.
        Collision_Unlink(instance->collisionLinks[kBoxLink]);
        Collision_Unlink(instance->collisionLinks[kUpdateLink]);
    }
};

RunnerCollisionTree g_service;

}  // namespace

bool Collision_Enabled(const CInstance& instance)
{
    const CGameObject* object = Object_Get(instance.objectIndex);
    return object && (object->flags & ObjectFlag::CollisionsEnabled) != 0;
}

void CollisionTreeState_Reset()
{
    CollisionTreeState& state = CollisionTreeState_Get();
    // Each link is taken off individually, as resetting the heads alone would leave the instances'
    // links pointing at them.
    UnlinkAll(state.boxList);
    UnlinkAll(state.updateList);
    state.tree.reset();
    state.passNumber = 0;
    state.candidates = {};
    state.searchAgain = {};
}

void Collision_Unlink(InstanceListLink& link)
{
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link.next = &link;
    link.previous = &link;
}

void Collision_MarkTreeDirty(CInstance& instance)
{
    if (OptionOn())
        LinkFront(CollisionTreeState_Get().updateList, instance.collisionLinks[kUpdateLink], instance);
}

CollisionTreeService& CollisionTree_Runner() { return g_service; }
