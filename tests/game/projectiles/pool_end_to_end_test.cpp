// The pool in the running game: room_aim_multi played for ten seconds from a fixture level keeps
// one persistent, running pool controller with its 1000 slots and one trail controller, with no
// runtime error; then the pool's draw event on a surface, read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "game/layered_walls/layered_test_kit.h"
#include "game/effects/effects_test_kit.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_road_kit.h"
#include "game/foundation/instance_slots.h"

namespace {

using namespace effects_test::names;

double Colour(int32_t position) { return Global_Real(global::first_colour + position); }
void Put(CInstance* pool, int32_t array, int k, double value) { Cell_SetElement(Self_Cell(pool, array), Element(k), value); }

// Draws the pool by its draw event alone, with no step in between, so the values written here are
// exactly what is drawn. It overwrites the slots of the running pool and therefore has to come
// after the checks on the played level.
void DrawnPool(GameChild& game, CInstance* globals, CInstance* pool)
{
    // Ten seconds of play may have left bullets in any slot. With all 1000 draw flags cleared,
    // only the three bullets set below can light a pixel.
    for (int k = 0; k < 1000; ++k) Put(pool, slot::projs_draw, k, 0);
    const struct {
        int k;
        double x, type;
    } bullets[] = {{0, 40, 0}, {1, 120, 3}, {2, 200, 4}};
    // All three lie on y = 64, 80 pixels apart. At direction 0 the type 3 stroke is horizontal and
    // reaches from x = 116 to 124, so (122, 64) is on it and (120, 70), six pixels below, is not.
    for (const auto& bullet : bullets) {
        Put(pool, slot::projs_draw, bullet.k, 1);
        Put(pool, slot::projs_x, bullet.k, bullet.x);
        Put(pool, slot::projs_y, bullet.k, 64);
        Put(pool, slot::projs_dir, bullet.k, 0);
        Put(pool, slot::projs_type, bullet.k, bullet.type);
    }
    effects_test::Canvas picture(globals, 256, 128);
    for (const double hard : {0.0, 1.0}) {
        const std::string mode = hard > 0.5 ? "hard mode: " : "normal mode: ";
        SetVar(pool, slot::hardmode, hard);
        picture.Draw([&] { layered_test::Draw(pool); });
        game.CheckEqual(picture.Pixel(40, 64), Colour(palette::bulletColor), mode + "a plain bullet in bulletColor");
        game.CheckEqual(picture.Pixel(44, 64), Colour(palette::bulletColor), mode + "a disc of radius 5 at least");
        game.CheckEqual(picture.Pixel(40, 74), 0.0, mode + "no more than 7 across");
        game.CheckEqual(picture.Pixel(122, 64), Colour(hard > 0.5 ? palette::player3Color : palette::player2Color),
                        mode + "the first body's mine as a stroke in the second body's colour");
        game.CheckEqual(picture.Pixel(120, 70), 0.0, mode + "the stroke lies along its direction");
        game.CheckEqual(picture.Pixel(200, 64), Colour(palette::player1Color), mode + "the second body's mine in player1Color");
        // The last bullet drawn is the mine in player1Color, so this shows that the draw event
        // sets bulletColor again after a shape in another colour.
        game.CheckEqual(CallNamed(globals, "draw_get_colour").Real(), Colour(palette::bulletColor), mode + "the colour left");
    }
    // The three draw flags are still 1 here, so an empty picture can only come from active being
    // 0.
    SetVar(pool, slot::active, 0);
    picture.Draw([&] { layered_test::Draw(pool); });
    game.CheckEqual(picture.Lit(0, 0, 256, 128), 0, "an inactive pool draws nothing");
    SetVar(pool, slot::active, 1);
}

TEST(PoolEndToEnd, APlayedLevelKeepsOneRunningPoolAndOneTrailController)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = effects_test::Start(game);
        if (!globals) return;
        const std::string level = level_road::FixtureLevel({0});
        // Written before the room is entered, so that the level is already in place when the room
        // starts.
        level_road::WriteSaveFile("room_aim_multi.ini", &level);
        game.Check(game.EnterRoom(game_room::room_aim_multi), "room_aim_multi is entered");
        game.CheckEqual(Builtin_Real(globals, var::room_speed), 60.0, "60 steps a second");
        // 600 frames at the 60 steps a second checked above make ten seconds.
        game.RunFrames(600);
        game.CheckEqual(game.CountOf(obj::obj_projectile_controller), 1, "pool controllers");
        game.CheckEqual(game.CountOf(obj::obj_projectile_trail_controller), 1, "trail controllers");
        CInstance* pool = game.Find(obj::obj_projectile_controller);
        // Ends the test here, since everything below reads through the pointer.
        if (!pool) return game.Check(false, "the pool controller");
        game.Check(pool->persistent, "the pool controller is persistent");
        game.CheckEqual(Var(pool, slot::active), 1.0, "active");
        game.CheckEqual(Var(pool, slot::projs_max), 1000.0, "slots");
        // projs_max is only a number the pool keeps. This measures a real array, with projs_life
        // standing for the per-slot arrays.
        game.CheckEqual(CallNamed(pool, "array_length_1d", Self_Cell(pool, slot::projs_life)).Real(), 1000.0, "elements of a per-slot array");
        // Comparing the text instead of the flag puts the error's own message into a failure.
        game.CheckEqual(std::string(Error_Occurred() ? Error_LastText() : ""), std::string(), "no runtime error");
        DrawnPool(game, globals, pool);
    });
}

}  // namespace
