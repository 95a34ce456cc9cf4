/*
 * Moves instances by trying positions with the place tests and then writing the result through the
 * motion setters. Contact, outside and bounce moves share IsFree, which picks between meeting no
 * instance and meeting no solid one. The two stepping loops also share a unit step and a step
 * limit. Snapping, wrapping and heading for a point work from coordinates alone and test no
 * collisions.
 */
#include "runner/instances/instance_motion.h"
#include "runner/instances/motion_commands.h"

#include <cmath>

#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_geometry.h"
#include "core/game_state.h"
#include "runner/instances/instance_queries.h"
#include "runner/instances/room_making_service.h"
#include "runner/instances/sprite_service.h"

namespace {

constexpr float kDegreesToRadians = kPiSingle / 180.0f;
constexpr int32_t kDefaultContactSteps = 1000;
// 35 tries of 10 degrees reach 350 degrees on either side, which covers every multiple of the step
// except the starting direction itself.
constexpr int32_t kBounceTries = 35;
constexpr double kBounceAngleStep = 10.0;

// The factor is the single-precision one widened, so results differ slightly from a conversion
// done wholly in double.
double Radians(double degrees) { return degrees * static_cast<double>(kDegreesToRadians); }

bool IsFree(CInstance& instance, float x, float y, bool all)
{
    return all ? Command_PlaceEmpty(&instance, x, y) : Command_PlaceFree(&instance, x, y);
}

// A small positive maximum is not the default case: 0.4 rounds to 0 steps, while 0 itself gives
// 1000.
int32_t StepCount(float maximum) { return maximum <= 0.0f ? kDefaultContactSteps : Float_ToInt32Nearest(maximum); }

// The step of the contact and outside loops, and each move by it, are single precision.
struct UnitStep {
    float dx;
    float dy;
};

// Room y grows downwards, hence the negated sine: direction 90 gives a dy of -1.
UnitStep StepToward(float direction)
{
    const float radians = direction * kPiSingle / 180.0f;
    return {std::cos(radians), -std::sin(radians)};
}

float Moved(float coordinate, double delta) { return static_cast<float>(coordinate + delta); }

// The precise bounce: looks for free directions either side of the current one, 10 degrees apart.
// The course is kept only when the start and every direction tried before the free one were free.
void BouncePrecisely(CInstance& instance, bool all, bool collided)
{
    const float x = instance.x;
    const float y = instance.y;
    const double speed = instance.speed;
    // Tests the place one full step away at the current speed, always from the starting position.
    const auto freeAt = [&](double degrees) {
        return IsFree(instance, Moved(x, speed * std::cos(Radians(degrees))), Moved(y, -speed * std::sin(Radians(degrees))),
                      all);
    };
    // Halves go to the even multiple: direction 45 gives 4.5, then 4, so a base of 40.
    const double base = std::nearbyint(instance.direction / kBounceAngleStep) * kBounceAngleStep;
    double clockwise = base;
    for (int32_t i = 0; i < kBounceTries; ++i) {
        clockwise -= kBounceAngleStep;
        if (freeAt(clockwise))
            break;
        collided = true;
    }
    double anticlockwise = base;
    for (int32_t i = 0; i < kBounceTries; ++i) {
        anticlockwise += kBounceAngleStep;
        if (freeAt(anticlockwise)) {
            // Reached without a collision only if the start, base - 10 and base + 10 were all
            // free.
            if (!collided)
                return;
            break;
        }
        collided = true;
    }
    // Mirrors the course in the surface that the two free directions outline. With base 0,
    // clockwise -30 and anticlockwise 150 the surface lies along 150, and the result is 150 - 30 +
    // 180 - 0 = 300. If neither side is free, the 350s cancel and the course simply reverses to
    // base + 180.
    Instance_SetDirection(instance, static_cast<float>(anticlockwise + clockwise + 180.0 - base));
}

// Tests each axis alone and then both together, and reverses the blocked ones. When only the
// combined move is blocked, as at an outer corner, both are reversed. The speeds are copied first
// so that the second setter works from the original value.
void BounceByAxes(CInstance& instance, bool all)
{
    const float x = instance.x;
    const float y = instance.y;
    const float h = instance.hspeed;
    const float v = instance.vspeed;
    const bool horizontalFree = IsFree(instance, x + h, y, all);
    const bool verticalFree = IsFree(instance, x, y + v, all);
    const bool diagonalFree = IsFree(instance, x + h, y + v, all);
    bool flipH = !horizontalFree;
    bool flipV = !verticalFree;
    if (horizontalFree && verticalFree && !diagonalFree)
        flipH = flipV = true;
    if (flipH)
        Instance_SetHspeed(instance, -h);
    if (flipV)
        Instance_SetVspeed(instance, -v);
}

}  // namespace

