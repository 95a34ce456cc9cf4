// Triangle walls (contact, paint, exit animation, the shapes they draw), the view flags and the
// controller's draw event, read through the drawing built-ins it calls.
#include <gtest/gtest.h>

#include "core/error_report.h"
#include "game/foundation/palette_colours.h"
#include "wall_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
using wall_test::BuiltinCall;
using wall_test::Wall;
using wall_test::WallWorld;

TEST(TriangleWalls, ListedWithin256OfTheApexPaintedWithin96OfTheTestPoint)
{
    // Both distances exclude their limit. Type 3's apex is at y 200, so a head at 455.9 is listed
    // and one at 456, exactly 256 away, is not. Its test point is (200, 222): 222 + 96 = 318
    // leaves the wall unpainted and 317.9 paints it. Types 4, 5 and 6 move the test point up,
    // right and left, and type 7 does not move it, hence 200 + 96 = 296.
    struct Case {
        double type;
        double headX, headY;
        bool listed, painted;
    };
    // The apex at (200, 200); the test points lie 22 from it, inside the triangle.
    const Case cases[] = {
        {3, 200, 455.9, true, false}, {3, 200, 456, false, false}, {3, 200, 317.9, true, true},
        {3, 200, 318, true, false},   {4, 200, 82.1, true, true},  {4, 200, 82, true, false},
        {5, 317.9, 200, true, true},  {5, 318, 200, true, false},  {6, 82.1, 200, true, true},
        {6, 82, 200, true, false},    {7, 295.9, 200, true, true},     {7, 296, 200, true, false},
    };
    for (const Case& c : cases) {
        WallWorld world;
        const int wall = world.Add({200, 200, c.type});
        world.SetGroup(slot::group_num, 0, 2);
        world.Head(c.headX, c.headY);
        world.Record();
        world.RunOnWall(ksl_Script_tri_controller_collisionList, wall, {c.type});
        EXPECT_EQ(world.List(slot::collision).size(), c.listed ? 1u : 0u) << c.type << " " << c.headX << "," << c.headY;
        EXPECT_EQ(world.At(slot::painted, wall), c.painted ? 1 : 0) << c.type << " " << c.headX << "," << c.headY;
        EXPECT_EQ(world.CallsOf(ksl_Script_tri_wall_destroy_animation).size(), c.painted ? 1u : 0u);
    }
}

