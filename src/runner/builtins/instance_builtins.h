#pragma once
// The built-ins that create, copy, change and destroy instances. A creating built-in returns the
// new instance's id as a real (-1 when nothing was made); in object-model mode instance_create and
// its depth and layer forms return the instance itself as an object value instead.
#include <cstdint>

#include "core/builtin_registry.h"

GS_BUILTIN_HANDLER(instance_create);
GS_BUILTIN_HANDLER(instance_create_depth);
GS_BUILTIN_HANDLER(instance_create_layer);
GS_BUILTIN_HANDLER(instance_copy);
GS_BUILTIN_HANDLER(instance_change);
GS_BUILTIN_HANDLER(instance_destroy);
GS_BUILTIN_HANDLER(instance_sprite);
GS_BUILTIN_HANDLER(position_destroy);
GS_BUILTIN_HANDLER(position_change);

// What compiled code calls directly. instance_create_typed: the new instance's id (its create
// event already run, with every instance it created in turn), or -1; never an object value.
int32_t instance_create_typed(float x, float y, int32_t object);
// instance_destroy applied to the given instance (nothing for null).
void instance_destroy_typed(CInstance* instance);

// instance_copy's back end: a new instance of self's object holding self's state under a new id,
// re-sorted by its copied depth after the stage; its create event runs when asked. Null when no
// room plays.
CInstance* Command_CopyInstance(CInstance& self, bool performCreate);
