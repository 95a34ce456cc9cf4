// The hard game's new game plus (chapter 5), walked in a child and program of its own that ctest
// runs beside the other walks: from a game prepared as a player reaching the hard-game select's
// new-game-plus list has it (the hard game won to its ending), room_hardmode_ngp is entered as the
// select's first new-game-plus entry enters it, and every level is won in room order, among them
// room_checkboxes_ngp, whose rings count no laps: there painting every wall finishes the level;
// room_electricfence_ngp's win fades out into room_hardgame_ending. The room after each win,
// chapter 5's marks and count in the game and the save are checked.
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
#include "game/story/story_assets.h"

namespace {

using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;

// room_hardmode_ngp (93) to room_electricfence_ngp (117), then the end room (118).
constexpr int32_t kFirstLevel = 93;
constexpr int kLevels = 25;
// Levels that take longer than those where the bodies are placed: in room_niceslowline_ngp,
// room_insidetwocircles_ngp and room_evil_line_ngp the head is swept round by a line turning
// through the middle and reaches the walls beyond it half a turn of the line later; a seeker's
// circle carries the head (room_soughtafter_ngp, room_stareatthecircle_ngp, room_electricfence_ngp);
// the spitters are pushed home one after another (room_spitter_split_tut_ngp,
// room_teodricshermits_ngp); room_threecircles_ngp ends with its large ring's second lap.
constexpr int32_t kLongLevels[] = {95, 100, 102, 104, 105, 113, 114, 115, 117};
// The levels a person plays from the prepared game: the first, whose aiming turrets stand at the
// top and the foot of the gap between its two fields, and room_checkboxes_ngp, where the two rings
// start to chase each other round the centre a second in and a body left standing is out of its
// ring some three seconds later.
constexpr int32_t kPersonsLevels[] = {kFirstLevel, game_room::room_checkboxes_ngp};

double Mark(int chapter, int level) { return Cell_ElementReal(Global_Cell(global::chap_room), Element2(chapter, level)); }

// The game as a player who has won the hard game has it, starting the new-game-plus list's first
// entry: chapters 1 to 3 open, chapter 4 won, chapter 5 (new game plus, played in hard mode) chosen.
bool EnterPreparedNewGamePlus(GameChild& game)
{
    for (int32_t flag : {global::chapter1_unlocked, global::chapter2_unlocked, global::chapter3_unlocked, global::hard_game_opening,
                         global::hard_mode, global::ngp_active})
        Cell_Set(Global_Cell(flag), 1.0);
    Cell_Set(Global_Cell(global::chap4_levels_complete), double(hard_game_road::kLevels));
    for (int level = 0; level < hard_game_road::kLevels; ++level) Cell_SetElement(Global_Cell(global::chap_room), Element2(4, level), 1.0);
    for (int32_t chapter : {global::current_chapter, global::last_chapter}) Cell_Set(Global_Cell(chapter), 5.0);
    for (int32_t level : {global::current_level, global::last_level}) Cell_Set(Global_Cell(level), 0.0);
    return game.EnterRoom(kFirstLevel);
}

TEST(NewGamePlusWalk, TheNewGamePlusLevelsAreWonInOrder)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        if (!EnterPreparedNewGamePlus(game)) return game.Check(false, "room_hardmode_ngp is entered");
        Road road(game, any, levels);
        for (int32_t level : kLongLevels) road.longLevels[level] = hard_game_road::kLongLevelFrames;
        road.WalkTo(story_asset::room_hardgame_ending);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames\n", road.road.c_str(), road.levelsWon, road.framesInLevels);
        game.CheckEqual(road.levelsWon, kLevels, "new-game-plus levels won");
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, story_asset::room_hardgame_ending),
                        "the room after room_electricfence_ngp's win");
        game.CheckEqual(Global_Real(global::current_chapter), 5.0, "new game plus's chapter at its end");
        game.CheckEqual(Global_Real(global::chap5_levels_complete), double(kLevels), "chapter 5's levels won");
        for (int level = 0; level < kLevels; ++level)
            game.CheckEqual(Mark(5, level), 1.0, "the mark of chapter 5 level " + std::to_string(level));
        // The ending scene makes no save: room_electricfence_ngp's own mark is saved with the next.
        if (!road.marks.empty()) road.marks.pop_back();
        road.CheckSavedMarks();
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

// The same prepared game walked as a person: every frame drawn and waited for as the program waits for
// it, the player reacting half a second late to what the screen showed, the head steered with keys
// held and the hard body moved at its own speed. Each of its levels is won without a death.
TEST(NewGamePlusWalk, APersonWinsTheFirstLevelAndTheCheckboxes)
{
    ExpectInGameChild(
        [](GameChild& game) {
            std::map<int32_t, std::string> levels;
            CInstance* any = FreshGameAtTheRoomsPace(game, levels);
            if (!any) return;
            for (int32_t level : kPersonsLevels) {
                if (!EnterPreparedNewGamePlus(game)) return game.Check(false, "room_hardmode_ngp is entered");
                if (level != kFirstLevel && !game.EnterRoom(level)) return game.Check(false, RoomName(any, level) + " is entered");
                Road road = PersonsRoad(game, any, levels);
                road.WalkTo(level + 1);
                PrintRoad(road);
                game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, level + 1), "the room after " + RoomName(any, level));
                game.CheckEqual(road.levelsWon, 1, RoomName(any, level) + " won");
                game.CheckEqual(road.deaths, 0, "deaths in " + RoomName(any, level));
            }
            game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        },
        {.drawsFrames = true});
}

}  // namespace
