// obj_bigTurtle_multi in a playing room: its grid and shell at creation, the grow-in, the count of
// its cells and the panic, the charge, the blow-up and its other ends, its wall grid controller
// and cell check, and its contacts with the second body.
#include <gtest/gtest.h>

#include <cmath>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_assets.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::RunScript;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;

// The shell arrays have two indices, column first and then row, so [2, 1] is the third cell across
// in the second row.
double Cell(CInstance* turtle, int32_t slot, int column, int row)
{
    return Cell_ElementReal(Self_Cell(turtle, slot), Element2(column, row));
}
void SetCell(CInstance* turtle, int32_t slot, int column, int row, double value)
{
    Cell_SetElement(Self_Cell(turtle, slot), Element2(column, row), value);
}

// Runs the Step event alone, with the turtle as both self and other. Nothing else of a game frame
// happens between two calls, so alarms do not count down.
void Step(CInstance* turtle) { ksl_Object_obj_bigTurtle_multi_Step_0(turtle, turtle); }

// The grid has 32-pixel cells and a partial column counts as a whole one: 1366 / 32 = 42.69 gives
// 43, while 1024 / 32 gives 32 and 768 / 32 gives 24.
TEST(BigTurtle, CreationSizesItsGridAndStartsWithTheMiddleFourScored)
{
    struct Case {
        int width, height;
        double columns, rows;
    };
    for (const Case& c : {Case{1366, 768, 43, 24}, Case{1024, 768, 32, 24}}) {
        SCOPED_TRACE(c.width);
        TurtleWorld world(60, c.width, c.height);
        CInstance* turtle = world.Make(obj::obj_bigTurtle_multi, 300, 300, turtle_asset::spr_bigTurtle);
        EXPECT_EQ(VarOf(turtle, slot::grid_width), c.columns);
        EXPECT_EQ(VarOf(turtle, slot::grid_height), c.rows);
        // 28 is also the number of cells on the border of an 8 by 8 block, 8 + 6 * 2 + 8, which is
        // what the wall controller walks in the test further down.
        EXPECT_EQ(VarOf(turtle, slot::max_grid), 28);
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), 1);
        // Four cells are already scored here, yet the count is 0, because creation does not count
        // them. The first count comes from a Step after the grow-in.
        EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 0);
        int scored = 0;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) {
                scored += int(Cell(turtle, slot::shellScored, column, row));
                EXPECT_EQ(Cell(turtle, slot::shellX, column, row), 300 + 64 * column);
                EXPECT_EQ(Cell(turtle, slot::shellY, column, row), 300 + 64 * row);
            }
        // A total of four, with [2, 1] scored and [3, 1] not, checks the middle block of columns 1
        // to 2 and rows 1 to 2 without listing each cell.
        EXPECT_EQ(scored, 4);
        EXPECT_EQ(Cell(turtle, slot::shellScored, 2, 1), 1);
        EXPECT_EQ(Cell(turtle, slot::shellScored, 3, 1), 0);
        // Creation may pick any of the four straight directions, so the test accepts each of them
        // and no diagonal.
        const double d = BuiltinOf(turtle, var::direction);
        EXPECT_TRUE(d == 0 || d == 90 || d == 180 || d == 270) << d;
    }
}

// The segment lies on a cell from the start, but 79 steps leave it unscored and the 80th scores
// it. The count then jumps from 0 to 5 at once: the four middle cells and this one.
TEST(BigTurtle, ScoresNothingDuringTheGrowInThenCountsToSixteenAndPanics)
{
    TurtleWorld world;
    world.Make(obj::obj_player, 1000, 600, 0);
    CInstance* turtle = world.Make(obj::obj_bigTurtle_multi, 400, 200, turtle_asset::spr_bigTurtle);
    CInstance* segment = world.Make(obj::obj_body, 420, 220, 0);   // over cell [0, 0]
    for (int step = 1; step < 80; ++step) Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 0);
    EXPECT_EQ(Cell(turtle, slot::shellScored, 0, 0), 0);
    Step(turtle);
    EXPECT_EQ(Cell(turtle, slot::shellScored, 0, 0), 1);
    EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 5);
    const auto bursts = world.CallsTo("audio_play_sound_on");
    // One sound in 80 steps shows that a cell bursts once when it is scored, and that the four
    // cells scored at creation make no burst.
    EXPECT_EQ(bursts.size(), 1u);
    Command_DestroyInstance(segment);
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) SetCell(turtle, slot::shellScored, column, row, 1);
    SetVar(turtle, slot::mode, 3);
    // The count reaches 16 in this step, but panic still reads 0 and is set in the next. The panic
    // rule works from the count that the step before left, so the order of the two inside Step
    // matters.
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::wallsDestroyed), 16);
    EXPECT_EQ(VarOf(turtle, slot::panic), 0);
    Step(turtle);
    EXPECT_EQ(VarOf(turtle, slot::panic), 1);
    EXPECT_EQ(BuiltinOf(turtle, var::alarm, Element(0)), 60);
    // Each panicking step takes another 0.008 off image_speed, giving -0.008 and then -0.016. The
    // value is held as a float, hence the casts.
    EXPECT_EQ(BuiltinOf(turtle, var::image_speed), float(-0.008));
    Step(turtle);
    EXPECT_EQ(BuiltinOf(turtle, var::image_speed), float(-0.016));
    // The alarm still reads 60 after a second panicking step, since no frame has run to count it
    // down.
    EXPECT_EQ(BuiltinOf(turtle, var::alarm, Element(0)), 60);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// Mode 1 is set by hand, so the steps are counted from the start of the charge. The limit of 200
// only ends the loop if no shot comes, and the check on 91 then fails.
TEST(BigTurtle, AChargeAtSixtyStepsASecondFiresTwelveShotsAfter91Steps)
{
    TurtleWorld world;
    world.Make(obj::obj_player, 900, 330, 0);
    CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 200);
    SetVar(turtle, slot::mode, 1);
    int steps = 0;
    std::vector<std::vector<double>> shots;
    while (shots.empty() && steps < 200) {
        ++steps;
        shots = world_kit::ScriptArgumentsDuring(ksl_Script_projectile_spawn, [&] { Step(turtle); });
    }
    EXPECT_EQ(steps, 91);
    ASSERT_EQ(shots.size(), 12u);
    // The shots leave from the middle of the 256-pixel shell, (400 + 128, 200 + 128), at speed
    // 0.4. Twelve of them 30 degrees apart run from 0 to 330 and close the circle without a
    // double.
    for (size_t n = 0; n < 12; ++n) EXPECT_EQ(shots[n], (std::vector<double>{528, 328, 0.4, 30.0 * double(n)}));
    EXPECT_EQ(VarOf(turtle, slot::mode), 0);
    // 91 steps add 91 * 0.2666 = 24.2606 and the firing step takes 18 off, leaving 6.2606. The
    // tolerance covers the rounding of many small additions.
    EXPECT_NEAR(VarOf(turtle, slot::growth), 91 * 0.2666 - 16 - 2, 1e-9);
}

// Both ends share the particle burst, the flash and the drop in the enemy count. The ring of shots
// belongs to the alarm alone, and the sound tells the two apart.
TEST(BigTurtle, TheBlowUpRingsAndBangsAndAnyOtherEndPlaysOneDeathSound)
{
    for (bool blowUp : {true, false}) {
        SCOPED_TRACE(blowUp ? "blow-up" : "broken");
        TurtleWorld world;
        Cell_Set(Global_Cell(global::numParticlePaint), 1.0);
        CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 200);
        std::vector<GameScriptCall> calls;
        GameScriptCalls_Record(&calls);
        if (blowUp)
            ksl_Object_obj_bigTurtle_multi_Alarm_0(turtle, turtle);
        else
            Command_DestroyInstance(turtle);
        GameScriptCalls_Record(nullptr);
        EXPECT_FALSE(turtle->IsLive());
        int ring = 0;
        std::vector<double> burst;
        for (const GameScriptCall& call : calls) {
            // The number of shots seen so far gives the angle expected next, so both the count and
            // the order are checked: 18 shots at 0, 20 and so on up to 340.
            if (call.script == ksl_Script_projectile_spawn) {
                EXPECT_EQ(call.arguments[2].Real(), 4.5);
                EXPECT_EQ(call.arguments[3].Real(), ring * 20.0);
                ++ring;
            }
            if (call.script == ksl_Script_particle_burst)
                for (const HeldValue& argument : call.arguments) burst.push_back(argument.Real());
        }
        EXPECT_EQ(ring, blowUp ? 18 : 0);
        EXPECT_EQ(burst, (std::vector<double>{528, 328, 32, 4, Global_Real(global::first_colour + 0)}));
        const auto sounds = world.CallsTo("audio_play_sound");
        ASSERT_EQ(sounds.size(), 1u);
        if (blowUp)
            EXPECT_EQ(sounds[0].arguments[0], game_sound::snd_gunshotLow);
        else
            EXPECT_TRUE(sounds[0].arguments[0] >= 8 && sounds[0].arguments[0] <= 11);
        const auto flashes = world.Instances(obj::obj_flashWall);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0]->x, 528);
        EXPECT_EQ(flashes[0]->y, 328);
        // Creation added one to the controller's count, and either end must take it off exactly
        // once to come back to 0.
        EXPECT_EQ(VarOf(world.enemies.Controller(), slot::enemy_count), 0);
    }
}

// The global count is set to 3 before the turtles exist and still reads 3 after both are made, so
// creation leaves it alone. Each room-end event then takes off one, 3 to 1, and frees that
// turtle's own emitter.
TEST(BigTurtle, RoomEndTakesItOffTheGlobalCount)
{
    TurtleWorld world;
    Cell_Set(Global_Cell(global::totalEnemies), 3.0);
    CInstance* one = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 200);
    CInstance* two = world.ReadyTurtle(obj::obj_bigTurtle_multi, 700, 200);
    EXPECT_EQ(Global_Real(global::totalEnemies), 3);
    ksl_Object_obj_bigTurtle_multi_Other_5(one, one);
    ksl_Object_obj_bigTurtle_multi_Other_5(two, two);
    EXPECT_EQ(Global_Real(global::totalEnemies), 1);
    EXPECT_EQ(world.CallsTo("audio_emitter_free").size(), 2u);
}

// No obj_player is made in this world. 200 steps are more than twice the 91 that a charge takes,
// and still mode is not 1 and the emitter is not moved after creation.
TEST(BigTurtle, WithoutAHeadItKeepsItsEmitterAndSkipsThePlayerRules)
{
    TurtleWorld world;
    CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 200);
    for (int step = 0; step < 200; ++step) Step(turtle);
    EXPECT_EQ(world.CallsTo("audio_emitter_position").size(), 1u);   // Create's
    EXPECT_NE(VarOf(turtle, slot::mode), 1);
    EXPECT_FALSE(Error_Occurred()) << Error_LastText();
}

// At 320 the shell starts in cell 320 / 32 = 10 and its 256 pixels cover cells 10 to 17. The order
// is the top row, then the left and right cell of each row between, then the bottom row.
TEST(BigTurtleWallGrid, TheControllerProbesTheBorderOfItsBlockInTableOrder)
{
    TurtleWorld world(60, 1024, 768);
    world.WallGrid();
    CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 320, 320);
    // 7 is a value the controller does not leave behind, so finding 0.3 afterwards shows that it
    // set ms itself.
    SetVar(turtle, slot::ms, 7);
    const auto cells = world_kit::ScriptArgumentsDuring(ksl_Script_bigturtle_wall_collisions_check,
                                                         [&] { RunScript(ksl_Script_bigturtle_wall_collision_controller, turtle); });
    std::vector<std::vector<double>> expected;
    for (int column = 10; column <= 17; ++column) expected.push_back({double(column), 10});
    for (int row = 11; row <= 16; ++row) {
        expected.push_back({10, double(row)});
        expected.push_back({17, double(row)});
    }
    for (int column = 10; column <= 17; ++column) expected.push_back({double(column), 17});
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(VarOf(turtle, slot::ms), 0.3);
    // At the grid's last column (31) the cells of that column are skipped.
    turtle->x = 768;
    const auto edge = world_kit::ScriptArgumentsDuring(ksl_Script_bigturtle_wall_collisions_check,
                                                        [&] { RunScript(ksl_Script_bigturtle_wall_collision_controller, turtle); });
    // At 768 the block covers columns 24 to 31. Its whole right side of 8 cells, both corners
    // included, lies in column 31, so 28 - 8 = 20 cells are probed.
    EXPECT_EQ(edge.size(), 28u - 8u);
    for (const auto& cell : edge) EXPECT_LT(cell[0], 31);
}

