// The hard game's new game plus (chapter 5), walked in a child and program of its own that ctest
// runs beside the other walks: from a game prepared as a player reaching the hard-game select's
// new-game-plus list has it (the hard game won to its ending), room_hardmode_ngp is entered as the
// select's first new-game-plus entry enters it, and every level is won in room order but
// room_checkboxes_ngp, which cannot be won and is left through the pause menu's level select;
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
#include "game/levels/pause_to_level_select.h"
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
constexpr int32_t kCheckboxes = room::room_checkboxes_ngp;
constexpr int kCheckboxesEntry = kCheckboxes - kFirstLevel;
// Two laps of room_checkboxes_ngp's gel ring at its full speed, after its start-up.
constexpr int kCheckboxesFrames = 1800;
constexpr int kLevels = 25;
// Levels that take longer than those where the bodies are placed: in room_niceslowline_ngp,
// room_insidetwocircles_ngp and room_evil_line_ngp the head is swept round by a line turning
// through the middle and reaches the walls beyond it half a turn of the line later; a seeker's
// circle carries the head (room_soughtafter_ngp, room_stareatthecircle_ngp, room_electricfence_ngp);
// the spitters are pushed home one after another (room_spitter_split_tut_ngp,
// room_teodricshermits_ngp); room_threecircles_ngp ends with its large ring's second lap.
constexpr int32_t kLongLevels[] = {95, 100, 102, 104, 105, 113, 114, 115, 117};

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

// room_checkboxes_ngp's gel ring never counts a lap and holds one wall of the running group for
// good: with every wall painted the level stays "active" and unmarked. The player leaves it through
// the pause menu's "Level Select" for the next entry of the new-game-plus list.
bool CheckTheLevelThatCannotBeWon(GameChild& game, CInstance* any)
{
    const level_play::LevelRun run = level_play::PlayLevel(game, kCheckboxesFrames);
    game.Check(!run.completed, "room_checkboxes_ngp is never won");
    game.CheckEqual(run.deaths, 0, "deaths in room_checkboxes_ngp");
    walk_road::CheckFairToAPerson(game, "room_checkboxes_ngp", run);
    game.CheckEqual(level_play::WallsToPaint(game), 0, "walls left to paint in room_checkboxes_ngp");
    game.Check(Cell_TextIs(Global_Cell(global::gameState), "active"), "room_checkboxes_ngp stays active");
    game.CheckEqual(Mark(5, kCheckboxesEntry), 0.0, "the mark of room_checkboxes_ngp");
    if (!pause_to_level_select::GoToHardGameEntry(game, any, kCheckboxesEntry + 1)) return false;
    game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, kCheckboxes + 1), "the select's entry after room_checkboxes_ngp");
    game.CheckEqual(Global_Real(global::current_chapter), 5.0, "the select's chapter");
    game.CheckEqual(Global_Real(global::current_level), double(kCheckboxesEntry + 1), "the select's level");
    game.CheckEqual(Global_Real(global::ngp_active), 1.0, "the select's new game plus");
    return true;
}

TEST(NewGamePlusWalk, TheNewGamePlusLevelsAreWonInOrder)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        if (!EnterPreparedNewGamePlus(game)) return game.Check(false, "room_hardmode_ngp is entered");
        Road before(game, any, levels), after(game, any, levels);
        for (Road* road : {&before, &after})
            for (int32_t level : kLongLevels) road->longLevels[level] = hard_game_road::kLongLevelFrames;
        if (before.WalkTo(kCheckboxes) && CheckTheLevelThatCannotBeWon(game, any)) after.WalkTo(story_asset::room_hardgame_ending);
        std::fprintf(stderr, "the road: %s\nthen: %s\n%d levels won in %d frames\n", before.road.c_str(), after.road.c_str(),
                     before.levelsWon + after.levelsWon, before.framesInLevels + after.framesInLevels);
        game.CheckEqual(before.levelsWon + after.levelsWon, kLevels - 1, "new-game-plus levels won");
        game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, story_asset::room_hardgame_ending),
                        "the room after room_electricfence_ngp's win");
        game.CheckEqual(Global_Real(global::current_chapter), 5.0, "new game plus's chapter at its end");
        game.CheckEqual(Global_Real(global::chap5_levels_complete), double(kLevels - 1), "chapter 5's levels won");
        for (int level = 0; level < kLevels; ++level)
            game.CheckEqual(Mark(5, level), level == kCheckboxesEntry ? 0.0 : 1.0, "the mark of chapter 5 level " + std::to_string(level));
        // The ending scene makes no save: room_electricfence_ngp's own mark is saved with the next.
        if (!after.marks.empty()) after.marks.pop_back();
        before.CheckSavedMarks();
        after.CheckSavedMarks();
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace
