// A won level's completion, run on a fresh level controller in each room of the tables: the
// latch, the progress it records (first wins, the new-game-plus flag, best times, the mark and the
// level counter), the room endings block by block, the milestone achievements, and the
// completion sound by room type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "level_road_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using namespace level_road;

// Enters the room (unless current) and makes a fresh level controller there.
CInstance* FreshController(GameChild& game, int32_t which)
{
    // A row in the room that is already current does not enter it again, so the instances of the
    // last row are still there and have to be removed by hand below.
    if (game.CurrentRoom() != which) game.Check(game.EnterRoom(which), "room " + std::to_string(which) + " is entered");
    // Nothing of the last row stays: its controller and what its ending made. A placed player goes
    // before any step: its collisions read the projectile controller's lists.
    for (int32_t object : {obj::obj_player, obj::obj_level_controller, obj::obj_pressA, obj::obj_vibration, obj::obj_hardgame_ending_fadeout,
                           obj::obj_screenShake, obj::obj_big_shmupsnake_controller, obj::obj_radial_blur})
        while (CInstance* old = game.Find(object)) {
            CallNamed(old, "instance_destroy");
            // One frame after each destroy, before the next Find. The loop goes on until Find
            // returns nothing, so several instances of one object go one after the other.
            game.RunFrames(1);
        }
    // obj_globalvars only serves as the instance to call through, since at this point there is no
    // controller.
    CInstance* any = game.Find(obj::obj_globalvars);
    // A spot well outside the room. The sound test counts start sounds at exactly this position,
    // so the two must change together.
    CallNamed(any, "instance_create", -500, -500, obj::obj_level_controller);
    CInstance* level = game.Find(obj::obj_level_controller);
    game.Check(level != nullptr, "a fresh level controller");
    return level;
}

// The progress tables are two-dimensional, indexed by chapter and then level; marks are kept in
// chap_room, times in best_time and best_time_ngp.
double Element2Of(int32_t global, int chapter, int level)
{
    return Cell_ElementReal(Global_Cell(global), Element2(chapter, level));
}
void SetElement2(int32_t global, int chapter, int level, double value)
{
    Cell_SetElement(Global_Cell(global), Element2(chapter, level), value);
}

// Runs the completion script once with the controller as self. No frame passes, so what is checked
// next is the state the script itself left.
void Complete(CInstance* level) { RunScript(ksl_Script_level_controller_complete_controller, level); }

struct Progress {
    double chapter;
    double level;
};
// Sets every global a row depends on to a plain game, so nothing carries over from the row before.
// Rows that need another time_mode, opera_secret or no_trophy must set it after this call, or it
// is overwritten here.
void Playing(Progress at, double hard, double coop)
{
    SetGlobal(global::current_chapter, at.chapter);
    SetGlobal(global::current_level, at.level);
    SetGlobal(global::hard_mode, hard);
    SetGlobal(global::coop_mode, coop);
    // 1 means already found, which keeps the opera ending out of the tests that are not about it.
    SetGlobal(global::opera_secret, 1.0);
    SetGlobal(global::time_mode, 0.0);
    SetGlobal(global::no_trophy, 0.0);
    Cell_Set(Global_Cell(global::gameState), "active");
}

