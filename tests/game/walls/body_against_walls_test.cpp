// A body held against the square walls of a level read from its level text: the head steered by
// held keys, pushed out of the walls its layer's controller lists, the controller's contact tests
// painting what the body reaches. Each approach is held for two seconds at 60 frames a second with
// the head's step twice a frame, as the game runs it: the unpainted cell it is held toward is
// painted within the first second, and where a wall stops the body, the body as the player sees it
// (the trail's newest segment and whatever the runner draws of the head's companions) meets that
// wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "game/container_pictures.h"
#include "game/level_reader/level_text.h"
#include "game/player_bodies/input_codes.h"
#include "runner/input/input_state.h"
#include "runner/instances/instance_commands.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace pb = player_bodies;
using wall_test::WallWorld;

constexpr double kCell = 32.0;
constexpr int32_t kRoomSpeed = 60;
constexpr double kStickDeadZone = 0.2;
constexpr double kMoveSpeed = 4.0;   // the head's speed, as its create event gives it
constexpr int kPaintFrames = 60;     // one second
constexpr int kFramesHeld = 120;
// A body that keeps within one push of the walls (4 pixels) over these frames has stopped: held
// into a corner at a slant it shakes by a little less.
constexpr int kStillFrames = 10;
constexpr double kStillSpread = 4.0;
// The head rests up to its probe reach (push distance 4 + 2) and one step (4) short of the wall
// that stops it, so the newest segment's rim may lie up to 6 pixels short of the wall; a picture
// drawn over the body must not sink into the wall either by more than a pixel.
constexpr double kMostShortOfTheWall = 6.5;   // and a little for the diagonal steps' rounding
constexpr double kMostIntoTheWall = 1.0;

struct Cell {
    int column, row;
};
constexpr Cell kFarCell{0, 14};

struct Approach {
    const char* name;
    std::vector<Cell> painted;   // painted before the body comes
    std::vector<Cell> unpainted;
    double x, y;                 // where the head starts
    std::vector<int32_t> keys;
    bool target = true;          // the first unpainted cell is painted within a second
    bool stops = true;           // a wall stops the body before the hold ends
};

// Distance from a point to a cell's square (0 inside it).
double DistanceToCell(double x, double y, Cell cell)
{
    const double left = cell.column * kCell, top = cell.row * kCell;
    const double dx = std::max({left - x, 0.0, x - (left + kCell)});
    const double dy = std::max({top - y, 0.0, y - (top + kCell)});
    return std::hypot(dx, dy);
}

void Hold(const std::vector<int32_t>& keys)
{
    IO_ClearAll();
    for (int32_t key : keys) IO_FrameInput().keyHeld[key] = true;
}

void Run(GameScriptEntry script, CInstance* self)
{
    HeldValue result;
    script(self, self, result.value, 0, nullptr);
}

// The head's own step as far as walls go: the keys move it, the listed walls push it out.
void HeadStep(CInstance* head)
{
    Run(ksl_Script_player_movement, head);
    Run(ksl_Script_player_collision, head);
}

// The level of the approach read by the game's reader; the painted cells painted through the
// game's bookkeeping once every wall has spawned.
CInstance* ReadLevel(WallWorld& world, const Approach& approach)
{
    std::vector<level_kit::Item> walls;
    for (const Cell cell : approach.painted) walls.push_back({cell.column * kCell, cell.row * kCell, 0});
    for (const Cell cell : approach.unpainted) walls.push_back({cell.column * kCell, cell.row * kCell, 0});
    // A wall the body never reaches keeps the group unfinished: a finished group's walls stop
    // standing in the way.
    walls.push_back({kFarCell.column * kCell, kFarCell.row * kCell, 0});
    world.world.Read(level_kit::LevelText().Walls(0, 0, walls).Build());
    CInstance* layer = Instance_FindById(int32_t(world.world.ControllerOf(0).id));
    if (layer == nullptr) return nullptr;
    // The game's pace and the settings its set-up gives the steering.
    world.world.room().room.speed = kRoomSpeed;
    Cell_Set(Global_Cell(global_slot::dt_steady), 1.0 / kRoomSpeed);
    Cell_Set(Global_Cell(global_slot::left_stick_deadzone), kStickDeadZone);
    Cell_Set(Global_Cell(global_slot::drawn_bound), 0.0);
    world.controller = layer;
    Cell_Set(Self_Cell(world.world.levelController, slot::wall_controller), 0.0);
    world.View(0, 0, 640, 480);
    world.SetState("active");
    world.SetGroup(slot::group_active, 0, 1.0);
    for (size_t step = 0; step <= walls.size(); ++step) world.Step();
    for (size_t wall = 0; wall < approach.painted.size(); ++wall) world.RunOnWall(ksl_Script_wall_painted_control, int(wall));
    return layer;
}

