/*
 * Keeps the two descriptions of an instance's motion, hspeed with vspeed and speed with direction,
 * in agreement. A setter writes one pair and then calls the update function that derives the other
 * from it, snaps near-whole results and marks the box dirty. Friction works on the speed and
 * gravity on the components, so each goes through the update for its own side.
 */
#include "runner/instances/instance_motion.h"

#include <cmath>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"

float Motion_SnapToWhole(float value)
{
    const float whole = std::nearbyint(value);
    if (std::fabs(value - whole) < 0.0001f)
        return whole + 0.0f;   // + 0 turns -0 into 0
    return value;
}

// Whole turns are added or subtracted exactly for every float below 2^27, so one exact remainder
// gives what stepping by 360 would, without the endless loop that stepping meets at infinity or
// for values whose spacing exceeds a turn. A value below zero takes its turn even when the
// remainder is -0: stepping up from -360 ends at +0, and a game can tell the sign.
float Motion_WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (degrees < 0.0f)
        wrapped += 360.0f;
    // Needed for sums that reach 360: -360 leaves -0, becomes 360 and ends at 0, and so does
    // -0.000001, whose sum rounds up to 360.
    return std::fmod(wrapped, 360.0f);
}

void Instance_UpdateSpeedDirection(CInstance& instance)
{
    if (instance.hspeed != 0.0f) {
        const float a = std::atan2(instance.vspeed, instance.hspeed) * 180.0f / kPiSingle;
        // Room y grows downwards, so the sign is flipped: speeds (1, -1) give a = -45 and
        // direction 45, and (1, 1) give 315.
        instance.direction = a <= 0.0f ? -a : 360.0f - a;
    } else if (instance.vspeed > 0.0f) {
        instance.direction = 270.0f;
    } else if (instance.vspeed < 0.0f) {
        instance.direction = 90.0f;
    } else {
        // At rest the direction is lost, whereas Instance_SetSpeed with 0 keeps it.
        instance.direction = 0.0f;
    }
    // The snap can turn 359.99995 into 360, which the remainder brings back to 0.
    instance.direction = std::fmod(Motion_SnapToWhole(instance.direction), 360.0f);
    const float h = instance.hspeed;
    const float v = instance.vspeed;
    instance.speed = Motion_SnapToWhole(std::sqrt(h * h + v * v));
    Instance_MarkBoxDirty(instance);
}

void Instance_UpdateHVSpeed(CInstance& instance)
{
    const float r = instance.direction * kPiSingle / 180.0f;
    // The snap removes rounding residue: speed 4 at 90 degrees gives about -0.0000002 here, stored
    // as 0.
    instance.hspeed = Motion_SnapToWhole(instance.speed * std::cos(r));
    instance.vspeed = Motion_SnapToWhole(-instance.speed * std::sin(r));
    Instance_MarkBoxDirty(instance);
}

void Instance_SetDirection(CInstance& instance, float degrees)
{
    instance.direction = Motion_WrapDegrees(degrees);
    Instance_UpdateHVSpeed(instance);
}

void Instance_SetSpeed(CInstance& instance, float newSpeed)
{
    if (newSpeed == instance.speed)
        return;
    instance.speed = newSpeed;
    Instance_UpdateHVSpeed(instance);
}

void Instance_SetHspeed(CInstance& instance, float h)
{
    if (h == instance.hspeed)
        return;
    instance.hspeed = h;
    Instance_UpdateSpeedDirection(instance);
}

void Instance_SetVspeed(CInstance& instance, float v)
{
    if (v == instance.vspeed)
        return;
    instance.vspeed = v;
    Instance_UpdateSpeedDirection(instance);
}

void Instance_AddMotion(CInstance& instance, float degrees, float amount)
{
    const float r = degrees * kPiSingle / 180.0f;
    instance.hspeed += std::cos(r) * amount;
    instance.vspeed -= std::sin(r) * amount;
    Instance_UpdateSpeedDirection(instance);
}

void Instance_ApplyFrictionAndGravity(CInstance& instance)
{
    if (instance.friction != 0.0f) {
        const float speed = instance.speed;
        const float slowed = speed > 0.0f ? speed - instance.friction : speed + instance.friction;
        // Crossing zero ends at zero: speed 0.3 with friction 0.5 would reach -0.2 and becomes 0.
        // An instance at rest matches neither branch, so friction cannot set it moving.
        if ((speed > 0.0f && slowed < 0.0f) || (speed < 0.0f && slowed > 0.0f)) {
            instance.speed = 0.0f;
            Instance_UpdateHVSpeed(instance);
        } else if (speed != 0.0f && slowed != speed) {
            instance.speed = slowed;
            Instance_UpdateHVSpeed(instance);
        }
    }
    if (instance.gravity != 0.0f)
        Instance_AddMotion(instance, instance.gravityDirection, instance.gravity);
}
