// Chapter 2 in a child (and a program) of its own, as chapter_walk_test.cpp walks chapter 1: its
// levels won in order by the automatic player from its first room, as chapter 1 leaves the game,
// to the room its last level opens, with the marks, the unlock and the save checked. Chapter 3 and
// the first ending are chapter_three_walk_test.cpp's, the hard game hard_walk_test.cpp's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/walk_road.h"
#include "game/story/story_assets.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;

// Chapter 2 from its first room, as chapter 1's end leaves the game (chapters 1 and 2 open), through
// room_triangleprince, whose win opens chapter 3, to the room that follows it. Chapter 1's road is
// chapter_walk_test.cpp's.
TEST(ChapterWalk, ChapterTwoIsWonInOrderAndOpensChapterThree)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
        Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
        Cell_Set(Global_Cell(global::current_chapter), 2.0);
        Cell_Set(Global_Cell(global::current_level), 0.0);
        Road road(game, any, levels);
        if (game.EnterRoom(room::room_art2)) road.WalkTo(story_asset::room_lineplay);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(game.CurrentRoom(), int32_t(story_asset::room_lineplay), "the road's last room");
        game.CheckEqual(Global_Real(global::chapter3_unlocked), 1.0, "chapter 3 open after chapter 2");
        game.RunFrames(10);
        game.CheckEqual(IniValue(SaveFileText(), "chapter unlocked", "3"), std::string("\"1.000000\""), "the save: chapter 3 open");
        road.CheckSavedMarks();
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace
