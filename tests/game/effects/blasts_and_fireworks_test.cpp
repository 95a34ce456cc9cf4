// Fireworks, the bomb blast, the bullet circle and the editor's motes, frame by frame in the game.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace effects_test::names;

// Creates effect instances in a running game and compares their variables, alarms and instance
// counts after an exact number of frames. Most schedules are bracketed: one check on the last
// frame an instance should live and one on the frame after. Drawing and stepping details are
// tested by calling an event function directly, which moves that one event on without running a
// frame. The blocks of the first test share one game and its room_speed of 60, so their frame
// counts follow on from each other and cannot be reordered freely.
TEST(Blasts, FireworksBombsBulletCirclesAndMotesKeepTheirSchedules)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        // Set before anything is created, because alarms take their length from room_speed at
        // creation: 30 frames for a spark, 60 and 10 for the bomb.
        Builtin_SetReal(globals, var::room_speed, 60);

        // A burst of 36 sparks 10 degrees apart; each dies room_speed x 0.5 frames after creation.
        double sparks[36];
        for (int i = 0; i < 36; ++i) {
            sparks[i] = effects_test::Create(globals, 500, 500, obj::obj_fireworks);
            Builtin_SetReal(Instance(sparks[i]), var::direction, i * 10);
            Builtin_SetReal(Instance(sparks[i]), var::speed, 10);
        }
        game.CheckEqual(game.CountOf(obj::obj_fireworks), 36, "sparks of a burst");
        game.CheckEqual(Builtin_Real(Instance(sparks[0]), var::alarm, Element(0)), 30.0, "a spark's life at 60");
        // This spark keeps the direction and speed its own creation gives it, so the check on x
        // sees the defaults: 500 + 3 x 2 = 506.
        const double plain = effects_test::Create(globals, 500, 500, obj::obj_fireworks);
        game.RunFrames(3);
        CInstance* spark = Instance(sparks[9]);
        game.CheckNear(Var(spark, slot::lerpAmt), 0.25 - 0.05 * 3, 1e-12, "lerpAmt after three draws");
        // Spark 9 has direction 9 x 10 = 90, which is up the screen, and y grows downwards, so
        // three frames at speed 10 give 470.
        game.CheckNear(Builtin_Real(spark, var::y), 500 - 30, 1e-3, "the spark at 90 degrees flew 10 a frame");
        game.CheckNear(Builtin_Real(Instance(plain), var::x), 506, 1e-3, "a spark left alone moves right at 2");
        // 3 + 26 = 29 frames, one short of the alarm of 30, so the single frame after it must
        // remove the sparks.
        game.RunFrames(26);
        game.Check(Alive(sparks[0]) && Alive(plain), "sparks alive after 29 frames");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_fireworks), 0, "every spark gone after 30 frames");

        // A Draw leaves the last trail colour in col (weight 0.45), colour bullet_merge_color_2, alpha 1.
        CInstance* lone = Instance(effects_test::Create(globals, 100, 100, obj::obj_fireworks));
        effects_test::Canvas canvas(globals, 256, 256);
        canvas.Draw([&] { ksl_Object_obj_fireworks_Draw_0(lone, lone); });
        const ScriptValue& first = Global_Cell(global::first_colour + palette::bullet_merge_color_1);
        const ScriptValue& second = Global_Cell(global::first_colour + palette::bullet_merge_color_2);
        game.CheckEqual(Var(lone, slot::col), CallNamed(globals, "merge_color", first, second, 0.45).Real(),
                        "the last trail point's colour");
        // These checks sit inside the callback to read the drawing state straight after the Draw,
        // while the canvas is still in use.
        canvas.Draw([&] {
            ksl_Object_obj_fireworks_Draw_0(lone, lone);
            game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), Cell_Real(second), "colour left by a Draw");
            game.CheckEqual(CallNamed(globals, "draw_get_alpha").Real(), 1.0, "alpha left by a Draw");
        });
        CallNamed(lone, "instance_destroy");

        // The bomb: alarms at 60, the projectiles gone one frame later with a dots drawing, one blur.
        const int blursBefore = game.CountOf(obj::obj_radial_blur);
        // The projectile is about 353 pixels from the bomb while the ring reaches 20 in the first
        // frame, so its removal cannot come from touching the ring.
        const double projectile = effects_test::Create(globals, 50, 50, obj::obj_projectileParent);
        const double bomb = effects_test::Create(globals, 300, 300, obj::obj_bombCircle);
        CInstance* blast = Instance(bomb);
        game.CheckEqual(Builtin_Real(blast, var::alarm, Element(0)), 60.0, "bomb ends after room_speed frames");
        game.CheckEqual(Builtin_Real(blast, var::alarm, Element(1)), 10.0, "vibration stops after room_speed / 6");
        game.CheckEqual(Builtin_Real(blast, var::alarm, Element(2)), 1.0, "projectiles cleared next frame");
        game.CheckEqual(game.CountOf(obj::obj_radial_blur), blursBefore + 1, "a radial blur started");
        const double blur = Var(blast, slot::blur);
        // If the blur is not alive, -1.0 stands in, so the check fails instead of reading through
        // a missing instance.
        game.CheckEqual(Alive(blur) ? Var(Instance(blur), slot::offset_per_frame) : -1.0, 0.003, "the blur's pace");
        const double second_bomb = effects_test::Create(globals, 300, 300, obj::obj_bombCircle);
        game.CheckEqual(game.CountOf(obj::obj_radial_blur), blursBefore + 1, "no second blur while one runs");
        game.Check(Self_Cell(Instance(second_bomb), slot::blur).Is(ValueKind::Unset), "the second bomb leaves blur unset");
        const int dotsBefore = game.CountOf(obj::obj_dots_drawing);
        game.Check(Alive(projectile), "the projectile before the bomb's alarm 2");
        game.RunFrames(1);
        game.Check(!Alive(projectile), "the projectile destroyed by alarm 2");
        // Both bombs were created before this frame, so both alarm 2 events fire in it and the
        // count rises by two.
        game.CheckEqual(game.CountOf(obj::obj_dots_drawing), dotsBefore + 2, "each bomb starts a dots drawing");
        game.CheckEqual(Var(Instance(bomb), slot::radius), 20.0, "the ring grew 20 in its one step");
        CallNamed(Instance(second_bomb), "instance_destroy");
        // 1 + 58 = 59 frames, so the next one is the sixtieth, when alarm 0 ends the bomb.
        game.RunFrames(58);
        game.Check(Alive(bomb), "the bomb alive after 59 frames");
        game.RunFrames(1);
        game.Check(!Alive(bomb), "the bomb ends after 60 frames");

        // A bullet circle with growMax 0 is drawn once; the default one five times.
        const double once = effects_test::Create(globals, 200, 200, obj::obj_bulletCircle);
        // growMax has to be written before the first frame, since the circle is gone after one
        // draw.
        SetVar(Instance(once), slot::growMax, 0);
        const double five = effects_test::Create(globals, 200, 200, obj::obj_bulletCircle);
        game.CheckEqual(Var(Instance(five), slot::color),
                        Global_Real(global::first_colour + palette::bulletColor), "bullet circle colour");
        game.RunFrames(1);
        game.Check(!Alive(once), "growMax 0: gone after one draw");
        game.RunFrames(3);
        game.CheckEqual(Alive(five) ? Var(Instance(five), slot::grow) : -1.0, 2.0, "default: grow 2 after four draws");
        game.RunFrames(1);
        game.Check(!Alive(five), "default: gone in the fifth draw");

        // Motes wrap at the top and the left only.
        CInstance* mote = Instance(effects_test::Create(globals, 100, 100, obj::obj_particle));
        game.Check(Var(mote, slot::size) == 3 || Var(mote, slot::size) == 4, "a mote's size");
        const double vspeed = Builtin_Real(mote, var::vspeed), hspeed = Builtin_Real(mote, var::hspeed);
        game.Check(vspeed >= -0.5 && vspeed < -0.1 && hspeed >= -0.2 && hspeed < 0.2, "a mote drifts up");
        // A position just past the top edge makes the wrap visible: y becomes room_height exactly,
        // not room_height - 0.3.
        Builtin_SetReal(mote, var::y, -0.3);
        ksl_Object_obj_particle_Step_0(mote, mote);
        game.CheckEqual(Builtin_Real(mote, var::y), Builtin_Real(mote, var::room_height), "wrapped to the bottom");
        // Calling Step directly leaves hspeed unapplied, so x can be compared exactly with the
        // value written here.
        Builtin_SetReal(mote, var::x, Builtin_Real(mote, var::room_width) + 5);
        ksl_Object_obj_particle_Step_0(mote, mote);
        game.CheckEqual(Builtin_Real(mote, var::x), Builtin_Real(mote, var::room_width) + 5, "not wrapped on the right");
    }, effects_test::kDrawnFrames);
}

// A bomb is persistent: it carries on into the next room and ends there on time.
TEST(Blasts, ABombCarriesOnIntoTheNextRoom)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        const double bomb = effects_test::Create(globals, 300, 300, obj::obj_bombCircle);
        game.Check(game.EnterRoom(game_room::room_level_editor), "another room is entered");
        game.Check(Alive(bomb), "the bomb came along");
        // The room change comes first, so the bomb has to count down its end alarm in the new
        // room. 70 frames leave ten to spare over the 60 it lasts at a room_speed of 60.
        game.RunFrames(70);
        game.Check(!Alive(bomb), "and ended there");
    });
}

}  // namespace
