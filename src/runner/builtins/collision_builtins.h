#pragma once
// The instance query and collision built-ins: finding instances by object, position, trial move
// or shape, and the distance queries. Targets are read as int32: -1 self, -2 other, -3 every
// instance of the room, -4 noone, an object index (with its descendants) or an instance id; only
// live instances (neither destroyed nor deactivated) are found. A found instance is returned as its
// id (a real), nothing found as -4.
//
// The handlers are entered into the registry by Game_RegisterBuiltins (place_free, place_empty,
// place_meeting, distance_to_point and distance_to_object within the motion block).
#include <cstdint>

#include "core/builtin_registry.h"

struct ScriptValue;
class CInstance;

GS_BUILTIN_HANDLER(instance_find);
GS_BUILTIN_HANDLER(instance_exists);
GS_BUILTIN_HANDLER(instance_number);
GS_BUILTIN_HANDLER(instance_position);
GS_BUILTIN_HANDLER(instance_nearest);
GS_BUILTIN_HANDLER(instance_furthest);
GS_BUILTIN_HANDLER(instance_place);
GS_BUILTIN_HANDLER(instance_id_get);
GS_BUILTIN_HANDLER(place_free);
GS_BUILTIN_HANDLER(place_empty);
GS_BUILTIN_HANDLER(place_meeting);
GS_BUILTIN_HANDLER(position_empty);
GS_BUILTIN_HANDLER(position_meeting);
GS_BUILTIN_HANDLER(collision_point);
GS_BUILTIN_HANDLER(collision_rectangle);
GS_BUILTIN_HANDLER(collision_circle);
GS_BUILTIN_HANDLER(collision_ellipse);
GS_BUILTIN_HANDLER(collision_line);
GS_BUILTIN_HANDLER(distance_to_point);
GS_BUILTIN_HANDLER(distance_to_object);

// What compiled code calls directly: instance_exists and instance_number without the dispatcher.
bool instance_exists_typed(CInstance* self, CInstance* other, int32_t obj);
int32_t instance_number_typed(CInstance* self, CInstance* other, int32_t obj);

// The smallest distance between the bounding boxes of a and b (0 when they touch or overlap);
// 1000000 when a is missing, is b, or is destroyed or deactivated.
float Instance_BoxDistance(CInstance* a, CInstance* b);
