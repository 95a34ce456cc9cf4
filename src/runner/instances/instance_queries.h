#pragma once
// Position and collision queries over sets of instances of the current room, and the place tests
// that motion uses.
//
// The target `obj` of a query: kTargetAll (-3) means every instance of the current room's active
// list, in list order; a value of kFirstInstanceId (100000) or more is an instance id; any other
// value is an object index and means the instances of that object and of its descendants, in the
// order they joined. Instances marked for destruction or deactivated never match; with `notMe`
// the calling instance never does either. Each query returns the first instance found, or null.
#include <cstdint>

#include "core/instance_box.h"
#include "core/instance_targets.h"

class CInstance;

namespace QueryMethod {
constexpr int32_t NoObject = -1;   // obj names no object (all instances included)
constexpr int32_t Tree = 1;
constexpr int32_t Walk = 2;
}  // namespace QueryMethod
// How a query of `obj` finds its candidates.
int32_t Command_ChooseQueryMethod(int32_t obj);

CInstance* Command_CollisionPoint(CInstance* self, float x, float y, int32_t obj, bool precise, bool notMe);
CInstance* Command_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj, bool precise,
                                    bool notMe);
CInstance* Command_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj,
                                      bool precise, bool notMe);
CInstance* Command_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t obj, bool precise,
                                 bool notMe);
// instance_position: the first target instance whose precise shape covers the point.
CInstance* Command_InstancePosition(float x, float y, int32_t obj);
// position_meeting by walking the target's instances: some target instance covers the point.
bool Command_PositionMeeting(float x, float y, int32_t obj);
// position_meeting through the collision tree (for an object whose method is QueryMethod::Tree): the
// point is a whole pixel, and only the instances whose tree entry holds it are tested.
bool Command_PositionMeetingInTree(int32_t x, int32_t y, int32_t obj);
// instance_number: the live instances of the target; for an object, also the instances changed
// into exactly that object during this stage (not re-filed yet).
int32_t Command_InstanceNumber(int32_t obj);
// instance_nearest, instance_furthest: by the squared distance of the positions, the first one
// winning ties; only kTargetAll and object indices are taken (an instance id gives null).
CInstance* Command_InstanceNearest(float x, float y, int32_t obj);
CInstance* Command_InstanceFurthest(float x, float y, int32_t obj);
// instance_place: the first target instance that self would meet at (x, y).
CInstance* Command_InstancePlace(CInstance* self, float x, float y, int32_t obj);
bool Command_PlaceMeeting(CInstance* self, int32_t obj, float x, float y);
// place_empty: self at (x, y) meets no instance of the room; place_free: no solid one.
bool Command_PlaceEmpty(CInstance* self, float x, float y);
bool Command_PlaceFree(CInstance* self, float x, float y);
// position_destroy: destroys every instance of the room whose precise shape covers the point.
void Command_PositionDestroy(float x, float y);
// position_change: changes every such instance into `object`.
void Command_PositionChange(float x, float y, int32_t object, bool performEvents);
