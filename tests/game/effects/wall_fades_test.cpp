// The wall fade (its palettes by room type, its colour steps at 60 and 120, its drawing) and the
// grow-fade (its fade rate, its end, its triangle corners and the shot cue's stillness).
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace effects_test::names;

// Checks the wall fade and the grow-fade inside a running game child: each test creates instances,
// sets their variables and compares what the events leave behind. Timing is checked by running
// whole frames. Single steps and drawing call the event functions directly, so no other event
// touches the instance in between. Both objects read globals and room_speed, which stay as set for
// whatever follows, so they are set before an instance is created and put back after a case that
// changes them.
constexpr double Rgb(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }
// Reads one element of an array held in an instance variable, as a number; the tests use it for
// the palette col and the thresholds num.
double Entry(CInstance* self, int32_t array, int index) { return Cell_ElementReal(Self_Cell(self, array), Element(index)); }

TEST(WallFades, TheFadeStepsThroughThePaletteOfTheRoomType)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // num and the palettes (first two and last entries) by room type.
        const struct {
            // Colours are single numbers with red in the lowest byte, so Rgb(233, 88, 46) is 233 +
            // 256 x 88 + 65536 x 46 = 3037417, and 16777215 is white.
            double type;
            double first, second, last;
        } palettes[] = {
            {0, 16777215, Rgb(233, 88, 46), Rgb(236, 236, 62)},  {4, 16777215, Rgb(233, 88, 46), Rgb(236, 236, 62)},
            {10, 16777215, Rgb(233, 88, 46), Rgb(236, 236, 62)}, {30, 16777215, Rgb(233, 88, 46), Rgb(236, 236, 62)},
            {1, Rgb(200, 255, 139), Rgb(49, 153, 139), Rgb(55, 222, 139)},
            {3, Rgb(200, 255, 139), Rgb(49, 153, 139), Rgb(55, 222, 139)},
            {2, Rgb(255, 47, 102), Rgb(112, 21, 47), Rgb(217, 40, 87)},
            {5, Rgb(255, 54, 111), Rgb(132, 54, 11), Rgb(198, 54, 55)},
            {6, Rgb(255, 0, 120), Rgb(200, 0, 80), Rgb(243, 0, 105)},  {7, Rgb(255, 0, 120), Rgb(200, 0, 80), Rgb(243, 0, 105)},
            {8, 16777215, Rgb(152, 152, 152), Rgb(250, 250, 250)}, {9, 0, Rgb(152, 152, 152), Rgb(5, 5, 5)},
            {97, 0, Rgb(152, 152, 152), Rgb(5, 5, 5)},
        };
        // The room type has to be in place before the fade is created: col is read straight after
        // creation with no frame run, so the palette is already chosen by then.
        for (const auto& row : palettes) {
            Cell_Set(Global_Cell(global::room_type), row.type);
            CInstance* fade = Instance(effects_test::Create(globals, 0, 0, obj::obj_wallFade));
            const std::string type = "room type " + std::to_string(int(row.type));
            game.Check(Entry(fade, slot::col, 0) == row.first && Entry(fade, slot::col, 1) == row.second &&
                           Entry(fade, slot::col, 10) == row.last,
                       type + ": palette");
            CallNamed(fade, "instance_destroy");
        }
        CInstance* fade = Instance(effects_test::Create(globals, 0, 0, obj::obj_wallFade));
        // All eleven thresholds are joined into one text, so a mismatch shows the whole row. The
        // loop puts a space after every number, hence the one at the end of the expected text.
        std::string nums;
        for (int i = 0; i <= 10; ++i) nums += std::to_string(int(Entry(fade, slot::num, i))) + " ";
        game.CheckEqual(nums, std::string("0 7 8 12 16 20 24 28 32 36 40 "), "num");
        CallNamed(fade, "instance_destroy");

        // At 60: two steps a frame; the last colour shown is col[9]; count 40 ends it in frame 20.
        Cell_Set(Global_Cell(global::room_type), 0.0);
        Builtin_SetReal(globals, var::room_speed, 60);
        // The handle is kept, not the instance pointer, because the fade destroys itself during
        // the frames below and Alive needs something to ask about.
        const double at60 = effects_test::Create(globals, 100, 100, obj::obj_wallFade);
        game.CheckEqual(Var(Instance(at60), slot::active), 0.0, "waiting before alarm 1");
        game.RunFrames(1);
        game.CheckEqual(Var(Instance(at60), slot::active), 1.0, "active after a frame");
        game.CheckEqual(Var(Instance(at60), slot::color), Entry(Instance(at60), slot::col, 0), "col[0] first");
        // With the frame above this makes 20. At two steps a frame the count has passed num[9] =
        // 36, so col[9] shows.
        game.RunFrames(19);
        game.CheckEqual(Alive(at60) ? Var(Instance(at60), slot::color) : -1, Entry(Instance(at60), slot::col, 9),
                        "col[9] is the last colour shown at 60");
        game.RunFrames(1);
        game.Check(!Alive(at60), "count 40 ends it in its 21st frame at 60");

        // At 120: one step a frame; alarm 0 ends it after 22 frames, col[5] the last colour.
        Builtin_SetReal(globals, var::room_speed, 120);
        const double at120 = effects_test::Create(globals, 100, 100, obj::obj_wallFade);
        // After 21 frames of one step each the count has reached num[5] = 20 but not num[6] = 24,
        // so the fade ends halfway through its palette, unlike at 60.
        game.RunFrames(21);
        game.CheckEqual(Alive(at120) ? Var(Instance(at120), slot::color) : -1, Entry(Instance(at120), slot::col, 5),
                        "col[5] is the last colour at 120");
        game.RunFrames(1);
        game.Check(!Alive(at120), "alarm 0 ends it after 22 frames at 120");
        Builtin_SetReal(globals, var::room_speed, 60);

        // Drawing: nothing before alarm 1; the square from (x, y); circles; 7 and -1 as squares;
        // in a room of type 3 subtracted and the blend mode set back.
        effects_test::Canvas canvas(globals, 256, 256);
        // No frame runs while this instance is in use, so its count stands still and it cannot end
        // between drawings.
        CInstance* shape = Instance(effects_test::Create(globals, 100, 100, obj::obj_wallFade));
        // White makes a covered pixel differ from the empty canvas, which reads 0.
        SetVar(shape, slot::color, 16777215);
        canvas.Draw([&] { ksl_Object_obj_wallFade_Draw_0(shape, shape); });
        game.CheckEqual(canvas.Lit(90, 90, 140, 140), 0, "nothing drawn before alarm 1");
        ksl_Object_obj_wallFade_Alarm_1(shape, shape);
        // Codes with no shape of their own draw like 0. The square starts at (100, 100) and is not
        // centred there: (116, 116) and (101, 130) lie inside, while (98, 116) is left of it and
        // (116, 135) is below its end at 132.
        for (const double code : {0.0, 7.0, -1.0, 12.0}) {
            SetVar(shape, slot::shape, code);
            canvas.Draw([&] { ksl_Object_obj_wallFade_Draw_0(shape, shape); });
            game.Check(canvas.Pixel(116, 116) != 0 && canvas.Pixel(101, 130) != 0 && canvas.Pixel(98, 116) == 0 &&
                           canvas.Pixel(116, 135) == 0,
                       "shape " + std::to_string(int(code)) + " draws the 32-pixel square from (x, y)");
        }
        // Discs are centred on (100, 100), unlike the square. The probes go straight down from the
        // centre: 60 pixels is inside radius 64 and 68 is outside. For shape 1 the distances are
        // 28 and 36 around radius 32.
        SetVar(shape, slot::shape, 2);
        canvas.Draw([&] { ksl_Object_obj_wallFade_Draw_0(shape, shape); });
        game.Check(canvas.Pixel(100, 160) != 0 && canvas.Pixel(100, 168) == 0, "shape 2: a disc of radius 64");
        SetVar(shape, slot::shape, 1);
        canvas.Draw([&] { ksl_Object_obj_wallFade_Draw_0(shape, shape); });
        game.Check(canvas.Pixel(100, 128) != 0 && canvas.Pixel(100, 136) == 0, "shape 1: a disc of radius 32");
        // The instance was created under type 0, so the subtraction below shows that the draw
        // event goes by the room type at the time of drawing.
        Cell_Set(Global_Cell(global::room_type), 3.0);
        Cell_Set(Global_Cell(global::global_blend_mode), 1.0);
        // Subtracting from an empty canvas would leave nothing to see, so it is filled with white
        // first. White minus white gives 0 at the disc's centre, while (200, 200), about 141
        // pixels away, keeps the fill.
        canvas.Draw([&] {
            CallNamed(globals, "draw_set_colour", 16777215);
            CallNamed(globals, "draw_rectangle", 0, 0, 255, 255, false);
            ksl_Object_obj_wallFade_Draw_0(shape, shape);
            // Read inside the drawing callback, directly after the event, so that it is the
            // event's own last blend mode that is seen.
            game.CheckEqual(effects_test::BlendMode(), 1, "type 3: the blend mode set back to global_blend_mode");
        });
        game.CheckEqual(canvas.Pixel(100, 100), 0.0, "type 3: the white shape subtracted");
        game.Check(canvas.Pixel(200, 200) != 0, "type 3: outside the shape untouched");
        Cell_Set(Global_Cell(global::room_type), 0.0);
        CallNamed(shape, "instance_destroy");
    });
}