TEST(TriangleWalls, APaintLeavesItsBurstSoundFadeAndGrowFadeAndTheHardBodyOnlyLists)
{
    WallWorld world;
    world.Add({0, 0, 30});
    const int wall = world.Add({200, 200, 5, 0, 0, 0, 1, 1, 1});
    world.SetGroup(slot::group_num, 0, 3);
    // Type 5's test point is (222, 200), so this body is 12 from it, well within 96. Distance can
    // therefore not be the reason that painted stays 0: a hard body lists the wall and does not
    // paint it.
    world.HardBody(210, 200);
    world.Set(slot::hardmode, 1);
    // The fraction is there for the shape checks below, which want 5.7 to arrive on both fade
    // objects unrounded.
    world.RunOnWall(ksl_Script_tri_controller_collisionList, wall, {5.7});
    EXPECT_EQ(world.At(slot::painted, wall), 0);
    world.Head(230, 200);
    world.RunOnWall(ksl_Script_tri_controller_collisionList, wall, {5.7});
    EXPECT_EQ(world.List(slot::collision), (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(world.At(slot::painted, wall), 1);
    EXPECT_EQ(world.At(slot::outline, wall), 0);
    const auto fades = world.Instances(obj::obj_wallFade);
    ASSERT_EQ(fades.size(), 1u);
    EXPECT_EQ(wall_test::VarOf(fades[0], slot::shape), 5.7);
    const auto grows = world.Instances(obj::obj_wall_growfade);
    ASSERT_EQ(grows.size(), 1u);
    EXPECT_EQ(grows[0]->x, 200);
    EXPECT_EQ(wall_test::VarOf(grows[0], slot::shape), 5.7);
    EXPECT_EQ(world.Var(slot::a), grows[0]->id);
    EXPECT_EQ(world.Count(obj::obj_wallParticles), 8) << "four at the apex, four for the exit";
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u);
    // The count runs from the start of the test, so staying at 1 after a third contact shows that
    // the painted wall is not painted again.
    world.RunOnWall(ksl_Script_tri_controller_collisionList, wall, {5.7});
    EXPECT_EQ(world.CallsTo("audio_play_sound").size(), 1u) << "painted once";
}

// Gives the six corner coordinates and the outline flag of the triangle a script draws, or nothing
// if it draws none. Clearing builtins first makes drawn[0] the triangle of this call and not of an
// earlier one.
std::vector<double> TriangleOf(WallWorld& world, GameScriptEntry script, double x, double y, double type)
{
    world.builtins.clear();
    world.Run(script, {x, y, type});
    const auto drawn = world.CallsTo("draw_triangle");
    return drawn.empty() ? std::vector<double>{} : drawn[0].arguments;
}

TEST(TriangleWallDrawing, CornersByTypeSharedByOutlineAndFill)
{
    WallWorld world;
    for (const double type : {2.0, 7.0}) EXPECT_TRUE(TriangleOf(world, ksl_Script_wall_tri_outline, 100, 100, type).empty());
    const auto three = TriangleOf(world, ksl_Script_wall_tri_outline, 100, 100, 3);
    ASSERT_EQ(three.size(), 7u);
    EXPECT_EQ(three[0], 100);
    EXPECT_EQ(three[1], 100);
    // The far corners are 20.12 to either side and 40.25 down, which puts both about 45 from the
    // apex. The other types turn the same offsets: type 4 up, 5 right and 6 left.
    EXPECT_NEAR(three[2], 120.12, 0.01);
    EXPECT_NEAR(three[3], 140.25, 0.01);
    EXPECT_NEAR(three[4], 79.88, 0.01);
    EXPECT_NEAR(three[5], 140.25, 0.01);
    EXPECT_EQ(three[6], 1);
    // Passing the value through float and back changes it if it carries more digits than a float
    // holds, so equality shows it was already rounded.
    EXPECT_EQ(three[2], double(float(three[2]))) << "single precision";
    // The type is cut and not rounded: 3.9 gives the corners of type 3, while 4 would point up.
    const auto filled = TriangleOf(world, ksl_Script_wall_tri_filled, 100, 100, 3.9);
    ASSERT_EQ(filled.size(), 7u);
    EXPECT_EQ(std::vector<double>(filled.begin(), filled.end() - 1), std::vector<double>(three.begin(), three.end() - 1));
    EXPECT_EQ(filled[6], 0);
    const auto five = TriangleOf(world, ksl_Script_wall_tri_outline, 100, 100, 5);
    EXPECT_NEAR(five[2], 140.25, 0.01);
    EXPECT_NEAR(five[3], 79.88, 0.01);
    EXPECT_NEAR(five[4], 140.25, 0.01);
    EXPECT_NEAR(five[5], 120.12, 0.01);
    const auto six = TriangleOf(world, ksl_Script_wall_tri_outline, 100, 100, 6);
    EXPECT_NEAR(six[2], 59.75, 0.01);
    EXPECT_NEAR(six[3], 120.12, 0.01);
    const auto four = TriangleOf(world, ksl_Script_wall_tri_outline, 100, 100, 4);
    EXPECT_NEAR(four[3], 59.75, 0.01);
}

TEST(WallViewFlags, AWallOnABoundKeepsItsFlag)
{
    // Each bound is the view's edge moved out by 32: 100 - 32 = 68, 100 + 640 + 32 = 772, 50 - 32
    // = 18 and 50 + 480 + 32 = 562. Beyond a bound the flag becomes 0 and within it 1; exactly on
    // it both 1 and 0 stay as they were, so the cases come in with either flag.
    struct Case {
        double x, y, flag, after;
    };
    // View 0 at (100, 50), 640 x 480: the bounds are 68 and 772 across, 18 and 562 down.
    const Case cases[] = {
        {68, 200, 1, 1},   {67.5, 200, 1, 0}, {68, 200, 0, 0},  {68.5, 200, 0, 1},  {772, 200, 1, 1},
        {772.5, 200, 1, 0}, {300, 18, 0, 0},  {300, 17.5, 1, 0}, {300, 562.5, 1, 0}, {300, 561.5, 0, 1},
        {60, 200, 1, 0},   // a large circle's centre 40 left of the view goes off
    };
    for (const Case& c : cases) {
        WallWorld world;
        world.View(100, 50, 640, 480);
        const int wall = world.Add({c.x, c.y, 2, 0, 0, 0, 1, c.flag});
        world.RunOnWall(ksl_Script_draw_check_boundaries_test_controller, wall);
        EXPECT_EQ(world.At(slot::draw, wall), c.after) << c.x << "," << c.y << " from " << c.flag;
    }
}

// The palette colour the world gives the global.
double Colour(int32_t position)
{
    // Packs red in the lowest byte, as GameMaker colours are: red 255, green 128, blue 0 gives 255
    // + 256 * 128 = 33023. The WallWorld constructor fills the globals by the same formula, and
    // the two must stay alike.
    const palette::Colour& colour = palette::kColours[position];
    return colour.red + 256.0 * colour.green + 65536.0 * colour.blue;
}

// The calls of one wall's drawing: colour, alpha, shape.
std::vector<std::string> DrawCalls(const WallWorld& world)
{
    std::vector<std::string> lines;
    for (const BuiltinCall& call : world.builtins) {
        if (call.function.rfind("draw_", 0) != 0) continue;
        // A triangle by its apex and outline flag (its corners are the drawing scripts' test).
        std::vector<double> arguments = call.arguments;
        if (call.function == "draw_triangle" && arguments.size() == 7) arguments = {arguments[0], arguments[1], arguments[6]};
        std::string line = call.function + "(";
        for (size_t n = 0; n < arguments.size(); ++n) {
            char number[32];
            std::snprintf(number, sizeof number, "%g", arguments[n]);
            line += (n ? ", " : "") + std::string(number);
        }
        lines.push_back(line + ")");
    }
    return lines;
}

// Must use the format of DrawCalls. %g keeps six significant digits, so a large colour number is
// shortened, 16777215 to 1.67772e+07, and the texts agree only if both sides shorten alike.
std::string Num(double value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    return number;
}

TEST(WallControllerDraw, OnlySpawnedWallsInViewAreDrawnInNumberOrderInTheLookOfTheGlobal)
{
    const std::string wall = Num(Colour(palette::wallColor));
    const std::string painted = Num(Colour(palette::wallPaintedColor));
    struct Case {
        double outlineWalls;
        std::vector<std::string> calls;
    };
    // With 1 the colour is set before the alpha, every wall gets the wall colour, and for
    // rectangles and circles the entry's outline value chooses between outline and fill. With 0
    // the alpha comes first, painted walls get their own colour and a second alpha call, and
    // rectangles and circles are filled. The order is compared as well, so swapping two calls in
    // the event breaks this test.
    const Case cases[] = {
        {1,
         {"draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_rectangle(64, 96, 96, 128, 1)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_rectangle(200, 96, 232, 128, 0)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(0.25)", "draw_circle(300, 300, 32, 1)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_circle(400, 300, 64, 0)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_triangle(100, 400, 1)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_triangle(200, 400, 1)",
          "draw_triangle(200, 400, 0)",
          // kinds 7 and 0 set their colour and alpha and draw nothing, then the last triangle
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_set_colour(" + wall + ")", "draw_set_alpha(1)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_set_alpha(1)", "draw_set_font(9)"}},
        {0,
         {"draw_set_alpha(1)", "draw_set_colour(" + wall + ")", "draw_rectangle(64, 96, 96, 128, 0)",
          "draw_set_alpha(1)", "draw_set_colour(" + painted + ")", "draw_set_alpha(1)", "draw_rectangle(200, 96, 232, 128, 0)",
          "draw_set_alpha(0.25)", "draw_set_colour(" + wall + ")", "draw_circle(300, 300, 32, 0)",
          "draw_set_alpha(1)", "draw_set_colour(" + wall + ")", "draw_circle(400, 300, 64, 0)",
          "draw_set_alpha(1)", "draw_set_colour(" + wall + ")", "draw_triangle(100, 400, 1)",
          "draw_triangle(100, 400, 0)",
          "draw_set_alpha(1)", "draw_set_colour(" + painted + ")", "draw_set_alpha(1)",
          "draw_triangle(200, 400, 1)",
          "draw_triangle(200, 400, 0)", "draw_set_alpha(1)", "draw_set_colour(" + wall + ")", "draw_set_alpha(1)",
          "draw_set_colour(" + wall + ")", "draw_set_alpha(1)", "draw_set_colour(" + wall + ")",
          "draw_set_alpha(1)", "draw_set_font(9)"}},
    };
    for (const Case& c : cases) {
        WallWorld world;
        Cell_Set(Global_Cell(global_slot::outline_walls), c.outlineWalls);
        world.Add({64, 96, 33, 0, 0, 0, 1, 1, 1});
        world.Add({200, 96, 33, 0, 0, 1, 1, 1, 0});    // painted: outline 0
        world.Add({300, 300, 1, 1, 0, 0, 1, 1, 1});    // group 1 fades in
        world.Add({400, 300, 2, 2, 0, 0, 1, 1, 0});    // group 2: animation type 2, full alpha
        world.Add({100, 400, 3});
        world.Add({200, 400, 3, 0, 0, 1});
        // The unspawned and the out-of-view wall must leave no call at all, not even a colour;
        // kinds 7 and 0 below still leave their two settings.
        world.Add({500, 100, 33, 0, 0, 0, 0, 1});      // not spawned
        world.Add({500, 200, 33, 0, 0, 0, 1, 0});      // not in view
        world.Add({500, 300, 7});                      // kind 7
        world.Add({500, 400, 0});                      // kind 0: draws nothing
        world.Add({600, 400, 3, 0, 0, 0, 1, 1, 1});    // the last colour the event leaves
        // The group's alpha counts only with animation type 1: the 0.25 of group 1 reaches
        // draw_set_alpha, while group 2 with type 2 is drawn at 1 in spite of its 0.5.
        world.SetGroup(slot::group_anim_type, 1, 1);
        world.SetGroup(slot::group_alpha, 1, 0.25);
        world.SetGroup(slot::group_anim_type, 2, 2);
        world.SetGroup(slot::group_alpha, 2, 0.5);
        ksl_Object_obj_wall_controller_Draw_0(world.controller, world.controller);
        auto calls = DrawCalls(world);
        // The last triangle's calls are checked through the colour it leaves; drop its shape.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [](const std::string& line) { return line.rfind("draw_triangle(600", 0) == 0; }),
                    calls.end());
        EXPECT_EQ(calls, c.calls) << c.outlineWalls;
    }
}

TEST(WallControllerDraw, WithNoWallTheEventOnlySetsAlphaAndFont)
{
    WallWorld world;
    // The same two calls end the list when there are walls, so they come after the walls and do
    // not depend on them.
    ksl_Object_obj_wall_controller_Draw_0(world.controller, world.controller);
    EXPECT_EQ(DrawCalls(world), (std::vector<std::string>{"draw_set_alpha(1)", "draw_set_font(9)"}));
}

}  // namespace
