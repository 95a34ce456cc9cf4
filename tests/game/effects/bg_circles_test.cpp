// The background circles: what their create event gives them, how the step wraps them at the room's
// edges and moves them through their moods, the triangle room's start, and their drawing read back
// from a surface.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace var = game_variable;

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
bool Within(double value, double low, double high) { return value >= low && value <= high; }

TEST(BackgroundCircles, TheCreateEventDrawsTheirShapeAndDrift)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        CInstance* circle = game.Find(game_object::obj_bgCircles);
        game.Check(globals && circle, "set-up object and circles exist");
        if (!circle) return;
        game.CheckEqual(CallNamed(circle, "path_get_number", Self_Cell(circle, slot::path)).Real(), 12.0, "path points");
        game.CheckEqual(CallNamed(circle, "path_get_closed", Self_Cell(circle, slot::path)).Real(), 0.0, "path closed");
        game.Check(Within(Var(circle, slot::len), 10, 100), "len in [10, 100]");
        game.Check(Within(Var(circle, slot::view_div), 2, 2.25), "view_div in [2, 2.25]");
        game.Check(Within(Var(circle, slot::rotation), 0, 360), "rotation in [0, 360]");
        game.Check(Within(Builtin_Real(circle, var::hspeed), -0.3, 0.7), "hspeed");
        game.CheckEqual(Var(circle, slot::complete), 0.0, "complete");
        game.CheckEqual(Var(circle, slot::level_complete_spreadout), 1.0, "level_complete_spreadout");
        // The spoke: from len/10 behind the centre through it to the rim, so the first and second
        // points lie len/10 and len apart from the centre on one line: 1.1 x len apart.
        const HeldValue path(Self_Cell(circle, slot::path));
        const double x0 = CallNamed(circle, "path_get_point_x", path, 0).Real();
        const double y0 = CallNamed(circle, "path_get_point_y", path, 0).Real();
        const double x1 = CallNamed(circle, "path_get_point_x", path, 1).Real();
        const double y1 = CallNamed(circle, "path_get_point_y", path, 1).Real();
        const double x11 = CallNamed(circle, "path_get_point_x", path, 11).Real();
        const double y11 = CallNamed(circle, "path_get_point_y", path, 11).Real();
        const double spoke = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
        const double len = Var(circle, slot::len);
        // Path points are kept in single precision.
        game.CheckNear(spoke, 1.21 * len * len, 1e-4 * len * len, "squared spoke length");
        game.CheckNear(x11, x1, 1e-9, "the last point closes the outline (x)");
        game.CheckNear(y11, y1, 1e-9, "the last point closes the outline (y)");
    });
}

TEST(BackgroundCircles, TheStepWrapsAtTheEdgesAndFollowsTheMoods)
{
    ExpectInGameChild([](GameChild& game) {
        game_test::EnterIntro(game);
        CInstance* circle = game.Find(game_object::obj_bgCircles);
        if (!circle) return game.Check(false, "a circle exists");
        Cell_Set(Global_Cell(global::gameState), "active");
        const struct {
            double x, y;
            double expectedX, expectedY;
            const char* what;
        } wraps[] = {
            {500, -51, 500, 1080 + 50, "above the top"},  {500, -49, 500, -49, "just inside the top"},
            {-51, 300, 1920 + 50, 300, "past the left"},  {1920 + 51, 300, 1920 + 51, 300, "at width + 51"},
            {1920 + 51.5, 300, -49, 300, "past width + 51"}, {500, 1200, 500, 1200, "below the room"},
        };
        for (const auto& row : wraps) {
            Builtin_SetReal(circle, var::x, row.x);
            Builtin_SetReal(circle, var::y, row.y);
            Cell_Set(Self_Cell(circle, slot::rot), 0.1);
            ksl_Object_obj_bgCircles_Step_0(circle, circle);
            game.CheckEqual(Builtin_Real(circle, var::x), row.expectedX, std::string(row.what) + ": x");
            game.CheckEqual(Builtin_Real(circle, var::y), row.expectedY, std::string(row.what) + ": y");
        }

        // Complete: the spin grows by 0.05 each step and the circle rises.
        Cell_Set(Global_Cell(global::gameState), "complete");
        Cell_Set(Self_Cell(circle, slot::rot), 1.0);
        ksl_Object_obj_bgCircles_Step_0(circle, circle);
        game.CheckNear(Var(circle, slot::rot), 1.05, 1e-12, "rot after a complete step");
        game.CheckEqual(Var(circle, slot::complete), 1.0, "complete");
        game.Check(Within(Builtin_Real(circle, var::vspeed), -1, -0.1), "vspeed while complete");
        // The burst: rot below 2 is lifted to 5..20 and then lowered by 0.1; alarm 0 is armed once.
        Cell_Set(Global_Cell(global::gameState), "active");
        ksl_Object_obj_bgCircles_Step_0(circle, circle);
        game.Check(Within(Var(circle, slot::rot), 4.9, 19.9), "rot in the burst");
        game.CheckEqual(Builtin_Real(circle, var::alarm, Element(0)), 60 * 0.7, "alarm 0 in the burst");
        game.CheckEqual(Var(circle, slot::level_complete_spreadout), 0.0, "level_complete_spreadout");
        game.Check(Within(Builtin_Real(circle, var::vspeed), -5, -0.5), "vspeed in the burst");
        ksl_Object_obj_bgCircles_Alarm_0(circle, circle);
        game.CheckEqual(Var(circle, slot::complete), 0.0, "alarm 0 ends the burst");
        // Cool-down: from just above 0.2 the calm values are drawn again.
        Cell_Set(Self_Cell(circle, slot::rot), 0.25);
        ksl_Object_obj_bgCircles_Step_0(circle, circle);
        game.Check(Within(Var(circle, slot::rot), -0.2, 0.2), "rot calm again");
        game.Check(Within(Builtin_Real(circle, var::vspeed), -0.1, -0.01), "calm vspeed");
    });
}

