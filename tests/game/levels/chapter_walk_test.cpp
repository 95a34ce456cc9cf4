// Chapter by chapter, each in a child of its own: the chapter's levels won in order by the
// automatic player from its first room, as the chapter before leaves the game, to the room its last
// level opens, with the marks, the unlock and the save checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;

constexpr int kFramesBehindTheTurningLine = 4800;

// Chapter 1 from its first room, as the tutorials' end leaves the game (chapter 1 open, its first
// level next), through room_big, whose snake fight opens chapter 2, to chapter 2's first room.
// The tutorials' road before it is walkthrough_test.cpp's.
TEST(ChapterWalk, ChapterOneIsWonInOrderAndOpensChapterTwo)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
        Cell_Set(Global_Cell(global::current_chapter), 1.0);
        Cell_Set(Global_Cell(global::current_level), 0.0);
        Road road(game, any, levels);
        // It reacts as late as a person does: no level of chapter 1 needs quicker timing.
        road.reactionSeconds = level_play::kPersonsReactionSeconds;
        // A player that reacts late does not slip through just behind the turning line: it paints
        // the walls nearest it as the line leaves them, at the line's pace.
        road.longLevels[int32_t(CallNamed(any, "asset_get_index", "room_glidearoundtheroom").Real())] = kFramesBehindTheTurningLine;
        if (game.EnterRoom(room::room_art)) road.WalkTo(room::room_art2);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(game.CurrentRoom(), int32_t(room::room_art2), "the road's last room");
        game.CheckEqual(Global_Real(global::chapter2_unlocked), 1.0, "chapter 2 open after chapter 1");
        game.RunFrames(10);
        game.CheckEqual(IniValue(SaveFileText(), "chapter unlocked", "2"), std::string("\"1.000000\""), "the save: chapter 2 open");
        road.CheckSavedMarks();
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace
