// The orbs' wall bounces: which walls of a cell bounce an orb, from which side, how far it is
// pushed back, what it reverses, the particles it throws, the orb projectile's one bounce per step
// and the large orb's neighbour cells at the grid's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/triangles/triangle_assets.h"
#include "triangle_world.h"

namespace triangle_test {
namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::RunScript;
using enemy_test::SetBuiltin;

double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// The cells up to two columns and rows from the wall's own cell, as the wall set lists a wall.
std::vector<std::pair<int, int>> CellsAround(double x, double y)
{
    std::vector<std::pair<int, int>> cells;
    // 320 / 32 gives 10, so a wall at (320, 320) is listed in columns and rows 8 to 12, which
    // makes 25 cells.
    const int column = int(std::lround(x / 32));
    const int row = int(std::lround(y / 32));
    // Cells off the 40 x 23 grid are dropped, so a wall in cell (0, 0) gets 9 cells instead of 25.
    for (int c = column - 2; c <= column + 2; ++c)
        for (int r = row - 2; r <= row + 2; ++r)
            if (c >= 0 && r >= 0 && c < 40 && r < 23) cells.push_back({c, r});
    return cells;
}

CInstance* SmallOrbAt(TriangleWorld& world, double x, double y)
{
    CInstance* orb = world.Make(obj::obj_orb64_multi, x, y);
    // Both components start positive and equal, so the sign that changes shows which axis the
    // bounce reversed.
    SetBuiltin(orb, var::hspeed, 1.5);
    SetBuiltin(orb, var::vspeed, 1.5);
    // Cleared last, so that calls recorded while the orb was made don't count as bounces.
    world.ClearRecords();
    return orb;
}

// One start position and what a single call must leave behind. The orb touches a side when its
// edge plus one move reaches the wall: from y 385.5 the top probe is at 385.5 - 32 - 1.5 = 352,
// exactly the wall's bottom edge, while from 386 it is at 352.5 and misses.
struct SideCase {
    const char* name;
    Wall wall;
    bool groupActive;
    double x, y;   // the small orb (move_speed 1.5, radius 32)
    // dx and dy are the expected push, not a position; hspeed and vspeed are the values after the
    // call. A bounce flips the sign rather than choosing a direction away from the wall: below the
    // wall an orb already moving down at 1.5 is pushed down and leaves with -1.5.
    double dx, dy, hspeed, vspeed;
    // Expected number of calls of both the collision action and the square burst, since each
    // bounce makes one of each.
    size_t bounces;
};

// The wall square is (320, 320)-(352, 352) in every case.
const SideCase kSideCases[] = {
    {"below the wall, probe edge just touching", {320, 320}, true, 336, 385.5, 0, 1.5, 1.5, -1.5, 1},
    {"below the wall, half a pixel too far", {320, 320}, true, 336, 386, 0, 0, 1.5, 1.5, 0},
    {"left of the wall, just touching", {320, 320}, true, 286.5, 336, -1.5, 0, -1.5, 1.5, 1},
    {"right of the wall, just touching", {320, 320}, true, 385.5, 336, 1.5, 0, -1.5, 1.5, 1},
    {"above the wall, just touching", {320, 320}, true, 336, 286.5, 0, -1.5, 1.5, -1.5, 1},
    {"inside the wall: only the first side, above, bounces", {320, 320}, true, 336, 336, 0, 1.5, 1.5, -1.5, 1},
    {"a type-32 wall never bounces", {320, 320, 32}, true, 336, 336, 0, 0, 1.5, 1.5, 0},
    {"a type-1 wall never bounces", {320, 320, 1}, true, 336, 336, 0, 0, 1.5, 1.5, 0},
    {"a wall of an inactive group never bounces", {320, 320, 33, 3}, false, 336, 336, 0, 0, 1.5, 1.5, 0},
};

TEST(OrbWalls, SmallOrbBouncesOffTheFirstTouchedSideOfSquareWallsOfActiveGroups)
{
    for (const SideCase& c : kSideCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world;
        world.WallGrid();
        // The wall is listed in all the cells around it, so the outcome depends on the geometry,
        // type and group, not on the cell the orb falls in.
        world.AddWall(c.wall, CellsAround(c.wall.x, c.wall.y));
        if (!c.groupActive) world.SetGroupActive(int(c.wall.group), 0);
        CInstance* orb = SmallOrbAt(world, c.x, c.y);
        RunScript(ksl_Script_orb64_wall_collisions, orb, {32});
        EXPECT_DOUBLE_EQ(orb->x, c.x + c.dx);
        EXPECT_DOUBLE_EQ(orb->y, c.y + c.dy);
        EXPECT_DOUBLE_EQ(BuiltinOf(orb, var::hspeed), c.hspeed);
        EXPECT_DOUBLE_EQ(BuiltinOf(orb, var::vspeed), c.vspeed);
        EXPECT_EQ(world.ScriptCalls(ksl_Script_orb64_colllision_action).size(), c.bounces);
        EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst_square).size(), c.bounces);
        // nearbyint rounds halves to even, so 336 / 32 = 10.5 gives cell 10, where lround would
        // give 11. The cell comes from the place before the push: the orb inside the wall ends at
        // y 337.5, which would round to 11.
        EXPECT_DOUBLE_EQ(VarOf(orb, slot::grid_x), std::nearbyint(c.x / 32));
        EXPECT_DOUBLE_EQ(VarOf(orb, slot::grid_y), std::nearbyint(c.y / 32));
    }
}