// The head with what its create event gives it for moving and for its trail's size: its speed,
// the keyboard (no gamepad), its contact disc, its trail (one segment) and a second body that has
// not joined it.
CInstance* Head(WallWorld& world, double x, double y)
{
    CInstance* head = world.Head(x, y);
    Cell_Set(Self_Cell(head, slot::moveSpeed), kMoveSpeed);
    Cell_Set(Self_Cell(head, slot::controller_id), 0.0);
    Cell_Set(Self_Cell(head, slot::wall_collision), 0.0);
    Cell_Set(Self_Cell(head, slot::movement_randomness), 0.0);
    Cell_Set(Self_Cell(head, slot::player2_powerup), 0.0);
    Cell_Set(Self_Cell(head, slot::snake), 0.0);
    Cell_Set(Self_Cell(head, slot::body_collision), double(Command_CreateInstance(obj::obj_body, float(x), float(y))->id));
    CInstance* trail = Command_CreateInstance(obj::obj_body_emptiness, float(x), float(y));
    Cell_Set(Self_Cell(trail, slot::num), 0.0);
    Cell_Set(Self_Cell(head, slot::body), double(trail->id));
    CInstance* second = Command_CreateInstance(obj::obj_player2, float(x), float(y));
    Cell_Set(Self_Cell(second, slot::state), "free");
    Cell_Set(Self_Cell(second, slot::stun), 0.0);
    Cell_Set(Self_Cell(head, slot::player2), double(second->id));
    return head;
}

// How far from the head the player sees the body: the newest segment of its trail, drawn as a disc
// of its charge (which the body controller sets), or a picture the runner draws of the head or of
// its contact disc, both of which ride on the head.
double DrawnReach(CInstance* head)
{
    Run(ksl_Script_player_body_controller, head);
    CInstance* trail = Instance_FindById(int32_t(wall_test::VarOf(head, slot::body)));
    const double charge = trail ? Cell_ElementReal(Self_Cell(trail, slot::charge), Element(0)) : 0.0;
    return std::max({charge, container_pictures::RunnerDrawnReach(obj::obj_player),
                     container_pictures::RunnerDrawnReach(obj::obj_body)});
}

