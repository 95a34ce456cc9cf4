// The motion built-ins: random placement, grid snapping, steering, stepping to contact or out of
// collision, bouncing, wrapping, setting and adding motion and path following. The step loops live
// in runner/motion_commands. The place tests and distances of this block are the query family's
// (collision_builtins.h).
#include "runner/builtins/motion_builtins.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/instance.h"
#include "runner/instances/instance_bbox.h"
#include "core/random.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/instance_path.h"
#include "core/game_state.h"
#include "runner/builtins/collision_builtins.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_queries.h"
#include "runner/instances/motion_commands.h"
#include "runner/rooms/room.h"

namespace {

using Args = ScriptValue*;

// After this many blocked draws move_random gives up and the instance stays where it was.
constexpr int32_t kMoveRandomTries = 100;
// Distance from a grid line, in room units, below which a coordinate still counts as snapped; a
// distance of exactly this much no longer does.
constexpr double kSnapTolerance = 0.001;

// Shared guard of the handlers below. When it fails they return before touching the result or the
// instance.
bool Ready(CInstance* self, int32_t argc, int32_t needed) { return self != nullptr && argc >= needed; }

// A real to the nearest int32, halves to even; NaN and values outside the range give INT32_MIN, as
// the processor's conversion does.
int32_t NearestInt32(double value)
{
    const double rounded = std::nearbyint(value);
    // The range test is negated so that NaN, which fails both comparisons, takes this branch too.
    // It has to come before the cast, because converting an out-of-range double to int32 is
    // undefined in C++.
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// One random draw in [low, low + span) (for a span of 0, low), as a float.
float DrawCoordinate(int32_t low, int32_t high)
{
    // Subtracting in 64 bits avoids signed 32-bit overflow, which is undefined. For low 16 and
    // high 625 the span is 609, so the draw lands in 16 to 624.
    const auto span = static_cast<int32_t>(static_cast<int64_t>(high) - low);   // wraps as int32 arithmetic does
    const auto drawn = static_cast<int32_t>(Random_Int(span));
    return static_cast<float>(static_cast<int32_t>(static_cast<int64_t>(low) + drawn));
}

// Draws a whole-number position, snaps it down to the grid and takes the first one that is free.
// The ranges are computed once, since the instance does not move until a try succeeds.
void move_random(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    const CGameRoom* room = Room_Current();
    if (!Ready(self, argc, 2) || room == nullptr)
        return;
    const int32_t hsnap = Arg_GetInt32(args, 0);
    const int32_t vsnap = Arg_GetInt32(args, 1);
    // Without a sprite or mask the origin alone is placed, anywhere from 0 to just below the
    // room's width and height.
    int32_t x0 = 0, y0 = 0, x1 = room->width, y1 = room->height;
    if (Instance_HasSpriteOrMask(*self)) {
        const InstanceBox& box = Instance_FreshBox(*self);
        // The ranges are narrowed so that the whole box fits, not just the origin. With x 100, a
        // box from 84 to 115 and a room 640 wide, x0 is 16 and x1 is 640 + 100 - 115 = 625; a draw
        // of 624 puts the right edge at 639.
        x0 = Float_ToInt32Nearest(self->x - static_cast<float>(box.left));
        x1 = Float_ToInt32Nearest(static_cast<float>(room->width) + self->x - static_cast<float>(box.right));
        y0 = Float_ToInt32Nearest(self->y - static_cast<float>(box.top));
        y1 = Float_ToInt32Nearest(static_cast<float>(room->height) + self->y - static_cast<float>(box.bottom));
    }
    for (int32_t i = 0; i < kMoveRandomTries; ++i) {
        float x = DrawCoordinate(x0, x1);
        float y = DrawCoordinate(y0, y1);
        // Snaps down to a multiple of hsnap: 75 with a snap of 32 gives 64. A snap of 0 or less
        // leaves the drawn value and also avoids a division by zero.
        if (hsnap > 0)
            x = static_cast<float>(hsnap) * std::floor(x / static_cast<float>(hsnap));
        if (vsnap > 0)
            y = static_cast<float>(vsnap) * std::floor(y / static_cast<float>(vsnap));
        // The test comes after snapping, so the position checked is exactly the one applied.
        if (Command_PlaceFree(self, x, y)) {
            Instance_SetPosition(*self, x, y);
            return;
        }
    }
}

bool OnGrid(float coordinate, double snap)
{
    // A snap of 0, a negative one or NaN puts no limit on this axis, and nothing is divided by it.
    if (!(snap > 0.0))
        return true;
    const int32_t k = NearestInt32(coordinate / snap);
    return std::fabs(coordinate - k * snap) < kSnapTolerance;
}

void place_snapped(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 2))
        return;
    const double hsnap = Arg_GetReal(args, 0);
    const double vsnap = Arg_GetReal(args, 1);
    // Both axes must be on their grid. With both snaps at 0 the answer is 1 wherever the instance
    // stands.
    result.SetReal(OnGrid(self->x, hsnap) && OnGrid(self->y, vsnap) ? 1.0 : 0.0);
}

