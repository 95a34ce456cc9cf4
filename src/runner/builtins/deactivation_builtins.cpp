/*
 * Switches instances of the current room off and on for scripts, by room, object, id or region. A
 * bulk call first collects the matching instances into one shared vector and then switches them,
 * so the room's lists are not being walked while instances change. Switching records the instance
 * as changed and sets its flag; no list is altered here, which is why the selections go by the
 * flag and not by the list an instance is in.
 */
#include "runner/builtins/deactivation_builtins.h"

#include <vector>

#include "core/argument_getters.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "core/instance_id_map.h"
#include "runner/instances/activation_changes.h"
#include "core/game_state.h"
#include "runner/builtins/instance_targets.h"
#include "runner/objects/game_object.h"
#include "runner/instances/instance_queries.h"
#include "runner/instances/instances_state.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room.h"

namespace {

// Both lists are walked: an instance switched earlier in this stage is still in its old list.
template <typename Wanted>
std::vector<CInstance*>& Collect(Wanted wanted)
{
    // Kept in the pass from call to call, so that a warm collection allocates nothing.
    std::vector<CInstance*>& scratch = InstancesState_Get().collected;
    // Callers receive a reference to this one vector, and the next Collect empties it: finish with
    // a collection before starting another.
    scratch.clear();
    CGameRoom* room = Room_Current();
    // Without a room the vector is empty, so the bulk calls do nothing.
    if (room == nullptr)
        return scratch;
    // Instances marked for destruction are dropped before `wanted` runs, so the predicates need
    // not check for them.
    for (InstanceList* list : {&room->activeInstances, &room->deactivatedInstances})
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->next)
            if (!instance->markedForDestruction && wanted(instance))
                scratch.push_back(instance);
    return scratch;
}

std::vector<CInstance*>& CollectActive()
{
    // Leaves out an instance switched off earlier in the stage although it still stands in the
    // active list.
    return Collect([](CInstance* instance) { return !instance->deactivated; });
}

std::vector<CInstance*>& CollectDeactivated()
{
    return Collect([](CInstance* instance) -> bool { return instance->deactivated; });
}

void DeactivateAll(std::vector<CInstance*>& instances)
{
    for (CInstance* instance : instances)
        Instance_Deactivate(instance);
}

void ActivateAll(std::vector<CInstance*>& instances)
{
    for (CInstance* instance : instances)
        Instance_Activate(instance);
}

// RegionQuery: the region of the current region call.
struct RegionQuery {
    float left;
    float top;
    float right;
    float bottom;
    bool inside;
};

RegionQuery ReadRegion(const ScriptValue* args)
{
    RegionQuery region{};
    region.left = Arg_GetFloat(args, 0);
    region.top = Arg_GetFloat(args, 1);
    const float width = Arg_GetFloat(args, 2);
    const float height = Arg_GetFloat(args, 3);
    region.inside = Arg_GetBool(args, 4);
    // Turns a size into an edge: left 100 and width 50 give right 150.
    region.right = region.left + width;
    region.bottom = region.top + height;
    return region;
}

// By its box when the instance has a sprite or a mask, else by its position; a box touching the
// region's edge is inside.
bool OutsideRegion(CInstance& instance, const RegionQuery& region)
{
    if (Instance_HasSpriteOrMask(instance)) {
        const InstanceBox& box = Instance_FreshBox(instance);
        // The comparisons are strict: for a region ending at 150, a box starting at 150 is not
        // outside, one starting at 151 is.
        return region.left > static_cast<float>(box.right) || static_cast<float>(box.left) > region.right ||
               region.top > static_cast<float>(box.bottom) || static_cast<float>(box.top) > region.bottom;
    }
    return region.left > instance.x || instance.x > region.right || region.top > instance.y ||
           instance.y > region.bottom;
}

