// The particle system made at start-up, the bursts and trails of dots, the growing square, and the
// life of one dot: its random start in a fixed order, its pace at 60 and 120 steps a second, its
// fade and the Draw that destroys it.
#include <gtest/gtest.h>

#include <string>

#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"

namespace {

using namespace effects_test::names;

void Burst(CInstance* caller, double x, double y, double count, double colour)
{
    Game_RunScript(ksl_Script_particle_burst, caller, caller, x, y, 10, count, colour);
}

TEST(Particles, TheSystemIsMadeAtStartAndBurstsThrowColouredDots)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        game.Check(ParticleSystem_Exists(int32_t(Global_Real(global::P_System))), "the particle system exists");
        const ParticleType* dot = ParticleType_Get(int32_t(Global_Real(global::particle1)));
        const ParticleType* square = ParticleType_Get(int32_t(Global_Real(global::particle2)));
        if (!dot || !square) return game.Check(false, "both particle types exist");
        game.CheckEqual(dot->shape, int32_t(kShapeDisk), "dot shape");
        game.CheckEqual(dot->lifeMin * 1000 + dot->lifeMax, 20080, "dot life 20..80");
        game.CheckEqual(double(dot->speedMax), 6.0, "dot speed max");
        game.CheckEqual(square->shape, int32_t(kShapeSquare), "square shape");
        game.CheckEqual(square->lifeMin * 1000 + square->lifeMax, 4007, "square life 4..7");
        game.CheckEqual(square->colours[0], 255, "square colour");
        game.CheckEqual(double(square->alpha3), 0.5, "square ends at alpha 0.5");

        // Counts are truncated toward zero; each dot ends in argument4's colour and `a` is the last.
        const struct {
            double count;
            int dots;
        } counts[] = {{0, 0}, {-2, 0}, {0.9, 0}, {3.9, 3}, {1, 1}};
        for (const auto& row : counts) {
            const std::string what = "count " + std::to_string(row.count);
            const int before = game.CountOf(obj::obj_wallParticles);
            SetVar(globals, slot::a, -123);
            Burst(globals, 200, 300, row.count, 4321);
            game.CheckEqual(game.CountOf(obj::obj_wallParticles) - before, row.dots, what + ": dots made");
            if (row.dots == 0) {
                game.CheckEqual(Var(globals, slot::a), -123.0, what + ": a untouched");
                continue;
            }
            CInstance* last = Instance(Var(globals, slot::a));
            game.Check(last && last->objectIndex == obj::obj_wallParticles, what + ": a is a dot");
            double newest = 0;
            for (CInstance* i = RoomInstances_CurrentList()->first; i; i = i->next)
                if (i->objectIndex == obj::obj_wallParticles && i->id > newest) newest = i->id;
            game.CheckEqual(Var(globals, slot::a), newest, what + ": a is the newest dot");
        }
        // Of 200 dots some chose white in their Create; the burst paints every one.
        Burst(globals, 200, 300, 200, 4321);
        int others = 0;
        for (CInstance* i = RoomInstances_CurrentList()->first; i; i = i->next)
            if (i->objectIndex == obj::obj_wallParticles && Var(i, slot::color) != 4321) ++others;
        game.CheckEqual(others, 0, "dots in another colour than argument4");

        // Every burst leaves the blend mode at global_blend_mode.
        for (const double mode : {0.0, 1.0, 3.0}) {
            Cell_Set(Global_Cell(global::global_blend_mode), mode);
            CallNamed(globals, "draw_set_blend_mode", mode == 1.0 ? 3 : 1);
            Burst(globals, 10, 10, 1, 0);
            game.CheckEqual(double(effects_test::BlendMode()), mode, "blend after a burst");
            CallNamed(globals, "draw_set_blend_mode", 2);
            Game_RunScript(ksl_Script_particle_trail, globals, globals, 10, 10, 5, 0, 77);
            game.CheckEqual(double(effects_test::BlendMode()), mode, "blend after a trail");
            CallNamed(globals, "draw_set_blend_mode", 2);
            Game_RunScript(ksl_Script_particle_burst_square, globals, globals, 10, 10, 0.35, 99);
            game.CheckEqual(double(effects_test::BlendMode()), mode, "blend after a square");
        }

