// The first half of the hard game and the new-age levels, each walked in a child of its own as a
// player reaches them: the hard game from the title's new-game menu once chapter 3 is open,
// through its opening scene and its levels to room_evil_lines_3against5, where the second half
// (hard_ending_walk_test.cpp, a program of its own that ctest runs beside this one) goes on to the
// hard game's ending; the new-age levels from the title's hidden code 9, 3, 7, through the
// opening scene and the seven levels back to the title. Every level is won by the automatic
// player, the room after each win, the marks and the save checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/hard_game_road.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "game/story/story_newage_assets.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;
namespace obj = game_object;

constexpr int kHardLevelsWalked = hard_game_road::kHalfway - hard_game_road::kFirstLevel;
constexpr int kNewAgeLevels = 7;
// The new-age opening scene hands on by itself after about 67 seconds at 60 steps a second.
constexpr int kNewAgeSceneFrames = 70 * 60;

// The hard game as chapter 2's end leaves the game (chapters 1 to 3 open, the hard game's opening
// never seen): the new-game menu's third item starts it in room_vibrating_square, whose scene
// leads to room_hardmode; each level's win leads to the next room.
TEST(HardWalk, TheHardGameFromTheTitleIsWonInOrder)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (int32_t flag : {global::chapter1_unlocked, global::chapter2_unlocked, global::chapter3_unlocked})
            Cell_Set(Global_Cell(flag), 1.0);
        // The title's chapter-2 notice, seen on an earlier visit (it waits for a gamepad button).
        Cell_Set(Global_Cell(global::unlock_1_notice), 1.0);
        // The title's menus count the open chapters when they are made: the title starts again.
        CallNamed(any, "room_restart");
        game.RunFrames(2);
        Road road(game, any, levels);
        if (road.StartFromTitle(2)) {
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_vibrating_square), "the hard game's first room");
            game.CheckEqual(Global_Real(global::hard_mode), 1.0, "the new game's hard mode");
            hard_game_road::AllowLongLevels(road);
            road.WalkTo(hard_game_road::kHalfway);
        }
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, hard_game_road::kHalfway), "the road's last room");
        game.CheckEqual(road.levelsWon, kHardLevelsWalked, "hard-game levels won");
        game.CheckEqual(Global_Real(global::hard_game_opening), 1.0, "the hard game's opening seen");
        game.CheckEqual(Global_Real(global::current_chapter), 4.0, "the hard game's chapter");
        game.CheckEqual(Global_Real(global::chap4_levels_complete), double(kHardLevelsWalked), "chapter 4's levels won");
        game.CheckEqual(int(road.marks.size()), kHardLevelsWalked, "marks of chapter 4 levels");
        game.RunFrames(10);
        road.CheckSavedMarks();
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

// The title's hidden code (9, 3, 7 typed on the title) leads to room_newage, whose scene hands on
// to room_newage_level4; the seven levels follow in room order, and room_newage_level2's win
// closes with its own scene, which goes back to the title.
TEST(HardWalk, TheNewAgeLevelsFromTheTitlesCodeAreWonInOrder)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        game.RunFrames(30);
        for (int32_t digit : {'9', '3', '7'}) level_play::TapKey(game, digit);
        if (!level_play::WaitToLeave(game, room::room_intro, 400)) return game.Check(false, "the code leaves the title");
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_newage), "the code's room");
        game.CheckEqual(Global_Real(global::new_age), 1.0, "new_age after the code");
        if (!level_play::WaitToLeave(game, room::room_newage, kNewAgeSceneFrames))
            return game.Check(false, "the new-age scene hands on");
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, newage_asset::room_newage_level4), "the first new-age level");
        Road road(game, any, levels);
        road.WalkTo(room::room_intro);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(road.levelsWon, kNewAgeLevels, "new-age levels won");
        game.CheckEqual(game.CurrentRoom(), int32_t(room::room_intro), "the road's last room");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace

