/*
 * Turns an instance's position, scale, angle and mask sprite into an inclusive integer bounding
 * box, and passes the old box on so the collision tree can move its entry. Boxes are computed
 * lazily: bboxDirty marks a stale one, and Instance_FreshBox or Instance_PrepareBox brings it up
 * to date before use. Skeleton instances may supply their own box instead.
 */
#include "runner/instances/instance_bbox.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/instance.h"
#include "runner/load/game_options.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/sprite_service.h"

namespace {

// The right and bottom edges are inclusive: one less than the converted far edge. Wraps like the
// processor's integer subtraction (INT32_MIN, the conversion of a NaN, becomes INT32_MAX).
int32_t MinusOne(int32_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value) - 1u);
}

// Takes 64 bits so that callers can subtract int32 edges and origins without overflow before the
// value is rounded to single precision.
float IntToFloat(int64_t value)
{
    return static_cast<float>(value);
}

}  // namespace

// The collision-tree option also changes the rounding: 10.7 becomes 10 with it and 11 without it,
// so boxes can differ by one between the modes.
int32_t Box_ToCoordinate(float value)
{
    return GameOptions_Get().Has(kOptionCollisionTree) ? Float_ToInt32Trunc(value) : Float_ToInt32Nearest(value);
}

void Compute_BoundingBox(CInstance& instance, bool tellCollision)
{
    // Copied before the reference below is written through, since the tree still has the instance
    // filed under this box.
    const InstanceBox oldBox = instance.bbox;
    InstanceBox& box = instance.bbox;
    InstanceSpriteInfo sprite;
    const bool hasSprite = Sprites().Find(instance.MaskSpriteIndex(), sprite);

    if (!hasSprite) {
        // Without a sprite the box is the single point of the position, truncated in both modes.
        box.left = box.right = Float_ToInt32Trunc(instance.x);
        box.top = box.bottom = Float_ToInt32Trunc(instance.y);
        instance.preciseMask = false;
    } else if (instance.imageAngle == 0.0f) {
        const InstanceBox& s = sprite.box;
        // With sprite columns 0 to 15, origin 8, scale 2 and x = 100, left is -16 + 100 = 84 and
        // the far edge 32 + 84 = 116, stored as 115.
        const float left = IntToFloat(int64_t{s.left} - sprite.originX) * instance.imageXScale + instance.x;
        const float right = IntToFloat(int64_t{s.right} - s.left + 1) * instance.imageXScale + left;
        const float top = IntToFloat(int64_t{s.top} - sprite.originY) * instance.imageYScale + instance.y;
        const float bottom = IntToFloat(int64_t{s.bottom} - s.top + 1) * instance.imageYScale + top;
        box.left = Box_ToCoordinate(left);
        box.right = Box_ToCoordinate(right);
        // A negative scale puts the far edge first. The exchange comes before the subtraction so
        // that one is taken from the larger edge: scale -1 in the example above gives 108 and 92,
        // stored as 92 to 107.
        if (box.right < box.left)
            std::swap(box.left, box.right);
        box.top = Box_ToCoordinate(top);
        box.bottom = Box_ToCoordinate(bottom);
        if (box.bottom < box.top)
            std::swap(box.top, box.bottom);
        box.right = MinusOne(box.right);
        box.bottom = MinusOne(box.bottom);
    } else {
        const InstanceBox& s = sprite.box;
        const float x0 = IntToFloat(int64_t{std::min(s.left, s.right)} - sprite.originX) * instance.imageXScale;
        const float x1 = IntToFloat(int64_t{std::max(s.left, s.right)} - sprite.originX + 1) * instance.imageXScale;
        const float y0 = IntToFloat(int64_t{std::min(s.top, s.bottom)} - sprite.originY) * instance.imageYScale;
        const float y1 = IntToFloat(int64_t{std::max(s.top, s.bottom)} - sprite.originY + 1) * instance.imageYScale;
        const float theta = instance.imageAngle * kPiSingle / 180.0f;
        const float c = std::cos(theta);
        const float sn = std::sin(theta);
        const float x = instance.x;
        const float y = instance.y;
        // Each corner is a sum of one x term and one y term, so the extremes of the terms add up
        // to the extremes of the box without visiting four corners. The y axis points down, hence
        // the subtracted sine. A 16 by 8 sprite with origin 0, turned 90 degrees at (0,0), covers
        // columns 0 to 7 and rows -16 to -1.
        box.left = Box_ToCoordinate(x + std::min(c * x0, c * x1) + std::min(sn * y0, sn * y1));
        box.right = MinusOne(Box_ToCoordinate(x + std::max(c * x0, c * x1) + std::max(sn * y0, sn * y1)));
        box.top = Box_ToCoordinate(y + std::min(c * y0, c * y1) - std::max(sn * x0, sn * x1));
        box.bottom = MinusOne(Box_ToCoordinate(y + std::max(c * y0, c * y1) - std::min(sn * x0, sn * x1)));
    }
    if (hasSprite)
        instance.preciseMask = sprite.precise;

    instance.bboxDirty = false;
    // Without this call a tree entry stays under the old box.
    if (tellCollision)
        CollisionTree().UpdateBox(&instance, oldBox);
}

bool Sprite_Exists(int32_t index)
{
    InstanceSpriteInfo info;
    return index >= 0 && Sprites().Find(index, info);
}

bool Instance_HasSpriteOrMask(const CInstance& instance)
{
    return Sprite_Exists(instance.spriteIndex) || Sprite_Exists(instance.maskIndex);
}

// The reference is to the instance's own box, so a later computation changes what the caller sees;
// copy it to keep it.
const InstanceBox& Instance_FreshBox(CInstance& instance)
{
    if (instance.bboxDirty)
        Compute_BoundingBox(instance, true);
    return instance.bbox;
}

InstancePlacement Instance_Placement(const CInstance& instance)
{
    InstancePlacement place;
    place.frame = Float_ToInt32Trunc(instance.imageIndex);
    // The box is copied as it stands, even when dirty, so callers that need it bring it up to date
    // first.
    place.box = instance.bbox;
    place.x = Box_ToCoordinate(instance.x);
    place.y = Box_ToCoordinate(instance.y);
    place.xscale = instance.imageXScale;
    place.yscale = instance.imageYScale;
    place.angle = instance.imageAngle;
    return place;
}

void Instance_PrepareBox(CInstance& instance)
{
    if (instance.skeleton) {
        // Only the frame is used from the placement here, so a stale box in it does no harm.
        const InstancePlacement place = Instance_Placement(instance);
        if (instance.skeleton->ComputeBoundingBox(instance.bbox, place.frame, instance.x, instance.y,
                                                  instance.imageXScale, instance.imageYScale, instance.imageAngle)) {
            instance.bboxDirty = false;
            instance.preciseMask = true;
            return;
        }
    }
    // Reached without a skeleton or when the skeleton gives no box; the sprite box is then
    // computed only if it is dirty.
    Instance_FreshBox(instance);
}