        // The square's type keeps the blend of the last call: additive only while the mode was 1.
        const auto squareWith = [&](double mode) {
            Cell_Set(Global_Cell(global::global_blend_mode), mode);
            Game_RunScript(ksl_Script_particle_burst_square, globals, globals, 50, 60, 0.5, 1234);
            return square->additive;
        };
        game.Check(squareWith(1), "additive with mode 1");
        game.Check(squareWith(1), "still additive with mode 1 again");
        game.Check(!squareWith(3), "normal with mode 3");
        game.Check(!squareWith(0), "normal with mode 0");
        game.CheckEqual(square->colours[0], 1234, "the square takes argument3's colour");
        game.CheckEqual(double(square->sizeMin), 0.5, "the square's size");
        game.CheckEqual(double(square->sizeWiggle), 0.15f, "the square's wiggle");
        const int squares = ParticleSystem_Count(int32_t(Global_Real(global::P_System)));
        game.Check(squares >= 1, "the square was emitted");

        // A trail's dots drift slowly and fade slowly.
        Builtin_SetReal(globals, var::room_speed, 60);
        Game_RunScript(ksl_Script_particle_trail, globals, globals, 40, 50, 5, 6, 555);
        int trails = 0;
        for (CInstance* i = RoomInstances_CurrentList()->first; i; i = i->next) {
            if (i->objectIndex != obj::obj_wallParticles || Var(i, slot::color) != 555) continue;
            ++trails;
            const double h = Builtin_Real(i, var::hspeed), v = Builtin_Real(i, var::vspeed);
            game.Check(h >= -0.1 && h < 0.1 && v >= -0.1 && v < 0.1, "a trail dot drifts within 0.1, not doubled");
            game.CheckEqual(Var(i, slot::alphaDecrease), -0.005, "a trail dot's fade");
            game.Check(Var(i, slot::size) >= 1 && Var(i, slot::size) < 5, "a trail dot's size");
        }
        game.CheckEqual(trails, 6, "trail dots");
        game.CheckEqual(Instance(Var(globals, slot::a)) ? Var(Instance(Var(globals, slot::a)), slot::color) : -1, 555.0,
                        "a names the last trail dot");
    });
}

// With a seeded generator the Create draws size, speed, direction, the fade, the three dice (each
// followed by its draw when it holds) in this order; at 60 the speed is doubled.
TEST(Particles, ADotDrawsItsRandomStartInOrder)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        int mismatches = 0, slow = 0, white = 0;
        for (int seed = 1; seed <= 60; ++seed) {
            effects_test::Seed(globals, seed);
            const double size = effects_test::Random(globals, 1, 5);
            double speed = effects_test::Random(globals, -3, 3);
            const double direction = CallNamed(globals, "random", 360).Real();
            double decrease = effects_test::Random(globals, -0.05, -0.025);
            if (CallNamed(globals, "action_if_dice", 5).True()) decrease = effects_test::Random(globals, -0.02, -0.01);
            if (CallNamed(globals, "action_if_dice", 20).True()) {
                decrease = effects_test::Random(globals, -0.005, -0.01);
                ++slow;
            }
            const bool isWhite = CallNamed(globals, "action_if_dice", 8).True();
            white += isWhite ? 1 : 0;
            const double speedRoom = seed % 2 ? 60 : 120;
            Builtin_SetReal(globals, var::room_speed, speedRoom);
            if (speedRoom == 60) speed += speed;

            effects_test::Seed(globals, seed);
            CInstance* dot = Instance(effects_test::Create(globals, 100, 100, obj::obj_wallParticles));
            if (!dot) return game.Check(false, "a dot is made");
            const double colour = isWhite ? 16777215 : Global_Real(global::first_colour + palette::player1Color);
            const bool same = Var(dot, slot::size) == size &&
                              Builtin_Real(dot, var::speed) == effects_test::Single(speed) &&
                              Builtin_Real(dot, var::direction) == effects_test::Single(direction) &&
                              Var(dot, slot::alphaDecrease) == decrease && Var(dot, slot::color) == colour &&
                              Var(dot, slot::alpha) == 1 && Var(dot, slot::fade) == 0 && Var(dot, slot::count) == 0 &&
                              Builtin_Real(dot, var::alarm, Element(0)) == 5;
            if (!same && mismatches == 0)
                game.Check(false, "seed " + std::to_string(seed) + ": size " + std::to_string(Var(dot, slot::size)) + "/" +
                                      std::to_string(size) + " speed " + std::to_string(Builtin_Real(dot, var::speed)) +
                                      "/" + std::to_string(speed) + " decrease " +
                                      std::to_string(Var(dot, slot::alphaDecrease)) + "/" + std::to_string(decrease));
            mismatches += same ? 0 : 1;
            CallNamed(dot, "instance_destroy");
        }
        game.CheckEqual(mismatches, 0, "dots whose start differs from the draws in order");
        game.Check(slow > 0 && white > 0, "the seeds reach the slow fade and the white dot");
        Builtin_SetReal(globals, var::room_speed, 60);
    });
}

