/*
 * Keeps an instance's two descriptions of motion in step: speed with direction, and hspeed with
 * vspeed. A setter changes one side and then rebuilds the other, UpdateSpeedDirection from the
 * components and UpdateHVSpeed from speed and direction. Y grows downward, so a positive vspeed
 * alone points to 270 degrees.
 */
#include "core/instance_motion.h"

#include <cmath>

#include "core/instance.h"
#include "core/instance_bbox.h"

float Motion_SnapToWhole(float value)
{
    const float whole = std::nearbyint(value);
    if (std::fabs(value - whole) < 0.0001f)
        return whole + 0.0f;   // + 0 turns -0 into 0
    return value;
}

// Whole turns are added or subtracted exactly for every float below 2^27, so one exact remainder
// gives what stepping by 360 would, without the endless loop that stepping meets at infinity or
// for values whose spacing exceeds a turn.
float Motion_WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    return std::fmod(wrapped, 360.0f);
}

void CInstance::UpdateSpeedDirection()
{
    if (hspeed != 0.0f) {
        const float a = std::atan2(vspeed, hspeed) * 180.0f / kPiSingle;
        // The angle from atan2 lies in -180 to 180 with y downward: hspeed 3 and vspeed -4 give
        // about -53.13, so direction becomes 53.13 and speed 5.
        direction = a <= 0.0f ? -a : 360.0f - a;
    } else if (vspeed > 0.0f) {
        direction = 270.0f;
    } else if (vspeed < 0.0f) {
        direction = 90.0f;
    } else {
        direction = 0.0f;
    }
    // Snapping can round a value just under 360 up to 360, so the remainder comes last and turns
    // that into 0.
    direction = std::fmod(Motion_SnapToWhole(direction), 360.0f);
    speed = Motion_SnapToWhole(std::sqrt(hspeed * hspeed + vspeed * vspeed));
    MarkBoxDirty();
}

void CInstance::UpdateHVSpeed()
{
    const float r = direction * kPiSingle / 180.0f;
    hspeed = Motion_SnapToWhole(speed * std::cos(r));
    vspeed = Motion_SnapToWhole(-speed * std::sin(r));
    MarkBoxDirty();
}

void CInstance::SetDirection(float degrees)
{
    direction = Motion_WrapDegrees(degrees);
    UpdateHVSpeed();
}

void CInstance::SetSpeed(float newSpeed)
{
    if (newSpeed == speed)
        return;
    // Direction is left alone, so an instance stopped with speed 0 keeps its heading.
    speed = newSpeed;
    UpdateHVSpeed();
}

void CInstance::SetHspeed(float h)
{
    if (h == hspeed)
        return;
    hspeed = h;
    UpdateSpeedDirection();
}

void CInstance::SetVspeed(float v)
{
    if (v == vspeed)
        return;
    vspeed = v;
    UpdateSpeedDirection();
}

void CInstance::AddMotion(float degrees, float amount)
{
    const float r = degrees * kPiSingle / 180.0f;
    hspeed += std::cos(r) * amount;
    vspeed -= std::sin(r) * amount;
    UpdateSpeedDirection();
}

void CInstance::ApplyFrictionAndGravity()
{
    if (friction != 0.0f) {
        const float slowed = speed > 0.0f ? speed - friction : speed + friction;
        // Friction that would carry speed past zero stops it instead: 0.3 less 0.5 gives -0.2, so
        // speed becomes 0 and the direction stays.
        if ((speed > 0.0f && slowed < 0.0f) || (speed < 0.0f && slowed > 0.0f)) {
            speed = 0.0f;
            UpdateHVSpeed();
        } else if (speed != 0.0f && slowed != speed) {
            speed = slowed;
            UpdateHVSpeed();
        }
    }
    if (gravity != 0.0f)
        AddMotion(gravityDirection, gravity);
}
