// In the game itself, in one child run: a level whose first group holds a three-snake (enemy type
// 20) and a wall nobody paints brings the snake in through the wall-spawn animation; over 600
// frames at 60 its 24 segments replay the head's recorded track, each standing where the one
// before it stood `stepdelay` follows earlier, its 48 history queues are live, and no runtime
// error is reported. Then a triangle prince made there and destroyed takes its visible pawns with
// it at their next draw, while a pawn it had hidden stays.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/level_reader/level_text.h"
#include "game/triangles/triangle_assets.h"
#include "library/ds_state.h"
#include "runner/app/frame_tick.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;
using Point = std::pair<double, double>;

int Pawns(GameChild& game) { return game.CountOf(triangle_asset::obj_pawn_up) + game.CountOf(triangle_asset::obj_pawn_down); }

void APrincesPawnsLeaveWithIt(GameChild& game, CInstance* caller)
{
    CInstance* prince = Made(game, caller, 300, 500, obj::obj_triangle_prince_multi);
    if (!prince) return game.Check(false, "a triangle prince is made");
    game.RunFrames(1);
    game.CheckEqual(Pawns(game), 22, "the prince's pawns");
    CInstance* hidden = game.Find(triangle_asset::obj_pawn_down);
    if (!hidden) return game.Check(false, "a down pawn");
    Builtin_SetReal(hidden, game_variable::visible, 0);
    game_test::CallNamed(prince, "instance_destroy");
    // The pawns leave in their draw events: two frames are drawn, into the child's own surface.
    GameState_Get().drawEnabled = 1;
    game.RunFrames(2);
    GameState_Get().drawEnabled = 0;
    game.CheckEqual(Pawns(game), 1, "only the hidden pawn stays once its prince is gone");
    game.Check(!Error_Occurred(), "no runtime error with the prince's pawns: " + Error_LastText());
}

double Element_(CInstance* snake, int32_t slot, int n) { return Cell_ElementReal(Self_Cell(snake, slot), Element(n)); }

void AThreeSnakeFromTheLevel(GameChild& game)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{1152.0, 640.0, 0.0}});
    text.RoomType(0, 0);
    text.Enemies(0, 0, {{640, 200, 20}});
    const std::string level = text.Build();
    WriteSaveFile("room_art.ini", &level);
    if (!game.EnterRoom(room::room_art)) return game.Check(false, "room_art is entered");
    int frames = 0;
    CInstance* snake = nullptr;
    while (!(snake = game.Find(obj::obj_threesnake)) && frames < 300) {
        game.RunFrames(1);
        ++frames;
    }
    if (!snake) return game.Check(false, "the level's three-snake appears");
    const Point start{Builtin_Real(snake, game_variable::x), Builtin_Real(snake, game_variable::y)};
    // track[n] is the head at follow n, the begin step of the n-th frame since the snake came.
    std::vector<Point> track{start};
    for (int n = 1; n <= 600; ++n) {
        track.push_back({Builtin_Real(snake, game_variable::x), Builtin_Real(snake, game_variable::y)});
        game.RunFrames(1);
        if (!game.Find(obj::obj_threesnake)) return game.Check(false, "the three-snake lives 600 frames");
    }
    game.CheckEqual(Var(snake, slot::bodylength), 24.0, "the three-snake's segments");
    game.CheckEqual(Var(snake, slot::stepdelay), 14.0, "its step delay");
    game.CheckEqual(Var(snake, slot::stun), 0.0, "it was never stunned");
    const int n = 600;
    for (int i = 0; i < 24; ++i) {
        const int from = n - 14 * (i + 1);
        const Point expected = from >= 1 ? track[from] : start;
        const Point got{Element_(snake, slot::body_x, i), Element_(snake, slot::body_y, i)};
        game.Check(got == expected, "segment " + std::to_string(i) + " stands where the head stood " +
                                        std::to_string(14 * (i + 1)) + " follows earlier");
    }
    int live = 0;
    for (int i = 0; i < 24; ++i)
        for (int32_t queues : {slot::prev_x, slot::prev_y})
            live += DataStructures_Get().queuePool.IsLive(int32_t(Element_(snake, queues, i)));
    game.CheckEqual(live, 48, "live history queues");
    game.Check(!Error_Occurred(), "no runtime error with the three-snake: " + Error_LastText());
    APrincesPawnsLeaveWithIt(game, snake);
}

TEST(SnakesInGame, AThreeSnakeFromTheLevelReplaysItsHeadsTrack)
{
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        AThreeSnakeFromTheLevel(game);
    });
}

}  // namespace
