/*
 * Moves an instance along a path by tracking its position on it as a fraction from 0 to 1.
 * StartPath checks the path and sets the origin and starting fraction; AdvancePath then steps the
 * fraction, applies the end action at either end and places the instance. A pathIndex below 0
 * means no path is followed, and AdvancePath then changes nothing.
 */
#include "core/instance_path.h"

#include <cmath>

#include "core/instance.h"
#include "core/instance_bbox.h"

namespace {

const InstancePath* FindPath(int32_t index)
{
    return g_InstanceSeams.findPath ? g_InstanceSeams.findPath(index) : nullptr;
}

// The path's direction turned by the orientation and scaled.
struct PathPlacement {
    float c;
    float s;
    float scale;

    void Place(float dx, float dy, float& outX, float& outY) const
    {
        // With y downward a positive angle turns counter-clockwise on screen: at 90 degrees (c 0,
        // s 1) the offset (100, 0) becomes (0, -100), then scaled.
        outX = (s * dy + c * dx) * scale;
        outY = (c * dy - s * dx) * scale;
    }
};

}  // namespace

void CInstance::StartPath(int32_t path, float newSpeed, float scale, float orientation, bool relative, int32_t endAction)
{
    pathIndex = path;
    if (path < 0)
        return;
    const InstancePath* motionPath = FindPath(path);
    // The negated comparison also refuses a NaN length.
    if (!motionPath || !(motionPath->GetLength() > 0.0) || scale < 0.0f) {
        pathIndex = -1;
        return;
    }
    pathSpeed = newSpeed;
    const float start = (newSpeed < 0.0f || std::isnan(newSpeed)) ? 1.0f : 0.0f;
    pathPosition = start;
    pathPositionPrevious = start;
    pathScale = scale;
    pathOrientation = orientation;
    pathEndAction = endAction;

    float px = 0.0f;
    float py = 0.0f;
    float pointSpeed = 0.0f;
    if (relative) {
        pathOriginX = x;
        pathOriginY = y;
        return;
    }
    motionPath->GetPosition(start, px, py, pointSpeed);
    SetPosition(px, py);
    // The origin is the point at 0 even when a negative speed starts at 1, because AdvancePath
    // measures offsets from that point.
    motionPath->GetPosition(0.0f, px, py, pointSpeed);
    pathOriginX = px;
    pathOriginY = py;
}

bool CInstance::AdvancePath()
{
    if (pathIndex < 0)
        return false;
    const InstancePath* path = FindPath(pathIndex);
    if (!path)
        return false;
    const double length = path->GetLength();
    if (!(length > 0.0))
        return false;

    const float r = pathOrientation * kPiSingle / 180.0f;
    const PathPlacement placement{std::cos(r), std::sin(r), pathScale};

    float px = 0.0f;
    float py = 0.0f;
    float pointSpeed = 0.0f;
    path->GetPosition(pathPosition, px, py, pointSpeed);
    // Dividing by the scale keeps the distance covered in the room the same: speed 4, point speed
    // 100 and length 200 add 0.02 at scale 1, but 0.01 at scale 2, where the placed path is twice
    // as long.
    const float step = pathSpeed * (pointSpeed / (pathScale * 100.0f));
    pathPosition = static_cast<float>(pathPosition + step / length);

    bool reachedEnd = false;
    if (pathPosition >= 1.0f || pathPosition <= 0.0f) {
        reachedEnd = pathSpeed != 0.0f;
        if (pathEndAction == PathEndAction::Stop && pathSpeed == 0.0f) {
            // A path that does not move stays where it is.
        } else if (pathEndAction == PathEndAction::Restart) {
            pathPosition = pathPosition < 0.0f ? pathPosition + 1.0f : pathPosition - 1.0f;
        } else if (pathEndAction == PathEndAction::Continue) {
            float endX = 0.0f;
            float endY = 0.0f;
            float startX = 0.0f;
            float startY = 0.0f;
            path->GetPosition(1.0f, endX, endY, pointSpeed);
            path->GetPosition(0.0f, startX, startY, pointSpeed);
            float shiftX = 0.0f;
            float shiftY = 0.0f;
            // Shifting the origin by the placed start-to-end offset makes the next lap begin where
            // this one ended.
            placement.Place(endX - startX, endY - startY, shiftX, shiftY);
            if (pathPosition < 0.0f) {
                pathOriginX -= shiftX;
                pathOriginY -= shiftY;
                pathPosition += 1.0f;
            } else {
                pathOriginX += shiftX;
                pathOriginY += shiftY;
                pathPosition -= 1.0f;
            }
        } else if (pathEndAction == PathEndAction::Reverse) {
            if (pathPosition < 0.0f) {
                pathPosition = -pathPosition;
                pathSpeed = std::fabs(pathSpeed);
            } else {
                // The overshoot is mirrored back: 1.02 becomes 0.98 and the speed turns negative.
                pathPosition = 2.0f - pathPosition;
                pathSpeed = -std::fabs(pathSpeed);
            }
        } else {
            pathPosition = 1.0f;
            // Later calls return early, but the local path pointer still places the instance below
            // this last time.
            pathIndex = -1;
        }
    }

    float startX = 0.0f;
    float startY = 0.0f;
    path->GetPosition(0.0f, startX, startY, pointSpeed);
    path->GetPosition(pathPosition, px, py, pointSpeed);
    float placedX = 0.0f;
    float placedY = 0.0f;
    placement.Place(px - startX, py - startY, placedX, placedY);
    const float newX = placedX + pathOriginX;
    const float newY = placedY + pathOriginY;

    // The setters derive direction from this step's displacement, so they must run before x and y
    // change. SetSpeed(0) then clears hspeed and vspeed but keeps that direction.
    SetHspeed(newX - x);
    SetVspeed(newY - y);
    if (speed != 0.0f)
        SetSpeed(0.0f);
    if (newX != x || newY != y) {
        x = newX;
        y = newY;
        MarkBoxDirty();
    }
    return reachedEnd;
}