TEST(OrbWalls, SmallOrbPressedIntoTwoWallsSideBySideBouncesTwiceInOneCall)
{
    TriangleWorld world;
    world.WallGrid();
    world.AddWall({320, 320}, CellsAround(320, 320));
    world.AddWall({352, 320}, CellsAround(352, 320));
    // x 352 is the edge the two walls share, and y 383 is deep enough for both to be met. The
    // first bounce moves the orb to 384.5, whose top probe at 351 still reaches the second wall;
    // the next moves it to 386, whose probe at 352.5 is clear.
    CInstance* orb = SmallOrbAt(world, 352, 383);
    RunScript(ksl_Script_orb64_wall_collisions, orb, {32});
    EXPECT_DOUBLE_EQ(orb->y, 386) << "pushed down by 2 x move_speed";
    EXPECT_DOUBLE_EQ(orb->x, 352);
    EXPECT_DOUBLE_EQ(BuiltinOf(orb, var::vspeed), 1.5) << "reversed twice";
    EXPECT_EQ(world.ScriptCalls(ksl_Script_orb64_colllision_action).size(), 2u);
    const auto bursts = world.ScriptCalls(ksl_Script_particle_burst);
    const auto squares = world.ScriptCalls(ksl_Script_particle_burst_square);
    ASSERT_EQ(bursts.size(), 2u);
    ASSERT_EQ(squares.size(), 2u);
    // The orb's burst is thrown from its place after the push, so the two bursts carry the two
    // successive y values.
    EXPECT_EQ(bursts[0], (std::vector<double>{352, 384.5, 32, 2, Colour(palette::player1Color)}));
    EXPECT_EQ(bursts[1], (std::vector<double>{352, 386, 32, 2, Colour(palette::player1Color)}));
    // The square appears at the centre of the wall that was hit: 320 + 16 and 352 + 16. The order
    // also shows that the walls are handled in the order they were added.
    EXPECT_EQ(squares[0][0], 336);
    EXPECT_EQ(squares[1][0], 368);
}

TEST(OrbWalls, TheSquareParticleTakesTheWallsPaintedColourAndTheOrbParticlesThePlayersColour)
{
    for (double painted : {0.0, 1.0}) {
        SCOPED_TRACE(painted);
        TriangleWorld world;
        // If the two wall colours were equal, a wrong choice between them would go unnoticed
        // below.
        ASSERT_NE(Colour(palette::wallColor), Colour(palette::wallPaintedColor));
        world.WallGrid();
        world.AddWall({320, 320, 33, 0, painted}, CellsAround(320, 320));
        CInstance* orb = SmallOrbAt(world, 336, 385.5);
        RunScript(ksl_Script_orb64_wall_collisions, orb, {32});
        // The painted flag is stored as a real, so it is read as true above 0.5.
        const double wallColour = Colour(painted > 0.5 ? palette::wallPaintedColor : palette::wallColor);
        EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst_square),
                  (std::vector<std::vector<double>>{{336, 336, 0.5, wallColour}}));
        EXPECT_EQ(world.ScriptCalls(ksl_Script_particle_burst),
                  (std::vector<std::vector<double>>{{336, 387, 32, 2, Colour(palette::player1Color)}}));
    }
}

