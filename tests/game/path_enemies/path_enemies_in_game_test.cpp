// In the game itself, in one child run: room_quotingourselves's two placed trackers lay their
// mines every five of their steps, and a level whose first group holds a four-point rail makes the
// rail enemy, which lays its four points and rides them. No runtime error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "game/path_enemies/path_enemy_slots.h"
#include "runner/app/frame_tick.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

// Mines laid through one spawn script: their count, and whether each was laid with speed 0.
struct Mines {
    int count = 0;
    bool stillOnly = true;
};
Mines MinesOf(const ScriptCallLog& log, GameScriptEntry spawn)
{
    Mines mines;
    for (const GameScriptCall& call : log.calls)
        if (call.script == spawn) {
            ++mines.count;
            mines.stillOnly = mines.stillOnly && call.arguments.size() == 4 && call.arguments[2].Real() == 0.0;
        }
    return mines;
}

void TrackersLayTheirMines(GameChild& game)
{
    const std::string fixture = FixtureLevel({0});
    WriteSaveFile("room_quotingourselves.ini", &fixture);
    if (!game.EnterRoom(room::room_quotingourselves)) return game.Check(false, "room_quotingourselves is entered");
    game.CheckEqual(game.CountOf(obj::obj_tracker), 1, "the placed obj_tracker");
    game.CheckEqual(game.CountOf(obj::obj_tracker_2), 1, "the placed obj_tracker_2");
    ScriptCallLog log;
    game.RunFrames(600);
    const Mines ones = MinesOf(log, ksl_Script_projectile_spawn_player1mine);
    const Mines twos = MinesOf(log, ksl_Script_projectile_spawn_player2mine);
    game.CheckEqual(ones.count, 120, "type-3 mines in 600 steps");
    game.CheckEqual(twos.count, 120, "type-4 mines in 600 steps");
    game.Check(ones.stillOnly && twos.stillOnly, "every mine laid at speed 0");
    game.Check(!Error_Occurred(), "no runtime error with the trackers: " + Error_LastText());
}

void RailFromTheLevelIsLaidAndRidden(GameChild& game)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{1152.0, 640.0, 0.0}});
    text.RoomType(0, 0);
    const double points[][2] = {{200, 200}, {400, 200}, {400, 400}, {700, 400}};
    text.Path(0, 0, 4, points[0][0], points[0][1], 0, 0, 0);
    for (int n = 1; n < 4; ++n) {
        text.Real(level_kit::PairName("x path ", 0, 0), std::to_string(n), points[n][0]);
        text.Real(level_kit::PairName("y path ", 0, 0), std::to_string(n), points[n][1]);
    }
    const std::string level = text.Build();
    WriteSaveFile("room_art.ini", &level);
    if (!game.EnterRoom(room::room_art)) return game.Check(false, "room_art is entered");
    CInstance* rail = nullptr;
    for (int step = 0; step < 300 && !rail; ++step) {
        game.RunFrames(1);
        rail = game.Find(obj::obj_path_multi);
    }
    if (!rail) return game.Check(false, "the rail enemy of the level's first group");
    game.CheckEqual(double(rail->x), 200.0, "made at the rail's first point");
    game.CheckEqual(double(rail->y), 200.0, "made at the rail's first point");
    game.CheckEqual(Var(rail, slot::path_type), 0.0, "path type");
    game.RunFrames(40);
    game.CheckEqual(CallNamed(rail, "path_get_number", Var(rail, slot::path)).Real(), 4.0, "the four points laid");
    game.CheckEqual(Var(rail, slot::spawning), 0.0, "laying done");
    game.CheckEqual(CallNamed(rail, "path_get_point_x", Var(rail, slot::path), 3).Real(), 700.0, "the last point's x");
    const double before = Builtin_Real(rail, game_variable::path_position);
    game.RunFrames(10);
    game.Check(Builtin_Real(rail, game_variable::path_position) > before, "the body rides its rail");
    game.Check(double(rail->x) > 200.0 || double(rail->y) > 200.0, "the body has left the first point");
    game.Check(!Error_Occurred(), "no runtime error with the rail: " + Error_LastText());
}

TEST(PathEnemiesInGame, TrackersLayMinesAndARailFromTheLevelRides)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        TrackersLayTheirMines(game);
        RailFromTheLevelIsLaidAndRidden(game);
    });
}

}  // namespace
