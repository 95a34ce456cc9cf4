#pragma once
// What the with-iterators read of the object table and of the frame's queued instance changes,
// which sit above the script layer. The object table and the frame install their walks in
// g_InstanceDirectory; until they do, no object exists and nothing is queued. (The current room's
// active list is read through g_InstanceSeams, which the room installs for the instances.)
//
// A walk calls `visit` once per instance in list order and must not change the list it walks;
// the visitors the iterators pass only read the instance.
#include <cstdint>

class CInstance;

using InstanceVisitor = void (*)(void* context, CInstance* instance);

struct InstanceDirectory {
    // Walks the all-instances list of object `objectIndex`: the instances of the object and of each
    // of its descendants, in the order they were added. False, visiting nothing, when no object has
    // that index.
    bool (*forEachObjectInstance)(int32_t objectIndex, InstanceVisitor visit, void* context) = nullptr;
    // Walks the instances whose object was changed during the current stage (not yet re-filed).
    void (*forEachObjectChanged)(InstanceVisitor visit, void* context) = nullptr;
    // Walks the instances with a queued activation or deactivation (not yet applied).
    void (*forEachActivationQueued)(InstanceVisitor visit, void* context) = nullptr;
};

extern InstanceDirectory g_InstanceDirectory;
