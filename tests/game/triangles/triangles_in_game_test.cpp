// In the game itself, in one child run: a level whose first group holds a small orb, a large orb
// and a triangle goon (enemy types 5, 6 and 8) and a wall nobody paints makes all three; after 600
// frames the orbs are fully visible and fly on their diagonals at their speeds, and the goon is in
// one of its four modes with 3 to 24 sides. No runtime error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "runner/app/frame_tick.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

void OrbsAndGoonFromTheLevel(GameChild& game)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{1152.0, 640.0, 0.0}});
    text.RoomType(0, 0);
    text.Enemies(0, 0, {{300, 300, 5}, {900, 250, 6}, {640, 150, 8}});
    const std::string level = text.Build();
    WriteSaveFile("room_art.ini", &level);
    if (!game.EnterRoom(room::room_art)) return game.Check(false, "room_art is entered");
    game.RunFrames(600);
    for (const auto& [object, moveSpeed] : {std::pair{obj::obj_orb64_multi, 1.5}, std::pair{obj::obj_orb128_multi, 1.6}}) {
        const std::string name = object == obj::obj_orb64_multi ? "the small orb" : "the large orb";
        CInstance* orb = game.Find(object);
        if (!orb) {
            game.Check(false, name + " of the level's first group");
            continue;
        }
        game.CheckEqual(Var(orb, slot::alpha) >= 1.0 - 1e-9, true, name + " fully visible");
        game.CheckNear(std::fabs(Builtin_Real(orb, game_variable::hspeed)), moveSpeed, 1e-6, name + "'s hspeed");
        game.CheckNear(std::fabs(Builtin_Real(orb, game_variable::vspeed)), moveSpeed, 1e-6, name + "'s vspeed");
    }
    CInstance* goon = game.Find(obj::obj_triangle_goon_multi);
    if (!goon) return game.Check(false, "the goon of the level's first group");
    const double mode = Var(goon, slot::mode);
    const double sides = Var(goon, slot::sides);
    game.Check(mode >= 0 && mode <= 3 && mode == std::floor(mode), "the goon's mode is 0 to 3: " + std::to_string(mode));
    game.Check(sides >= 3 && sides <= 24, "the goon's sides from 3 to 24: " + std::to_string(sides));
    game.Check(!Error_Occurred(), "no runtime error with the orbs and the goon: " + Error_LastText());
}

TEST(TrianglesInGame, OrbsAndAGoonFromTheLevel)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        OrbsAndGoonFromTheLevel(game);
    });
}

}  // namespace