// Kinds 33 and 33.5 act as a square and kind 2 as a circle, while 0, 3 and 34 are ignored. A
// fraction is thus accepted above 33, but the next whole number is not.
TEST(BigTurtleWallGrid, TheCellCheckTurnsAndPushesByThreeTenths)
{
    struct Case {
        const char* name;
        double y;
        TurtleWorld::GridWall wall;
        // Positions are floats, so the expected ends are rounded the same way. In the case at
        // 100.2 the start is rounded first, then 0.3 is taken off in double and the result rounded
        // again.
        float endX, endY;
        double direction;
    };
    const Case cases[] = {
        {"square touching its right edge", 100, {356, 200, 33, 1}, float(100 - 0.3), float(100 + 0.3), 180},
        {"square below its corner", 100.2, {356, 356, 33, 1}, 100, float(float(100.2) - 0.3), 90},
        {"circle touching its left edge", 100, {36, 228, 2, 1}, float(100 + 0.3), 100, 0},
        {"kind 33.5", 100, {356, 200, 33.5, 1}, float(100 - 0.3), float(100 + 0.3), 180},
        {"kind 0", 100, {356, 200, 0, 1}, 100, 100, 45},
        {"kind 3", 100, {356, 200, 3, 1}, 100, 100, 45},
        {"kind 34", 100, {356, 200, 34, 1}, 100, 100, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world;
        world.WallGrid();
        // The wall is filed under cell [5, 5] and the check is given that cell, although x 356
        // would lie in column 11. The cell only finds the wall; the wall's own position decides
        // the contact.
        world.AddWall(c.wall, {{5, 5}});
        CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 100, c.y);
        SetBuiltin(turtle, var::direction, 45);
        SetVar(turtle, slot::panic, 1);
        RunScript(ksl_Script_bigturtle_wall_collisions_check, turtle, {5, 5});
        EXPECT_EQ(turtle->x, c.endX);
        EXPECT_EQ(turtle->y, c.endY);
        EXPECT_EQ(BuiltinOf(turtle, var::direction), c.direction);
        // A direction still at 45 marks a case without contact. Mode and moveSpeed must then be
        // unchanged too, while ms and j are set in every case.
        const bool hit = c.direction != 45;
        EXPECT_EQ(VarOf(turtle, slot::mode), hit ? 3 : 0);
        EXPECT_EQ(VarOf(turtle, slot::moveSpeed), hit ? 0.3 : 0.2);
        EXPECT_EQ(VarOf(turtle, slot::ms), 0.3);
        EXPECT_EQ(VarOf(turtle, slot::j), 1);
    }
}

// The first contact, at the shell's side, moves the second body by 2 * 4 = 8 pixels, from 81 to
// 73, while a cell is unscored. With 16 scored it does nothing, and the turtle survives it either
// way.
TEST(BigTurtle, FifteenScoredCellsPushTheSecondBodyAndSixteenBreakTheShell)
{
    for (int scored : {15, 16}) {
        SCOPED_TRACE(scored);
        TurtleWorld world;
        CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 100, 200);
        SetVar(turtle, slot::wallsDestroyed, scored);
        CInstance* second = world.Make(obj::obj_player2, 81, 300, 0);
        SetVar(second, slot::moveSpeed, 4);
        ksl_Object_obj_bigTurtle_multi_Collision_162(turtle, second);
        EXPECT_TRUE(turtle->IsLive());
        EXPECT_EQ(second->x, scored == 15 ? 73 : 81);
        second->x = 200;
        second->y = 300;
        // Writing x and y directly does not refresh the bounding box. Marking it dirty makes the
        // second contact use the new place inside the body square, which spans 196 to 260 and 296
        // to 360.
        second->bboxDirty = true;
        ksl_Object_obj_bigTurtle_multi_Collision_162(turtle, second);
        // The same contact in the body square destroys the turtle at 16 scored cells and leaves it
        // alive at 15.
        EXPECT_EQ(turtle->IsLive(), scored == 15);
    }
}

}  // namespace