// The instances the region call switches: those in the region when `inside`, else those out of it.
bool RegionSelects(CInstance& instance, const RegionQuery& region)
{
    // Two bools differ when exactly one is true: with `inside` true an instance not outside is
    // selected, with `inside` false one that is outside.
    return OutsideRegion(instance, region) != region.inside;
}

}  // namespace

// Needs a non-null instance, which the callers see to. It does not look at the current flag, so a
// repeated call records the instance again.
void Instance_Deactivate(CInstance* instance)
{
    ActivationChanged_Add(instance);
    instance->deactivated = true;
}

void Instance_Activate(CInstance* instance)
{
    ActivationChanged_Add(instance);
    instance->deactivated = false;
}

GS_BUILTIN_HANDLER(instance_deactivate_all)
{
    const bool notMe = Arg_GetBool(args, 0);
    DeactivateAll(CollectActive());
    // The caller was switched off with the rest and is now switched back on. One marked for
    // destruction was skipped by the collection, so it is left alone here too.
    if (self != nullptr && notMe && !self->markedForDestruction)
        Instance_Activate(self);
}

GS_BUILTIN_HANDLER(instance_deactivate_object)
{
    const int32_t obj = Arg_GetInt32(args, 0);
    // The special targets are tested first, then instance ids from kFirstInstanceId up; what
    // remains from 0 up is an object index.
    if (obj == kTargetSelf) {
        if (self != nullptr)
            Instance_Deactivate(self);
    } else if (obj == kTargetOther) {
        if (other != nullptr)
            Instance_Deactivate(other);
    } else if (obj == kTargetAll) {
        DeactivateAll(CollectActive());
    } else if (obj >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(obj);
        if (Instance_IsLive(instance))
            Instance_Deactivate(instance);
    } else if (obj >= 0 && Object_Exists(obj)) {
        // An index without an object is turned away before this walk over the room.
        DeactivateAll(Collect([obj](CInstance* instance) {
            return !instance->deactivated && Instance_IsOfObject(instance, obj);
        }));
    }
}

GS_BUILTIN_HANDLER(instance_deactivate_region)
{
    const RegionQuery region = ReadRegion(args);
    const bool notMe = Arg_GetBool(args, 5);
    DeactivateAll(Collect([&region](CInstance* instance) {
        return !instance->deactivated && RegionSelects(*instance, region);
    }));
    // The region may not have selected the caller, so its flag is tested first; without that, an
    // untouched caller would be recorded as changed.
    if (self != nullptr && notMe && !self->markedForDestruction && self->deactivated)
        Instance_Activate(self);
}

GS_BUILTIN_HANDLER(instance_activate_all)
{
    ActivateAll(CollectDeactivated());
}

GS_BUILTIN_HANDLER(instance_activate_object)
{
    const int32_t obj = Arg_GetInt32(args, 0);
    if (obj == kTargetSelf || obj == kTargetOther) {
        CInstance* instance = obj == kTargetSelf ? self : other;
        // The flag is not tested here, so an instance that is already active is recorded as
        // changed as well.
        if (instance != nullptr && !instance->markedForDestruction)
            Instance_Activate(instance);
    } else if (obj == kTargetAll) {
        ActivateAll(CollectDeactivated());
    } else if (obj >= kFirstInstanceId) {
        CInstance* instance = Instance_FindById(obj);
        // Here an id of an active instance does nothing, and no change is recorded.
        if (instance != nullptr && !instance->markedForDestruction && instance->deactivated)
            Instance_Activate(instance);
    } else if (obj >= 0) {
        ActivateAll(Collect([obj](CInstance* instance) {
            return instance->deactivated && Instance_IsOfObject(instance, obj);
        }));
    }
}

GS_BUILTIN_HANDLER(instance_activate_region)
{
    const RegionQuery region = ReadRegion(args);
    // The lambda may hold the region by reference because Collect has finished with it before
    // returning.
    ActivateAll(Collect([&region](CInstance* instance) {
        return instance->deactivated && RegionSelects(*instance, region);
    }));
}