TEST(LevelCompletion, TheWinIsRecordedOnceWithTheRulesOfItsChapterAndMode)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        // The latch: shake 1 changes nothing.
        CInstance* level = FreshController(game, room::room_slow_tide);
        if (!level) return;
        Playing({1, 3}, 0, 0);
        // A completion sets shake to 1 itself, and the script does nothing when it finds it so.
        // Setting it by hand stands for a level that is already won.
        SetVar(level, slot::shake, 1.0);
        Complete(level);
        game.CheckEqual(GlobalReal(global::current_level), 3.0, "shake 1: current_level");
        game.CheckEqual(game.CountOf(obj::obj_pressA), 0, "shake 1: no prompt");
        game.CheckEqual(GlobalText(global::gameState), Quoted("active"), "shake 1: gameState");

        // Chapter 0 records nothing and still ends the room.
        level = FreshController(game, room::room_slow_tide);
        Playing({0, 5}, 0, 0);
        // Cleared first, so the check below can tell that chapter 0 leaves its mark alone.
        SetElement2(global::chap_room, 0, 5, 0.0);
        Complete(level);
        game.CheckEqual(GlobalReal(global::current_level), 5.0, "chapter 0: current_level");
        game.CheckEqual(Element2Of(global::chap_room, 0, 5), 0.0, "chapter 0: no mark");
        game.CheckEqual(game.CountOf(obj::obj_pressA), 1, "chapter 0: the prompt");

        // First wins and the new-game-plus flag.
        struct FirstWin {
            const char* name;
            Progress at;
            double hard, coop, lastChapter, ngpBefore;
            // Whether the level's mark is already set before the win; a set mark keeps the
            // chapter's counter from growing.
            bool wonBefore;
            // The global that counts the chapter's completed levels. In the hard rows of chapter 1
            // no counter is prepared or checked.
            int32_t counter;   // -1: none
            double counterBefore, counterAfter, ngpAfter;
        };
        // For ngp_active the rows show: a soft win in chapter 1 clears it, a hard one alone sets
        // it, a hard co-op one clears it. Chapter 4 after chapter 4 keeps what it finds, 0 or 1,
        // and chapter 5 sets it. For the counters, a first win in chapters 1 to 3 adds one (2
        // becomes 3), while a level won before leaves 2 at 2.
        const FirstWin wins[] = {
            {"chapter 1 soft", {1, 3}, 0, 0, 1, 1, false, global::softgame_chapter1_levels_complete, 2, 3, 0},
            {"chapter 1 soft, won before", {1, 3}, 0, 0, 1, 1, true, global::softgame_chapter1_levels_complete, 2, 2, 0},
            {"chapter 2 soft", {2, 1}, 0, 0, 2, 0, false, global::softgame_chapter2_levels_complete, 4, 5, 0},
            {"chapter 3 soft", {3, 2}, 0, 0, 3, 0, false, global::softgame_chapter3_levels_complete, 1, 2, 0},
            {"chapter 1 hard", {1, 3}, 1, 0, 1, 0, false, -1, 0, 0, 1},
            {"chapter 1 hard co-op", {1, 3}, 1, 1, 1, 1, false, -1, 0, 0, 0},
            {"chapter 4 hard, last chapter 4", {4, 6}, 1, 0, 4, 0, false, global::chap4_levels_complete, 0, 1, 0},
            {"chapter 4 hard, last chapter 4, ngp kept", {4, 6}, 1, 0, 4, 1, false, global::chap4_levels_complete, 0, 1, 1},
            {"chapter 5 hard", {5, 2}, 1, 0, 4, 0, false, global::chap5_levels_complete, 0, 1, 1},
        };
        for (const FirstWin& w : wins) {
            level = FreshController(game, room::room_slow_tide);
            Playing(w.at, w.hard, w.coop);
            // Has to be set before the completion, which reads it for the chapter 4 rule and then
            // overwrites it with the chapter just played.
            SetGlobal(global::last_chapter, w.lastChapter);
            SetGlobal(global::ngp_active, w.ngpBefore);
            // Chapters 4 and 5 recount their marks: none but this level's may come from earlier
            // wins or a save file the level's spawn had the save object write and read.
            if (w.at.chapter >= 4)
                for (int other = 0; other < 26; ++other) SetElement2(global::chap_room, int(w.at.chapter), other, 0.0);
            // Comes after the clearing above, which also wipes this level's own mark.
            SetElement2(global::chap_room, int(w.at.chapter), int(w.at.level), w.wonBefore ? 1.0 : 0.0);
            // In chapters 4 and 5 the result does not build on this value: one mark in an
            // otherwise empty row of the table gives 1.
            if (w.counter >= 0) SetGlobal(w.counter, w.counterBefore);
            Complete(level);
            const std::string shown = std::string(w.name) + ": ";
            if (w.counter >= 0) game.CheckEqual(GlobalReal(w.counter), w.counterAfter, shown + "counter");
            game.CheckEqual(GlobalReal(global::ngp_active), w.ngpAfter, shown + "ngp_active");
            game.CheckEqual(Element2Of(global::chap_room, int(w.at.chapter), int(w.at.level)), 1.0, shown + "mark");
            // Chapter 4 and 5 tallies recount the marks; the counter checks above are for the others.
            game.CheckEqual(GlobalReal(global::current_level), w.at.level + 1.0, shown + "current_level");
            // The win also moves the saved position: last_chapter becomes the chapter played and
            // last_level the level after it, the same number as current_level.
            game.CheckEqual(GlobalReal(global::last_chapter), w.at.chapter, shown + "last_chapter");
            game.CheckEqual(GlobalReal(global::last_level), w.at.level + 1.0, shown + "last_level");
        }
        // Chapter 2 stops counting at its number of levels.
        level = FreshController(game, room::room_slow_tide);
        Playing({2, 4}, 0, 0);
        SetElement2(global::chap_room, 2, 4, 0.0);
        // The counter is put at the maximum while the level itself is unmarked, so this is a first
        // win that would otherwise add one.
        SetGlobal(global::softgame_chapter2_levels_complete, GlobalReal(global::chap2_max_levels));
        Complete(level);
        game.CheckEqual(GlobalReal(global::softgame_chapter2_levels_complete), GlobalReal(global::chap2_max_levels),
                        "chapter 2 capped");

        // Best times: time 39.5 s is current_level_timer 2370.
        struct Best {
            const char* name;
            int32_t where;
            Progress at;
            double hard;
            int32_t table;
            double stored, seconds, after;
        };
        // A stored 0 means no time yet, so even 41 replaces it; after that a shorter time wins,
        // 39.5 over 40. Hard chapter 2 goes to best_time_ngp, but hard chapter 4 goes to
        // best_time. In room_big a chapter 1 win leaves 40 in place although 39.5 is shorter,
        // while a chapter 4 win there is recorded.
        const Best bests[] = {
            {"0 replaced", room::room_slow_tide, {1, 2}, 0, global::best_time, 0, 41, 41},
            {"40 by 39.5", room::room_slow_tide, {1, 2}, 0, global::best_time, 40, 39.5, 39.5},
            {"40 not by 40", room::room_slow_tide, {1, 2}, 0, global::best_time, 40, 40, 40},
            {"40 not by 41", room::room_slow_tide, {1, 2}, 0, global::best_time, 40, 41, 40},
            {"hard chapter 2 in best_time_ngp", room::room_slow_tide, {2, 2}, 1, global::best_time_ngp, 40, 39.5, 39.5},
            {"chapter 4 hard in best_time", room::room_slow_tide, {4, 2}, 1, global::best_time, 40, 39.5, 39.5},
            {"room_big chapter 1 records none", room::room_big, {1, 14}, 0, global::best_time, 40, 39.5, 40},
            {"room_big chapter 4 records", room::room_big, {4, 14}, 1, global::best_time, 40, 39.5, 39.5},
        };
        for (const Best& b : bests) {
            level = FreshController(game, b.where);
            Playing(b.at, b.hard, 0);
            // Only the table the row names is prepared and read back, at the chapter and level
            // being won.
            SetElement2(b.table, int(b.at.chapter), int(b.at.level), b.stored);
            SetVar(level, slot::current_level_timer, b.seconds * 60.0);
            Complete(level);
            game.CheckEqual(Element2Of(b.table, int(b.at.chapter), int(b.at.level)), b.after, std::string("best time, ") + b.name);
        }
        // Asked once at the end, so an error raised in any of the rows above shows up here.
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(LevelCompletion, EachRoomGetsItsEnding)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        // The first half of each row is the situation before the win, the second half what must be
        // found right after the script. The counts can be exact because FreshController removes
        // the objects an earlier ending made.
        struct Ending {
            const char* name;
            int32_t where;
            Progress at;
            double hard, timeMode, rooster100, operaFound, restarts;
            // What follows.
            Progress after;
            const char* gameState;
            int pressA, vibration, fadeout, screenShake, snakeController;
            // shake tells whether the ending closed the latch; opera_cue is 1 only when the opera
            // secret opens.
            double shake, operaCue;
        };
        // The standard ending goes one level on, with a prompt and a rumble. Last levels differ:
        // room_altogether leads to chapter 1 level 0, room_triangleprince to chapter 3 level 1,
        // and the fence rooms stay at 24. Where gameState stays "active" the scene goes on:
        // room_big in chapter 1 makes a screen shake and the snake controller instead of a prompt.
        // The opera secret needs 35 restarts; with 34 the ending is the standard one.
        const Ending endings[] = {
            {"standard", room::room_slow_tide, {1, 1}, 0, 0, 0, 1, 0, {1, 2}, "complete", 1, 1, 0, 0, 0, 1, 0},
            {"room_altogether", room::room_altogether, {0, 9}, 0, 0, 0, 1, 0, {1, 0}, "complete", 1, 1, 0, 0, 0, 1, 0},
            {"room_middlespirit", room::room_middlespirit, {1, 5}, 0, 0, 0, 1, 0, {1, 6}, "complete", 1, 1, 0, 0, 0, 1, 0},
            {"room_electricfence", room::room_electricfence, {4, 24}, 1, 0, 0, 1, 0, {4, 24}, "complete", 0, 1, 1, 0, 0, 1, 0},
            {"room_electricfence_ngp in time trial", room::room_electricfence_ngp, {5, 24}, 1, 1, 0, 1, 0, {5, 24}, "complete", 1, 1, 0, 0, 0, 1, 0},
            {"room_big", room::room_big, {1, 14}, 0, 0, 0, 1, 0, {1, 14}, "active", 0, 0, 0, 1, 1, 1, 0},
            {"room_triangleprince", room::room_triangleprince, {2, 10}, 0, 0, 0, 1, 0, {3, 1}, "active", 0, 0, 0, 0, 0, 1, 0},
            {"room_triangleprince in time trial", room::room_triangleprince, {2, 10}, 0, 1, 0, 1, 0, {3, 1}, "complete", 1, 0, 0, 0, 0, 1, 0},
            {"rooster, rooster100 off", room::rooster, {3, 8}, 0, 0, 0, 1, 0, {3, 9}, "active", 0, 0, 0, 0, 0, 0, 0},
            {"rooster, rooster100 on", room::rooster, {3, 8}, 0, 0, 1, 1, 0, {0, 0}, "complete", 1, 1, 0, 0, 0, 1, 0},
            {"opera secret", room::room_slow_tide, {4, 9}, 1, 0, 0, 0, 35, {4, 10}, "complete", 0, 1, 1, 0, 0, 1, 1},
            {"opera count not reached", room::room_slow_tide, {4, 9}, 1, 0, 0, 0, 34, {4, 10}, "complete", 1, 1, 0, 0, 0, 1, 0},
        };
        for (const Ending& e : endings) {
            const std::string shown = std::string(e.name) + ": ";
            CInstance* level = FreshController(game, e.where);
            if (!level) return;
            Playing(e.at, e.hard, 0);
            // These overrides must follow Playing, which has just set time_mode to 0 and
            // opera_secret to 1.
            SetGlobal(global::time_mode, e.timeMode);
            SetGlobal(global::rooster100, e.rooster100);
            SetGlobal(global::opera_secret, e.operaFound);
            SetVar(level, slot::num_of_restarts, e.restarts);
            // Kept because room_triangleprince may change it: the check compares with it in a time
            // trial, and it is put back afterwards.
            const double speed = Builtin_Real(level, game_variable::room_speed);
            // Made right before the completion, so calls made while the room and controller were
            // set up are not in it.
            ScriptCallLog log;
            Complete(level);
            game.CheckEqual(GlobalReal(global::current_chapter), e.after.chapter, shown + "current_chapter");
            game.CheckEqual(GlobalReal(global::current_level), e.after.level, shown + "current_level");
            game.CheckEqual(GlobalReal(global::last_level), e.after.level, shown + "last_level");
            game.CheckEqual(GlobalText(global::gameState), Quoted(e.gameState), shown + "gameState");
            game.CheckEqual(game.CountOf(obj::obj_pressA), e.pressA, shown + "continue prompts");
            game.CheckEqual(game.CountOf(obj::obj_vibration), e.vibration, shown + "rumbles");
            game.CheckEqual(game.CountOf(obj::obj_hardgame_ending_fadeout), e.fadeout, shown + "fade-outs");
            game.CheckEqual(game.CountOf(obj::obj_screenShake), e.screenShake, shown + "screen shakes");
            game.CheckEqual(game.CountOf(obj::obj_big_shmupsnake_controller), e.snakeController, shown + "snake controllers");
            game.CheckEqual(Var(level, slot::shake), e.shake, shown + "shake");
            game.CheckEqual(Var(level, slot::opera_cue), e.operaCue, shown + "opera_cue");
            // Find returns null where the ending makes no rumble. Whether there should be one is
            // settled by the count above, and only the details are checked here.
            if (CInstance* vibration = game.Find(obj::obj_vibration)) {
                game.CheckEqual(Alarm(vibration, 1), 20.0, shown + "the rumble's alarm 1");
                game.CheckEqual(Var(vibration, slot::vib), 0.8, shown + "vib");
            }
            if (CInstance* shake = game.Find(obj::obj_screenShake))
                game.CheckEqual(Var(shake, slot::shakeAmt), 10.0, shown + "shakeAmt");
            if (CInstance* snake = game.Find(obj::obj_big_shmupsnake_controller))
                game.CheckEqual(Text(snake, slot::state), Quoted("checkpoint"), shown + "the snake's state");
            // The secret uses itself up: opera_secret goes from 0 to 1 and the restarts from 35 to
            // 0, while the fade-out is pointed at the opera scene.
            if (e.operaCue == 1) {
                if (CInstance* fade = game.Find(obj::obj_hardgame_ending_fadeout))
                    game.CheckEqual(Var(fade, slot::room_selection), double(room::opera_scene1), shown + "the fade's room");
                game.CheckEqual(GlobalReal(global::opera_secret), 1.0, shown + "opera_secret");
                game.CheckEqual(Var(level, slot::num_of_restarts), 0.0, shown + "num_of_restarts");
            }
            // Read before the second Complete further down, so it holds the unlocks of the first
            // call alone.
            const std::vector<std::string> unlocks = log.Of({{ksl_Script_unlock_steam_achievement, "unlock"}});
            if (e.where == room::room_triangleprince) {
                game.CheckEqual(unlocks.size(), size_t(2), shown + "CHAPTER2 twice");
                game.CheckEqual(GlobalReal(global::chapter3_unlocked), 1.0, shown + "chapter3_unlocked");
                game.CheckEqual(Var(level, slot::timer_active), 0.0, shown + "timer_active");
                // Outside a time trial the room drops to 25 steps a second and the music changes
                // once; in a time trial both stay as they were.
                game.CheckEqual(Builtin_Real(level, game_variable::room_speed), e.timeMode ? speed : 25.0, shown + "room_speed");
                const std::vector<std::string> music = log.Of({{ksl_Script_music_change_track, "music"}});
                game.CheckEqual(music.size(), size_t(e.timeMode ? 0 : 1), shown + "music changes");
                // The time trial row runs in the same room without entering it again, so without
                // this it would start at the 25 steps a second the first row left behind.
                Builtin_SetReal(level, game_variable::room_speed, speed);
            }
            if (e.where == room::rooster && e.rooster100 == 1)
                game.CheckEqual(Joined(unlocks), std::string("unlock(\"ROOSTER100\")"), shown + "unlocks");
            if (e.where == room::room_altogether)
                game.CheckEqual(GlobalReal(global::chapter1_unlocked), 1.0, shown + "chapter1_unlocked");
            // A second call in the next step does nothing more.
            if (e.shake == 1) {
                // Compared with the count after the first call and not with 1, since some endings
                // make no prompt. The rooster row with rooster100 off is left out because its
                // shake stays 0, so the latch is still open there.
                const int prompts = game.CountOf(obj::obj_pressA);
                Complete(level);
                game.CheckEqual(game.CountOf(obj::obj_pressA), prompts, shown + "nothing more at the next call");
                game.CheckEqual(GlobalReal(global::current_level), e.after.level, shown + "current_level at the next call");
            }
        }
        // The opera test in the last room of the room order does not open.
        int32_t last = room::room_intro;
        // Follows the room order from the intro to its end, where room_next returns a negative
        // number. The bound of 200 ends the walk if it never does.
        for (int guard = 0; guard < 200; ++guard) {
            const double after = CallNamed(game.Find(obj::obj_globalvars), "room_next", last).Real();
            if (after < 0) break;
            last = int32_t(after);
        }
        CInstance* level = FreshController(game, last);
        if (!level) return;
        Playing({4, 9}, 1, 0);
        SetGlobal(global::opera_secret, 0.0);
        // Chapter, level, mode, secret and restarts are those of the row that opens the opera
        // secret, so only the room makes the difference.
        SetVar(level, slot::num_of_restarts, 35.0);
        Complete(level);
        game.CheckEqual(Var(level, slot::opera_cue), 0.0, "the last room opens no opera secret");
        game.CheckEqual(game.CountOf(obj::obj_pressA), 1, "the last room's standard ending");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(LevelCompletion, MilestonesAndTheCompletionSound)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        struct Milestone {
            int chapter;
            // Counts the win being made now: with 15, levels 0 to 13 are marked beforehand and
            // level 14 is completed, which makes 15.
            int won;
            double noTrophy;
            std::vector<std::string> unlocks;
            // The value expected in alarm 10 of obj_globalvars after the win; -1 means it was not
            // started.
            double globalsAlarm10;
        };
        // The unlock depends on the exact total: 14 gives nothing, 15 gives HG15, and 25 gives
        // HG25 without HG15 again. no_trophy 1 suppresses the unlock and, at 25 in chapter 4, the
        // alarm too. Chapter 5 with 25 unlocks its own achievement but starts no alarm.
        const Milestone milestones[] = {
            {4, 15, 0, {"unlock(\"HG15\")"}, -1},
            {4, 25, 0, {"unlock(\"HG25\")"}, 5},
            {4, 15, 1, {}, -1},
            {4, 25, 1, {}, -1},
            {5, 25, 0, {"unlock(\"HGPLUS25\")"}, -1},
            {5, 25, 1, {}, -1},
            {4, 14, 0, {}, -1},
        };
        for (const Milestone& m : milestones) {
            const std::string shown = "chapter " + std::to_string(m.chapter) + ", " + std::to_string(m.won) +
                                      " won, no_trophy " + std::to_string(int(m.noTrophy)) + ": ";
            CInstance* level = FreshController(game, room::room_slow_tide);
            if (!level) return;
            const int32_t maxLevels = m.chapter == 4 ? global::chap4_max_levels : global::chap5_max_levels;
            // Each level up to the chapter's maximum is written, set or cleared, because the tally
            // is recounted from the marks and one left by an earlier row would raise it.
            const int count = int(GlobalReal(maxLevels));
            // Levels 0 to won - 2 were won before; level won - 1 is won now.
            for (int i = 0; i < count; ++i) SetElement2(global::chap_room, m.chapter, i, i < m.won - 1 ? 1.0 : 0.0);
            Playing({double(m.chapter), double(m.won - 1)}, 1, 0);
            SetGlobal(global::no_trophy, m.noTrophy);
            CInstance* globals = game.Find(obj::obj_globalvars);
            // obj_globalvars is not replaced between rows, so the alarm set by the row with 25
            // wins could otherwise still be running in the next one.
            Builtin_SetReal(globals, game_variable::alarm, -1.0, Element(10));
            ScriptCallLog log;
            Complete(level);
            game.CheckEqual(GlobalReal(m.chapter == 4 ? global::chap4_levels_complete : global::chap5_levels_complete),
                            double(m.won), shown + "levels complete");
            // Both lists are joined to text, so number, order and names are compared at once, and
            // an empty list must match no unlock at all.
            game.CheckEqual(Joined(log.Of({{ksl_Script_unlock_steam_achievement, "unlock"}})), Joined(m.unlocks),
                            shown + "unlocks");
            game.CheckEqual(Alarm(globals, 10), m.globalsAlarm10, shown + "alarm 10 of obj_globalvars");
        }

        // The completion sound by room type.
        struct Sound {
            int32_t where;
            double roomType;
            bool chord;
            int startSounds;
        };
        // The start sound depends on room type 8: 7.9 and 3 give one, 8 and 8.5 none. The chord
        // plays in room_slow_tide on both sides of 8; in room_longg it plays at 3 but not at 8.
        const Sound sounds[] = {
            {room::room_longg, 8, false, 0},
            {room::room_slow_tide, 8, true, 0},
            {room::room_slow_tide, 8.5, true, 0},
            {room::room_slow_tide, 7.9, true, 1},
            {room::room_longg, 3, true, 1},
        };
        for (const Sound& s : sounds) {
            const std::string shown = "room " + std::to_string(s.where) + ", room type " + std::to_string(s.roomType) + ": ";
            CInstance* level = FreshController(game, s.where);
            if (!level) return;
            // Silences whatever the room or an earlier row left playing before the chord is
            // tested.
            CallNamed(level, "audio_stop_all");
            SetGlobal(global::room_type, s.roomType);
            // A marker that the script has to overwrite when it starts a chord; if it is still
            // there afterwards, none was started.
            SetVar(level, slot::audio, -7.0);
            // FreshController does not remove start sounds, so those of earlier rows may still
            // exist and only the difference counts.
            const int before = game.CountOf(obj::obj_start_sound);
            const int startSoundsAtController = CountAt(obj::obj_start_sound, -500, -500);
            // Calls the sound part alone, without the rest of the completion, so there is no
            // progress or ending to set up.
            RunScript(ksl_Script_level_controller_complete_roomTypeSound, level);
            // No chord leaves audio as it was; a chord leaves its voice there, playing the chord at pitch 1.
            game.CheckEqual(Var(level, slot::audio) != -7.0, s.chord, shown + "a chord voice started");
            if (s.chord) {
                const ScriptValue& voice = Self_Cell(level, slot::audio);
                game.Check(CallNamed(level, "audio_is_playing", voice).True(), shown + "the voice plays");
                // Used for the chord asset and for the playing voice alike, so the two names can
                // be compared. A missing text becomes an empty string, since building a
                // std::string from null is undefined.
                const auto name = [level](const ScriptValue& sound) {
                    const HeldValue text = CallNamed(level, "audio_get_name", sound);
                    return std::string(text.Text() ? text.Text() : "");
                };
                const std::string chordName = name(Self_Cell(level, slot::audio_level_complete));
                // rfind with position 0 looks only at the start of the name, so the chord may be
                // any sound with this prefix.
                game.Check(chordName.rfind("snd_levelcomplete_chord_", 0) == 0, shown + "the room's chord: " + chordName);
                game.CheckEqual(name(voice), chordName, shown + "the voice plays the room's chord");
                game.CheckEqual(CallNamed(level, "audio_sound_get_pitch", voice).Real(), 1.0, shown + "the voice's pitch");
            }
            game.CheckEqual(game.CountOf(obj::obj_start_sound) - before, s.startSounds, shown + "start sounds");
            // The same number as in the whole room, so each new start sound was made at the
            // controller's position and nowhere else.
            game.CheckEqual(CountAt(obj::obj_start_sound, -500, -500) - startSoundsAtController, s.startSounds,
                            shown + "start sounds at the controller");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
