/*
 * Answers whether an instance meets a shape or another instance, going from cheap tests to costly
 * ones. Each test first brings the integer box up to date, rejects on it, and only then goes on to
 * the skeleton or the sprite mask. Boxes hold inclusive pixel edges, so comparisons use right + 1
 * and bottom + 1 as the far limits. Pairs with a skeleton on either side take their own path,
 * which needs the skeleton owner as first argument. The tests are not read-only: they may rewrite
 * an instance's box, its dirty flag and its preciseMask.
 */
#include "runner/instances/instance_collision.h"

#include <algorithm>
#include <utility>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_mask.h"
#include "runner/instances/sprite_service.h"

namespace {

bool CollideSkeletons(CInstance& a, CInstance& b, bool precise);

bool FindSprite(int32_t index, InstanceSpriteInfo& info)
{
    return Sprites().Find(index, info);
}

// The mask sprite exists and has frames; its masks are ready for a mask test.
bool FindUsableMaskSprite(const CInstance& instance, InstanceSpriteInfo& info)
{
    return Sprites().FindMasked(instance.MaskSpriteIndex(), info) && info.frameCount > 0;
}

// Edges as floats for comparisons with room coordinates; the far edges one past the box.
float Edge(int32_t value) { return static_cast<float>(value); }
// The sum is made in 64 bits because the largest int32_t plus one would overflow. A box ending at
// 31 gives 32.
float PastEdge(int32_t value) { return static_cast<float>(int64_t{value} + 1); }

// The rectangle rejection shared by the rectangle, ellipse and line tests.
bool MissesBox(const CInstance& instance, float minX, float minY, float maxX, float maxY)
{
    const InstanceBox& box = instance.bbox;
    // For a box from 0 to 31, a shape starting at 32 misses and one starting at 31.5 meets, while
    // a shape ending exactly at 0 still meets. An instance marked for destruction counts as a
    // miss, so callers need no check of their own.
    return PastEdge(box.right) <= minX || Edge(box.left) > maxX || PastEdge(box.bottom) <= minY ||
           Edge(box.top) > maxY || instance.markedForDestruction;
}

// Edges are inclusive: 0..9 and 9..19 overlap, 0..9 and 10..19 do not, since 10 < 9 + 1 fails. The
// 64-bit sums keep the + 1 from overflowing.
bool BoxesOverlap(const InstanceBox& a, const InstanceBox& b)
{
    return int64_t{b.left} < int64_t{a.right} + 1 && int64_t{a.left} < int64_t{b.right} + 1 &&
           int64_t{b.top} < int64_t{a.bottom} + 1 && int64_t{a.top} < int64_t{b.bottom} + 1;
}

// Corners may come in any order; each axis is sorted before it is turned into integers.
InstanceBox OrderedRectangle(float x1, float y1, float x2, float y2)
{
    return {Box_ToCoordinate(std::min(x1, x2)), Box_ToCoordinate(std::min(y1, y2)), Box_ToCoordinate(std::max(x1, x2)),
            Box_ToCoordinate(std::max(y1, y2))};
}

// Whether two instances meet when at least `a` has a skeleton: each skeleton's box for its frame
// first, then the skeleton's own test against the other's skeleton or sprite.
bool CollideSkeletons(CInstance& a, CInstance& b, bool precise)
{
    if (!a.skeleton)
        return Collision_Instance(a, b, precise);
    // Both boxes must be current before they are compared, so each skeleton writes straight into
    // its instance's box for the frame now shown.
    for (CInstance* instance : {&b, &a}) {
        if (!instance->skeleton)
            continue;
        const InstancePlacement place = Instance_Placement(*instance);
        if (instance->skeleton->ComputeBoundingBox(instance->bbox, place.frame, instance->x, instance->y,
                                                   instance->imageXScale, instance->imageYScale,
                                                   instance->imageAngle)) {
            // Clearing the flag keeps Instance_FreshBox below from replacing the skeleton's box
            // with the computed one. When the skeleton gives no box, the flag stays as it was and
            // Instance_FreshBox decides.
            instance->bboxDirty = false;
            instance->preciseMask = true;
        }
    }
    Instance_FreshBox(b);
    Instance_FreshBox(a);
    if (!BoxesOverlap(a.bbox, b.bbox))
        return false;
    InstanceSpriteInfo spriteB;
    // The second instance needs a usable mask sprite even when it has a skeleton of its own;
    // without one the pair never meets.
    if (!FindUsableMaskSprite(b, spriteB))
        return false;
    InstanceSpriteInfo spriteA;
    // The first instance's precision comes from its own sprite, not its mask sprite, and a missing
    // sprite counts as not precise.
    const bool aPrecise = FindSprite(a.spriteIndex, spriteA) && spriteA.precise;
    // One precise side is enough to go on to the shape test; with none, the overlapping boxes
    // decide.
    if (!precise || (!aPrecise && !spriteB.precise))
        return true;
    const InstancePlacement placeA = Instance_Placement(a);
    const InstancePlacement placeB = Instance_Placement(b);
    if (b.skeleton)
        return a.skeleton->CollideSkeleton(placeA, *b.skeleton, placeB);
    return a.skeleton->CollideSprite(placeA, spriteB, placeB);
}

}   // namespace

