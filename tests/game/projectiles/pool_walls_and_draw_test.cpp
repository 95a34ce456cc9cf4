// The pooled bullets against the walls of the current wall controller (a grid of cell lists built
// here as the wall controller builds it), and what the pool's draw event draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "core/error_report.h"
#include "game/foundation/palette_colours.h"
#include "game/projectiles/pool_world.h"

namespace {

using namespace pool_kit;
namespace slot = instance_slot;
namespace obj = game_object;
namespace fn = game_function;

// One wall as the tests describe it. For a square (kind 33) x and y are the upper left corner, for
// the circles (1 and 2) the centre and for the triangles (3 to 6) the apex.
struct Wall {
    double x, y, kind;
    double painted = 0;
    // Index into group_active. WallGrid starts with groups 0 to 3 active, so a wall takes part
    // unless a test switches its group off.
    double group = 1;
};

// A wall controller of 20 x 15 cells, reached through a level controller's current_wall[2].
class WallGrid {
public:
    // Builds the chain the wall test follows: wall_controller holds 2, element 2 of current_wall
    // holds the id of the wall controller, and that instance owns the lists and the grid.
    // walls_complete has to be 0, or no wall stops anything.
    explicit WallGrid(PoolWorld& world) : m_world(world)
    {
        level = world.Make(obj::obj_level_controller);
        walls = world.Make(obj::obj_wall_controller);
        SetVarOf(level, slot::walls_complete, 0);
        SetVarOf(level, slot::wall_controller, 2);
        Cell_SetElement(Self_Cell(level, slot::current_wall), Element(2), double(walls->id));
        // Five parallel lists: a wall is the same index in each, so they must grow together.
        for (const int32_t list : {slot::xx, slot::qm, slot::group, slot::wall_type, slot::painted}) SetVarOf(walls, list, NewList());
        SetVarOf(walls, slot::grid_width, 20);
        SetVarOf(walls, slot::grid_height, 15);
        // Each cell gets a list of its own, empty at first, so a lookup anywhere inside the grid
        // finds a valid list. At 32 pixels a cell the grid covers 640 x 480.
        for (int cx = 0; cx < 20; ++cx)
            for (int cy = 0; cy < 15; ++cy) Cell_SetElement(Self_Cell(walls, slot::grid_num), Element2(cx, cy), NewList());
        for (int g = 0; g < 4; ++g) SetGroupActive(g, 1);
    }
    // Appends the wall and registers it in the cell of (cellX, cellY) pixels.
    void Add(const Wall& wall, double atX, double atY)
    {
        // The size before appending is the index the new wall will have, so it must be read before
        // the loop below.
        const double number = Game_Call(walls, walls, fn::ds_list_size, VarOf(walls, slot::xx)).Real();
        const std::pair<int32_t, double> values[] = {
            {slot::xx, wall.x}, {slot::qm, wall.y}, {slot::group, wall.group}, {slot::wall_type, wall.kind}, {slot::painted, wall.painted}};
        for (const auto& [list, value] : values) Game_Call(walls, walls, fn::ds_list_add, VarOf(walls, list), value);
        // The wall goes into this one cell only, however far its shape reaches. std::round takes
        // halves away from zero, while the bullet's cell takes them to even: 16 gives 1 here and 0
        // there. Keep test positions off such halves, as the present ones are.
        const double cell = Cell_ElementReal(Self_Cell(walls, slot::grid_num), Element2(std::round(atX / 32), std::round(atY / 32)));
        Game_Call(walls, walls, fn::ds_list_add, cell, number);
    }
    void SetGroupActive(int group, double active) { Cell_SetElement(Self_Cell(walls, slot::group_active), Element(group), active); }
    // Copies a list of the wall controller in index order, so that a test can show it unchanged.
    std::vector<double> Values(int32_t list) const
    {
        std::vector<double> values;
        const double index = VarOf(walls, list);
        const double size = Game_Call(walls, walls, fn::ds_list_size, index).Real();
        for (double n = 0; n < size; ++n) values.push_back(Game_Call(walls, walls, fn::ds_list_find_value, index, n).Real());
        return values;
    }