// The projectile at (340, 392), radius 8, move_speed 4: wall A (324, 348) just above it, wall B
// (324, 404) just below. Its nine cells run from (10, 11) to (12, 13), row by row.
struct FirstWallCase {
    // Both walls are within reach at once: the upper probe is at 392 - 8 - 4 = 380, the bottom of
    // A, and the lower one at 392 + 8 + 4 = 404, the top of B. Only the listing can therefore
    // decide which one bounces.
    const char* name;
    std::vector<std::pair<char, std::pair<int, int>>> listing;   // in the order the lists get them
    char bounced;
};

const FirstWallCase kFirstWallCases[] = {
    {"B in the first cell, A in the own cell", {{'A', {11, 12}}, {'B', {10, 11}}}, 'B'},
    {"A in the first cell, B in a later one", {{'B', {12, 13}}, {'A', {10, 11}}}, 'A'},
    {"both in one cell, B listed first", {{'B', {11, 12}}, {'A', {11, 12}}}, 'B'},
    {"both in one cell, A listed first", {{'A', {11, 12}}, {'B', {11, 12}}}, 'A'},
};

TEST(OrbWalls, OrbProjectileBouncesOffTheFirstListedWallOfTheFirstCellThatHoldsOne)
{
    for (const FirstWallCase& c : kFirstWallCases) {
        SCOPED_TRACE(c.name);
        TriangleWorld world(120);
        world.WallGrid();
        // Each wall goes into one single cell here, unlike CellsAround, because the order of the
        // cells is what is being checked.
        for (const auto& [name, cell] : c.listing)
            world.AddWall(name == 'A' ? Wall{324, 348} : Wall{324, 404}, {cell});
        CInstance* projectile = world.Make(triangle_asset::obj_orb_projectile, 340, 392);
        world.ClearRecords();
        ksl_Object_obj_orb_projectile_Step_0(projectile, projectile);
        const auto squares = world.ScriptCalls(ksl_Script_particle_burst_square);
        ASSERT_EQ(squares.size(), 1u) << "one bounce in the step";
        // The square's y is the centre of the wall hit, 348 + 16 for A or 404 + 16 for B. The
        // speed can't tell them apart, since either bounce turns v_speed from 4 to -4.
        EXPECT_EQ(squares[0][1], c.bounced == 'A' ? 364 : 420);
        EXPECT_DOUBLE_EQ(VarOf(projectile, slot::v_speed), -4);
        EXPECT_DOUBLE_EQ(VarOf(projectile, slot::h_speed), 4);
        EXPECT_EQ(VarOf(projectile, slot::hit), 1);
        // The step still visits all nine cells after the bounce; the hit flag, not an early end of
        // the loop, keeps the later calls from bouncing again.
        EXPECT_EQ(world.ScriptCalls(ksl_Script_orbProj_wall_collisions).size(), 9u);
    }
}

TEST(OrbWalls, AnOrbProjectileAlreadyHitThisStepChangesNothing)
{
    TriangleWorld world(120);
    world.WallGrid();
    world.AddWall({324, 348}, {{11, 12}});
    CInstance* projectile = world.Make(triangle_asset::obj_orb_projectile, 340, 392);
    SetVar(projectile, slot::hit, 1);
    world.ClearRecords();
    // The arguments are the radius, the column and the row of the cell to look in.
    RunScript(ksl_Script_orbProj_wall_collisions, projectile, {8, 11, 12});
    // The hit flag is tested before the cell is stored, so even grid_x and grid_y keep their old
    // values.
    EXPECT_EQ(VarOf(projectile, slot::grid_x), 0);
    EXPECT_EQ(VarOf(projectile, slot::grid_y), 0);
    EXPECT_DOUBLE_EQ(projectile->y, 392);
    EXPECT_DOUBLE_EQ(VarOf(projectile, slot::v_speed), 4);
    EXPECT_TRUE(world.scripts.empty());
    // Repeating the call with only the flag changed proves that the flag, and not the position or
    // the listing, stopped the first one.
    SetVar(projectile, slot::hit, 0);
    RunScript(ksl_Script_orbProj_wall_collisions, projectile, {8, 11, 12});
    EXPECT_EQ(VarOf(projectile, slot::grid_x), 11);
    EXPECT_DOUBLE_EQ(projectile->y, 396) << "the same call bounces once hit is clear";
}

