/*
 * Moves instances along motion paths. Instance_StartPath checks the path and stores the state of
 * the journey in the instance; each Instance_AdvancePath then moves `pathPosition`, a fraction of
 * the path from 0 to 1, applies the end action and writes the new x and y. Both rely on
 * `pathOriginX` and `pathOriginY` being the room point where the path's position 0 lands. A
 * negative `pathIndex` means that no path is followed.
 */
#include "runner/instances/instance_path.h"

#include <cmath>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_motion.h"
#include "draw/path_table.h"

namespace {

// The path's direction turned by the orientation and scaled.
struct PathPlacement {
    float c;
    float s;
    float scale;

    void Place(float dx, float dy, float& outX, float& outY) const
    {
        // Turns counter-clockwise with y growing downwards: at orientation 90 (c about 0, s = 1)
        // the offset (10, 0) becomes (0, -10), straight up.
        outX = (s * dy + c * dx) * scale;
        outY = (c * dy - s * dx) * scale;
    }
};

}  // namespace

void Instance_StartPath(CInstance& instance, int32_t path, float newSpeed, float scale, float orientation,
                        bool relative, int32_t endAction)
{
    instance.pathIndex = path;
    if (path < 0)
        return;
    const CMotionPath* motionPath = Path_Get(path);
    // Written as a negation so that a NaN length is refused too. Instance_AdvancePath divides by
    // the length.
    if (!motionPath || !(motionPath->GetLength() > 0.0) || scale < 0.0f) {
        instance.pathIndex = -1;
        return;
    }
    instance.pathSpeed = newSpeed;
    const float start = (newSpeed < 0.0f || std::isnan(newSpeed)) ? 1.0f : 0.0f;
    instance.pathPosition = start;
    instance.pathPositionPrevious = start;
    instance.pathScale = scale;
    instance.pathOrientation = orientation;
    instance.pathEndAction = endAction;

    float px = 0.0f;
    float py = 0.0f;
    float pointSpeed = 0.0f;
    // The instance stays put here; its present position becomes the origin, and the first advance
    // places it from there.
    if (relative) {
        instance.pathOriginX = instance.x;
        instance.pathOriginY = instance.y;
        return;
    }
    motionPath->GetPosition(start, px, py, pointSpeed);
    Instance_SetPosition(instance, px, py);
    // A second lookup, because the origin belongs to position 0 even when a negative speed has
    // just put the instance at position 1.
    motionPath->GetPosition(0.0f, px, py, pointSpeed);
    instance.pathOriginX = px;
    instance.pathOriginY = py;
}

bool Instance_AdvancePath(CInstance& instance)
{
    if (instance.pathIndex < 0)
        return false;
    const CMotionPath* path = Path_Get(instance.pathIndex);
    if (!path)
        return false;
    const double length = path->GetLength();
    if (!(length > 0.0))
        return false;

    const float r = instance.pathOrientation * kPiSingle / 180.0f;
    const PathPlacement placement{std::cos(r), std::sin(r), instance.pathScale};

    float px = 0.0f;
    float py = 0.0f;
    float pointSpeed = 0.0f;
    path->GetPosition(instance.pathPosition, px, py, pointSpeed);
    // The path's own speed at this point is a percentage, and dividing by the scale keeps the
    // speed in room pixels. With pathSpeed 4, point speed 100 and scale 2 the step is 2 path
    // units; on a path 200 long the position grows by 0.01, which covers 4 pixels in the room.
    const float step = instance.pathSpeed * (pointSpeed / (instance.pathScale * 100.0f));
    instance.pathPosition = static_cast<float>(instance.pathPosition + step / length);

    bool reachedEnd = false;
    if (instance.pathPosition >= 1.0f || instance.pathPosition <= 0.0f) {
        reachedEnd = instance.pathSpeed != 0.0f;
        // Without this case a path started with speed 0 would sit at position 0, count as ended
        // and be sent to position 1 by the last branch.
        if (instance.pathEndAction == PathEndAction::Stop && instance.pathSpeed == 0.0f) {
            // A path that does not move stays where it is.
        } else if (instance.pathEndAction == PathEndAction::Restart) {
            // The overshoot is carried into the next lap: 1.02 becomes 0.02, and -0.02 becomes
            // 0.98.
            instance.pathPosition =
                instance.pathPosition < 0.0f ? instance.pathPosition + 1.0f : instance.pathPosition - 1.0f;
        } else if (instance.pathEndAction == PathEndAction::Continue) {
            float endX = 0.0f;
            float endY = 0.0f;
            float startX = 0.0f;
            float startY = 0.0f;
            path->GetPosition(1.0f, endX, endY, pointSpeed);
            path->GetPosition(0.0f, startX, startY, pointSpeed);
            float shiftX = 0.0f;
            float shiftY = 0.0f;
            // The origin moves by the placed distance from the path's first point to its last, so
            // the next lap begins where this one ended. An unturned, unscaled path from (0, 0) to
            // (50, 0) shifts it 50 to the right per lap.
            placement.Place(endX - startX, endY - startY, shiftX, shiftY);
            if (instance.pathPosition < 0.0f) {
                instance.pathOriginX -= shiftX;
                instance.pathOriginY -= shiftY;
                instance.pathPosition += 1.0f;
            } else {
                instance.pathOriginX += shiftX;
                instance.pathOriginY += shiftY;
                instance.pathPosition -= 1.0f;
            }
        } else if (instance.pathEndAction == PathEndAction::Reverse) {
            if (instance.pathPosition < 0.0f) {
                instance.pathPosition = -instance.pathPosition;
                instance.pathSpeed = std::fabs(instance.pathSpeed);
            } else {
                // The overshoot is mirrored at the end, 1.03 becoming 0.97, and the sign of the
                // speed is forced, so the instance then travels back.
                instance.pathPosition = 2.0f - instance.pathPosition;
                instance.pathSpeed = -std::fabs(instance.pathSpeed);
            }
        } else {
            instance.pathPosition = 1.0f;
            // Ends the following from the next step on; `path` is still held, so the code below
            // places the instance at position 1.
            instance.pathIndex = -1;
        }
    }

    float startX = 0.0f;
    float startY = 0.0f;
    path->GetPosition(0.0f, startX, startY, pointSpeed);
    path->GetPosition(instance.pathPosition, px, py, pointSpeed);
    float placedX = 0.0f;
    float placedY = 0.0f;
    placement.Place(px - startX, py - startY, placedX, placedY);
    const float newX = placedX + instance.pathOriginX;
    const float newY = placedY + instance.pathOriginY;

    // Storing the displacement as speeds makes the direction point along the path. Setting the
    // speed to 0 afterwards clears hspeed and vspeed but keeps that direction, so no speed is left
    // to move the instance a second time.
    Instance_SetHspeed(instance, newX - instance.x);
    Instance_SetVspeed(instance, newY - instance.y);
    if (instance.speed != 0.0f)
        Instance_SetSpeed(instance, 0.0f);
    if (newX != instance.x || newY != instance.y) {
        instance.x = newX;
        instance.y = newY;
        Instance_MarkBoxDirty(instance);
    }
    return reachedEnd;
}