// Snapping to 32 takes both 48 (1.5) and 80 (2.5) to 64. A snap of zero or less leaves its
// coordinate alone.
void Command_Snap(CInstance& instance, double hsnap, double vsnap)
{
    double x = instance.x;
    double y = instance.y;
    if (hsnap > 0.0)
        x = std::nearbyint(x / hsnap) * hsnap;
    if (vsnap > 0.0)
        y = std::nearbyint(y / vsnap) * vsnap;
    Instance_SetPosition(instance, static_cast<float>(x), static_cast<float>(y));
}

// The scaled sprite size is added to the jump, or zero when no sprite is found. In a room 640 wide
// with a 32-pixel sprite, x = -1 moving left becomes 671, and x = 640 moving right becomes -32.
// Testing the direction of travel keeps the instance from being sent straight back from such a
// place outside the room.
void Command_Wrap(CInstance& instance, bool horizontal, bool vertical)
{
    const CGameRoom* room = Room_Current();
    if (room == nullptr)
        return;
    float spriteWidth = 0.0f;
    float spriteHeight = 0.0f;
    InstanceSpriteInfo sprite;
    if (Sprites().Find(instance.spriteIndex, sprite)) {
        spriteWidth = static_cast<float>(sprite.width) * instance.imageXScale;
        spriteHeight = static_cast<float>(sprite.height) * instance.imageYScale;
    }
    const RoomExtent extent = RoomMaking().Extent(*room);
    const auto roomWidth = static_cast<float>(extent.width);
    const auto roomHeight = static_cast<float>(extent.height);
    float x = instance.x;
    float y = instance.y;
    if (horizontal) {
        if (instance.hspeed < 0.0f && x < 0.0f)
            x = roomWidth + x + spriteWidth;
        else if (instance.hspeed > 0.0f && x >= roomWidth)
            x = x - roomWidth - spriteWidth;
    }
    if (vertical) {
        if (instance.vspeed < 0.0f && y < 0.0f)
            y = roomHeight + y + spriteHeight;
        else if (instance.vspeed > 0.0f && y >= roomHeight)
            y = y - roomHeight - spriteHeight;
    }
    Instance_SetPosition(instance, x, y);
}

// The offset to the target serves as a temporary velocity to fix the direction, so the speed has
// to be set last. From (0, 0) to (3, 4) at speed 10, the velocity goes from (3, 4) to (6, 8).
void Command_MoveTowardsPoint(CInstance& instance, float x, float y, float speed)
{
    Instance_SetHspeed(instance, x - instance.x);
    Instance_SetVspeed(instance, y - instance.y);
    Instance_SetSpeed(instance, speed);
}

void Command_MoveContact(CInstance& instance, float direction, float maximum, bool all)
{
    const UnitStep step = StepToward(direction);
    const int32_t steps = StepCount(maximum);
    if (!IsFree(instance, instance.x, instance.y, all))
        return;
    for (int32_t i = 0; i < steps; ++i) {
        const float x = instance.x + step.dx;
        const float y = instance.y + step.dy;
        // Tested before moving, so the instance is left on the last free position.
        if (!IsFree(instance, x, y, all))
            return;
        Instance_SetPosition(instance, x, y);
    }
}

bool Command_MoveOutside(CInstance& instance, float direction, float maximum, bool all)
{
    const UnitStep step = StepToward(direction);
    const int32_t steps = StepCount(maximum);
    for (int32_t i = 0; i < steps && !IsFree(instance, instance.x, instance.y, all); ++i)
        Instance_SetPosition(instance, instance.x + step.dx, instance.y + step.dy);
    // Tested again because the loop can run out of steps right after a move whose new position was
    // not checked.
    return IsFree(instance, instance.x, instance.y, all);
}

void Command_MoveBounce(CInstance& instance, bool precise, bool all)
{
    bool collided = false;
    if (!IsFree(instance, instance.x, instance.y, all)) {
        // The bounce is then worked out from the previous position, and the collided mark stops
        // the precise form from keeping its course.
        Instance_SetPosition(instance, instance.xPrevious, instance.yPrevious);
        collided = true;
    }
    if (precise)
        BouncePrecisely(instance, all, collided);
    else
        BounceByAxes(instance, all);
}
