#pragma once
// The instance's geometry: position, scales, angle, mask and sprite. Each setter stores only a
// changed value and then marks the bounding box dirty, which the collision tree hears of.
#include <cstdint>

class CInstance;
class InstanceSkeleton;

// Marks the box dirty and tells the collision tree.
void Instance_MarkBoxDirty(CInstance& instance);

void Instance_SetPosition(CInstance& instance, float x, float y);
void Instance_SetXScale(CInstance& instance, float scale);
void Instance_SetYScale(CInstance& instance, float scale);
void Instance_SetAngle(CInstance& instance, float angle);
void Instance_SetMaskIndex(CInstance& instance, int32_t mask);
// sprite_index := sprite (always marks the box): an existing sprite replaces the skeleton state
// (a skeleton sprite gets a new one); image_index restarts at 0 when it lies past the sprite's
// frames (every image index of a missing sprite does).
void Instance_SetSprite(CInstance& instance, int32_t sprite);

// The instance's skeleton state, made first when its sprite is a skeleton sprite; else null.
InstanceSkeleton* Instance_Skeleton(CInstance& instance);
// image_number: the skeleton's frame count for a skeleton sprite, else the sprite's frames; 0
// without a sprite.
int32_t Instance_ImageNumber(CInstance& instance);