// Cells of the block beyond the grid hold no walls: an orb projectile in the room's top-left
// corner looks in them without an error and still bounces off the wall of cell (0, 0).
TEST(OrbWalls, OrbProjectileCellsOutsideTheGridAreEmpty)
{
    TriangleWorld world(120);
    world.WallGrid();
    // The wall's left edge is at 22, just where the projectile's right probe lands: 10 + 8 + 4.
    world.AddWall({22, 0}, {{0, 0}});
    CInstance* projectile = world.Make(triangle_asset::obj_orb_projectile, 10, 10);
    world.ClearRecords();
    ksl_Object_obj_orb_projectile_Step_0(projectile, projectile);
    const auto cells = world.ScriptCalls(ksl_Script_orbProj_wall_collisions);
    ASSERT_EQ(cells.size(), 9u);
    // The projectile is in cell (0, 0), so its block starts at column -1 and row -1.
    EXPECT_EQ(cells[0], (std::vector<double>{8, -1, -1}));
    EXPECT_FALSE(Error_Occurred());
    EXPECT_DOUBLE_EQ(VarOf(projectile, slot::h_speed), -4) << "bounced off the wall to its right";
    EXPECT_DOUBLE_EQ(projectile->x, 6);
}

struct LargeCellCase {
    double x, y;
    // Listed in the order of the calls: own cell, left, right, below, above. A neighbour off the
    // grid is skipped without changing the order of the rest, as at x 1248, where 1248 / 32 = 39
    // is the last column and column 40 is left out.
    std::vector<std::pair<double, double>> cells;
};

// A room of 1280 x 720: 40 columns, 23 rows.
const LargeCellCase kLargeCellCases[] = {
    {640, 360, {{20, 11}, {19, 11}, {21, 11}, {20, 12}, {20, 10}}},
    {10, 360, {{0, 11}, {1, 11}, {0, 12}, {0, 10}}},
    {1248, 360, {{39, 11}, {38, 11}, {39, 12}, {39, 10}}},
    {640, 10, {{20, 0}, {19, 0}, {21, 0}, {20, 1}}},
    {640, 704, {{20, 22}, {19, 22}, {21, 22}, {20, 21}}},
    {1248, 704, {{39, 22}, {38, 22}, {39, 21}}},
};

TEST(OrbWalls, LargeOrbChecksItsOwnCellAndTheSideNeighboursInsideTheGrid)
{
    for (const LargeCellCase& c : kLargeCellCases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        TriangleWorld world;
        world.WallGrid();
        CInstance* orb = world.Make(obj::obj_orb128_multi, c.x, c.y);
        world.ClearRecords();
        RunScript(ksl_Script_orb128_wall_collision_controller, orb);
        std::vector<std::vector<double>> expected;
        // 64 is the radius handed to every check.
        for (const auto& [column, row] : c.cells) expected.push_back({column, row, 64});
        EXPECT_EQ(world.ScriptCalls(ksl_Script_orb128_wall_collisions_check), expected);
    }
}

TEST(OrbWalls, LargeOrbBouncesOffAWallOfANeighbourCellWithItsOwnAction)
{
    TriangleWorld world;
    world.WallGrid();
    // Listed in one cell only. From x 336 the orb is right below the wall and its probe reaches
    // it, 417.6 - 64 - 1.6 = 352, so the missing bounce in the first run can only come from the
    // cells that were looked in.
    world.AddWall({320, 320}, {{11, 12}});
    CInstance* orb = world.Make(obj::obj_orb128_multi, 336, 417.6);   // cell (10, 13); the wall lies in the cell above-right
    SetBuiltin(orb, var::vspeed, -1.6);
    world.ClearRecords();
    RunScript(ksl_Script_orb128_wall_collision_controller, orb);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_orb128_wall_collisions_check).size(), 5u);
    EXPECT_EQ(world.ScriptCalls(ksl_Script_ord128_projectile_spawn).size(), 0u) << "the diagonal cell is never checked";
    world.ClearRecords();
    // The first run left the orb's y and speed alone, so only its column changes: 336 / 32 = 10.5
    // rounds to 10, 352 / 32 is 11.
    orb->x = 352;
    RunScript(ksl_Script_orb128_wall_collision_controller, orb);   // cell (11, 13): the wall lies above
    EXPECT_EQ(world.ScriptCalls(ksl_Script_ord128_projectile_spawn).size(), 1u);
    // Pushed down by 1.6 from 417.6. Compared as floats because neither number is exact in binary.
    EXPECT_FLOAT_EQ(float(orb->y), 419.2f);
    EXPECT_FLOAT_EQ(float(BuiltinOf(orb, var::vspeed)), 1.6f);
}

}  // namespace
}  // namespace triangle_test