    CInstance* level = nullptr;
    CInstance* walls = nullptr;

private:
    double NewList() { return Game_Call(m_world.shooter, m_world.shooter, fn::ds_list_create).Real(); }
    // A reference, so the world has to be declared before the grid and outlive it.
    PoolWorld& m_world;
};

// The bullet in slot 5 at (x, y): its cell, then the wall test, as the step runs them.
void TestBullet(PoolWorld& world, double x, double y)
{
    // Sets the slot active again, so a test may call this repeatedly even after a wall has freed
    // the bullet.
    world.Bullet(5, x, y);
    // The wall test looks only in the list of the cell stored for the bullet, so a cell left from
    // an earlier position would give it the wrong walls.
    world.RunOnSlot(ksl_Script_collision_grid_controller, 5);
    world.RunOnSlot(ksl_Script_collisions_wall_test, 5);
}

// Every hit frees the bullet and makes the same burst at its position; the kind and the paint of
// the wall decide what is added to that. Each case puts one wall and one bullet into a new world
// and checks both the effect that is due and the absence of the others.
TEST(PoolWallTest, EachKindOfWallStopsABulletThatOverlapsIt)
{
    enum Effect { kNone, kSquare, kFlash, kBulletCircle };
    // Squares and large circles fit a bullet box reaching 3 pixels each way: 92 + 3 = 95 stops one
    // short of the square's edge at 96, and 267 - 3 = 264 just touches a rim of radius 64. The
    // small circle goes by distance, 32 + 6 = 38. The triangles are tested 20 pixels to either
    // side of the apex.
    const struct {
        const char* name;
        Wall wall;
        double x, y;
        bool hit;
        Effect effect;
        double effectSize;
    } cases[] = {
        {"square, box overlapping", {96, 96, 33, 1}, 94, 100, true, kSquare, 0},
        {"square unpainted", {96, 96, 33, 0}, 94, 100, true, kSquare, 0},
        {"square, box one pixel off", {96, 96, 33, 1}, 92, 100, false, kNone, 0},
        {"circle at 38", {200, 200, 1, 1}, 238, 200, true, kFlash, 32},
        {"circle at 38.1", {200, 200, 1, 1}, 238.1, 200, false, kNone, 0},
        {"unpainted circle", {200, 200, 1, 0}, 200, 238, true, kBulletCircle, 32},
        {"large circle, box touching the rim", {200, 200, 2, 1}, 267, 200, true, kFlash, 64},
        {"large circle, box beyond the rim", {200, 200, 2, 1}, 267.5, 200, false, kNone, 0},
        {"unpainted large circle", {200, 200, 2, 0}, 200, 150, true, kBulletCircle, 64},
        {"triangle, 20 below the apex", {200, 200, 3, 1}, 200, 220, true, kNone, 0},
        {"triangle, 20 above the apex", {200, 200, 3, 1}, 200, 180, false, kNone, 0},
        {"downward triangle, 20 above the apex", {200, 200, 4, 1}, 200, 180, true, kNone, 0},
        {"leftward triangle, 20 right of the apex", {200, 200, 5, 1}, 220, 200, true, kNone, 0},
        {"rightward triangle, 20 right of the apex", {200, 200, 6, 1}, 220, 200, false, kNone, 0},
        {"kind 32", {200, 200, 32, 1}, 200, 200, false, kNone, 0},
        {"wall of an inactive group", {200, 200, 1, 1, 3}, 200, 200, false, kNone, 0},
    };
    for (const auto& c : cases) {
        PoolWorld world;
        world.MakeRunningPool();
        WallGrid grid(world);
        grid.SetGroupActive(3, 0);
        // Registered in the bullet's cell and not in the wall's own, so a miss is due to the
        // shape, the kind or the group, not to the grid lookup.
        grid.Add(c.wall, c.x, c.y);
        world.Record();
        TestBullet(world, c.x, c.y);
        EXPECT_EQ(world.At(slot::projs_active, 5), c.hit ? 0.0 : 1.0) << c.name;
        const auto bursts = world.CallsOf(ksl_Script_particle_burst);
        if (c.hit) {
            ASSERT_EQ(bursts.size(), 1u) << c.name;
            EXPECT_EQ(bursts[0], (std::vector<double>{c.x, c.y, 16, 2, Colour(palette::bulletColor)})) << c.name;
        } else {
            EXPECT_TRUE(bursts.empty()) << c.name;
        }
        const auto squares = world.CallsOf(ksl_Script_particle_burst_square);
        if (c.effect == kSquare) {
            const double colour = Colour(c.wall.painted > 0.5 ? palette::wallPaintedColor : palette::wallColor);
            // The square's effect sits at its centre, 16 pixels in from the corner: (96, 96) gives
            // (112, 112).
            EXPECT_EQ(squares, (std::vector<std::vector<double>>{{c.wall.x + 16, c.wall.y + 16, 0.35, colour}})) << c.name;
        } else {
            EXPECT_TRUE(squares.empty()) << c.name;
        }
        const auto flashes = world.All(obj::obj_flashCircle);
        const auto circles = world.All(obj::obj_bulletCircle);
        EXPECT_EQ(flashes.size(), c.effect == kFlash ? 1u : 0u) << c.name;
        EXPECT_EQ(circles.size(), c.effect == kBulletCircle ? 1u : 0u) << c.name;
        // At most one of the two lists has an entry, so this visits the one effect there is, or
        // nothing.
        for (CInstance* effect : flashes.empty() ? circles : flashes) {
            // Instance positions are floats, so the expected value is narrowed in the same way.
            EXPECT_EQ(effect->x, float(c.wall.x)) << c.name;
            EXPECT_EQ(effect->y, float(c.wall.y)) << c.name;
            EXPECT_EQ(VarOf(effect, slot::size), c.effectSize) << c.name;
            // The bullet circle's create does not write bullet: it keeps whatever its create left.
            const ScriptValue& bullet = Self_Cell(effect, slot::bullet);
            // Both effects share size and growth; this variable is what tells a painted circle's
            // flash from the bullet circle.
            if (c.effect == kFlash) {
                EXPECT_EQ(VarOf(effect, slot::bullet), 1.0) << c.name;
            } else {
                EXPECT_TRUE(bullet.Is(ValueKind::Unset) || VarOf(effect, slot::bullet) == 0.0) << c.name;
            }
            EXPECT_EQ(VarOf(effect, slot::growRate), 0.5) << c.name;
            EXPECT_EQ(VarOf(effect, slot::growMax), 2.0) << c.name;
        }
        if (flashes.size() + circles.size() > 0) {
            EXPECT_EQ(world.Var(slot::b), double((flashes.empty() ? circles : flashes)[0]->id)) << c.name;
        }
        EXPECT_EQ(grid.Values(slot::painted), (std::vector<double>{c.wall.painted})) << c.name << ": the wall is not changed";
        EXPECT_EQ(grid.Values(slot::group), (std::vector<double>{c.wall.group})) << c.name;
    }
}

// The bullet lies on the centre of an active, painted circle, a sure hit otherwise, so only
// walls_complete can save it.
TEST(PoolWallTest, CompleteWallsStopNothing)
{
    PoolWorld world;
    world.MakeRunningPool();
    WallGrid grid(world);
    grid.Add({200, 200, 1, 1}, 200, 200);
    SetVarOf(grid.level, slot::walls_complete, 1);
    TestBullet(world, 200, 200);
    EXPECT_EQ(world.At(slot::projs_active, 5), 1.0);
    EXPECT_EQ(world.Count(obj::obj_flashCircle), 0);
}

// Both walls are listed in the bullet's cell (200 / 32 = 6.25, cell 6), the circle first. The loop
// does not stop at the first hit, so the freeing script runs twice; the second call finds the slot
// already free and changes nothing.
TEST(PoolWallTest, ABulletOverTwoWallsIsFreedOnceAndPlaysBothEffectsInCellOrder)
{
    PoolWorld world;
    world.MakeRunningPool();
    WallGrid grid(world);
    grid.Add({200, 200, 1, 1}, 200, 200);
    grid.Add({184, 184, 33, 0}, 200, 200);
    world.Record();
    TestBullet(world, 200, 200);
    std::vector<GameScriptEntry> order;
    for (const GameScriptCall& call : world.calls) order.push_back(call.script);
    // Each hit frees, then bursts, and the square adds its own burst. The circle's flash is an
    // instance and no script call, so it is counted below instead. The two scripts started by
    // TestBullet itself are not in the list, only those they call.
    const std::vector<GameScriptEntry> expected = {ksl_Script_projectile_deactivate_projectile, ksl_Script_particle_burst,
                                                   ksl_Script_projectile_deactivate_projectile, ksl_Script_particle_burst,
                                                   ksl_Script_particle_burst_square};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(world.Count(obj::obj_flashCircle), 1);
    EXPECT_EQ(world.At(slot::projs_active, 5), 0.0);
    EXPECT_EQ(world.Var(slot::j), 2.0) << "the loop ran over the whole cell";
}

// Valid cells are 0 to 19 across and 0 to 14 down. The four positions fall just past each side:
// -17 / 32 gives -1, 640 / 32 gives 20, 480 / 32 gives 15 and -20 / 32 gives -1.
TEST(PoolWallTest, ABulletOutsideTheGridMeetsNoWallAndRaisesNoError)
{
    PoolWorld world;
    world.MakeRunningPool();
    WallGrid grid(world);
    grid.Add({0, 0, 1, 1}, 0, 0);
    // Lies beyond the right edge but is listed in the last column (608 / 32 = 19). The bullet at
    // (640, 0) is on its centre, so a lookup that clamped the cell to the grid would hit it.
    grid.Add({640, 0, 1, 1}, 608, 0);
    // Cleared first, so that the check after the loop speaks only for the lookups in it.
    Error_SetOccurred(false);
    for (const auto& [x, y] : {std::pair{-17.0, 0.0}, std::pair{640.0, 0.0}, std::pair{0.0, 480.0}, std::pair{0.0, -20.0}}) {
        TestBullet(world, x, y);
        EXPECT_EQ(world.At(slot::projs_active, 5), 1.0) << x << ", " << y;
    }
    EXPECT_FALSE(Error_Occurred());
    // Inside the grid the same walls stop it.
    TestBullet(world, -15, 0);
    // -15 / 32 is about -0.47 and rounds to cell 0, where the wall at the origin is listed, 15
    // pixels away.
    EXPECT_EQ(world.At(slot::projs_active, 5), 0.0);
}

TEST(PoolWallTest, TheStepRunsTheWallTestOnEveryLiveBullet)
{
    PoolWorld world;
    world.MakeRunningPool();
    WallGrid grid(world);
    grid.Add({300, 200, 1, 0}, 300, 200);
    world.Fire(ksl_Script_projectile_spawn, {250, 200, 4, 0});
    // Speed 4 moves 8 pixels a step: 258, then 266. There the bullet is 34 pixels from the centre
    // and already overlaps the wall, but its cell is still 8.
    for (int n = 0; n < 2; ++n) world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 1), 1.0) << "at 266, in cell 8: the wall is listed in cell 9 only";
    // At 274 the cell becomes 9 (274 / 32 = 8.56), and the wall is met in this same step, so the
    // cell and the wall test follow the movement.
    world.Step(world.pool);
    EXPECT_EQ(world.At(slot::projs_active, 1), 0.0);
    EXPECT_EQ(world.Count(obj::obj_bulletCircle), 1);
}

