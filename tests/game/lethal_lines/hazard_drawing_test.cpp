// What the turning bars, the line end, the ring-bound line and the electric circles draw, read from
// the drawing built-ins they call: colours, alphas (the bar's, the hastening circle's fixed or faded
// one, the ring's by state), the bars and ticks at their angles, the rings' segments and the order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "lethal_world.h"

namespace {

using namespace lethal_test;
namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;
namespace global = global_slot;
using enemy_test::BuiltinCall;

using Entry = void (*)(CInstance*, CInstance*);

constexpr Room kNewAge{.width = 1280, .height = 720, .speed = 60};
constexpr double kRad = M_PI / 180;

struct Point {
    double x, y;
};
Point Along(Point from, double length, double degrees)
{
    return {from.x + length * std::cos(degrees * kRad), from.y - length * std::sin(degrees * kRad)};
}

// lengthdir works in single precision: a thousandth of a pixel over the room.
void ExpectLine(const BuiltinCall& call, Point a, Point b, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_GE(call.arguments.size(), 4u);
    EXPECT_NEAR(call.arguments[0], a.x, 1e-3);
    EXPECT_NEAR(call.arguments[1], a.y, 1e-3);
    EXPECT_NEAR(call.arguments[2], b.x, 1e-3);
    EXPECT_NEAR(call.arguments[3], b.y, 1e-3);
}

// The drawn calls with runs of one function folded into "name xN", for the order of a draw.
std::vector<std::string> Outline(const std::vector<BuiltinCall>& drawn)
{
    std::vector<std::string> outline;
    for (size_t n = 0; n < drawn.size();) {
        size_t end = n;
        while (end < drawn.size() && drawn[end].function == drawn[n].function) ++end;
        outline.push_back(end - n == 1 ? drawn[n].function : drawn[n].function + " x" + std::to_string(end - n));
        n = end;
    }
    return outline;
}

// A ring of `segments` straight pieces of the given width whose ends lie `radius` from the centre.
void ExpectRing(const std::vector<BuiltinCall>& drawn, size_t first, int segments, Point centre, double radius,
                double width)
{
    ASSERT_GE(drawn.size(), first + size_t(segments));
    for (int n = 0; n < segments; ++n) {
        const BuiltinCall& piece = drawn[first + size_t(n)];
        ASSERT_EQ(piece.function, "draw_line_width");
        EXPECT_NEAR(std::hypot(piece.arguments[0] - centre.x, piece.arguments[1] - centre.y), radius, 0.75) << n;
        EXPECT_NEAR(std::hypot(piece.arguments[2] - centre.x, piece.arguments[3] - centre.y), radius, 0.75) << n;
        EXPECT_EQ(piece.arguments[4], width) << n;
    }
}

double AlphaAt(const std::vector<BuiltinCall>& drawn, size_t at)
{
    EXPECT_EQ(drawn[at].function, "draw_set_alpha");
    return drawn[at].arguments[0];
}

TEST(HazardDrawing, TurningBarsDrawTheirBarThenTheHasteningCircleOrThePivotRing)
{
    struct Case {
        const char* name;
        int32_t object;
        Entry draw;
        bool hasten, hastenActive;
        double circleAlpha;   // of the hastening circle, with the bar at 0.6
    };
    const Case cases[] = {
        {"end, pivot ring", obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Draw_0, false, false, 0.6},
        {"end, circle on and active", obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Draw_0, true, true, 1},
        {"end, circle on and idle", obj::obj_line_enemy_end, ksl_Object_obj_line_enemy_end_Draw_0, true, false, 0.2},
        {"centre, pivot ring", lethal_asset::obj_line_enemy_center, ksl_Object_obj_line_enemy_center_Draw_0, false,
         false, 0.6},
        {"centre, circle on and idle", lethal_asset::obj_line_enemy_center, ksl_Object_obj_line_enemy_center_Draw_0,
         true, false, 0.2},
        {"line end, pivot ring", obj::obj_line_end_2, ksl_Object_obj_line_end_2_Draw_0, false, false, 0.6},
        {"line end, circle on and active", obj::obj_line_end_2, ksl_Object_obj_line_end_2_Draw_0, true, true, 0.6},
        {"line end, circle on and idle: it fades with the bar", obj::obj_line_end_2, ksl_Object_obj_line_end_2_Draw_0,
         true, false, 0.12},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LethalWorld world(kNewAge);
        Cell_Set(Global_Cell(global::first_colour + palette::bulletColor), 255.0);
        CInstance* bar = world.Make(row.object, 640, 360);
        const Point pivot{BuiltinOf(bar, var::x), BuiltinOf(bar, var::y)};
        SetVar(bar, slot::alpha, 0.6);
        SetVar(bar, slot::dir, 30);
        SetVar(bar, slot::rot_hasten_circ, row.hasten);
        SetVar(bar, slot::hasten_active, row.hastenActive);
        SetVar(bar, slot::quick_circ_rad, 200);
        SetVar(bar, slot::circ_width, 1.5);
        world.RecordDrawing();
        Event(row.draw, bar);
        const auto& drawn = world.drawn;
        ASSERT_GE(drawn.size(), 4u);
        EXPECT_EQ(drawn[0].function, "draw_set_colour");
        EXPECT_EQ(drawn[0].arguments[0], 255);
        EXPECT_EQ(AlphaAt(drawn, 1), 0.6);
        // The bar, 5 wide, the room's width long: from the pivot's far end (or through it).
        const double length = 1280;
        ASSERT_EQ(drawn[2].function, "draw_line_width");
        const bool throughCentre = row.object == lethal_asset::obj_line_enemy_center;
        ExpectLine(drawn[2], Along(pivot, length, 30), throughCentre ? Along(pivot, length, -150) : pivot, "bar");
        EXPECT_EQ(drawn[2].arguments[4], 5);
        const bool lineEnd = row.object == obj::obj_line_end_2;
        std::vector<std::string> expected;
        if (!row.hasten) {
            // The pivot ring at the bar's alpha: 64 pieces 3 wide at radius 20, the tick from 24 to 16.
            expected = {"draw_set_colour", "draw_set_alpha", "draw_line_width x65", "draw_line"};
            ExpectRing(drawn, 3, 64, pivot, 20, 3);
            ExpectLine(drawn.back(), Along(pivot, 24, -150), Along(pivot, 16, -150), "tick");
        } else if (lineEnd) {
            expected = {"draw_set_colour", "draw_set_alpha", "draw_line_width", "draw_set_alpha",
                        "draw_line_width x64", "draw_line"};
            EXPECT_NEAR(AlphaAt(drawn, 3), row.circleAlpha, 1e-12);
            ExpectRing(drawn, 4, 64, pivot, 200, 1.5);
            ExpectLine(drawn.back(), Along(pivot, 204, -150), Along(pivot, 196, -150), "tick");
        } else {
            expected = {"draw_set_colour", "draw_set_alpha", "draw_line_width", "draw_set_alpha", "draw_circle",
                        "draw_line"};
            EXPECT_EQ(AlphaAt(drawn, 3), row.circleAlpha);
            EXPECT_EQ(drawn[4].arguments, (std::vector<double>{pivot.x, pivot.y, 200, 1}));
            ExpectLine(drawn.back(), Along(pivot, 204, -150), Along(pivot, 196, -150), "tick");
        }
        EXPECT_EQ(Outline(drawn), expected);
    }
}

// The four long lines: bullet colour, their alpha, then one bar 4 wide through their centre, the
// room's width out along direction and along direction - 180.
TEST(HazardDrawing, TheFourLongLinesDrawOneBarFourWideThroughTheirCentre)
{
    const struct {
        int32_t object;
        Entry draw;
    } lines[] = {{lethal_asset::obj_lethal_line_slow, ksl_Object_obj_lethal_line_slow_Draw_0},
                 {lethal_asset::obj_lethal_line_slower, ksl_Object_obj_lethal_line_slower_Draw_0},
                 {lethal_asset::obj_line_enemy_cross, ksl_Object_obj_line_enemy_cross_Draw_0},
                 {lethal_asset::obj_line_enemy_faster, ksl_Object_obj_line_enemy_faster_Draw_0}};
    for (const auto& row : lines) {
        SCOPED_TRACE(row.object);
        LethalWorld world(kNewAge);
        Cell_Set(Global_Cell(global::first_colour + palette::bulletColor), 65280.0);
        CInstance* line = world.Make(row.object, 500, 300);
        const Point centre{BuiltinOf(line, var::x), BuiltinOf(line, var::y)};
        SetVar(line, slot::alpha, 0.45);
        SetBuiltin(line, var::direction, 25);
        world.RecordDrawing();
        Event(row.draw, line);
        EXPECT_EQ(Outline(world.drawn), (std::vector<std::string>{"draw_set_colour", "draw_set_alpha", "draw_line_width"}));
        ASSERT_EQ(world.drawn.size(), 3u);
        EXPECT_EQ(world.drawn[0].arguments[0], 65280);
        EXPECT_EQ(AlphaAt(world.drawn, 1), 0.45);
        ExpectLine(world.drawn[2], Along(centre, 1280, 25), Along(centre, 1280, -155), "bar");
        EXPECT_EQ(world.drawn[2].arguments[4], 4);
    }
}

TEST(HazardDrawing, TheRingBoundLineDrawsItsFadingRingAndThenItsOwnSprite)
{
    LethalWorld world;
    Cell_Set(Global_Cell(global::first_colour + palette::bulletColor), 65280.0);
    CInstance* line = world.Make(lethal_asset::obj_lethal_line_follow_hard, 960, 540);
    EXPECT_EQ(Var(line, slot::alpha), 0);
    world.RecordDrawing();
    Event(ksl_Object_obj_lethal_line_follow_hard_Draw_0, line);
    EXPECT_EQ(Outline(world.drawn),
              (std::vector<std::string>{"draw_set_colour", "draw_set_alpha", "draw_line_width x120", "draw_self"}));
    EXPECT_EQ(world.drawn[0].arguments[0], 65280);
    EXPECT_EQ(AlphaAt(world.drawn, 1), 0);   // the ring fades in from nothing
    ExpectRing(world.drawn, 2, 120, {960, 540}, 270, 3);
    // draw_self draws the sprite with the instance's own alpha, which the line never changes.
    EXPECT_EQ(BuiltinOf(line, var::image_alpha), 1);
    SetVar(line, slot::alpha, 0.5);
    world.drawn.clear();
    Event(ksl_Object_obj_lethal_line_follow_hard_Draw_0, line);
    EXPECT_EQ(AlphaAt(world.drawn, 1), 0.5);
    EXPECT_EQ(BuiltinOf(line, var::image_alpha), 1);
}

TEST(HazardDrawing, ElectricRingsDrawTheirTicksByStateAndTheDischargeOutlineFirst)
{
    struct Object {
        const char* name;
        int32_t object;
        Entry draw;
        double rad;
        int ticks;
    };
    const Object objects[] = {
        {"circle fence", obj::obj_electricfence_circle, ksl_Object_obj_electricfence_circle_Draw_0, 160, 80},
        {"big circle fence", lethal_asset::obj_electricfence_circle_big, ksl_Object_obj_electricfence_circle_big_Draw_0,
         256, 128},
        {"following circle", obj::obj_electriccircle_follows, ksl_Object_obj_electriccircle_follows_Draw_0, 160, 80},
    };
    const struct {
        const char* state;
        double alpha;
        bool outline;
    } states[] = {{"active", 0.3, false}, {"warmup", 1, false}, {"firing", 1, true}};
    for (const Object& object : objects) {
        LethalWorld world;
        Cell_Set(Global_Cell(global::first_colour + palette::dots_lines_color), 12345.0);
        CInstance* ring = world.Make(object.object, 500, 400);
        ASSERT_EQ(Var(ring, slot::rad), object.rad);
        world.RecordDrawing();
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(object.name) + ", " + state.state);
            SetText(ring, slot::state, state.state);
            SetVar(ring, slot::alpha, 0.7);   // whatever it was, the draw sets it by state
            world.drawn.clear();
            Event(object.draw, ring);
            const std::string ticks = "draw_line x" + std::to_string(object.ticks);
            std::vector<std::string> expected = {"draw_set_colour", "draw_set_alpha", ticks};
            // The discharge's outline comes before the alpha is set: it takes the alpha in force.
            if (state.outline) expected.insert(expected.begin() + 1, "draw_circle");
            ASSERT_EQ(Outline(world.drawn), expected);
            EXPECT_EQ(world.drawn[0].arguments[0], 12345);
            if (state.outline) {
                EXPECT_EQ(world.drawn[1].arguments, (std::vector<double>{500, 400, object.rad, 1}));
            }
            const size_t alphaAt = state.outline ? 2 : 1;
            EXPECT_EQ(AlphaAt(world.drawn, alphaAt), state.alpha);
            EXPECT_EQ(Var(ring, slot::alpha), state.alpha);
            // Tick 0 points right, tick a quarter of the way round points up: 6 pixels outward
            // from the radius.
            const size_t first = alphaAt + 1;
            ExpectLine(world.drawn[first], {500 + object.rad, 400}, {500 + object.rad + 6, 400}, "tick 0");
            ExpectLine(world.drawn[first + size_t(object.ticks / 4)], {500, 400 - object.rad},
                       {500, 400 - object.rad - 6}, "quarter tick");
        }
    }
}

}  // namespace
