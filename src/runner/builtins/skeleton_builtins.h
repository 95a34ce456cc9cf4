#pragma once
// The skeleton built-ins: scripts drive the skeletal animation of the calling instance's skeleton
// sprite (animations on tracks, mixes, skins, slot attachments, attachments made from sprites,
// bone set-up and posed values through maps, drawing of its bounding polygons), draw any skeleton
// sprite directly, and list a skeleton sprite's animations, skins and slots into script lists.
// Without a skeleton of its own an instance gets each row's default result and nothing changes;
// the list rows report "<row>: Sprite is not a Skeleton" for a sprite that is none.
#include <span>

#include "core/builtin_registry.h"

// The family's rows in their fixed order.
std::span<const BuiltinRow> Skeleton_BuiltinRows();
// Appends them to the built-in table.
void Skeleton_RegisterBuiltins();