TEST(WallFades, TheGrowFadeFadesEndsAndKeepsItsShape)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        Builtin_SetReal(globals, var::room_speed, 60);
        // No level controller: five times alpha_fade per step.
        CInstance* outline = Instance(effects_test::Create(globals, 300, 300, obj::obj_wall_growfade));
        // Alarm 2 is set on creation from the room speed of that moment: 60 x 0.7 = 42.
        game.CheckEqual(Builtin_Real(outline, var::alarm, Element(2)), 42.0, "alarm 2 at room_speed x 0.7");
        SetVar(outline, slot::alpha, 0.9);
        SetVar(outline, slot::alpha_fade, 0.01);
        SetVar(outline, slot::grow, 1);
        SetVar(outline, slot::grow_size, 0.5);
        // One direct call is exactly one step: alpha goes from 0.9 to 0.9 - 5 x 0.01 = 0.85, and
        // grow from 1 to 1 + 0.5 x 0.5 = 1.25.
        ksl_Object_obj_wall_growfade_Step_0(outline, outline);
        game.CheckNear(Var(outline, slot::alpha), 0.85, 1e-12, "five times alpha_fade with no controller");
        game.CheckNear(Var(outline, slot::grow), 1.25, 1e-12, "grow rises by grow_size squared");
        CallNamed(outline, "instance_destroy");

        // A shape set after creation gets its triangle corners at alarm 1.
        const double triangle = effects_test::Create(globals, 300, 300, obj::obj_wall_growfade);
        SetVar(Instance(triangle), slot::shape, 5);
        // At five times this rate alpha loses 0.0005 a step, about 0.02 over the 43 frames run
        // below, so the fade does not end the instances before they are checked.
        SetVar(Instance(triangle), slot::alpha_fade, 0.0001);
        // A shot cue stands still until alarm 2.
        const double cue = effects_test::Create(globals, 400, 400, obj::obj_wall_growfade);
        Builtin_SetReal(Instance(cue), var::speed, 0);
        SetVar(Instance(cue), slot::alpha_fade, 0.0001);
        game.RunFrames(1);
        // Packs both angles into one comparison: 26.56 x 1000 + 333.44. The two directions mirror
        // each other about 0, since 360 - 26.56 = 333.44.
        game.CheckEqual(Var(Instance(triangle), slot::angle1) * 1000 + Var(Instance(triangle), slot::angle2), 26560 + 333.44,
                        "shape 5's corner directions");
        game.CheckEqual(Var(Instance(triangle), slot::active), 1.0, "active after alarm 1");
        // This brings the total to 41 frames, one short of alarm 2's 42; the two frames after it
        // carry the cue past the alarm.
        game.RunFrames(40);
        game.CheckEqual(Builtin_Real(Instance(cue), var::x), 400.0, "the cue has not moved before alarm 2");
        game.RunFrames(2);
        // The expected value goes through float because 0.005 in single precision is not equal to
        // 0.005 in double, and the comparison is exact.
        game.CheckEqual(Builtin_Real(Instance(cue), var::speed), double(float(0.005)), "alarm 2 sets a crawl");

        // Destroyed in the step in which alpha falls below 0.
        const double ending = effects_test::Create(globals, 300, 300, obj::obj_wall_growfade);
        // One step takes alpha to 0.02 - 5 x 0.01 = -0.03, so a single frame is enough.
        SetVar(Instance(ending), slot::alpha, 0.02);
        SetVar(Instance(ending), slot::alpha_fade, 0.01);
        game.RunFrames(1);
        game.Check(!Alive(ending), "destroyed in the step in which alpha falls below 0");

        // Drawn: a square outline of half-side size + grow around (x, y), in player1Color.
        effects_test::Canvas canvas(globals, 256, 256);
        CInstance* square = Instance(effects_test::Create(globals, 128, 128, obj::obj_wall_growfade));
        Builtin_SetReal(square, var::x, 128);
        Builtin_SetReal(square, var::y, 128);
        // With grow at 4 the half-side of 20 leaves 16 for size.
        SetVar(square, slot::grow, 4);
        SetVar(square, slot::alpha, 1);
        SetVar(square, slot::color, 16777215);
        canvas.Draw([&] { ksl_Object_obj_wall_growfade_Draw_0(square, square); });
        game.CheckEqual(canvas.Lit(0, 0, 256, 256), 0, "nothing before alarm 1");
        SetVar(square, slot::active, 1);
        canvas.Draw([&] { ksl_Object_obj_wall_growfade_Draw_0(square, square); });
        // The top edge runs at y = 128 - 20 = 108, inside the first box; the second box, around
        // the centre, would light up if the square were filled.
        game.Check(canvas.Lit(127, 106, 130, 110) > 0 && canvas.Lit(120, 120, 136, 136) == 0,
                   "an outline at half-side 20, empty inside");
        CallNamed(square, "instance_destroy");
    });
}

}  // namespace
