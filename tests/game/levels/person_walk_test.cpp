// The tutorials and chapter 1's first levels as a new player meets them: from a fresh save,
// every frame drawn and waited for as the program waits for it, the automatic player reacting half
// a second late, moving the bodies at their own speed and knowing only what the screen shows.
// Each level is won, fair to a person (no threat reaches the body's place within a person's
// reaction time of appearing) and with nothing that can hurt in layer 0. And the hard game's first
// level played the same way, as its opening scene leaves the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/hard_game_road.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "runner/app/frame_tick.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;

// Tutorials 1 to 10 and chapter 1 levels 1 to 3, to the room after them.
constexpr int32_t kRoadEnd = room::room_aim_multi;
// A minute of the hard game's first level at its 120 steps a second.
constexpr int kHardLevelFrames = 60 * 120;


TEST(PersonWalk, ANewPlayerWinsTheTutorialsAndChapterOnesFirstLevelsAtTheRoomsPace)
{
    ExpectInGameChild(
        [](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            FrameTick_SetWaiting(true);
            Road road(game, any, levels);
            road.teachesFirst = true;
            road.asAPerson = true;
            road.reactionSeconds = level_play::kNewPlayersReactionSeconds;
            if (road.StartFromTitle(0)) road.WalkTo(kRoadEnd);
            std::fprintf(stderr, "the road: %s\n%d levels won in %d frames, %d deaths\n", road.road.c_str(), road.levelsWon,
                         road.framesInLevels, road.deaths);
            game.CheckEqual(game.CurrentRoom(), kRoadEnd, "the road's last room");
            game.CheckEqual(road.deaths, 0, "deaths on the road");
            // The last level's mark is saved as the room after it starts.
            game.RunFrames(10);
            road.CheckSavedMarks();
            std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
        },
        {.drawsFrames = true});
}

// The new-game menu's hard game sets chapter 4, level 0 and hard mode, and its opening scene hands
// on to room_hardmode: two bodies, one life, and an aiming turret that must not find the hard body
// at once.
TEST(PersonWalk, ANewPlayerWinsTheHardGamesFirstLevelAtTheRoomsPace)
{
    ExpectInGameChild(
        [](GameChild& game) {
            const auto start = std::chrono::steady_clock::now();
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameWithShippedLevels(game, levels);
            if (!any) return;
            FrameTick_SetWaiting(true);
            Cell_Set(Global_Cell(global::hard_mode), 1.0);
            Cell_Set(Global_Cell(global::current_chapter), 4.0);
            Cell_Set(Global_Cell(global::current_level), 0.0);
            if (!game.EnterRoom(hard_game_road::kFirstLevel) || !level_play::WaitForActive(game, 600))
                return game.Check(false, "the hard game's first level comes into play");
            const level_play::LevelRun run =
                level_play::PlayLevel(game, kHardLevelFrames, level_play::kNewPlayersReactionSeconds, true);
            game.Check(run.completed, "the hard game's first level is won (left: " + run.left + ")");
            game.CheckEqual(run.deaths, 0, "deaths (the last: " + run.lastDeath + ")");
            CheckFairToAPerson(game, "the hard game's first level", run);
            std::fprintf(stderr, "%d frames, the level took %.1f s\n", run.frames, SecondsSince(start));
        },
        {.drawsFrames = true});
}

}  // namespace
