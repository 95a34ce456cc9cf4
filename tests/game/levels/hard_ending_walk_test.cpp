// The second half of the hard game, in a child and program of its own that ctest runs beside the
// first half (hard_walk_test.cpp): from a game prepared as the first half leaves it, in
// room_evil_lines_3against5, every later level is won in room order, room_electricfence's win
// fades out into the hard game's ending scene, room_hardgame_ending, and the scene runs. The room
// after each win, chapter 4's marks and count in the game and the save are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/hard_game_road.h"
#include "game/levels/walk_road.h"
#include "game/story/story_assets.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

constexpr int kLevelsBefore = hard_game_road::kHalfway - hard_game_road::kFirstLevel;
constexpr int kLevelsWalked = hard_game_road::kLastLevel - hard_game_road::kHalfway + 1;
// The ending scene fades in for five seconds, then its outline starts to shrink.
constexpr int kEndingFrames = 6 * 60;
constexpr double kOutlineAtStart = 1050.0;

double Mark(int level) { return Cell_ElementReal(Global_Cell(global::chap_room), Element2(4, level)); }

// The game as the first half leaves it: chapters 1 to 3 open, the hard game started from the
// new-game menu (hard mode, chapter 4) with its opening seen and the levels before `room` won.
bool EnterPreparedHardGame(GameChild& game, int32_t room)
{
    for (int32_t flag : {global::chapter1_unlocked, global::chapter2_unlocked, global::chapter3_unlocked, global::hard_mode,
                         global::hard_game_opening})
        Cell_Set(Global_Cell(flag), 1.0);
    for (int32_t chapter : {global::current_chapter, global::last_chapter}) Cell_Set(Global_Cell(chapter), 4.0);
    const int won = room - hard_game_road::kFirstLevel;
    for (int32_t level : {global::current_level, global::last_level, global::chap4_levels_complete})
        Cell_Set(Global_Cell(level), double(won));
    for (int level = 0; level < won; ++level) Cell_SetElement(Global_Cell(global::chap_room), Element2(4, level), 1.0);
    return game.EnterRoom(room);
}

TEST(HardEndingWalk, TheHardGamesLaterLevelsAreWonToItsEnding)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        if (!EnterPreparedHardGame(game, hard_game_road::kHalfway)) return game.Check(false, "the second half's first room is entered");
        Road road(game, any, levels);
        hard_game_road::AllowLongLevels(road);
        road.WalkTo(story_asset::room_hardgame_ending);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(road.levelsWon, kLevelsWalked, "hard-game levels won");
        game.CheckEqual(RoomName(any, road.roomsEntered.back()), RoomName(any, story_asset::room_hardgame_ending),
                        "the room after room_electricfence's win");
        game.CheckEqual(Global_Real(global::chap4_levels_complete), double(kLevelsBefore + kLevelsWalked), "chapter 4's levels won");
        for (int level = 0; level < hard_game_road::kLevels; ++level)
            game.CheckEqual(Mark(level), 1.0, "the mark of chapter 4 level " + std::to_string(level));
        game.CheckEqual(Global_Real(global::current_chapter), 4.0, "the hard game's chapter at its end");
        // The save is written as a level room loads its level: room_electricfence saved the marks of
        // the levels before it; its own is saved with the next save the game makes (the next level
        // room, the pause menu or the title), which the ending scene does not make.
        if (!road.marks.empty()) road.marks.pop_back();
        road.CheckSavedMarks();
        // The ending scene: its squares fade in, and after five seconds its outline shrinks.
        game.RunFrames(kEndingFrames);
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, story_asset::room_hardgame_ending), "the ending scene's room");
        CInstance* scene = game.Find(obj::obj_hardgame_ending);
        game.Check(scene != nullptr, "the ending scene is there");
        if (scene) {
            game.CheckEqual(Self_Real(scene, slot::shrink), 1.0, "the ending scene's outline shrinks");
            game.Check(Self_Real(scene, slot::grow_square_size) < kOutlineAtStart, "the ending scene's outline has shrunk");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace
