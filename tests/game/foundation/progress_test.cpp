// The progress file round trip and unlock_everything, on the game's own container after the save
// object has given the saved globals their defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"

namespace {

namespace fs = std::filesystem;
namespace global = global_slot;
namespace slot = instance_slot;

// Runs the save, load and unlock scripts directly inside a game child, with the save object as
// both self and other, and judges them by the globals they leave behind. The round trip has three
// stages that must stay in this order: set values and save, overwrite the same globals with other
// values, then load and compare. Because of the middle stage, a load that did nothing would fail
// the checks. The unlock test needs no file and reads the globals straight after the script. The
// file path here follows the child's data home, falling back to the test's temporary directory
// when the variable is unset.
fs::path ProgressFile()
{
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home ? home : ::testing::TempDir()) / "gelshape" / "save_game.ini";
}

// Rows are chapters as numbered in the game and columns are levels counted from 0, so the last of
// chapter 2's 11 levels is row 2, column 10.
double Element(int32_t array, int32_t row, int32_t column) { return Cell_ElementReal(Global_Cell(array), Element2(row, column)); }

// Saving recounts the completed levels; loading gives every written value back, but reads the
// vertical sync option from "vsync" (never written) and "no trophy" (never written) with their
// defaults, and sets the running chapter and level to -1.
TEST(ProgressFile, ASaveLoadsBackButForTheKeysItNeverWrites)
{
    // An earlier file must not be there, or its values could stand in for ones this save failed to
    // write. Removing a file that does not exist is no error.
    fs::remove(ProgressFile());
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        game.RunFrames(2);
        CInstance* self = game.Find(game_object::obj_load_save);
        // Without the object the scripts below would run on a null self, so the failure is
        // recorded and the lambda ends here.
        if (!self) return game.Check(false, "the save object exists");
        // This is the one completed level of chapter 2, which is why the recount further down must
        // give 1. It is also the chapter's last column, so a loop that stops one short would miss
        // it.
        Cell_SetElement(Global_Cell(global::chap_room), Element2(2, 10), 1.0);
        Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(1, 0), 3.5);
        Cell_SetElement(Global_Cell(global::best_time), Element2(5, 24), 99.0);
        Cell_Set(Global_Cell(global::softgame_chapter2_levels_complete), 5.0);   // replaced by the recount
        Cell_Set(Global_Cell(global::unlock_timetrail), 1.0);
        Cell_Set(Global_Cell(global::last_level), 4.0);
        // Both this and no_trophy are given the opposite of what the load must leave: 0 against a
        // final 1 here, and 1 against a final 0 there. A load that skipped them would be seen.
        Cell_Set(Global_Cell(global::vertical_sync), 0.0);
        Cell_Set(Global_Cell(global::no_trophy), 1.0);
        Cell_Set(Global_Cell(global::language), "polish");
        Game_RunScript(ksl_Script_saving_game, self, self);
        // Read before the load, so the 1 can only come from the save script's recount replacing
        // the 5.
        game.CheckEqual(Global_Real(global::softgame_chapter2_levels_complete), 1.0, "the recounted chapter 2");

        // From here to the load each saved value is replaced by a different one, so the checks
        // below cannot pass on leftovers in memory.
        Cell_SetElement(Global_Cell(global::chap_room), Element2(2, 10), 0.0);
        Cell_SetElement(Global_Cell(global::best_time_ngp), Element2(1, 0), 0.0);
        Cell_SetElement(Global_Cell(global::best_time), Element2(5, 24), 0.0);
        for (int32_t changed : {global::unlock_timetrail, global::last_level, global::softgame_chapter2_levels_complete})
            Cell_Set(Global_Cell(changed), 0.0);
        // Any chapter other than -1 would do: the load has to put -1 here itself.
        Cell_Set(Global_Cell(global::current_chapter), 3.0);
        Cell_Set(Global_Cell(global::language), "english");
        Game_RunScript(ksl_Script_save_game_load, self, self);

        game.CheckEqual(Element(global::chap_room, 2, 10), 1.0, "chap_room 2,10");
        game.CheckEqual(Element(global::best_time_ngp, 1, 0), 3.5, "best_time_ngp 1,0");
        game.CheckEqual(Element(global::best_time, 5, 24), 99.0, "best_time 5,24");
        game.CheckEqual(Global_Real(global::softgame_chapter2_levels_complete), 1.0, "chapter 2's stored count");
        game.CheckEqual(Global_Real(global::unlock_timetrail), 1.0, "unlock_timetrail");
        game.CheckEqual(Global_Real(global::last_level), 4.0, "last_level");
        game.Check(Cell_TextIs(Global_Cell(global::language), "polish"), "language");
        game.CheckEqual(Global_Real(global::vertical_sync), 1.0, "vertical_sync (read from vsync)");
        game.CheckEqual(Global_Real(global::no_trophy), 0.0, "no_trophy (never written)");
        game.CheckEqual(Global_Real(global::current_chapter), -1.0, "current_chapter");
        // The height is compared with whatever width was loaded, so the check does not depend on
        // the width's value. A width of 1920 gives 1920 * 9 / 16 = 1080.
        game.CheckEqual(Global_Real(global::game_window_height), Global_Real(global::game_window_width) * 9 / 16, "height");
    });
    // Runs after the child is done, so that a later test does not start from this progress.
    fs::remove(ProgressFile());
}

