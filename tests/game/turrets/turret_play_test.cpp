// Aiming turrets as a player meets them, in one game child: the game drawn (the views follow the
// body in the drawing stage), each frame waiting for the frame clock at the room's own speed, and
// the head taken towards the nearest wall left to paint at the body's own speed, as a person paints
// a level (not placed on each wall at once, as the walk's automatic player does). In the turret
// tutorial, chapter 1's circles-and-blocks level and the hard game's first level, the room's aiming
// turret must fire before the level is won: a turret whose reach the painting never enters stands
// silent, and the room teaches nothing about its shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/paced_head.h"
#include "game/levels/walk_road.h"
#include "runner/app/frame_tick.h"

namespace {

using game_test::GameChild;
namespace global = global_slot;
namespace obj = game_object;

// Rooms the game's code never names: chapter 1's fifth level and the hard game's first.
constexpr int32_t kRoomCirclesBlocks = 25;
constexpr int32_t kRoomHardmode = 67;
constexpr int32_t kVkEnter = 13;
// Seconds of play, at the room's speed, in which a shot must come.
constexpr int kSecondsToAShot = 40;

bool StateIs(const char* word) { return Cell_TextIs(Global_Cell(global::gameState), word); }

struct TurretRoom {
    int32_t room;
    bool hardGame;
};

// Plays the room at the body's pace until the first shot of the pool is fired (the seconds of play
// it took), the level is won or the seconds run out (-1).
double SecondsToTheFirstShot(GameChild& game, CInstance* any)
{
    level_play::PacedHead paced;
    const double speed = Builtin_Real(any, game_variable::room_speed);
    const int32_t room = game.CurrentRoom();
    size_t before = autoplayer_kit::Shots(game).size();
    for (int frame = 0; frame < kSecondsToAShot * speed && game.CurrentRoom() == room; ++frame) {
        if (StateIs("dead")) {
            level_play::TapKey(game, kVkEnter);
            continue;
        }
        CInstance* head = game.Find(obj::obj_player);
        if (head && StateIs("active")) paced.TowardsTheNearestWall(game, head);
        game.RunFrames(1);
        const size_t now = autoplayer_kit::Shots(game).size();
        if (now > before && game.Find(obj::obj_aim_multi)) return frame / speed;
        before = now;
        if (StateIs("complete")) return -1;
    }
    return -1;
}

TEST(TurretsAsPlayed, EachTurretRoomSeesAShotWhileItsWallsArePaintedAtTheBodysPace)
{
    game_test::ExpectInGameChild(
        [](GameChild& game) {
            std::map<int32_t, std::string> levels;
            CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            FrameTick_SetWaiting(true);
            const TurretRoom rooms[] = {{game_room::room_turret_tut, false}, {kRoomCirclesBlocks, false}, {kRoomHardmode, true}};
            for (const TurretRoom& row : rooms) {
                const std::string name = walk_road::RoomName(any, row.room);
                Cell_Set(Global_Cell(global::hard_mode), row.hardGame ? 1.0 : 0.0);
                Cell_Set(Global_Cell(global::current_chapter), 1.0);
                Cell_Set(Global_Cell(global::current_level), 1.0);
                if (!game.EnterRoom(row.room)) {
                    game.Check(false, name + " is entered");
                    continue;
                }
                if (!level_play::WaitForActive(game, 240)) {
                    game.Check(false, name + ": the level comes into play");
                    continue;
                }
                const double seconds = SecondsToTheFirstShot(game, any);
                std::fprintf(stderr, "%s: first shot after %.1f s of play\n", name.c_str(), seconds);
                game.Check(seconds >= 0, name + ": an aiming turret fires while the walls are painted");
            }
            FrameTick_SetWaiting(false);
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});
}

}  // namespace
