#pragma once
// The integer bounding box of an instance, from its mask sprite's box, origin, scale, angle and
// position. All box arithmetic is single precision; coordinates become integers by the coordinate
// mode: the nearest integer with ties to even, or truncation toward zero under the collision-tree
// option of the game.
#include <cstdint>

#include "core/float_to_int.h"
#include "core/instance_skeleton.h"

class CInstance;

// pi as the geometry code uses it: the single-precision value 3.1415927.
constexpr float kPiSingle = 3.1415927f;

// By the coordinate mode.
int32_t Box_ToCoordinate(float value);

// The sprite with this index exists (no negative index does).
bool Sprite_Exists(int32_t index);
// The instance has a sprite box to test: its sprite or its mask exists.
bool Instance_HasSpriteOrMask(const CInstance& instance);

// Computes the instance's box and clears its dirty flag; when `tellCollision`, the collision
// structure re-files the instance from its old box.
void Compute_BoundingBox(CInstance& instance, bool tellCollision);

// The instance's box, computed first (telling the collision structure) when it is marked dirty.
const InstanceBox& Instance_FreshBox(CInstance& instance);

// The common start of every collision test: the skeleton's box for the current frame when it
// gives one (then the mask counts as precise), else the box computed when dirty.
void Instance_PrepareBox(CInstance& instance);

// The instance's frame placed for a precise test: frame from image_index, its box, x and y as
// coordinates, scales and angle.
InstancePlacement Instance_Placement(const CInstance& instance);