// Frames: full alpha until alarm 0, two steps a frame at 60 and one at 120, destroyed in the Draw
// that first sees a negative alpha, and a dot that never fades lives until the room ends.
TEST(Particles, ADotWaitsFadesAndIsDestroyedInItsDraw)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        for (const double speed : {60.0, 120.0}) {
            const std::string at = " at " + std::to_string(int(speed));
            Builtin_SetReal(globals, var::room_speed, speed);
            const double id = effects_test::Create(globals, 300, 300, obj::obj_wallParticles);
            SetVar(Instance(id), slot::alphaDecrease, -0.01);
            game.RunFrames(1);
            game.CheckEqual(Var(Instance(id), slot::count), speed == 60 ? 2.0 : 1.0, "steps in the first frame" + at);
            game.RunFrames(3);
            game.CheckEqual(Var(Instance(id), slot::alpha), 1.0, "full alpha after 4 frames" + at);
            game.CheckEqual(Var(Instance(id), slot::fade), 0.0, "not fading after 4 frames" + at);
            game.RunFrames(1);
            game.CheckEqual(Var(Instance(id), slot::fade), 1.0, "fading from the fifth frame" + at);
            // Alarms run after the begin step, so the fifth frame fades in its regular step only.
            game.CheckNear(Var(Instance(id), slot::alpha), 1 - 0.01, 1e-9, "one step of fading in the fifth frame" + at);
            const double steps = speed == 60 ? 2 : 1;

            // Near its end: the step takes alpha below 0 and the Draw of that frame destroys it.
            SetVar(Instance(id), slot::alpha, 0.01 * steps + 0.005);
            game.RunFrames(1);
            game.Check(Alive(id), "alive while alpha is above 0" + at);
            game.RunFrames(1);
            game.Check(!Alive(id), "destroyed in the Draw that sees alpha below 0" + at);

            // An invisible dot is never drawn, so a negative alpha alone does not end it.
            const double hidden = effects_test::Create(globals, 300, 300, obj::obj_wallParticles);
            Builtin_SetReal(Instance(hidden), var::visible, 0);
            SetVar(Instance(hidden), slot::alpha, -1);
            game.RunFrames(2);
            game.Check(Alive(hidden), "an undrawn dot with alpha below 0 lives" + at);
            CallNamed(Instance(hidden), "instance_destroy");
        }
        const double forever = effects_test::Create(globals, 300, 300, obj::obj_wallParticles);
        SetVar(Instance(forever), slot::alphaDecrease, 0);
        game.RunFrames(40);
        game.Check(Alive(forever), "a dot with alphaDecrease 0 lives on");
        game.CheckEqual(Var(Instance(forever), slot::fade), 1.0, "fading");
        game.CheckEqual(Var(Instance(forever), slot::alpha), 1.0, "at full alpha");
        game.Check(game.EnterRoom(game_room::room_level_editor), "another room is entered");
        game.CheckEqual(game.CountOf(obj::obj_wallParticles), 0, "the room change removes the dots");
    }, {.drawsFrames = true});   // what is checked happens in the draw events of the frames
}

}  // namespace
