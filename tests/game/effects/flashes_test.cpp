// The flashes: their schedules frame by frame at 60 and 120 steps a second (grown per step or per
// draw, ended when the growth passes the maximum), and what their draws put on a surface.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace effects_test::names;

TEST(Flashes, TheirSchedulesFollowTheStepsAndDrawsOfEachFrame)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // The square grows per step: two steps a frame at 60 (half-sides 18 and 20, ended by the
        // third frame's first step), one at 120 (17 to 20, ended in the fifth frame), two at 30.
        const struct {
            double speed;
            std::vector<double> grows;
        } squares[] = {{60, {2, 4}}, {120, {1, 2, 3, 4}}, {30, {2, 4}}};
        for (const auto& row : squares) {
            const std::string at = " at " + std::to_string(int(row.speed));
            Builtin_SetReal(globals, var::room_speed, row.speed);
            const double id = effects_test::Create(globals, 400, 400, obj::obj_flashWall);
            for (size_t frame = 0; frame < row.grows.size(); ++frame) {
                game.RunFrames(1);
                game.CheckEqual(Alive(id) ? Var(Instance(id), slot::grow) : -1.0, row.grows[frame],
                                "flashWall grow after frame " + std::to_string(frame + 1) + at);
            }
            game.RunFrames(1);
            game.Check(!Alive(id), "flashWall ends in the next frame" + at);
        }
        Builtin_SetReal(globals, var::room_speed, 60);

        // The other step-driven flashes keep the pace: the diamond ends at its thirteenth step, the
        // rectangle at its thirteenth step while fading in its draws (its 1/12 kept whatever the
        // creator sets afterwards).
        const double diamond = effects_test::Create(globals, 400, 400, obj::obj_flash_diamond);
        const double rect = effects_test::Create(globals, 400, 400, obj::obj_flash_rect);
        SetVar(Instance(rect), slot::growRate, 0.25);
        SetVar(Instance(rect), slot::growMax, 6.5);
        game.CheckNear(Var(Instance(rect), slot::alphaDecrease), 1.0 / 12, 1e-15, "rect alphaDecrease");
        game.RunFrames(1);
        game.CheckEqual(Var(Instance(diamond), slot::grow), 4.0, "diamond after a frame at 60");
        game.CheckEqual(Var(Instance(rect), slot::grow), 0.5, "rect after a frame at 60 (two steps of 0.25)");
        game.CheckNear(Var(Instance(rect), slot::alpha), 11.0 / 12, 1e-12, "rect alpha after its first draw");
        game.CheckNear(Var(Instance(rect), slot::alphaDecrease), 1.0 / 12, 1e-15, "rect alphaDecrease kept");
        game.RunFrames(5);
        game.Check(Alive(diamond), "diamond after 12 steps");
        game.RunFrames(1);
        game.Check(!Alive(diamond), "diamond ends at its 13th step");
        game.CheckNear(Var(Instance(rect), slot::alpha), 5.0 / 12, 1e-12, "rect alpha after 7 draws");
        CallNamed(Instance(rect), "instance_destroy");

        // Grown per draw: the wall square of a projectile hit is drawn three times.
        const double hit = effects_test::Create(globals, 400, 400, obj::obj_bulletWall);
        SetVar(Instance(hit), slot::growRate, 0.25);
        SetVar(Instance(hit), slot::growMax, 0.5);
        game.RunFrames(2);
        game.CheckEqual(Alive(hit) ? Var(Instance(hit), slot::grow) : -1.0, 0.5, "bulletWall after two draws");
        game.RunFrames(1);
        game.Check(!Alive(hit), "bulletWall ends in its third draw");

        // The disc with bullet set: four discs, ended in the fifth draw; with outline set: nine rings.
        const double shot = effects_test::Create(globals, 400, 400, obj::obj_flashCircle);
        SetVar(Instance(shot), slot::bullet, 1);
        const double ring = effects_test::Create(globals, 400, 400, obj::obj_flashCircle);
        SetVar(Instance(ring), slot::outline, 1);
        game.RunFrames(4);
        game.Check(Alive(shot), "bullet circle after four draws");
        game.RunFrames(1);
        game.Check(!Alive(shot), "bullet circle ends in the fifth draw");
        game.RunFrames(3);
        game.Check(Alive(ring), "ring after eight draws");
        game.RunFrames(1);
        game.Check(!Alive(ring), "ring ends in the ninth draw");

        // The triangle roughly doubles its growth in each draw and ends in the sixth.
        const double triangle = effects_test::Create(globals, 400, 400, obj::obj_triangle_flash);
        SetVar(Instance(triangle), slot::angle_1, 210);
        SetVar(Instance(triangle), slot::angle_2, 330);
        const double grows[] = {0.8, 2.384, 5.52032, 11.7302336, 24.025862528};
        for (int draw = 0; draw < 5; ++draw) {
            game.RunFrames(1);
            game.CheckNear(Alive(triangle) ? Var(Instance(triangle), slot::grow) : -1.0, grows[draw], 1e-9,
                           "triangle grow after draw " + std::to_string(draw + 1));
        }
        game.RunFrames(1);
        game.Check(!Alive(triangle), "triangle ends in its sixth draw");
    }, {.drawsFrames = true});   // what is checked happens in the draw events of the frames
}

