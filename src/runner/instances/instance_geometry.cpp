/*
 * Changes the fields an instance's bounding box depends on and keeps its skeleton in step with its
 * sprite. The box is not recomputed here: a change sets the dirty flag and tells the collision
 * tree, and the next reader of the box pays for the computation. Writing these fields directly
 * skips both steps, so the caller must then mark the box itself.
 */
#include "runner/instances/instance_geometry.h"

#include "core/float_to_int.h"
#include "core/instance.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/instances/sprite_service.h"

void Instance_MarkBoxDirty(CInstance& instance)
{
    instance.bboxDirty = true;
    CollisionTree().MarkDirty(&instance);
}

namespace {

// A field the box depends on: a change marks the box dirty, the same value does nothing.
template <typename T>
void SetShapeField(CInstance& instance, T& field, T value)
{
    // A NaN never equals itself, so storing one marks the box every time.
    if (value == field)
        return;
    field = value;
    Instance_MarkBoxDirty(instance);
}

}  // namespace

void Instance_SetPosition(CInstance& instance, float x, float y)
{
    // Both coordinates are compared together, so a diagonal move marks the box once.
    if (x == instance.x && y == instance.y)
        return;
    instance.x = x;
    instance.y = y;
    Instance_MarkBoxDirty(instance);
}

void Instance_SetXScale(CInstance& instance, float scale) { SetShapeField(instance, instance.imageXScale, scale); }

void Instance_SetYScale(CInstance& instance, float scale) { SetShapeField(instance, instance.imageYScale, scale); }

void Instance_SetAngle(CInstance& instance, float angle) { SetShapeField(instance, instance.imageAngle, angle); }

void Instance_SetMaskIndex(CInstance& instance, int32_t mask) { SetShapeField(instance, instance.maskIndex, mask); }

void Instance_SetSprite(CInstance& instance, int32_t sprite)
{
    // Stored before the skeleton is rebuilt, since Instance_Skeleton reads the index from the
    // instance.
    instance.spriteIndex = sprite;
    InstanceSpriteInfo info;
    int32_t frames = 0;
    // With an unknown sprite the old skeleton is kept and frames stays 0.
    if (Sprites().Find(sprite, info)) {
        frames = info.frameCount;
        delete instance.skeleton;
        instance.skeleton = nullptr;
        Instance_Skeleton(instance);
    }
    // An image index of 3.7 counts as frame 3: it survives with 4 frames and restarts with 3.
    if (Float_ToInt32Trunc(instance.imageIndex) >= frames)
        instance.imageIndex = 0.0f;
    Instance_MarkBoxDirty(instance);
}

InstanceSkeleton* Instance_Skeleton(CInstance& instance)
{
    if (instance.skeleton)
        return instance.skeleton;
    InstanceSpriteInfo info;
    // The skeleton is made on first use and kept; the instance owns it until Instance_SetSprite
    // deletes it.
    if (Sprites().Find(instance.spriteIndex, info) && info.kind == kSpriteKindSkeleton)
        instance.skeleton = Sprites().MakeSkeleton(instance.spriteIndex);
    return instance.skeleton;
}

int32_t Instance_ImageNumber(CInstance& instance)
{
    InstanceSpriteInfo info;
    if (!Sprites().Find(instance.spriteIndex, info))
        return 0;
    if (info.kind == kSpriteKindSkeleton) {
        // If no skeleton can be made, the sprite's own frame count is the answer.
        if (InstanceSkeleton* state = Instance_Skeleton(instance))
            return state->FrameCount();
    }
    return info.frameCount;
}
