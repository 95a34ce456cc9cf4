// The motion, path and step actions, and the sprite-setting action among them in the table.
#include <cmath>
#include <cstring>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/float_to_int.h"
#include "core/instance.h"
#include "core/random.h"
#include "runner/builtins/action_builtins.h"
#include "runner/builtins/action_support.h"
#include "runner/instances/instance_bbox.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_motion.h"
#include "runner/instances/instance_path.h"
#include "runner/instances/instance_queries.h"
#include "runner/instances/motion_commands.h"
#include "runner/instances/motion_planner.h"
#include "runner/objects/objects_state.h"
#include "core/game_state.h"
#include "runner/rooms/room.h"

namespace {

// One number for three things that must agree: the length of the cell string, the size of the
// direction table and the range of the random draw.
constexpr size_t kMoveGridCells = 9;
// Bounds the search in move_random, so a crowded room cannot hold it up forever.
constexpr int32_t kMoveRandomTries = 99;
// The directions of action_move's grid cells, read bottom row first like a numeric keypad; the
// centre (4) stops the instance.
constexpr float kCellDirection[kMoveGridCells] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
// The table's 0 at this index is only a filler. Cell 5 also holds 0 as a real direction, so the
// stop has to be recognised by the cell's index and not by its direction.
constexpr size_t kCentreCell = 4;


}  // namespace

