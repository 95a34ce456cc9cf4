#pragma once
// Creating, changing and destroying instances of the current room together with their events.
// A command naming an object or sprite that does not exist reports a non-fatal runtime error
// (a fixed text and the number) and does nothing.
#include <cstdint>

class CInstance;

// instance_create: a new instance of `object` at (x, y) in the current room, its create event
// run; null when the object does not exist or no room plays.
CInstance* Command_CreateInstance(int32_t object, float x, float y);
// action_create_object_motion: the same, with speed and then direction set through their setters
// before the create event runs, so that the event sees them.
CInstance* Command_CreateMovingInstance(int32_t object, float x, float y, float speed, float direction);
// instance_create_depth: the same at the given depth.
CInstance* Command_CreateInstanceDepth(int32_t object, float x, float y, float depth);
// instance_create_layer: the same on the current room's layer of that id or name; a missing layer
// prints "Specified layer does not exist" on the console (no error report) and gives null.
CInstance* Command_CreateInstanceLayer(int32_t object, float x, float y, int32_t layerId);
CInstance* Command_CreateInstanceLayerName(int32_t object, float x, float y, const char* layerName);
// instance_destroy: runs the destroy event once and marks the instance; it stays in every list,
// skipped by walks and queries, until the room's removal pass.
void Command_DestroyInstance(CInstance* instance);
// instance_change: into `object` (nothing when it is already that object); with `performEvents`
// the old destroy event (unless it already ran) before and the new create event after.
void Command_ChangeInstance(CInstance* instance, int32_t object, bool performEvents);
// instance_sprite and the sprite actions.
void Command_SetSprite(CInstance* instance, int32_t sprite);

// The instances marked for destruction since the last removal pass, which resets the count.
int32_t Command_DestroyedCount();
void Command_ResetDestroyedCount();