TEST(BackgroundCircles, TheTriangleRoomTurnsThemIntoTriangles)
{
    ExpectInGameChild([](GameChild& game) {
        game_test::EnterIntro(game);
        game.Check(game.EnterRoom(game_room::room_triangleprince), "room_triangleprince is entered");
        CInstance* circle = game.Find(game_object::obj_bgCircles);
        if (!circle) return game.Check(false, "the circles came along");
        game.CheckEqual(Var(circle, slot::triangle), 1.0, "triangle in room_triangleprince");
        game.Check(game.EnterRoom(game_room::room_intro), "room_intro is entered again");
        circle = game.Find(game_object::obj_bgCircles);   // a new record in the new room
        if (!circle) return game.Check(false, "the circles came back");
        game.CheckEqual(Var(circle, slot::triangle), 0.0, "triangle after it");
    });
}

// Drawn into a surface with the view at its origin: the triangle's lower edge in the palette's
// background-object colour, its inside left clear; as an outline path, its rim point at angle 0.
TEST(BackgroundCircles, TheDrawEventDrawsTheTriangleOrThePath)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        CInstance* circle = game.Find(game_object::obj_bgCircles);
        if (!globals || !circle) return game.Check(false, "objects exist");
        constexpr double kRed = 255;
        Cell_Set(Global_Cell(global::first_colour + palette::bgObjectColor), kRed);
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
        Cell_Set(Self_Cell(circle, slot::alpha), 1.0);
        Cell_Set(Self_Cell(circle, slot::len), 20.0);
        Cell_Set(Self_Cell(circle, slot::rotation), 0.0);
        Builtin_SetReal(circle, var::x, 32.5);
        Builtin_SetReal(circle, var::y, 32.5);
        Builtin_SetReal(circle, var::view_xview, 0.0, Element(0));
        Builtin_SetReal(circle, var::view_yview, 0.0, Element(0));

        const HeldValue surface = CallNamed(circle, "surface_create", 64, 64);
        const auto drawn = [&](bool triangle) {
            Cell_Set(Self_Cell(circle, slot::triangle), triangle ? 1.0 : 0.0);
            CallNamed(circle, "surface_set_target", surface);
            CallNamed(circle, "draw_clear", 0);
            ksl_Object_obj_bgCircles_Draw_0(circle, circle);
            CallNamed(circle, "surface_reset_target");
        };
        const auto pixel = [&](int x, int y) { return CallNamed(circle, "surface_getpixel", surface, x, y).Real(); };

        drawn(true);
        // Corners at (32.5, 12.5), (15.2, 42.5) and (49.8, 42.5).
        game.CheckEqual(pixel(32, 42), kRed, "the triangle's lower edge");
        game.CheckEqual(pixel(32, 30), 0.0, "inside the outline");
        game.CheckEqual(pixel(8, 8), 0.0, "outside it");
        game.CheckEqual(CallNamed(circle, "draw_get_alpha").Real(), 1.0, "the alpha is put back");

        // A path of one horizontal segment from (x, y) to (x + 20, y), drawn from its first point.
        const HeldValue path(Self_Cell(circle, slot::path));
        CallNamed(circle, "path_clear_points", path);
        CallNamed(circle, "path_add_point", path, 0, 0, 100);
        CallNamed(circle, "path_add_point", path, 20, 0, 100);
        drawn(false);
        game.CheckEqual(pixel(42, 32), kRed, "the path's segment");
        game.CheckEqual(pixel(42, 40), 0.0, "beside the segment");
        CallNamed(circle, "surface_free", surface);
    });
}

}  // namespace