std::vector<Approach> Approaches()
{
    const int32_t right = pb::key_d, down = pb::key_s, left = pb::key_a, up = pb::key_w;
    std::vector<Approach> full = {
        // Pressed down onto a painted row while moving along it, into the unpainted cell that
        // stands on the row's end.
        {"along a painted row into the cell on its end", {{4, 8}, {5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}}, {{9, 7}},
         4 * kCell + 16, 8 * kCell - 8, {right, down}},
        // Sliding down beside a painted column onto the unpainted cell below its end.
        {"beside a painted column onto the cell below", {{9, 3}, {9, 4}, {9, 5}, {9, 6}, {9, 7}}, {{8, 8}},
         8 * kCell + 16, 3 * kCell, {down, right}},
        // Into the corner that a painted floor makes with an unpainted cell.
        {"into a corner", {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}, {8, 9}, {9, 9}}, {{9, 8}},
         4 * kCell, 7 * kCell, {right, down}},
        // Up and left into the corner of a painted ceiling and an unpainted cell.
        {"up into a corner", {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}}, {{3, 4}}, 7 * kCell, 6 * kCell, {left, up}},
        // Diagonally at the corner of a lone unpainted cell, off which it slides.
        {"diagonally at a lone cell's corner", {}, {{10, 8}}, 10 * kCell - 96, 8 * kCell - 96, {right, down}, true, false},
        // Straight at an unpainted cell from across the room.
        {"straight at a cell", {}, {{14, 6}}, 6 * kCell, 6 * kCell + 16, {right}},
        // On top of a painted column, held down it toward its unpainted lower half: the column's
        // first cell stops the body, which rests on it.
        {"down onto a painted column's top", {{9, 4}, {9, 5}, {9, 6}}, {{9, 7}, {9, 8}, {9, 9}},
         9 * kCell + 16, 2 * kCell, {down}, false},
    };
    std::vector<Approach> all = full;
    for (Approach approach : full) {
        approach.keys.push_back(pb::vk_space);   // half speed
        all.push_back(approach);
    }
    return all;
}

TEST(BodyAgainstWalls, ABodyHeldTowardAnUnpaintedCellPaintsItAndMeetsTheWallThatStopsIt)
{
    for (const Approach& approach : Approaches()) {
        const std::string name = std::string(approach.name) + (approach.keys.back() == pb::vk_space ? ", at half speed" : "");
        WallWorld world;
        CInstance* layer = ReadLevel(world, approach);
        ASSERT_NE(layer, nullptr) << name;
        const size_t walls = approach.painted.size() + approach.unpainted.size() + 1;
        EXPECT_EQ(world.List(slot::spawned), std::vector<double>(walls, 1.0)) << name << ": every wall has spawned";
        for (size_t wall = 0; wall < walls; ++wall)
            EXPECT_EQ(world.At(slot::painted, int(wall)), wall < approach.painted.size() ? 1.0 : 0.0) << name << " " << wall;
        CInstance* head = Head(world, approach.x, approach.y);
        const int target = int(approach.painted.size());
        Hold(approach.keys);
        int paintedAt = -1;
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;   // where it went in the last frames
        for (int frame = 0; frame < kFramesHeld; ++frame) {
            HeadStep(head);   // the begin step repeats the step
            world.Step();
            HeadStep(head);
            if (paintedAt < 0 && world.At(slot::painted, target) > 0.5) paintedAt = frame;
            if (frame < kFramesHeld - kStillFrames) continue;
            left = std::min(left, double(head->x)), right = std::max(right, double(head->x));
            top = std::min(top, double(head->y)), bottom = std::max(bottom, double(head->y));
        }
        IO_ClearAll();
        EXPECT_FALSE(Error_Occurred()) << name << ": " << Error_LastText();
        if (approach.target) {
            EXPECT_TRUE(paintedAt >= 0 && paintedAt < kPaintFrames)
                << name << ": the cell it is held toward is painted at frame " << paintedAt;
        }
        const bool stopped = right - left <= kStillSpread && bottom - top <= kStillSpread;
        EXPECT_EQ(stopped, approach.stops) << name << ": at (" << head->x << ", " << head->y << ")";
        if (!stopped) continue;
        // It has stopped: against the nearest wall, as the player sees it.
        double nearest = 1e9;
        for (const auto* cells : {&approach.painted, &approach.unpainted})
            for (const Cell cell : *cells) nearest = std::min(nearest, DistanceToCell(head->x, head->y, cell));
        const double reach = DrawnReach(head);
        EXPECT_LE(nearest - reach, kMostShortOfTheWall) << name << ": the body as drawn stops short of the wall at ("
                                                        << head->x << ", " << head->y << ")";
        EXPECT_LE(reach - nearest, kMostIntoTheWall) << name << ": the body as drawn reaches " << reach
                                                     << " pixels, over the wall that stops it " << nearest << " pixels away";
    }
}

}  // namespace
