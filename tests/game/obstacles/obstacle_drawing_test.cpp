// The draws of the stick bars, the lethal boundary and the following circles, call by call.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "obstacle_world.h"

namespace {

using namespace obstacle_test;
namespace obj = game_object;
namespace oa = obstacle_asset;
namespace slot = instance_slot;
namespace var = game_variable;

using Entry = void (*)(CInstance*, CInstance*);

const std::vector<std::string> kDrawCalls = {"draw_set_colour", "draw_set_alpha", "draw_line_width", "draw_rectangle"};

// Each palette colour a value of its own, so a draw in the wrong one shows.
void PaintPalette()
{
    for (int32_t n = 0; n < 30; ++n) Cell_Set(Global_Cell(global_slot::first_colour + n), 1000.0 + n);
}

double Colour(int32_t position) { return 1000.0 + position; }

void ExpectCall(const BuiltinCall& call, const std::string& function, const std::vector<double>& arguments, double tolerance)
{
    SCOPED_TRACE(function);
    EXPECT_EQ(call.function, function);
    ASSERT_EQ(call.arguments.size(), arguments.size());
    for (size_t a = 0; a < arguments.size(); ++a) EXPECT_NEAR(call.arguments[a], arguments[a], tolerance) << "argument " << a;
}

double Cos(double degrees) { return std::cos(degrees * M_PI / 180); }
double Sin(double degrees) { return std::sin(degrees * M_PI / 180); }

// The bars: their twin's colour, then one line 4 wide through the centre, length out each way
// along direction and direction - 180. The alpha is left as it was.
TEST(ObstacleDrawing, StickBarsDrawOneWideLineInTheirColour)
{
    const struct {
        int32_t object;
        Entry draw;
        int32_t colour;
    } bars[] = {{oa::obj_obst_hard_rotater, ksl_Object_obj_obst_hard_rotater_Draw_0, palette::player3Color},
                {oa::obj_obst_soft_rotater, ksl_Object_obj_obst_soft_rotater_Draw_0, palette::player1Color}};
    for (const auto& bar : bars) {
        ObstacleWorld world({.name = "room_evil_line", .objects = {oa::obj_obst_hard_rotater, oa::obj_obst_soft_rotater}});
        PaintPalette();
        CInstance* instance = world.Make(bar.object, 0, 0);
        SetBuiltin(instance, var::direction, 30.0);
        BuiltinSpy draws(kDrawCalls);
        Event(bar.draw, instance);
        ASSERT_EQ(draws.calls.size(), 2u) << bar.object;
        ExpectCall(draws.calls[0], "draw_set_colour", {Colour(bar.colour)}, 0);
        ExpectCall(draws.calls[1], "draw_line_width",
                   {960 + 540 * Cos(30), 540 - 540 * Sin(30), 960 + 540 * Cos(-150), 540 - 540 * Sin(-150), 4}, 1e-3);
    }
}

// The boundary: its alpha, the rail colour, the outline of its box at the current sides.
// The following circles: alpha and bullet colour, then the inner circle (radius rad, width 5)
// about the point rad along dir, then the outer one (radius 2 rad, width 9) about the fixed point,
// each in 120 pieces.
TEST(ObstacleDrawing, BoundaryOutlineAndFollowingCircles)
{
    ObstacleWorld world({.name = "room_insidetwocircles",
                         .objects = {oa::obj_lethal_boundary, oa::obj_circ_follows_soft, oa::obj_circ_follows_soft180,
                                     obj::obj_obstacle_parent}});
    PaintPalette();
    CInstance* box = world.Make(oa::obj_lethal_boundary, 0, 0);
    SetVar(box, slot::alpha, 0.4);
    SetVar(box, slot::x1, 300);
    SetVar(box, slot::y1, 170);
    SetVar(box, slot::x2, 1600);
    SetVar(box, slot::y2, 900);
    {
        BuiltinSpy draws(kDrawCalls);
        Event(ksl_Object_obj_lethal_boundary_Draw_0, box);
        ASSERT_EQ(draws.calls.size(), 3u);
        ExpectCall(draws.calls[0], "draw_set_alpha", {0.4}, 0);
        ExpectCall(draws.calls[1], "draw_set_colour", {Colour(palette::railColor)}, 0);
        ExpectCall(draws.calls[2], "draw_rectangle", {300, 170, 1600, 900, 1}, 0);
    }

    const struct {
        int32_t object;
        Entry draw;
    } circles[] = {{oa::obj_circ_follows_soft, ksl_Object_obj_circ_follows_soft_Draw_0},
                   {oa::obj_circ_follows_soft180, ksl_Object_obj_circ_follows_soft180_Draw_0}};
    for (const auto& row : circles) {
        CInstance* circle = world.Make(row.object, 960, 540);
        SetVar(circle, slot::rad, 100);
        SetVar(circle, slot::dir, 60);
        SetVar(circle, slot::alpha, 0.7);
        BuiltinSpy draws(kDrawCalls);
        Event(row.draw, circle);
        ASSERT_EQ(draws.calls.size(), 2u + 240u) << row.object;
        ExpectCall(draws.calls[0], "draw_set_alpha", {0.7}, 0);
        ExpectCall(draws.calls[1], "draw_set_colour", {Colour(palette::bulletColor)}, 0);
        const struct {
            double cx, cy, radius, width;
        } rings[] = {{960 + 100 * Cos(60), 540 - 100 * Sin(60), 100, 5}, {960, 540, 200, 9}};
        for (int ring = 0; ring < 2; ++ring) {
            for (int piece = 0; piece < 120; piece += 17) {
                const auto& r = rings[ring];
                const double a = piece * 3.0, b = a + 3.0;
                ExpectCall(draws.calls[2 + 120 * ring + piece], "draw_line_width",
                           {r.cx + r.radius * Cos(a), r.cy - r.radius * Sin(a), r.cx + r.radius * Cos(b),
                            r.cy - r.radius * Sin(b), r.width},
                           1e-3);
            }
        }
    }
}

}  // namespace