TEST(Unlocks, UnlockingEverythingCompletesEveryChapterAndEndsTrophies)
{
    game_test::ExpectInGameChild([](game_test::GameChild& game) {
        game.RunFrames(2);
        CInstance* self = game.Find(game_object::obj_load_save);
        if (!self) return game.Check(false, "the save object exists");
        Game_RunScript(ksl_Script_unlock_everything, self, self);
        game.CheckEqual(Global_Real(global::no_trophy), 1.0, "no_trophy");
        // A literal of its own, not a sum of the table below, whose five counts add up to 86.
        game.CheckEqual(Global_Real(global::total_levels_complete), 70.0, "total_levels_complete");
        // An unlocked slot of -1 marks a chapter that has no such flag to check; the loop skips it
        // by testing for 0 or more.
        const struct {
            int32_t chapter, levels, count, unlocked;
        } chapters[] = {{1, 15, global::softgame_chapter1_levels_complete, global::chapter1_unlocked},
                        {2, 11, global::softgame_chapter2_levels_complete, global::chapter2_unlocked},
                        {3, 10, global::softgame_chapter3_levels_complete, global::chapter3_unlocked},
                        {4, 25, global::chap4_levels_complete, -1},
                        {5, 25, global::chap5_levels_complete, -1}};
        for (const auto& c : chapters) {
            const std::string name = "chapter " + std::to_string(c.chapter);
            game.CheckEqual(Global_Real(c.count), double(c.levels), name + "'s count");
            if (c.unlocked >= 0) game.CheckEqual(Global_Real(c.unlocked), 1.0, name + " open");
            ScriptValue& rooms = Global_Cell(global::chap_room);
            // A missing array gives -1, which fails the check with a message instead of reading
            // through a null pointer.
            game.CheckEqual(rooms.arr ? rooms.arr->rows[c.chapter].length : -1, c.levels, name + "'s levels");
            // Levels count from 0, so the last of chapter 1's 15 is column 14.
            game.CheckEqual(Element(global::chap_room, c.chapter, c.levels - 1), 1.0, name + "'s last level");
        }
        for (int32_t flag : {global::unlock_1_notice, global::unlock_2_notice, global::unlock_3_notice, global::unlock_hardgame,
                             global::unlock_timetrail, global::rooster_return})
            game.CheckEqual(Global_Real(flag), 1.0, "an unlock flag");
        game.CheckEqual(Global_Real(global::unlock_chap3_title), 0.0, "unlock_chap3_title stays");
    });
}

}  // namespace