// The draw calls of one draw of the pool, by function name and first argument.
std::vector<std::string> Shapes(const PoolWorld& world)
{
    // Positions and sizes are left out of the text, so the order of shapes and colours can be
    // compared exactly while the measures are checked apart. Numbers are cut to whole ones.
    std::vector<std::string> shapes;
    for (const BuiltinCall& call : world.builtins) {
        std::string text = call.function;
        if (call.function == "draw_set_colour" || call.function == "draw_set_alpha") text += " " + std::to_string(int(call.arguments[0]));
        if (call.function == "draw_circle") text += call.arguments[3] > 0.5 ? " outline" : " filled";
        shapes.push_back(text);
    }
    return shapes;
}

// Types 0 and 1 give a disc, 2.7 a disc with a ring, 3 and 5 a stroke, and 4 a disc in another
// colour. Slot 7 is live but undrawn and must add no call.
TEST(PoolDraw, EachTypeIsDrawnInItsShapeAndColourAndNothingWhileInactive)
{
    for (const double hard : {0.0, 1.0}) {
        PoolWorld world;
        world.MakeRunningPool();
        world.Set(slot::hardmode, hard);
        world.Bullet(1, 100, 100, 0, 0, 0);
        world.Bullet(2, 120, 100, 0, 0, 1);
        world.Bullet(3, 140, 100, 0, 0, 2.7);
        world.Bullet(4, 160, 100, 0, 90, 3);
        world.Bullet(5, 180, 100, 0, 0, 4);
        world.Bullet(6, 200, 100, 0, 0, 5);
        world.Bullet(7, 220, 100, 0, 0, 0, 0);
        // The inactive draw comes first because the recorded calls are not cleared in between: the
        // exact list below holds only if this draw added nothing.
        world.Set(slot::active, 0);
        world.Draw(world.pool);
        EXPECT_TRUE(world.builtins.empty()) << "an inactive pool draws nothing";
        world.Set(slot::active, 1);
        world.Draw(world.pool);
        const int bullet = int(Colour(palette::bulletColor));
        const int second = int(Colour(hard > 0.5 ? palette::player3Color : palette::player2Color));
        const std::string b = std::to_string(bullet);
        // Colour and alpha are set once at the start. Types 3 and 4 change the colour and put it
        // back, which is why the type 5 stroke needs no colour call of its own.
        const std::vector<std::string> expected = {
            "draw_set_colour " + b, "draw_set_alpha 1", "draw_circle filled", "draw_circle filled",
            "draw_circle filled", "draw_circle outline",
            "draw_set_colour " + std::to_string(second), "draw_line_width", "draw_set_colour " + b,
            "draw_set_colour " + std::to_string(int(Colour(palette::player1Color))), "draw_circle filled", "draw_set_colour " + b,
            "draw_line_width"};
        EXPECT_EQ(Shapes(world), expected) << "hard mode " << hard;
        // In slot order: 0 and 1 are the plain discs, 2 and 3 the small bullet's disc and ring, 4
        // the mine. Argument 2 is the radius, checked as a range and not as one value.
        const auto circles = world.CallsTo("draw_circle");
        ASSERT_EQ(circles.size(), 5u);
        for (int n : {0, 1}) {
            EXPECT_EQ(circles[n].arguments[0], 100 + 20.0 * n);
            EXPECT_GE(circles[n].arguments[2], 5.0);
            EXPECT_LT(circles[n].arguments[2], 7.0);
        }
        EXPECT_GT(circles[2].arguments[2], 4.5) << "the small bullet's disc";
        EXPECT_LE(circles[2].arguments[2], 6.0);
        EXPECT_GE(circles[3].arguments[2], 5.0) << "the small bullet's ring";
        EXPECT_LT(circles[3].arguments[2], 9.0);
        EXPECT_GE(circles[4].arguments[2], 2.0) << "the second body's mine";
        EXPECT_LT(circles[4].arguments[2], 4.0);
        const auto strokes = world.CallsTo("draw_line_width");
        ASSERT_EQ(strokes.size(), 2u);
        // Type 3 along 90 degrees: from 4 above to 4 below; type 5 along 0: from 4 right to 4 left.
        EXPECT_NEAR(strokes[0].arguments[0], 160, 1e-9);
        // The 90 degree end points come from sine and cosine and need a tolerance; those at 0
        // degrees are compared exactly.
        EXPECT_NEAR(strokes[0].arguments[1], 96, 1e-9);
        EXPECT_NEAR(strokes[0].arguments[2], 160, 1e-9);
        EXPECT_NEAR(strokes[0].arguments[3], 104, 1e-9);
        EXPECT_EQ(strokes[1].arguments[0], 204.0);
        EXPECT_EQ(strokes[1].arguments[2], 196.0);
        for (const BuiltinCall& stroke : strokes) {
            EXPECT_GE(stroke.arguments[4], 3.0);
            EXPECT_LT(stroke.arguments[4], 5.0);
        }
        // hardmode was set only after the pool had started, so in the hard round this colour must
        // have been chosen later than the pool's creation.
        EXPECT_EQ(world.Var(slot::player_2_color), double(second));
    }
}

}  // namespace
