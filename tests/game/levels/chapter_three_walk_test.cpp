// Chapter 3 and the first ending in a child (and a program) of their own, as the walks of chapters
// 1 and 2 go: from room_art3, where chapter 2's end leaves the game (room_lineplay hands on to it by
// itself), down through its darkening depth into the brain exploration and the colour change, to
// chapter 3's select screen and its levels in the order the chapter's next-level rule leads a
// player who has not been hit, room_big_what last, into the rooster room, whose win rolls the
// credits and leads to the first ending, room_ending. The ending is played with its keys to its
// end, and the hard game's opening scene after it, to the hard game's first level, which is won.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/game_child.h"
#include "game/levels/first_ending_play.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "game/story/story_assets.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace walk_road;
namespace global = global_slot;
namespace room = game_room;

// Chapter 3's levels in the order its next-level rule takes them, one after the other, when no
// level has been won yet and no body has been hit since room_art.
const char* const kChapterThreeLevels[] = {"room_prayinghands",  "room_foldinghands", "room_beautifulmusic",
                                           "room_6layers",       "room_gleamofbrillianttwilight",
                                           "room_wayoflife",     "room_newrose",      "room_cross_sadness",
                                           "room_big_what"};
constexpr int kChapterThreeLevelCount = int(std::size(kChapterThreeLevels));

// The hard game's opening scene hands on after 24 seconds.
constexpr int kOpeningFrames = 25 * 60;
// The hard game's second level, after room_hardmode in room order.
constexpr int32_t kSecondHardLevel = story_asset::room_hardmode + 1;

// The rooster room: five seconds before the first of its 40 enemies is cued, one cue a second, five
// seconds to hatch, then the fight and the credits rolled in the room before the ending's room.
constexpr int kRoosterFrames = 60 * 60 * 4;

int32_t RoomIndex(CInstance* any, const char* name) { return int32_t(CallNamed(any, "asset_get_index", name).Real()); }

TEST(ChapterWalk, ChapterThreeIsWonInOrderAndLeadsThroughTheRoosterAndTheFirstEndingToTheHardGame)
{
    ExpectInGameChild([](GameChild& game) {
        const auto start = std::chrono::steady_clock::now();
        std::map<int32_t, std::string> levels;
        CInstance* any = FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        Cell_Set(Global_Cell(global::chapter1_unlocked), 1.0);
        Cell_Set(Global_Cell(global::chapter2_unlocked), 1.0);
        Cell_Set(Global_Cell(global::chapter3_unlocked), 1.0);
        // As room_triangleprince's win leaves them.
        Cell_Set(Global_Cell(global::current_chapter), 3.0);
        Cell_Set(Global_Cell(global::current_level), 1.0);
        // room_art sets dmg to 0 and only a hit sets it again: a player who came through chapters 1
        // and 2 unhurt holds 0 here, and only such a player is led from room_big_what to the rooster.
        // The walk of chapter 1 is hit once (in room_parallels), that of chapter 2 never: the value is
        // set here, not carried over.
        Cell_Set(Global_Cell(global::dmg), 0.0);
        Road road(game, any, levels);
        const int32_t rooster = RoomIndex(any, "rooster");
        road.longScenes[rooster] = kRoosterFrames;
        // room_art3's way on is its depth, which leads to the brain exploration; winning its level
        // would take chapter 3's next-level rule from the level the prince's win left (see the
        // README).
        road.leftDownwards.insert(room::room_art3);
        if (game.EnterRoom(room::room_art3)) road.WalkTo(story_asset::room_ending);
        std::fprintf(stderr, "the road: %s\n%d levels won in %d frames, %d deaths\n", road.road.c_str(), road.levelsWon,
                     road.framesInLevels, road.deaths);
        game.CheckEqual(game.CurrentRoom(), int32_t(story_asset::room_ending), "the road's last room");
        // room_big_what hands on to the rooster (checked below) only when no body was hit before; a hit
        // in the rooster's own fight restarts that room, which still leads to the ending.
        game.CheckEqual(road.deaths, 0, "no death in chapter 3's levels");

        // The chapter's levels in the rule's order, straight after its select screen, then the rooster.
        std::vector<int32_t> expected = {room::room_art3, story_asset::room_brain_exploration_2, room::room_color_change,
                                         room::room_softgame_chapter3};
        for (const char* name : kChapterThreeLevels) expected.push_back(RoomIndex(any, name));
        expected.push_back(rooster);
        std::vector<int32_t> walked;
        for (int32_t here : road.roomsEntered)
            if (here != story_asset::room_ending) walked.push_back(here);
        std::string expectedNames, walkedNames;
        for (int32_t which : expected) expectedNames += RoomName(any, which) + " ";
        for (int32_t which : walked) walkedNames += RoomName(any, which) + " ";
        game.CheckEqual(walkedNames, expectedNames, "the rooms from room_art3 to the ending");

        // The rooster's win counts as the chapter's level 9.
        game.CheckEqual(Global_Real(global::softgame_chapter3_levels_complete), double(kChapterThreeLevelCount + 1),
                        "chapter 3 levels won, the rooster's included");
        game.CheckEqual(Cell_ElementReal(Global_Cell(global::chap_room), Element2(3, kChapterThreeLevelCount)), 1.0,
                        "the rooster's mark");
        int chapterThreeMarks = 0;
        for (const auto& [chapter, level] : road.marks) chapterThreeMarks += chapter == 3 ? 1 : 0;
        game.CheckEqual(chapterThreeMarks, kChapterThreeLevelCount, "chapter 3 marks won on the road");
        // The save is written as a level room loads its level: the last one on the road,
        // room_big_what, saved the marks of the levels before it (its own and the rooster's are saved
        // after the ending, at the hard game's second level: room_hardmode asks for no save).
        const std::string save = SaveFileText();
        for (int level = 0; level < kChapterThreeLevelCount - 1; ++level)
            game.CheckEqual(IniValue(save, "chapter3", "level " + std::to_string(level) + " complete"), std::string("\"1.000000\""),
                            "the save: chapter 3 level " + std::to_string(level) + " won");

        game.Check(!Error_Occurred(), "no runtime error on the road: " + Error_LastText());

        // The first ending, played with its keys to its end, hands on to the fourth chapter in hard
        // mode through the hard game's opening scene.
        ErrorVariables_Clear();
        const auto ending = std::chrono::steady_clock::now();
        if (first_ending::Play(game)) {
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, room::room_vibrating_square), "the room after the first ending");
            game.CheckEqual(Global_Real(global::hard_mode), 1.0, "hard mode after the first ending");
            game.CheckEqual(Global_Real(global::current_chapter), 4.0, "the chapter after the first ending");
            game.CheckEqual(Global_Real(global::current_level), 0.0, "the level after the first ending");
            game.Check(level_play::WaitToLeave(game, room::room_vibrating_square, kOpeningFrames),
                       "the hard game's opening scene hands on");
            game.CheckEqual(RoomName(any, game.CurrentRoom()), RoomName(any, story_asset::room_hardmode), "the hard game's first level");
            game.CheckEqual(Global_Real(global::hard_game_opening), 1.0, "the hard game's opening counts as seen");
            // room_hardmode loads its level without asking for a save; the next level room saves as
            // it loads its level: the opening seen, chapter 3 whole and room_hardmode's win.
            if (road.WalkTo(kSecondHardLevel)) {
                game.RunFrames(10);
                const std::string saved = SaveFileText();
                game.CheckEqual(IniValue(saved, "cutscenes", "hardgame"), std::string("\"1.000000\""), "the save: the opening seen");
                for (int level = 0; level <= kChapterThreeLevelCount; ++level)
                    game.CheckEqual(IniValue(saved, "chapter3", "level " + std::to_string(level) + " complete"),
                                    std::string("\"1.000000\""), "the save after the ending: chapter 3 level " + std::to_string(level) + " won");
                game.CheckEqual(IniValue(saved, "chapter3", "complete"), "\"" + std::to_string(kChapterThreeLevelCount + 1) + ".000000\"",
                                "the save after the ending: chapter 3's levels won");
                game.CheckEqual(IniValue(saved, "chapter4", "level 0 complete"), std::string("\"1.000000\""),
                                "the save: room_hardmode won");
            }
        }
        game.Check(!Error_Occurred(), "the ending: no runtime error: " + Error_LastText());
        std::fprintf(stderr, "the first ending and the opening took %.1f s\n", SecondsSince(ending));
        std::fprintf(stderr, "the road took %.1f s\n", SecondsSince(start));
    });
}

}  // namespace