void move_snap(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 2))
        Command_Snap(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

void move_towards_point(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 3))
        Command_MoveTowardsPoint(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// The step loops take 1000 steps for a maximum of 0 or less.
constexpr float kDefaultSteps = -1.0f;

// Picks the loop by the present position: if it is free the instance moves on towards contact,
// otherwise it is first brought out of the collision. Both loops look at solid instances only, as
// the last argument is false.
void move_contact(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 1))
        return;
    const float direction = Arg_GetFloat(args, 0);
    if (Command_PlaceFree(self, self->x, self->y))
        Command_MoveContact(*self, direction, kDefaultSteps, false);
    else
        Command_MoveOutside(*self, direction, kDefaultSteps, false);
}

// All chooses at compile time between solid instances only (false) and every instance (true), so
// one body serves the _solid and _all rows.
template <bool All>
void move_contact_with(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 2))
        Command_MoveContact(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), All);
}

template <bool All>
void move_outside_of(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 2))
        Command_MoveOutside(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), All);
}

template <bool All>
void move_bounce_off(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 1))
        Command_MoveBounce(*self, Arg_GetBool(args, 0), All);
}

// Past an edge by more than the margin: over to the other side, the room's size plus both margins on.
float Wrapped(float coordinate, float size, float margin)
{
    // With a size of 640 and a margin of 16, -20 becomes -20 + 640 + 32 = 652, which is still
    // inside the far limit of 656, so the second test does not move it back.
    if (coordinate < -margin)
        coordinate = coordinate + size + 2.0f * margin;
    // The reverse case: 660 becomes 660 - 640 - 32 = -12. A coordinate is shifted once per call,
    // however far out it is.
    if (coordinate > size + margin)
        coordinate = coordinate - size - 2.0f * margin;
    return coordinate;
}

void move_wrap(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    const CGameRoom* room = Room_Current();
    if (!Ready(self, argc, 3) || room == nullptr)
        return;
    const bool horizontal = Arg_GetBool(args, 0);
    const bool vertical = Arg_GetBool(args, 1);
    const float margin = Arg_GetFloat(args, 2);
    if (horizontal)
        Instance_SetPosition(*self, Wrapped(self->x, static_cast<float>(room->width), margin), self->y);
    // Reads self->x again, after the horizontal step, so an instance that leaves through a corner
    // keeps its new x while y is wrapped.
    if (vertical)
        Instance_SetPosition(*self, self->x, Wrapped(self->y, static_cast<float>(room->height), margin));
}

void motion_set(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 2))
        return;
    Instance_SetDirection(*self, Arg_GetFloat(args, 0));
    Instance_SetSpeed(*self, Arg_GetFloat(args, 1));
}

void motion_add(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (Ready(self, argc, 2))
        Instance_AddMotion(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

// The script gives path, speed, end action and an absolute flag; the remaining values are fixed at
// 1 and 0.
void path_start(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (!Ready(self, argc, 4))
        return;
    const int32_t path = Arg_GetInt32(args, 0);
    const float speed = Arg_GetFloat(args, 1);
    const int32_t endAction = Arg_GetInt32(args, 2);
    const bool absolute = Arg_GetBool(args, 3);
    // The flag is passed on negated: the callee's parameter is true for a relative start, the
    // script's argument for an absolute one.
    Instance_StartPath(*self, path, speed, 1.0f, 0.0f, !absolute, endAction);
}

void path_end(ScriptValue&, CInstance* self, CInstance*, int32_t, Args)
{
    // Ending a path goes through the same call as starting one, with path -1 and speed 0.
    if (self != nullptr)
        Instance_StartPath(*self, -1, 0.0f, 1.0f, 0.0f, false, 0);
}

}  // namespace

void MotionBuiltins_Register()
{
    // The name, the handler and the argument count of each row. The count matches what the
    // handler's Ready call asks for, so change both together. move_bounce and move_bounce_solid
    // share one instantiation.
    static constexpr BuiltinRow kRows[] = {
        {"move_random", move_random, 2},
        {"place_free", Builtin_place_free, 2},
        {"place_empty", Builtin_place_empty, 2},
        {"place_meeting", Builtin_place_meeting, 3},
        {"place_snapped", place_snapped, 2},
        {"move_snap", move_snap, 2},
        {"move_towards_point", move_towards_point, 3},
        {"move_contact", move_contact, 1},
        {"move_contact_solid", move_contact_with<false>, 2},
        {"move_contact_all", move_contact_with<true>, 2},
        {"move_outside_solid", move_outside_of<false>, 2},
        {"move_outside_all", move_outside_of<true>, 2},
        {"move_bounce", move_bounce_off<false>, 1},
        {"move_bounce_solid", move_bounce_off<false>, 1},
        {"move_bounce_all", move_bounce_off<true>, 1},
        {"move_wrap", move_wrap, 3},
        {"motion_set", motion_set, 2},
        {"motion_add", motion_add, 2},
        {"distance_to_point", Builtin_distance_to_point, 2},
        {"distance_to_object", Builtin_distance_to_object, 1},
        {"path_start", path_start, 4},
        {"path_end", path_end, 0},
    };
    Code_Function_RegisterRows(kRows);
}
