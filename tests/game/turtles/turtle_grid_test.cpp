// The layered-room turtle's wall grid check: the twelve border cells of its block, the active walls
// listed there tested one small step each way, and the cells and walls it leaves alone.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::RunScript;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;

// The values a bounce writes, gathered so that one comparison serves hits and misses alike. x and
// y are float like the instance's own position, so wanted values such as 99.7 go through float too
// before the exact comparison.
struct Outcome {
    float x, y;
    double direction, moveSpeed, counter, mode;
};

// The starting values differ from what the bounces below write: 45 is none of the directions 0,
// 90, 180 and 270, and 17 is not the reset counter 0. A write by the script therefore shows in the
// outcome.
CInstance* Turtle(TurtleWorld& world, double x, double y, double panic)
{
    CInstance* turtle = world.ReadyTurtle(obj::obj_turtle_multi, x, y);
    SetBuiltin(turtle, var::direction, 45);
    SetVar(turtle, slot::moveSpeed, 0.2);
    SetVar(turtle, slot::counter, 17);
    SetVar(turtle, slot::mode, 0);
    SetVar(turtle, slot::panic, panic);
    return turtle;
}

Outcome Result(CInstance* turtle)
{
    return {turtle->x, turtle->y, BuiltinOf(turtle, var::direction), VarOf(turtle, slot::moveSpeed),
            VarOf(turtle, slot::counter), VarOf(turtle, slot::mode)};
}

void ExpectOutcome(const Outcome& got, const Outcome& want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.direction, want.direction);
    EXPECT_EQ(got.moveSpeed, want.moveSpeed);
    EXPECT_EQ(got.counter, want.counter);
    EXPECT_EQ(got.mode, want.mode);
}

// Repeats what Turtle() sets, so it fits only a turtle made at (100, 100); the two must change
// together.
const Outcome kUntouched{100, 100, 45, 0.2, 17, 0};

TEST(TurtleWallGrid, AWallOneStepAwayTurnsAndPushesTheTurtle)
{
    struct Case {
        const char* name;
        // The numbers are x, y, type and group. A square gives its top-left corner: 228.2 lies 0.2
        // past the box's right side at 228, so a step of 0.3 reaches it. A circle gives its
        // centre: 260.2 less the radius 32 is again 228.2.
        TurtleWorld::GridWall wall;
        // A wall is found only through the cell it is listed in. The block starts at (3, 3), so
        // (6, 4) is on its right border, while (5, 4) is one of the four inner cells and the same
        // wall goes unnoticed there.
        std::pair<int, int> cell;
        double panic;
        Outcome outcome;
    };
    // The turtle's box runs from (100, 100) to (228, 228); its cell is (3, 3).
    const Case cases[] = {
        {"square, right probe", {228.2, 150, 33, 1}, {6, 4}, 0, {float(100 - 0.3), 100, 180, 0.3, 0, 3}},
        {"square, right probe, panicking", {228.2, 150, 33, 1}, {6, 4}, 1, {99, 100, 180, 1, 0, 3}},
        {"square above, up probe", {150, 67.8, 33, 1}, {4, 3}, 0, {100, float(100 + 0.3), 270, 0.3, 0, 3}},
        {"circle below, down probe", {164, 260.2, 1, 1}, {4, 6}, 0, {100, float(100 - 0.3), 90, 0.3, 0, 3}},
        {"big circle to the left, left probe", {36, 164, 2, 1}, {3, 5}, 0, {float(100 + 0.3), 100, 0, 0.3, 0, 3}},
        {"inactive group", {228.2, 150, 33, 4}, {6, 4}, 0, kUntouched},
        {"type 0", {228.2, 150, 0, 1}, {6, 4}, 0, kUntouched},
        {"listed in an unprobed cell", {228.2, 150, 33, 1}, {5, 4}, 0, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world;
        world.WallGrid();
        // Set in each case, but it matters only to the one wall that belongs to group 4.
        world.SetGroupActive(4, 0);
        world.AddWall(c.wall, {c.cell});
        CInstance* turtle = Turtle(world, 100, 100, c.panic);
        RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
        ExpectOutcome(Result(turtle), c.outcome);
        // The step length is set even when no wall is hit, so this holds for the untouched cases
        // too.
        EXPECT_EQ(VarOf(turtle, slot::ms), c.panic > 0.5 ? 1 : 0.3);
        // The index ends at 12 after a hit as well as after a miss.
        EXPECT_EQ(VarOf(turtle, slot::i), 12);
        EXPECT_FALSE(Error_Occurred()) << Error_LastText();
    }
}

TEST(TurtleWallGrid, TheLastColumnAndRowAndNegativeCellsAreNeverProbed)
{
    struct Case {
        const char* name;
        // The position puts the block's far border on the listed cell: 1152 / 32 is 36, and 3 more
        // is column 39; 1120 / 32 is 35, which gives column 38.
        double x, y;
        std::pair<int, int> cell;   // where the touching wall is listed
        bool probed;
    };
    // 1280 x 720: 40 columns, 23 rows. A wall that every probe box reaches: a square inside the box.
    const Case cases[] = {
        {"column 39", 1152, 320, {39, 11}, false},
        {"column 38", 1120, 320, {38, 11}, true},
        {"row 22", 320, 608, {11, 22}, false},
        {"row 21", 320, 576, {11, 21}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world;
        world.WallGrid();
        // The 32-pixel square spans 48 to 80 within the turtle's 128, so it overlaps whichever way
        // the box is moved and the listed cell alone decides.
        world.AddWall({c.x + 48, c.y + 48, 33, 1}, {c.cell});
        CInstance* turtle = Turtle(world, c.x, c.y, 0);
        RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
        EXPECT_EQ(VarOf(turtle, slot::mode), c.probed ? 3 : 0);
    }
    // Left of the room: column -1 is skipped, the cells from column 0 on are probed.
    TurtleWorld world;
    world.WallGrid();
    CInstance* turtle = Turtle(world, -40, 320, 0);
    // With no wall listed yet, this run shows that a block reaching left of column 0 causes
    // neither a bounce nor an error.
    RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 0);
    world.AddWall({8, 336, 33, 1}, {{0, 10}});
    RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
    EXPECT_EQ(VarOf(turtle, slot::mode), 3);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

TEST(TurtleWallGrid, WithoutAWallControllerNothingChanges)
{
    TurtleWorld world;
    CInstance* turtle = Turtle(world, 100, 100, 0);
    RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
    ExpectOutcome(Result(turtle), kUntouched);
    // The first run had a level controller but no wall grid; the second has no level controller
    // either.
    for (CInstance* level : world.Instances(obj::obj_level_controller)) Command_DestroyInstance(level);
    RunScript(ksl_Script_turtle_wall_collision_controller, turtle);
    ExpectOutcome(Result(turtle), kUntouched);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

}  // namespace