// For the rectangle 0, 0, 10, 6 the centre is (5, 3) and the radii are 5 and 3. The point (5, 0)
// gives 0 + 1 = 1 and is inside, as the rim counts; the corner (0, 0) gives 2 and is outside.
bool Rect_PointInEllipse(const InstanceBox& rectangle, double px, double py)
{
    // Sums and differences are 64-bit so that extreme edges cannot overflow. Halving drops the
    // remainder: edges 0 and 5 give centre 2 and radius 2.
    const int64_t cx = (int64_t{rectangle.left} + rectangle.right) / 2;
    const int64_t cy = (int64_t{rectangle.top} + rectangle.bottom) / 2;
    const int64_t rx = (int64_t{rectangle.right} - rectangle.left) / 2;
    const int64_t ry = (int64_t{rectangle.bottom} - rectangle.top) / 2;
    // A radius of 0 divides by zero in floating point: infinity or NaN, both outside.
    const double u = (px - static_cast<double>(cx)) / static_cast<double>(rx);
    const double v = (py - static_cast<double>(cy)) / static_cast<double>(ry);
    // A NaN makes this comparison false, which is what puts the point outside.
    return u * u + v * v <= 1.0;
}

bool Instance_CollidePoint(CInstance& instance, float px, float py, bool precise)
{
    Instance_PrepareBox(instance);
    // The near edges are inside and the far limits outside: a box from 0 to 31 takes 0 <= px < 32.
    if (px >= PastEdge(instance.bbox.right) || px < Edge(instance.bbox.left) || py >= PastEdge(instance.bbox.bottom) ||
        py < Edge(instance.bbox.top) || instance.markedForDestruction)
        return false;
    InstanceSpriteInfo sprite;
    // A point needs a usable mask sprite even for an imprecise hit, unlike the rectangle, ellipse
    // and line tests, which can answer from the box alone.
    if (!FindUsableMaskSprite(instance, sprite))
        return false;
    if (!precise || !sprite.precise)
        return true;
    const InstancePlacement place = Instance_Placement(instance);
    // Conversion follows the box test, so 31.7 passes a box ending at 31 and then reaches the mask
    // as 32 by nearest or 31 by truncation.
    const int32_t ix = Box_ToCoordinate(px);
    const int32_t iy = Box_ToCoordinate(py);
    if (instance.skeleton)
        return instance.skeleton->CollidePoint(place, ix, iy);
    return Mask_CollidePoint(sprite, place, ix, iy);
}

bool Instance_CollideRectangle(CInstance& instance, float x1, float y1, float x2, float y2, bool precise)
{
    Instance_PrepareBox(instance);
    if (MissesBox(instance, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)))
        return false;
    // The box answer is final unless both the caller and the instance's preciseMask ask for more,
    // so the sprite is looked up only when needed.
    if (!precise || !instance.preciseMask)
        return true;
    InstanceSpriteInfo sprite;
    if (!FindUsableMaskSprite(instance, sprite))
        return false;
    const InstancePlacement place = Instance_Placement(instance);
    const InstanceBox rectangle = OrderedRectangle(x1, y1, x2, y2);
    if (instance.skeleton)
        return instance.skeleton->CollideRectangle(place, rectangle);
    return Mask_CollideRectangle(sprite, place, rectangle);
}

