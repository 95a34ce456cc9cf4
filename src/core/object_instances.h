#pragma once
// The instances of an object as the object table and the frame's pending lists hold them, which sit
// above the core: the variable access reaches the instances a target names, and the with-iterators
// gather theirs, through this service. The runner installs it (Runner_Wire); without it no object
// exists and nothing is pending, and in test builds a call reaching the null service is a wiring
// mistake.
#include <cstdint>
#include <span>

#include "core/object_list_node.h"
#include "platform/service_slot.h"

class CInstance;

// A walk's visit: answers false to stop the walk.
using InstanceVisitor = bool (*)(CInstance* instance, void* context);

class ObjectInstanceService {
public:
    virtual ~ObjectInstanceService() = default;
    // Walks the object's list of the instances of itself and of its descendants, in the order they
    // were added, until visit answers false; each next element is read before the visit (a visited
    // instance may leave the list). False, visiting nothing, when no object has that index.
    virtual bool ForEachOfObject(int32_t objectIndex, InstanceVisitor visit, void* context) = 0;
    // The same list as one array in list order, for a walk that reads the instances without
    // following the links and changes nothing: the array is the list's own and stands only until
    // the list next changes. False, `places` empty, when no object has that index or the list
    // cannot be laid out whole: ForEachOfObject walks it then. A service that keeps no such arrays
    // answers false for every object.
    virtual bool OfObjectInOrder(int32_t objectIndex, std::span<const ObjectListPlace>& places)
    {
        (void)objectIndex;
        places = {};
        return false;
    }
    // The instances whose object changed during the current stage (not re-filed yet), and those
    // with an activation or deactivation queued in it, in the same manner.
    virtual void ForEachObjectChanged(InstanceVisitor visit, void* context) = 0;
    virtual void ForEachActivationQueued(InstanceVisitor visit, void* context) = 0;
    // Whether object `objectIndex` is `ancestorIndex` or one of its descendants.
    virtual bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex) = 0;
    // The object's name, "<undefined>" for an index that names no object.
    virtual const char* ObjectName(int32_t objectIndex) = 0;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<ObjectInstanceService> ObjectInstances;
