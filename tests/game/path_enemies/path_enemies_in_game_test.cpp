// In the game itself, in one child run: room_quotingourselves's two placed trackers lay their
// mines into the level's projectile pool every five of their steps, and in room_aim_multi a level
// whose first group holds a four-point rail makes the rail enemy, which lays its four points and
// rides them. No runtime error.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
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
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

// The pool slots claimed since the ring's cursor stood at `from`: how many hold a mine of each
// kind, whether every one was laid still with the mines' life, and how many are still live (the
// bodies pop the mines they come near).
struct Mines {
    // The three counts are independent of each other: a slot of neither mine type still adds to
    // claimed, so claimed equals ones plus twos only when nothing but mines was laid.
    int claimed = 0;
    int ones = 0;
    int twos = 0;
    int live = 0;
    // Starts true and stays true when no slot was claimed, so it proves something only beside a
    // check on claimed.
    bool stillWithMineLife = true;
};
// Walks the ring from the slot after `from` up to and including the one the cursor stands on now,
// wrapping at projs_max. In a ring of 10 with `from` 8 and the cursor at 1 it reads slots 9, 0 and
// 1. It can't see a full turn: a cursor back at `from` counts as no claims.
Mines MinesClaimedSince(CInstance* pool, int from, double life)
{
    Mines mines;
    const auto at = [pool](int32_t array, int k) { return Cell_ElementReal(Self_Cell(pool, array), Element(k)); };
    const int slots = int(Var(pool, slot::projs_max));
    for (int k = from; k != int(Var(pool, slot::num)); ) {
        k = (k + 1) % slots;
        ++mines.claimed;
        const double kind = at(slot::projs_type, k);
        // Each comparison adds 0 or 1, so a slot of another type changes neither count.
        mines.ones += kind == 3.0;
        mines.twos += kind == 4.0;
        mines.live += Real_IsTrue(at(slot::projs_active, k));
        mines.stillWithMineLife = mines.stillWithMineLife && at(slot::projs_speed, k) == 0.0 && at(slot::projs_life, k) == life;
    }
    return mines;
}

void TrackersLayTheirMines(GameChild& game)
{
    // The level file has to be in place before the room is entered.
    const std::string fixture = FixtureLevel({0});
    WriteSaveFile("room_quotingourselves.ini", &fixture);
    if (!game.EnterRoom(room::room_quotingourselves)) return game.Check(false, "room_quotingourselves is entered");
    game.CheckEqual(game.CountOf(obj::obj_tracker), 1, "the placed obj_tracker");
    game.CheckEqual(game.CountOf(obj::obj_tracker_2), 1, "the placed obj_tracker_2");
    CInstance* pool = game.Find(obj::obj_projectile_controller);
    if (!pool) return game.Check(false, "the level's projectile pool");
    // Taken after the room is entered and before the frames run, so slots claimed while the room
    // was set up stay out of the counts.
    const int cursor = int(Var(pool, slot::num));
    game.RunFrames(600);
    // The life is counted in steps: 60 a second for 120 seconds is 7200.
    const Mines mines = MinesClaimedSince(pool, cursor, 60.0 * 120.0);
    // Two trackers laying once every five steps make 600 / 5 * 2 = 240. Anything else claiming a
    // slot, or a ring too small to hold them without a full turn, would break this number.
    game.CheckEqual(mines.claimed, 240, "pool slots claimed in 600 steps");
    game.CheckEqual(mines.ones, 120, "type-3 mines, one every five steps");
    game.CheckEqual(mines.twos, 120, "type-4 mines, one every five steps");
    game.Check(mines.stillWithMineLife, "every mine laid at speed 0 with a life of 120 seconds");
    game.Check(mines.live > 0, "the pool still holds mines the bodies did not reach");
    game.Check(!Error_Occurred(), "no runtime error with the trackers: " + Error_LastText());
}

void RailFromTheLevelIsLaidAndRidden(GameChild& game)
{
    level_kit::LevelText text;
    text.Walls(0, 0, {level_kit::Item{1152.0, 640.0, 0.0}});
    text.RoomType(0, 0);
    const double points[][2] = {{200, 200}, {400, 200}, {400, 400}, {700, 400}};
    // The first point goes in with the path itself; the loop below adds points 1 to 3 under their
    // own index.
    text.Path(0, 0, 4, points[0][0], points[0][1], 0, 0, 0);
    for (int n = 1; n < 4; ++n) {
        text.Real(level_kit::PairName("x path ", 0, 0), std::to_string(n), points[n][0]);
        text.Real(level_kit::PairName("y path ", 0, 0), std::to_string(n), points[n][1]);
    }
    const std::string level = text.Build();
    WriteSaveFile("room_aim_multi.ini", &level);
    if (!game.EnterRoom(room::room_aim_multi)) return game.Check(false, "room_aim_multi is entered");
    CInstance* rail = nullptr;
    // One frame at a time, so the enemy is caught in the frame it appears and still stands on the
    // first point for the checks below. The limit of 300 ends the wait when it is never made.
    for (int step = 0; step < 300 && !rail; ++step) {
        game.RunFrames(1);
        rail = game.Find(obj::obj_path_multi);
    }
    if (!rail) return game.Check(false, "the rail enemy of the level's first group");
    game.CheckEqual(double(rail->x), 200.0, "made at the rail's first point");
    game.CheckEqual(double(rail->y), 200.0, "made at the rail's first point");
    game.CheckEqual(Var(rail, slot::path_type), 0.0, "path type");
    // The points are laid over several steps, so the count is read only after 40 frames.
    game.RunFrames(40);
    game.CheckEqual(CallNamed(rail, "path_get_number", Var(rail, slot::path)).Real(), 4.0, "the four points laid");
    game.CheckEqual(Var(rail, slot::spawning), 0.0, "laying done");
    // Points are numbered from 0, so index 3 is the fourth.
    game.CheckEqual(CallNamed(rail, "path_get_point_x", Var(rail, slot::path), 3).Real(), 700.0, "the last point's x");
    const double before = Builtin_Real(rail, game_variable::path_position);
    game.RunFrames(10);
    // Compared with the position ten frames earlier, which leaves the exact speed of the ride
    // open.
    game.Check(Builtin_Real(rail, game_variable::path_position) > before, "the body rides its rail");
    game.Check(double(rail->x) > 200.0 || double(rail->y) > 200.0, "the body has left the first point");
    game.Check(!Error_Occurred(), "no runtime error with the rail: " + Error_LastText());
}

TEST(PathEnemiesInGame, TrackersLayMinesAndARailFromTheLevelRides)
{
    // The intro has to be entered before either part can enter its own room, and both parts share
    // the one child.
    ExpectInGameChild([](GameChild& game) {
        FrameTick_SetWaiting(false);
        if (!game_test::EnterIntro(game)) return;
        TrackersLayTheirMines(game);
        RailFromTheLevelIsLaidAndRidden(game);
    });
}

}  // namespace
