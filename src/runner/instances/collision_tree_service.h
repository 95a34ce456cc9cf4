#pragma once
// The collision tree: instances filed by bounding box, searched by the queries when the collision
// tree option is on. The tree module installs itself here; without it there is no tree to search,
// so every query walks the instances.
#include <cstdint>

#include "core/instance_box.h"
#include "platform/service_slot.h"

class CInstance;

// Called for each candidate; answering false ends the search.
using TreeVisitor = bool (*)(CInstance* instance, void* context);

class CollisionTreeService {
public:
    virtual ~CollisionTreeService() = default;
    // Whether there is a tree to search.
    virtual bool Present() = 0;
    // Brings every dirty bounding box and tree entry up to date.
    virtual void Refresh() = 0;
    // Visits the instances whose entry overlaps the box (touching counts).
    virtual void Search(const InstanceBox& box, TreeVisitor visit, void* context) = 0;
    // The same along the segment between two whole-number points.
    virtual void SearchSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TreeVisitor visit, void* context) = 0;
    // The level of the root node (0 for a tree that is a single leaf).
    virtual int32_t RootLevel() = 0;
    // Rooms enter each new instance, and around a removal pass that deletes many instances drop
    // the whole tree and build it again.
    virtual void AddInstance(CInstance* instance) = 0;
    virtual void DeleteTree() = 0;
    virtual void RebuildTree() = 0;
    // An instance moved or was reshaped (its box is dirty); its box was computed again (re-file
    // it from the old box); it is being deleted.
    virtual void MarkDirty(CInstance* instance) = 0;
    virtual void UpdateBox(CInstance* instance, const InstanceBox& oldBox) = 0;
    virtual void RemoveInstance(CInstance* instance) = 0;
};

// The installed tree, or the absent one.
// Installing null puts back the absent tree.
extern constinit ServiceSlot<CollisionTreeService> CollisionTree;