bool Instance_CollideEllipse(CInstance& instance, float x1, float y1, float x2, float y2, bool precise)
{
    Instance_PrepareBox(instance);
    if (MissesBox(instance, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)))
        return false;
    // An ellipse with no width or height after rounding is tested as a rectangle; x from 9.9 to
    // 10.2 is 10 on both sides. This check uses the nearest integer whatever the coordinate mode.
    if (Float_ToInt32Nearest(x1) == Float_ToInt32Nearest(x2) || Float_ToInt32Nearest(y1) == Float_ToInt32Nearest(y2))
        return Instance_CollideRectangle(instance, x1, y1, x2, y2, precise);

    const InstanceBox ellipse = OrderedRectangle(x1, y1, x2, y2);
    const float centreX = (x1 + x2) / 2.0f;
    const float centreY = (y1 + y2) / 2.0f;
    // Only a box lying diagonally from the centre can sit in a corner of the rectangle that the
    // ellipse does not reach. It is rejected when none of its own corners is inside. For an
    // ellipse in 0, 0, 10, 10 and a box starting at (9, 9), that corner gives 0.64 + 0.64 = 1.28,
    // so there is no hit.
    const bool besideX = centreX < Edge(instance.bbox.left) || centreX > Edge(instance.bbox.right);
    const bool besideY = centreY < Edge(instance.bbox.top) || centreY > Edge(instance.bbox.bottom);
    if (besideX && besideY && !Rect_PointInEllipse(ellipse, instance.bbox.left, instance.bbox.top) &&
        !Rect_PointInEllipse(ellipse, instance.bbox.left, instance.bbox.bottom) &&
        !Rect_PointInEllipse(ellipse, instance.bbox.right, instance.bbox.top) &&
        !Rect_PointInEllipse(ellipse, instance.bbox.right, instance.bbox.bottom))
        return false;

    if (!precise || !instance.preciseMask)
        return true;
    InstanceSpriteInfo sprite;
    if (!FindUsableMaskSprite(instance, sprite))
        return false;
    const InstancePlacement place = Instance_Placement(instance);
    if (instance.skeleton)
        return instance.skeleton->CollideEllipse(place, ellipse);
    return Mask_CollideEllipse(sprite, place, ellipse);
}

bool Instance_CollideLine(CInstance& instance, float x1, float y1, float x2, float y2, bool precise)
{
    Instance_PrepareBox(instance);
    if (MissesBox(instance, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)))
        return false;
    // The clipping below expects the ends from left to right. Swapping both coordinates keeps the
    // segment itself the same.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The rejection above keeps x1 < x2 whenever an end is clipped: no division by zero.
    const float left = Edge(instance.bbox.left);
    const float pastRight = PastEdge(instance.bbox.right);
    if (x1 < left) {
        // Moves the left end along the segment to the box edge. From (0, 0) to (10, 10) with the
        // edge at 4, y1 becomes 4 * 10 / 10 + 0 = 4. y1 must be worked out before x1 is
        // overwritten.
        y1 = (left - x1) * (y2 - y1) / (x2 - x1) + y1;
        x1 = left;
    }
    if (pastRight < x2) {
        // The slope is taken from the segment as already cut on the left, which has the same
        // slope. Continuing the example with the far limit at 8, y2 becomes -2 * 6 / 6 + 10 = 8.
        y2 = (pastRight - x2) * (y2 - y1) / (x2 - x1) + y2;
        x2 = pastRight;
    }
    const float top = Edge(instance.bbox.top);
    const float pastBottom = PastEdge(instance.bbox.bottom);
    // Within the box's columns the segment misses only if both ends lie above the top or both lie
    // at or past the far limit; a steep segment crossing the whole height still hits.
    if ((top > y1 && top > y2) || (pastBottom <= y1 && pastBottom <= y2))
        return false;

    if (!precise || !instance.preciseMask)
        return true;
    InstanceSpriteInfo sprite;
    if (!FindUsableMaskSprite(instance, sprite))
        return false;
    const InstancePlacement place = Instance_Placement(instance);
    // The clipped ends are what the mask gets, so it is asked only about the stretch across the
    // box.
    const int32_t ix1 = Box_ToCoordinate(x1);
    const int32_t iy1 = Box_ToCoordinate(y1);
    const int32_t ix2 = Box_ToCoordinate(x2);
    const int32_t iy2 = Box_ToCoordinate(y2);
    if (instance.skeleton)
        return instance.skeleton->CollideLine(place, ix1, iy1, ix2, iy2);
    return Mask_CollideLine(sprite, place, ix1, iy1, ix2, iy2);
}

bool Collision_Instance(CInstance& a, CInstance& b, bool precise)
{
    // Marked instances are turned away here because BoxesOverlap, unlike MissesBox, does not look
    // at the mark.
    if (&a == &b || a.markedForDestruction || b.markedForDestruction)
        return false;
    if (a.skeleton)
        return CollideSkeletons(a, b, precise);
    // The arguments are swapped so that the skeleton owner comes first, as CollideSkeletons needs.
    if (b.skeleton)
        return CollideSkeletons(b, a, precise);
    Instance_FreshBox(b);
    Instance_FreshBox(a);
    if (!BoxesOverlap(a.bbox, b.bbox))
        return false;
    InstanceSpriteInfo spriteA;
    InstanceSpriteInfo spriteB;
    // Both sides need a usable mask sprite even when the overlapping boxes would settle the
    // answer.
    if (!FindUsableMaskSprite(a, spriteA) || !FindUsableMaskSprite(b, spriteB))
        return false;
    if (!precise || (!spriteA.precise && !spriteB.precise))
        return true;
    return Mask_CollideSprites(spriteA, Instance_Placement(a), spriteB, Instance_Placement(b));
}
