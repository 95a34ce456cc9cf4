// The drawing routines read back from a surface: wide circles and frames, the path scripts, the
// shadow casters; and the ripple controller's settings and time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace effects_test::names;

// All three colour bytes at 255: 255 + 255 * 256 + 255 * 65536, with red in the lowest byte.
constexpr double kWhite = 16777215;

// One game runs every part in turn, so what a part sets (draw colour, alpha, room type, chapter,
// live instances) is still there for the next. Parts put back or set what later ones depend on,
// and the player is created last because the check before it needs none to exist.
TEST(DrawingRoutines, WideOutlinesPathsAndCastersDrawWhereTheyShould)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        effects_test::Canvas canvas(globals, 400, 400);
        // The centre (200, 200) and the width 3 are fixed, so only radius, segment count and alpha
        // vary. The checks for an empty canvas below rely on each Draw starting from a blank
        // surface, since a full circle was drawn just before them.
        const auto circle = [&](double radius, double segments, double alpha) {
            canvas.Draw([&] {
                CallNamed(globals, "draw_set_colour", kWhite);
                CallNamed(globals, "draw_set_alpha", alpha);
                Game_RunScript(ksl_Script_draw_circle_width, globals, globals, 200, 200, radius, 3, segments);
            });
        };
        // 4 segments: a diamond, its chords inside the circle.
        circle(100, 4, 1);
        // (250, 150) is the midpoint of that chord. Angles run counterclockwise while y grows
        // downwards, so the corner at 90 degrees is at the top, (200, 100).
        game.Check(canvas.Pixel(250, 150) != 0, "the diamond's chord from (300, 200) to (200, 100)");
        // This point lies 70 right and 70 up of the centre, a distance of about 99, so a round
        // outline of width 3 would light it.
        game.CheckEqual(canvas.Pixel(270, 130), 0.0, "nothing on the circle between two corners");
        // 13 segments: no fourteenth band over the first (half alpha shows an overlap).
        circle(100, 13, 0.5);
        // Averages a band's two corners at radius 100, hence the factor 50, and subtracts the
        // sines because y grows downwards. For band 0, from 0 to about 27.7 degrees, this gives
        // pixel (294, 177).
        const auto middleOfBand = [&](int band) {
            const double a = band * 360.0 / 13 * M_PI / 180, b = (band + 1) * 360.0 / 13 * M_PI / 180;
            return canvas.Pixel(int(std::lround(200 + 50 * (std::cos(a) + std::cos(b)))),
                                int(std::lround(200 - 50 * (std::sin(a) + std::sin(b)))));
        };
        game.Check(middleOfBand(0) != 0, "the first band is drawn");
        // Band 6 is centred on 180 degrees, far from the seam at angle 0. With half alpha on
        // black, one layer gives about half brightness and two give about three quarters, so a
        // band drawn over the first would make these pixels differ.
        game.CheckEqual(middleOfBand(0), middleOfBand(6), "the first band is drawn once, as the seventh");
        // 7.5 segments: eight bands, the eighth from 336 to 384 degrees; no ninth (24 to 72).
        circle(100, 7.5, 1);
        // Each band spans 360 / 7.5 = 48 degrees, so the middle of its chord is 100 * cos(24) =
        // 91.4 from the centre. The eighth band is centred on angle 0, which puts that middle near
        // (291, 200).
        game.Check(canvas.Lit(289, 198, 293, 203) > 0, "the eighth band crosses angle 0 at 91 pixels");
        // A ninth band would be centred on 48 degrees. At 91.4 from the centre its middle would be
        // near (261, 132), inside this box.
        game.CheckEqual(canvas.Lit(259, 130, 264, 135), 0, "no ninth band");
        circle(0, 120, 1);
        game.CheckEqual(canvas.Lit(190, 190, 210, 210), 0, "radius 0 draws nothing");
        circle(100, -3, 1);
        game.CheckEqual(canvas.Lit(0, 0, 400, 400), 0, "a negative count draws nothing (and ends)");

        // The frame: its bands and the caller's variables.
        canvas.Draw([&] {
            CallNamed(globals, "draw_set_colour", kWhite);
            Game_RunScript(ksl_Script_draw_rectangle_width, globals, globals, 10, 20, 110, 70, 3);
        });
        std::string kept;
        // The script ran with globals as its self, so its variables are read from that instance,
        // in the order of the arguments.
        for (const int32_t v : {slot::_x1, slot::_y1, slot::_x2, slot::_y2, slot::_width})
            kept += std::to_string(int(Var(globals, v))) + " ";
        game.CheckEqual(kept, std::string("10 20 110 70 3 "), "the caller keeps the frame");
        // The samples lie one or two pixels inside each edge of the rectangle, so the bands must
        // grow inwards from the given corners.
        game.Check(canvas.Pixel(60, 21) != 0 && canvas.Pixel(60, 68) != 0 && canvas.Pixel(11, 45) != 0 &&
                       canvas.Pixel(108, 45) != 0,
                   "four bands");
        // The box keeps a few pixels away from the bands: the left one covers x 10 to 13 and the
        // box starts at 16.
        game.CheckEqual(canvas.Lit(16, 27, 105, 64), 0, "an empty inside");

        // Paths: a 3-point path (0,0) (50,0) (50,50) drawn relative at (100, 100).
        const HeldValue path = CallNamed(globals, "path_add");
        CallNamed(globals, "path_add_point", path, 0, 0, 100);
        CallNamed(globals, "path_add_point", path, 50, 0, 100);
        CallNamed(globals, "path_add_point", path, 50, 50, 100);
        // The final false makes the path relative, so (100, 100) is added to each point: the
        // segments run from (100, 100) to (150, 100) and on to (150, 150).
        const auto drawn = [&](GameScriptEntry script, double alpha) {
            canvas.Draw([&] {
                CallNamed(globals, "draw_set_colour", kWhite);
                CallNamed(globals, "draw_set_alpha", alpha);
                Game_RunScript(script, globals, globals, path, 100, 100, false);
            });
        };
        drawn(ksl_Script_draw_path_workaround_mirror, 1);
        game.Check(canvas.Lit(120, 99, 130, 102) > 0 && canvas.Lit(149, 120, 152, 130) > 0, "mirror: both segments");
        drawn(ksl_Script_draw_path_circular_geometry, 1);
        game.Check(canvas.Lit(120, 99, 130, 102) == 0 && canvas.Lit(149, 120, 152, 130) > 0,
                   "circular geometry: only the second segment");
        drawn(ksl_Script_draw_path_workaround, 0.5);
        double twice = 0;
        // The brightest of three rows is taken, so the result doesn't depend on which row the thin
        // line lands on. Greys have three equal bytes, so their packed values compare in order of
        // brightness.
        for (int y = 99; y < 102; ++y) twice = std::max(twice, canvas.Pixel(125, y));
        // This replaces the picture on the canvas, so the doubled line had to be sampled before
        // it.
        drawn(ksl_Script_draw_path_workaround_mirror, 0.5);
        double once = 0;
        for (int y = 99; y < 102; ++y) once = std::max(once, canvas.Pixel(125, y));
        game.Check(twice > once && once > 0, "workaround blends each segment twice");
        // Absolute: a closed square of four points draws three sides.
        const HeldValue square = CallNamed(globals, "path_add");
        for (const auto& p : {std::pair{200, 200}, {300, 200}, {300, 300}, {200, 300}})
            CallNamed(globals, "path_add_point", square, p.first, p.second, 100);
        // Closing the path gives it a side from (200, 300) back to (200, 200), which the script is
        // expected to leave out.
        CallNamed(globals, "path_set_closed", square, true);
        canvas.Draw([&] {
            CallNamed(globals, "draw_set_colour", kWhite);
            Game_RunScript(ksl_Script_draw_path_workaround_mirror, globals, globals, square, 0, 0, true);
        });
        game.Check(canvas.Lit(250, 199, 251, 202) > 0 && canvas.Lit(299, 250, 302, 251) > 0 &&
                       canvas.Lit(250, 299, 251, 302) > 0,
                   "three sides");
        // Rows 220 to 280 stay clear of the corners, where the top and bottom sides reach x 200
        // themselves.
        game.CheckEqual(canvas.Lit(199, 220, 202, 280), 0, "no side back to the first point");
        // 0 or 1 points, and a path that does not exist, draw nothing.
        const HeldValue single = CallNamed(globals, "path_add");
        CallNamed(globals, "path_add_point", single, 10, 10, 100);
        for (const double index : {single.Real(), 999.0}) {
            canvas.Draw([&] {
                CallNamed(globals, "draw_set_colour", kWhite);
                Game_RunScript(ksl_Script_draw_path_workaround, globals, globals, index, 100, 100, false);
                Game_RunScript(ksl_Script_draw_path_triangle_goon, globals, globals, index, 100, 100);
            });
            game.CheckEqual(canvas.Lit(0, 0, 400, 400), 0, "nothing for path " + std::to_string(int(index)));
        }
        // The goon: fill P1-P3 of a 5-point path by room type, never P4.
        const HeldValue goon = CallNamed(globals, "path_add");
        for (const auto& p : {std::pair{0, 0}, {100, 100}, {200, 100}, {150, 180}, {390, 390}})
            CallNamed(globals, "path_add_point", goon, p.first, p.second, 100);
        // Each colour uses a different byte, so a fill or outline taken from the wrong palette
        // entry can't match by chance.
        constexpr double kWall = 200, kPainted = 200 * 256, kBg = 200 * 65536;
        Cell_Set(Global_Cell(global::first_colour + palette::wallColor), kWall);
        Cell_Set(Global_Cell(global::first_colour + palette::wallPaintedColor), kPainted);
        Cell_Set(Global_Cell(global::first_colour + palette::dots_lines_bgColor), kBg);
        for (const double type : {0.0, 2.0}) {
            Cell_Set(Global_Cell(global::room_type), type);
            canvas.Draw([&] { Game_RunScript(ksl_Script_draw_path_triangle_goon, globals, globals, goon, 0, 0); });
            // (150, 125) is inside the triangle (100, 100), (200, 100), (150, 180): at y 125 it
            // reaches from about x 116 to 184.
            game.CheckEqual(canvas.Pixel(150, 125), type == 0 ? kWall : kBg, "goon fill, room type " + std::to_string(int(type)));
            // The outline colour is read from the draw state the script leaves behind, which
            // avoids sampling a thin edge.
            game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), type == 0 ? kPainted : kWall, "goon outline colour");
            // The fifth point, (390, 390), is in this box, while the filled triangle ends at y
            // 180.
            game.CheckEqual(canvas.Lit(300, 300, 400, 400), 0, "the last point is never drawn");
        }
        // The loop ends with room type 2, so it is set back before the parts that follow.
        Cell_Set(Global_Cell(global::room_type), 0.0);

        // A caster square at (100, 50): (100, 50) to (164, 114) in (15, 15, 15) at alpha 1.
        CInstance* caster = Instance(effects_test::Create(globals, 100, 50, obj::obj_shadowcaster));
        // The draw event is called directly inside Draw, so its output lands on the canvas without
        // running a frame.
        canvas.Draw([&] { ksl_Object_obj_shadowcaster_Draw_0(caster, caster); });
        constexpr double kCaster = 15 + 15 * 256 + 15 * 65536;
        game.Check(canvas.Pixel(101, 51) == kCaster && canvas.Pixel(162, 112) == kCaster, "the caster fills its square");
        game.Check(canvas.Pixel(98, 80) == 0 && canvas.Pixel(130, 117) == 0, "and nothing outside it");
        game.CheckEqual(Var(caster, slot::cast_points), 4.0, "four corners");
        CallNamed(caster, "instance_destroy");
        // A bar made at the room's centre gets dirre 90; at 60 it loses 1/600 of alpha per draw.
        Builtin_SetReal(globals, var::room_speed, 60);
        const double cx = Builtin_Real(globals, var::room_width) / 2, cy = Builtin_Real(globals, var::room_height) / 2;
        CInstance* bar = Instance(effects_test::Create(globals, cx, cy, obj::obj_shadowcaster_rectSlant));
        game.CheckEqual(Var(bar, slot::dirre), 90.0, "a bar at the centre turns by 90");
        game.CheckEqual(Var(bar, slot::alpha), 2.0, "a bar starts at alpha 2");
        canvas.Draw([&] { ksl_Object_obj_shadowcaster_rectSlant_Draw_0(bar, bar); });
        game.CheckNear(Var(bar, slot::alpha), 2 - 1.0 / 600, 1e-12, "a draw lowers alpha by 1/600");
        game.CheckNear(Cell_ElementReal(Self_Cell(bar, slot::cast_x), Element(3)), Var(bar, slot::side_length_2), 1e-3,
                       "the long side points right after the turn");
        CallNamed(bar, "instance_destroy");

        // Two ripple controllers of one frame: their own random values; each counts its GUI draws.
        CallNamed(globals, "draw_set_colour", 255);
        CInstance* first = Instance(effects_test::Create(globals, 0, 0, obj::obj_controller_ripple));
        game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), kWhite, "creating one leaves the colour white");
        // These two frames give the first controller its head start, so a counter shared by both
        // would show up in the times below.
        game.RunFrames(2);
        CInstance* second = Instance(effects_test::Create(globals, 0, 0, obj::obj_controller_ripple));
        game.Check(Var(first, slot::var_wave_amount) != Var(second, slot::var_wave_amount), "their own wave amounts");
        for (CInstance* c : {first, second}) {
            const double amount = Var(c, slot::var_wave_amount), distortion = Var(c, slot::var_wave_distortion);
            const double speed = Var(c, slot::var_wave_speed);
            // The ranges are half open, and speed has a gap from -2 to 2, so a wave can run either
            // way but never stand nearly still.
            game.Check(amount >= 32 && amount < 45 && distortion >= 200 && distortion < 240 &&
                           ((speed >= -3 && speed < -2) || (speed >= 2 && speed < 3)) && Var(c, slot::shader_enabled) == 1,
                       "a controller's ranges");
        }
        game.RunFrames(3);
        // Each GUI draw adds 0.04: the first controller has seen 2 + 3 frames, 5 * 0.04 = 0.2, and
        // the second 3 * 0.04 = 0.12.
        game.CheckNear(Var(first, slot::var_time_var), 0.2, 1e-9, "five GUI draws");
        game.CheckNear(Var(second, slot::var_time_var), 0.12, 1e-9, "three GUI draws");
        game.CheckEqual(Var(first, slot::var_mouse_pos_x), Global_Real(global::game_window_width) * 0.5,
                        "the GUI draw centres the ripple on the window");

        // The debug overlays, against the texts they should draw drawn where they should be.
        effects_test::Canvas overlay(globals, 1000, 260), expected(globals, 1000, 260);
        using Line = std::tuple<double, double, std::string>;
        const auto drawLines = [&](const std::vector<Line>& lines) {
            expected.Draw([&] {
                CallNamed(globals, "draw_set_colour", kWhite);
                CallNamed(globals, "draw_set_font", game_font::font_arial16);
                for (const auto& [x, y, text] : lines) CallNamed(globals, "draw_text", x, y, text.c_str());
            });
        };
        // Compares every second pixel in both directions, with right and bottom excluded.
        // Requiring lit pixels in the expected picture keeps two blank areas from passing as
        // equal.
        const auto same = [&](int left, int top, int right, int bottom) {
            int differing = 0, lit = 0;
            for (int y = top; y < bottom; y += 2)
                for (int x = left; x < right; x += 2) {
                    differing += overlay.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
                    lit += expected.Pixel(x, y) != 0 ? 1 : 0;
                }
            return differing == 0 && lit > 0;
        };
        const auto number = [](double value) { return Game_NumberText(value); };
        const auto globalText = [&](int32_t g) { return number(Global_Real(g)); };
        // Both rates are read once and reused, so no frame may run before the last draw_fps
        // comparison, or the expected text could go stale.
        const std::string fpsReal = number(Builtin_Real(globals, var::fps_real));
        const std::string fps = number(Builtin_Real(globals, var::fps));
        // With equal values, a script that swapped the two lines would still match the expected
        // picture.
        game.Check(fpsReal != fps, "fps_real and fps read differently (" + fpsReal + ", " + fps + ")");
        // Lines are 25 pixels apart. Without a best time, the row at y 150 stays empty and the
        // chapter lines keep their places at 175 and 200.
        const auto fpsLines = [&](bool withBestTime, const std::string& bestTime) {
            std::vector<Line> lines{{75, 75, "fps: " + fpsReal}, {75, 100, "fps: " + fps},
                                    {75, 125, "aa: " + globalText(global::anti_aliasing)}};
            if (withBestTime) lines.emplace_back(75, 150, bestTime);
            lines.emplace_back(75, 175, globalText(global::current_chapter) + ", " + globalText(global::current_level));
            lines.emplace_back(75, 200, globalText(global::last_chapter) + ", " + globalText(global::last_level));
            return lines;
        };
        // The indices are chapter 1, level 2, matching the last case of the loop below. The
        // fractions 37.25 and 4.5 also exercise the number formatting.
        Cell_SetElement(Global_Cell(global::best_time), Element2(1, 2), 37.25);
        Cell_Set(Global_Cell(global::last_chapter), 3.0);
        Cell_Set(Global_Cell(global::last_level), 4.5);
        struct Progress {
            double chapter, level;
            bool bestTimeShown;
        };
        // The best time needs both a chapter above 0 and a level that isn't negative: chapter 0
        // fails the first, level -1 the second, and chapter 1 with level 2 passes both.
        for (const Progress& p : {Progress{0, 2, false}, Progress{1, -1, false}, Progress{1, 2, true}}) {
            Cell_Set(Global_Cell(global::current_chapter), p.chapter);
            Cell_Set(Global_Cell(global::current_level), p.level);
            overlay.Draw([&] {
                // Additive blending and half alpha are set on purpose, so the check after the
                // script shows that it restores the state itself.
                CallNamed(globals, "draw_set_blend_mode", 1);
                CallNamed(globals, "draw_set_alpha", 0.5);
                Game_RunScript(ksl_Script_draw_fps, globals, globals);
                game.Check(effects_test::BlendMode() == 0 && CallNamed(globals, "draw_get_alpha").Real() == 1 &&
                               CallNamed(globals, "draw_get_colour").Real() == kWhite,
                           "draw_fps leaves normal blending, alpha 1 and white");
            });
            drawLines(fpsLines(p.bestTimeShown, "37.25"));
            game.Check(same(70, 70, 280, 230), "draw_fps lines at chapter " + number(p.chapter) + ", level " + number(p.level));
        }
        Cell_Set(Global_Cell(global::current_chapter), 0.0);
        // The mouse overlay draws nothing and leaves the draw state while no player exists.
        game.CheckEqual(game.CountOf(obj::obj_player), 0, "no player yet");
        overlay.Draw([&] {
            CallNamed(globals, "draw_set_alpha", 0.4);
            CallNamed(globals, "draw_set_colour", 255);
            Game_RunScript(ksl_Script_draw_mouse_xy_pos, globals, globals);
            game.Check(CallNamed(globals, "draw_get_colour").Real() == 255 &&
                           std::abs(CallNamed(globals, "draw_get_alpha").Real() - 0.4) < 0.01,
                       "without a player the draw state stays");
        });
        game.CheckEqual(overlay.Lit(600, 80, 1000, 200), 0, "without a player nothing is drawn");
        // With one, three lines from view 0's corner plus (75, 100).
        Builtin_SetReal(globals, var::view_xview, 640.0, Element(0));
        Builtin_SetReal(globals, var::view_yview, 0.0, Element(0));
        effects_test::Create(globals, 900, 500, obj::obj_player);
        overlay.Draw([&] { Game_RunScript(ksl_Script_draw_mouse_xy_pos, globals, globals); });
        // The mouse position is read after the overlay was drawn, which works because no frame
        // runs in between.
        drawLines({{715, 100,
                    "x: " + number(Builtin_Real(globals, var::mouse_x)) + " y: " + number(Builtin_Real(globals, var::mouse_y))},
                   {715, 125,
                    "w: " + number(Builtin_Real(globals, var::room_width)) + " h: " +
                        number(Builtin_Real(globals, var::room_height))},
                   {715, 150, "room type: " + globalText(global::room_type)}});
        game.Check(same(700, 90, 1000, 200), "the mouse overlay's lines from (715, 100)");
    }, effects_test::kDrawnFrames);
}

}  // namespace