namespace action {

GS_ACTION_HANDLER(set_relative)
{
    if (argc >= 1) SV_ArgumentRelative(Arg_GetBool(args, 0) ? 1 : 0);
}

GS_ACTION_HANDLER(move)
{
    if (self == nullptr || argc < 2) return;
    const char* cells = Arg_GetString(args, 0);
    const double speed = Arg_GetReal(args, 1);
    // The string must be exactly nine characters long, because the search and the draw below index
    // all nine cells.
    if (cells == nullptr || std::strlen(cells) != kMoveGridCells) {
        Error_ReportRuntime("Wrong argument to action_move().", false);
        return;
    }
    // With no cell chosen the instance keeps its motion. This also guarantees that the loop below
    // can end, since it draws until it hits a '1'.
    if (std::memchr(cells, '1', kMoveGridCells) == nullptr) return;
    Instance_SetSpeed(*self, Action_Amount(self->speed, speed));
    size_t cell = 0;
    // Each draw covers all nine cells and is repeated on an unchosen one. "000101000" can only end
    // on cell 3 or 5, direction 180 or 0.
    do cell = Random_Int(static_cast<int32_t>(kMoveGridCells));
    while (cells[cell] != '1');
    Instance_SetDirection(*self, kCellDirection[cell]);
    // Has to follow the speed set above, which it overrides. "000010000" therefore stops the
    // instance whatever speed was given.
    if (cell == kCentreCell) Instance_SetSpeed(*self, 0.0f);
}

GS_ACTION_HANDLER(set_motion)
{
    if (self == nullptr || argc < 2) return;
    const double direction = Arg_GetReal(args, 0);
    const double speed = Arg_GetReal(args, 1);
    // Absolute replaces direction and speed. Relative hands the pair to Instance_AddMotion as one
    // motion, instead of adding direction to direction and speed to speed.
    if (!Action_Relative()) {
        Instance_SetDirection(*self, static_cast<float>(direction));
        Instance_SetSpeed(*self, static_cast<float>(speed));
        return;
    }
    Instance_AddMotion(*self, static_cast<float>(direction), static_cast<float>(speed));
}

GS_ACTION_HANDLER(set_hspeed)
{
    if (self != nullptr && argc >= 1) Instance_SetHspeed(*self, Action_Amount(self->hspeed, Arg_GetReal(args, 0)));
}

GS_ACTION_HANDLER(set_vspeed)
{
    if (self != nullptr && argc >= 1) Instance_SetVspeed(*self, Action_Amount(self->vspeed, Arg_GetReal(args, 0)));
}

GS_ACTION_HANDLER(set_gravity)
{
    if (self == nullptr || argc < 2) return;
    // Each field is worked out from its own current value, and both are stored directly, without a
    // setter such as the speed actions use.
    self->gravityDirection = Action_Amount(self->gravityDirection, Arg_GetReal(args, 0));
    self->gravity = Action_Amount(self->gravity, Arg_GetReal(args, 1));
}

GS_ACTION_HANDLER(set_friction)
{
    if (self != nullptr && argc >= 1) self->friction = Action_Amount(self->friction, Arg_GetReal(args, 0));
}

GS_ACTION_HANDLER(move_point)
{
    if (self == nullptr || argc < 3) return;
    Command_MoveTowardsPoint(*self, Action_X(self, Arg_GetReal(args, 0)), Action_Y(self, Arg_GetReal(args, 1)),
                             Arg_GetFloat(args, 2));
}

GS_ACTION_HANDLER(move_to)
{
    if (self == nullptr || argc < 2) return;
    Instance_SetPosition(*self, Action_X(self, Arg_GetReal(args, 0)), Action_Y(self, Arg_GetReal(args, 1)));
}

GS_ACTION_HANDLER(move_start)
{
    // Goes back to the stored start position; the relative flag plays no part.
    if (self != nullptr) Instance_SetPosition(*self, self->xStart, self->yStart);
}

// Candidates are drawn over the room, narrowed by the bounding box so that the whole box stays in
// the room, and snapped down to the grid; the first one free of solid instances is taken.
GS_ACTION_HANDLER(move_random)
{
    CGameRoom* room = Room_Current();
    if (self == nullptr || room == nullptr || argc < 2) return;
    const int32_t hsnap = Arg_GetInt32(args, 0);
    const int32_t vsnap = Arg_GetInt32(args, 1);
    // Without a sprite or mask there is no box to keep inside, so the whole room is the range.
    int32_t xLow = 0, xHigh = room->width, yLow = 0, yHigh = room->height;
    if (Instance_HasSpriteOrMask(*self)) {
        // The bounds below are worked out from the box's distance to the instance's position, so
        // the box is computed first.
        Compute_BoundingBox(*self, true);
        // Each bound to the nearest integer, halves to even.
        xLow = Float_ToInt32Nearest(self->x - static_cast<float>(self->bbox.left));
        // The right edge may reach the room's width. With x 100, a box from 84 to 116 and a room
        // 640 wide, xLow is 16 and xHigh is 640 + 100 - 116 = 624.
        xHigh = Float_ToInt32Nearest(static_cast<float>(room->width) + self->x - static_cast<float>(self->bbox.right));
        yLow = Float_ToInt32Nearest(self->y - static_cast<float>(self->bbox.top));
        yHigh = Float_ToInt32Nearest(static_cast<float>(room->height) + self->y - static_cast<float>(self->bbox.bottom));
    }
    for (int32_t attempt = 0; attempt < kMoveRandomTries; ++attempt) {
        int32_t x = xLow + static_cast<int32_t>(Random_Int(xHigh - xLow));
        // Floor, not integer division, so negative values also snap downwards: with a grid of 32,
        // 75 becomes 64 and -5 becomes -32, where truncation would give 0. A snap of 0 or less
        // means no grid and keeps the division away from zero.
        if (hsnap > 0) x = hsnap * static_cast<int32_t>(std::floor(static_cast<double>(x) / hsnap));
        int32_t y = yLow + static_cast<int32_t>(Random_Int(yHigh - yLow));
        if (vsnap > 0) y = vsnap * static_cast<int32_t>(std::floor(static_cast<double>(y) / vsnap));
        // The instance itself is not moved until a candidate passes. If all 99 fail, it stays
        // where it was.
        if (Command_PlaceFree(self, static_cast<float>(x), static_cast<float>(y))) {
            Instance_SetPosition(*self, static_cast<float>(x), static_cast<float>(y));
            return;
        }
    }
}

GS_ACTION_HANDLER(snap)
{
    if (self != nullptr && argc >= 2) Command_Snap(*self, Arg_GetReal(args, 0), Arg_GetReal(args, 1));
}

// 0 horizontal, 1 vertical, 2 both; any other value wraps nothing.
GS_ACTION_HANDLER(wrap)
{
    if (self == nullptr || argc < 1) return;
    const int32_t direction = Arg_GetInt32(args, 0);
    // Needed because the two tests below only exclude 1 and 0: a value such as 5 would pass both
    // and wrap in both directions.
    if (direction < 0 || direction > 2) return;
    Command_Wrap(*self, direction != 1, direction != 0);
}

GS_ACTION_HANDLER(reverse_xdir)
{
    if (self != nullptr) Instance_SetHspeed(*self, -self->hspeed);
}

GS_ACTION_HANDLER(reverse_ydir)
{
    if (self != nullptr) Instance_SetVspeed(*self, -self->vspeed);
}

GS_ACTION_HANDLER(move_contact)
{
    if (self == nullptr || argc < 3) return;
    Command_MoveContact(*self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetBool(args, 2));
}

GS_ACTION_HANDLER(bounce)
{
    if (self != nullptr && argc >= 2) Command_MoveBounce(*self, Arg_GetBool(args, 0), Arg_GetBool(args, 1));
}

GS_ACTION_HANDLER(path)
{
    // The caller is not tested here; action_path_typed ignores a null one.
    if (argc >= 4)
        action_path_typed(self, Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetInt32(args, 2),
                          Arg_GetBool(args, 3));
}

GS_ACTION_HANDLER(path_end)
{
    // Ending a path uses the same call as starting one, with -1 in place of a path index and a
    // speed of 0.
    if (self != nullptr) Instance_StartPath(*self, -1, 0.0f, 1.0f, 0.0f, true, PathEndAction::Stop);
}

GS_ACTION_HANDLER(path_position)
{
    if (self != nullptr && argc >= 1) self->SetPathPosition(Action_Amount(self->pathPosition, Arg_GetReal(args, 0)));
}

GS_ACTION_HANDLER(path_speed)
{
    if (self != nullptr && argc >= 1) self->SetPathSpeed(Action_Amount(self->pathSpeed, Arg_GetReal(args, 0)));
}

GS_ACTION_HANDLER(linear_step)
{
    // The goal is passed on as given because action_linear_step_typed makes it relative.
    // Converting it here too would add the caller's position twice: a relative 10 from x 100 would
    // become 210 instead of 110.
    if (argc >= 4)
        action_linear_step_typed(self, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                                 Arg_GetBool(args, 3));
}

// The avoid argument is read as an integer, so 0.5 counts as false.
GS_ACTION_HANDLER(potential_step)
{
    if (self == nullptr || argc < 4) return;
    // This action calls the planner directly, so, unlike linear_step, it converts the goal itself.
    const float x = Action_X(self, Arg_GetReal(args, 0));
    const float y = Action_Y(self, Arg_GetReal(args, 1));
    Motion_PotentialStep(*self, x, y, Arg_GetFloat(args, 2), kTargetAll, Arg_GetInt32(args, 3) > 0);
}

GS_ACTION_HANDLER(set_sprite)
{
    if (self == nullptr || argc < 2) return;
    Command_SetSprite(self, Arg_GetInt32(args, 0));
    const float scale = Arg_GetFloat(args, 1);
    // One scale serves both axes, so a positive value also undoes any earlier mirroring or uneven
    // scaling. Zero or less changes the sprite but keeps the current scales.
    if (scale > 0.0f) {
        Instance_SetXScale(*self, scale);
        Instance_SetYScale(*self, scale);
    }
}

}  // namespace action

// Absolute starts the path from its first point; otherwise from where the instance stands.
void action_path_typed(CInstance* self, int32_t path, float speed, int32_t endAction, bool absolute)
{
    // The flag is passed inverted, since Instance_StartPath takes true for a path that begins at
    // the instance. A null caller is ignored, which the path handler relies on.
    if (self != nullptr) Instance_StartPath(*self, path, speed, 1.0f, 0.0f, !absolute, endAction);
}

// The step goes towards the goal, relative to the caller when the flag is set, against all
// instances (checkAll: any instance blocks, else only solid ones).
void action_linear_step_typed(CInstance* self, float x, float y, float stepSize, bool checkAll)
{
    if (self == nullptr) return;
    // The one place where the goal is made relative, so callers must pass it unconverted.
    Motion_LinearStep(*self, Action_X(self, x), Action_Y(self, y), stepSize, kTargetAll, checkAll);
}