TEST(Flashes, TheirDrawsPutTheirShapesOnASurface)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        constexpr double kPlayer = 255 + 256 * 7;
        constexpr double kWall = 9 + 256 * 200;
        constexpr double kLines = 30 + 65536 * 200;
        Cell_Set(Global_Cell(global::first_colour + palette::player1Color), kPlayer);
        Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kWall);
        Cell_Set(Global_Cell(global::first_colour + palette::dots_lines_color), kLines);
        effects_test::Canvas picture(globals, 512, 256);

        // The square: half-side size + grow, in player1Color whatever colour its creator gave it.
        CInstance* square = Instance(effects_test::Create(globals, 100, 100, obj::obj_flashWall));
        Builtin_SetReal(square, var::x, 100);
        Builtin_SetReal(square, var::y, 100);
        SetVar(square, slot::grow, 2);
        SetVar(square, slot::color, 16777215);
        picture.Draw([&] { ksl_Object_obj_flashWall_Draw_0(square, square); });
        game.CheckEqual(picture.Pixel(83, 100), kPlayer, "flashWall inside its left edge");
        game.CheckEqual(picture.Pixel(117, 117), kPlayer, "flashWall inside its corner");
        game.CheckEqual(picture.Pixel(80, 100), 0.0, "flashWall outside its left edge");
        game.CheckEqual(picture.Pixel(100, 121), 0.0, "flashWall outside its lower edge");
        CallNamed(square, "instance_destroy");

        // The wall square in wallColor.
        CInstance* hit = Instance(effects_test::Create(globals, 300, 100, obj::obj_bulletWall));
        Builtin_SetReal(hit, var::x, 300);
        Builtin_SetReal(hit, var::y, 100);
        picture.Draw([&] { ksl_Object_obj_bulletWall_Draw_0(hit, hit); });
        game.CheckEqual(picture.Pixel(300, 100), kWall, "bulletWall centre");
        game.CheckEqual(picture.Pixel(300, 118), 0.0, "bulletWall outside");
        CallNamed(hit, "instance_destroy");

        // Disc and ring: with the ring moved out, bullet draws the disc only, outline the ring only.
        CInstance* circle = Instance(effects_test::Create(globals, 200, 100, obj::obj_flashCircle));
        SetVar(circle, slot::color, kWall);
        const auto circleDrawn = [&](double bullet, double outline) {
            SetVar(circle, slot::grow, 0);
            SetVar(circle, slot::grow2, 6);
            SetVar(circle, slot::bullet, bullet);
            SetVar(circle, slot::outline, outline);
            picture.Draw([&] { ksl_Object_obj_flashCircle_Draw_0(circle, circle); });
            return std::pair<bool, bool>(picture.Pixel(200, 100) == kWall, picture.Lit(236, 96, 241, 105) > 0);
        };
        game.Check(circleDrawn(1, 0) == std::pair<bool, bool>(true, false), "bullet: a disc and no ring");
        game.Check(circleDrawn(0, 1) == std::pair<bool, bool>(false, true), "outline: a ring and no disc");
        game.Check(circleDrawn(0, 0) == std::pair<bool, bool>(true, true), "both by default");
        CallNamed(circle, "instance_destroy");

        // The diamond stays where it was made.
        CInstance* diamond = Instance(effects_test::Create(globals, 100, 200, obj::obj_flash_diamond));
        Builtin_SetReal(diamond, var::x, 400);
        picture.Draw([&] { ksl_Object_obj_flash_diamond_Draw_0(diamond, diamond); });
        game.Check(picture.Lit(80, 180, 121, 221) > 40, "the diamond around its creation point");
        game.CheckEqual(picture.Lit(94, 194, 107, 207) + picture.Lit(380, 180, 421, 221), 0,
                        "nothing inside it nor at its new position");
        CallNamed(diamond, "instance_destroy");

        // The rectangle frame lies size + grow outside the stored rectangle, drawn at the old alpha.
        CInstance* rect = Instance(effects_test::Create(globals, 0, 0, obj::obj_flash_rect));
        SetVar(rect, slot::x1, 300);
        SetVar(rect, slot::y1, 150);
        SetVar(rect, slot::x2, 400);
        SetVar(rect, slot::y2, 200);
        picture.Draw([&] { ksl_Object_obj_flash_rect_Draw_0(rect, rect); });
        int top = 0;
        for (int y = 140; y <= 144; ++y) top += picture.Pixel(350, y) == kLines ? 1 : 0;
        game.Check(top > 0, "rect top edge at y1 - 8 in full colour");
        game.CheckEqual(picture.Pixel(350, 170), 0.0, "rect inside is clear");
        game.CheckNear(Var(rect, slot::alpha), 11.0 / 12, 1e-12, "rect alpha lowered after drawing");
        CallNamed(rect, "instance_destroy");

        // The triangle: apex above the centre, base corners out along the two angles.
        CInstance* triangle = Instance(effects_test::Create(globals, 450, 120, obj::obj_triangle_flash));
        SetVar(triangle, slot::angle_1, 225);
        SetVar(triangle, slot::angle_2, 315);
        SetVar(triangle, slot::color, kWall);
        picture.Draw([&] { ksl_Object_obj_triangle_flash_Draw_0(triangle, triangle); });
        game.CheckEqual(picture.Pixel(450, 140), kWall, "inside the triangle");
        game.CheckEqual(picture.Pixel(450, 110), 0.0, "above its apex");
        game.CheckNear(Var(triangle, slot::grow), 0.8, 1e-12, "grown by the whole lerp");
        SetVar(triangle, slot::grow_done, 1);
        picture.Draw([&] { ksl_Object_obj_triangle_flash_Draw_0(triangle, triangle); });
        game.CheckEqual(picture.Pixel(450, 140), 0.0, "nothing once done");
        CallNamed(triangle, "instance_destroy");
    });
}

}  // namespace
