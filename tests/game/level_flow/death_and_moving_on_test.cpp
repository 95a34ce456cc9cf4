// A level's road after its end: the death effects played once, Enter restarting the room once per
// room start with the restart count kept across restarts and cleared by another room, the opera
// secret of the 35th and 36th restarts; and after a win, Enter moving on through alarm 9 (the
// blackout, the ender sound, the circle ender of room_longg, the chapter 3 rule, the last room's
// direct return, the rooms that ignore it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/builtin_spy.h"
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

// The key code of the Enter key, given to keyboard_key_press and keyboard_key_release.
constexpr int32_t kEnter = 13;

// Looks the controller up afresh on each call, so the tests call it again after a room change or a
// restart instead of relying on the pointer they had. The result is null if the room holds none.
CInstance* Controller(GameChild& game) { return game.Find(obj::obj_level_controller); }

// Holds the key down over exactly one frame. `any` is just the instance the built-in functions are
// called on. The release comes after the frame, so the next Press counts as a new press, and what
// that one frame set (alarm 9 at 6, say) can be read as soon as this returns.
void Press(GameChild& game, CInstance* any, int32_t key)
{
    CallNamed(any, "keyboard_key_press", key);
    game.RunFrames(1);
    CallNamed(any, "keyboard_key_release", key);
}

bool Playing(CInstance* any, int32_t sound) { return CallNamed(any, "audio_is_playing", sound).True(); }

// The codes of a gamepad's first and third face buttons. The code between them, kPadFace1 + 1 =
// 32770, serves below as a button that must do nothing.
constexpr double kPadFace1 = 32769, kPadFace3 = 32771;

// One frame in which gamepad 0's `button` reads as just pressed (and no other button of any pad).
void PadPress(GameChild& game, double button)
{
    // The spy answers in place of the built-in function until this function returns, so the press
    // covers one frame. The size test comes first so that the two arguments are read only when
    // both are there.
    world_kit::BuiltinSpy pad({"gamepad_button_check_pressed"}, [button](const std::string&, const std::vector<double>& arguments) {
        return arguments.size() == 2 && arguments[0] == 0 && arguments[1] == button ? 1.0 : 0.0;
    });
    game.RunFrames(1);
}

// After a win in the time-trial mode, the gamepad's third face button restarts the room and puts
// the level counters back by the room: current_chapter, current_level, last_chapter, last_level.
// room_restart is recorded for the table (the restarted room's creation code sets counters of its
// own, room_altogether's level 9 for one); one real restart ends it.
void TimeTrialRestarts(GameChild& game)
{
    // The room to win in and the four counters expected after the restart. room_altogether zeroes
    // the current pair and keeps the last pair; the two electricfence rooms restart but leave 7,
    // 9, 5, 6 as they were; room_longg changes just the two level numbers, to 8. It has to stay
    // the last row, because the real restart after the loop happens in the room the loop ends in.
    struct Row {
        int32_t room;
        double chapter, level, lastChapter, lastLevel;
    };
    // Before the press: chapter 7, level 9, last 5 and 6.
    const Row rows[] = {
        {room::room_altogether, 0, 0, 5, 6},      {room::room_big, 1, 14, 1, 14},
        {room::room_triangleprince, 2, 10, 2, 10}, {room::room_electricfence, 7, 9, 5, 6},
        {room::room_electricfence_ngp, 7, 9, 5, 6}, {room::room_longg, 7, 8, 5, 8},
    };
    // Four different values, so a counter filled from the wrong one shows up in the comparison.
    const auto set = [] {
        SetGlobal(global::current_chapter, 7);
        SetGlobal(global::current_level, 9);
        SetGlobal(global::last_chapter, 5);
        SetGlobal(global::last_level, 6);
    };
    // All four counters in one string, so a single comparison covers them and a failure shows them
    // together.
    const auto counters = [] {
        return std::to_string(Global_Real(global::current_chapter)) + " " + std::to_string(Global_Real(global::current_level)) + " " +
               std::to_string(Global_Real(global::last_chapter)) + " " + std::to_string(Global_Real(global::last_level));
    };
    // Written with six decimals because std::to_string prints a double that way: 7 becomes
    // "7.000000".
    const std::string unchanged = "7.000000 9.000000 5.000000 6.000000";
    for (const Row& row : rows) {
        const std::string at = "time trial in room " + std::to_string(row.room);
        // Check records the failure, and the return leaves the whole function, since the remaining
        // rows would run in the wrong room.
        if (!game.EnterRoom(row.room)) return game.Check(false, at + " is entered");
        CInstance* controller = Controller(game);
        if (!controller) return game.Check(false, at + ": the controller");
        // Two modes by two buttons give four rounds for each room, and just one of them, time mode
        // 1 with the third face button, may restart. The first face button is left out because it
        // is the confirm input, which moves on through alarm 9.
        for (const double timeMode : {0.0, 1.0}) {
            for (const double button : {kPadFace1 + 1, kPadFace3}) {
                // The win, the mode and the counters are set again for every round, because a
                // round that restarts rewrites the counters.
                Cell_Set(Global_Cell(global::gameState), "complete");
                SetGlobal(global::time_mode, timeMode);
                set();
                // One handler answers for both functions: 1 for the tested button on gamepad 0,
                // and 0 for everything else. A call to room_restart therefore gets 0 and is
                // counted by CallsTo below.
                world_kit::BuiltinSpy spy({"gamepad_button_check_pressed", "room_restart"},
                                              [button](const std::string& function, const std::vector<double>& arguments) {
                                                  return function == "gamepad_button_check_pressed" && arguments.size() == 2 &&
                                                                 arguments[0] == 0 && arguments[1] == button
                                                             ? 1.0
                                                             : 0.0;
                                              });
                game.RunFrames(1);
                const bool restarts = timeMode == 1 && button == kPadFace3;
                const std::string what = at + (timeMode ? ", time trial" : ", no time trial") + ", button " + std::to_string(button);
                // The count has to be exactly 1, so a restart asked for twice in the same frame
                // fails as well.
                game.CheckEqual(double(spy.CallsTo("room_restart").size()), restarts ? 1.0 : 0.0, what + ": restarts");
                game.CheckEqual(counters(),
                                restarts ? std::to_string(row.chapter) + " " + std::to_string(row.level) + " " +
                                               std::to_string(row.lastChapter) + " " + std::to_string(row.lastLevel)
                                         : unchanged,
                                what + ": the counters");
                // An alarm at -1 is not running: the press must not also start the move to the
                // next room.
                game.CheckEqual(Alarm(controller, 9), -1.0, what + ": no move on");
            }
        }
    }
    // The restart itself: room_longg made again, its controller kept.
    CInstance* controller = Controller(game);
    // The marker is created during play and is no part of the room's own layout, so it disappears
    // when the room is built again. That tells a restart from no restart, as the room index is the
    // same either way. instance_create gives an id, which Instance_FindById turns into a pointer.
    CInstance* marker = Instance_FindById(int32_t(CallNamed(controller, "instance_create", 0, 0, obj::obj_drawn_hardmode).Real()));
    game.Check(marker != nullptr, "a marker in the room");
    Cell_Set(Global_Cell(global::gameState), "complete");
    SetGlobal(global::time_mode, 1.0);
    PadPress(game, kPadFace3);
    game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), room::room_longg, "the same room after the restart");
    game.CheckEqual(game.CountOf(obj::obj_drawn_hardmode), 0, "made again: the marker is gone");
    // The pointers are compared, so a new controller made in place of the old one would fail.
    game.Check(Controller(game) == controller, "the controller kept");
    // The global outlives the room, and the cases the caller runs next expect the time trial to be
    // off.
    SetGlobal(global::time_mode, 0.0);
}

// Death is brought about by writing gameState, with no need to kill a player. The steps build on
// each other: the effects, the restart, a blocked second restart, then another room, with
// num_of_restarts going from 0 to 1, staying at 1 and returning to 0.
TEST(LevelDeath, TheEffectsPlayOnceAndEnterRestartsTheRoomOncePerRoomStart)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        const std::string level = FixtureLevel({3});
        // Written before the room is entered, because the room's creation code is what loads the
        // level file.
        WriteSaveFile("room_art.ini", &level);
        game.Check(game.EnterRoom(room::room_art), "room_art is entered");
        game.RunFrames(20);
        CInstance* level_controller = Controller(game);
        if (!level_controller) return game.Check(false, "the level controller");

        Cell_Set(Global_Cell(global::gameState), "dead");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_screenShake), 1, "screen shakes");
        if (CInstance* shake = game.Find(obj::obj_screenShake)) {
            game.CheckEqual(Var(shake, slot::shakeAmt), 10.0, "shakeAmt");
            game.CheckEqual(Alarm(shake, 0), 20.0, "the shake's alarm 0");
        }
        game.CheckEqual(game.CountOf(obj::obj_youDied), 1, "death messages");
        game.Check(Playing(level_controller, game_sound::snd_elecRattle), "the rattle plays");
        game.CheckEqual(CallNamed(level_controller, "audio_sound_get_pitch", game_sound::snd_elecRattle).Real(), 1.0,
                        "the rattle's pitch is back to 1");
        game.CheckEqual(Var(level_controller, slot::dead), 1.0, "dead");
        // Four frames after the death the shake's alarm, set to 20, still has steps to run. The
        // count of 1 is thus the first shake, and a second one would make it 2.
        game.RunFrames(3);
        game.CheckEqual(game.CountOf(obj::obj_screenShake), 1, "the effects play once");
        game.CheckEqual(game.CountOf(obj::obj_youDied), 1, "one death message");
        game.CheckEqual(Var(level_controller, slot::restarting), 0.0, "no restart without the confirm input");

        // Enter restarts the room; the held file is not loaded again and no save is asked for.
        RemoveSaveFile();
        // Copied out as text before the restart, to compare with what the controller holds
        // afterwards. The save file was removed just above, so one found later can only have been
        // written after this point.
        const std::string held = Text(level_controller, slot::temp_ini);
        Press(game, level_controller, kEnter);
        game.RunFrames(1);
        level_controller = Controller(game);
        if (!level_controller) return game.Check(false, "the controller survives the restart");
        game.CheckEqual(game.CurrentRoom(), room::room_art, "the room after the restart");
        // The controller is carried over the restart with its variables, which is how the count
        // can grow from one attempt to the next.
        game.CheckEqual(Var(level_controller, slot::num_of_restarts), 1.0, "num_of_restarts");
        game.CheckEqual(Var(level_controller, slot::restarting), 0.0, "restarting is cleared by room start");
        game.CheckEqual(Var(level_controller, slot::dead), 0.0, "dead is cleared by room end");
        game.CheckEqual(game.CountOf(obj::obj_youDied), 0, "the death message went with the room");
        game.CheckEqual(Text(level_controller, slot::temp_ini), held, "temp_ini is kept");
        game.CheckEqual(GlobalText(global::gameState), Quoted("pause"), "gameState after the restart");
        // A few more frames run before the check, so that a save asked for a little after the
        // restart is seen too.
        game.RunFrames(3);
        game.Check(!SaveFileWritten(), "a restart asks for no save");

        // A second Enter before the room restarts is ignored: restarting blocks it.
        SetVar(level_controller, slot::restarting, 1.0);
        Cell_Set(Global_Cell(global::gameState), "dead");
        Cell_Set(Self_Cell(level_controller, slot::state), "active");
        Press(game, level_controller, kEnter);
        game.RunFrames(1);
        game.CheckEqual(Var(Controller(game), slot::num_of_restarts), 1.0, "no second restart while restarting");

        // Another room sets the count back.
        SetVar(Controller(game), slot::restarting, 0.0);
        game.Check(game.EnterRoom(room::room_slow_tide), "another level room");
        game.CheckEqual(Var(Controller(game), slot::num_of_restarts), 0.0, "num_of_restarts in another room");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The opera secret at room start: hard mode, chapter above 3, level above 8, time-trial mode off.
TEST(LevelDeath, TheThirtyFifthAndThirtySixthRestartsBringTheOperaSecret)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        const std::string level = FixtureLevel({3});
        WriteSaveFile("room_art.ini", &level);
        game.Check(game.EnterRoom(room::room_art), "room_art is entered");
        // `restarts` is the count put on the controller before the restart. `sorry` is read from
        // the secret itself and so is compared only where one appears; `found` is the global
        // opera_secret afterwards.
        struct Case {
            int32_t room;
            double restarts;
            int secrets;
            double sorry;
            double found;
        };
        // The order of the rows matters, since opera_secret carries over from one room_slow_tide
        // row to the next: 35 leaves it 0, 36 makes it 1, and 37 expects 1 just because 36 left it
        // so.
        const Case cases[] = {
            {room::room_slow_tide, 34, 0, 0, 0},
            {room::room_slow_tide, 35, 1, 0, 0},
            {room::room_slow_tide, 36, 1, 1, 1},
            {room::room_slow_tide, 37, 0, 0, 1},
            {room::room_electricfence, 35, 0, 0, 0},
            {room::room_electricfence_ngp, 36, 0, 0, 0},
        };
        for (const Case& c : cases) {
            const std::string shown = "room " + std::to_string(c.room) + ", restart " + std::to_string(int(c.restarts)) + ": ";
            if (game.CurrentRoom() != c.room) game.Check(game.EnterRoom(c.room), shown + "entered");
            // Cleared before the first row and before the electricfence rows. Clearing it for 36
            // or 37 as well would break the carry-over that the last column expects.
            if (c.restarts == 34 || c.room != room::room_slow_tide) SetGlobal(global::opera_secret, 0.0);
            // Set after the room is entered, since a room's creation code may set counters of its
            // own. Chapter 4 and level 9 are the lowest whole numbers above the limits of 3 and 8.
            SetGlobal(global::hard_mode, 1.0);
            SetGlobal(global::current_chapter, 4.0);
            SetGlobal(global::current_level, 9.0);
            SetGlobal(global::time_mode, 0.0);
            CInstance* level_controller = Controller(game);
            if (!level_controller) return game.Check(false, shown + "the controller");
            SetVar(level_controller, slot::num_of_restarts, c.restarts);
            // Called directly instead of through Enter, which would add one to the count: room
            // start sees the 35 just written, not 36.
            CallNamed(level_controller, "room_restart");
            game.RunFrames(1);
            game.CheckEqual(game.CountOf(obj::obj_opera_secret), c.secrets, shown + "opera secrets");
            if (CInstance* secret = game.Find(obj::obj_opera_secret))
                game.CheckEqual(Var(secret, slot::sorry), c.sorry, shown + "sorry");
            game.CheckEqual(GlobalReal(global::opera_secret), c.found, shown + "opera_secret");
        }
        // Outside hard mode none.
        game.Check(game.EnterRoom(room::room_slow_tide), "room_slow_tide again");
        SetGlobal(global::hard_mode, 0.0);
        SetGlobal(global::opera_secret, 0.0);
        // 35 is a count that brought the secret in this same room above; this time hard_mode is
        // off.
        SetVar(Controller(game), slot::num_of_restarts, 35.0);
        CallNamed(Controller(game), "room_restart");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_opera_secret), 0, "no opera secret outside hard mode");
    });
}

// Each part enters a room, marks it as won and presses a key, then reads alarm 9 straight after
// the press or the room once the alarm has run out. Globals carry over between the parts, so the
// chapter, the blackout and the time mode are put back where a later part depends on them.
TEST(LevelMoveOn, EnterAfterAWinMovesOnThroughAlarmNine)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        const std::string level = FixtureLevel({3});
        WriteSaveFile("room_art.ini", &level);
        game.Check(game.EnterRoom(room::room_art), "room_art is entered");
        // Any chapter but 3 would do: in chapter 3 the move on follows its own rule, tested
        // further down.
        SetGlobal(global::current_chapter, 1.0);

        // An ordinary room: alarm 9 six steps on, the blackout, the counter cleared.
        auto won = [&game] {
            // Called after each room entry, so that it marks the new room as won and returns the
            // controller found there.
            Cell_Set(Global_Cell(global::gameState), "complete");
            return Controller(game);
        };
        CInstance* level_controller = won();
        if (!level_controller) return game.Check(false, "the controller");
        // Any count other than 0 serves, so that the clearing can be seen. The blackout is
        // likewise put to 0 first, so the 1 read later comes from this press.
        SetVar(level_controller, slot::num_of_restarts, 4.0);
        SetVar(game.Find(obj::obj_globalvars), slot::blackout, 0.0);
        Press(game, level_controller, kEnter);
        game.CheckEqual(Alarm(level_controller, 9), 6.0, "alarm 9");
        game.CheckEqual(Var(level_controller, slot::num_of_restarts), 0.0, "num_of_restarts");
        game.CheckEqual(Var(game.Find(obj::obj_globalvars), slot::blackout), 1.0, "the blackout starts");
        // The expected room is asked of the game's own room order, so the test holds when rooms
        // are added or moved.
        const double next = CallNamed(level_controller, "room_next", room::room_art).Real();
        // Six steps bring the alarm from 6 to 0, and the seventh frame leaves room for the change
        // itself.
        game.RunFrames(7);
        game.CheckEqual(double(game.CurrentRoom()), next, "the next room after alarm 9");
        game.Check(Playing(Controller(game), game_sound::snd_ender), "snd_ender plays");

        // The rooms that ignore the input, and opera_cue.
        for (int32_t ignoring : {room::room_big, room::room_triangleprince, room::room_electricfence,
                                 room::room_electricfence_ngp, room::room_newage_level2}) {
            // The room is entered afresh for each case, so an alarm of -1 speaks for this room
            // alone.
            game.Check(game.EnterRoom(ignoring), "room " + std::to_string(ignoring));
            level_controller = won();
            Press(game, level_controller, kEnter);
            game.CheckEqual(Alarm(level_controller, 9), -1.0, "no move in room " + std::to_string(ignoring));
        }
        game.Check(game.EnterRoom(room::room_art), "room_art again");
        level_controller = won();
        SetVar(level_controller, slot::opera_cue, 1.0);
        Press(game, level_controller, kEnter);
        game.CheckEqual(Alarm(level_controller, 9), -1.0, "no move while opera_cue is on");

        // This ends in room_longg with time_mode off, which is why room_art is entered again
        // below.
        TimeTrialRestarts(game);

        // The gamepad's confirm (its first face button) moves on as Enter does; its third does not.
        game.Check(game.EnterRoom(room::room_art), "room_art for the gamepad");
        level_controller = won();
        // The two presses that must do nothing come first, as the last one starts alarm 9.
        // opera_cue is turned off before the third face button is tried, so that the cue cannot be
        // the reason it does nothing.
        SetVar(level_controller, slot::opera_cue, 1.0);
        PadPress(game, kPadFace1);
        game.CheckEqual(Alarm(level_controller, 9), -1.0, "no move on the gamepad's confirm while opera_cue is on");
        SetVar(level_controller, slot::opera_cue, 0.0);
        PadPress(game, kPadFace3);
        game.CheckEqual(Alarm(level_controller, 9), -1.0, "the third face button does not move on");
        PadPress(game, kPadFace1);
        game.CheckEqual(Alarm(level_controller, 9), 6.0, "the gamepad's confirm moves on as Enter does");
        game.CheckEqual(Var(game.Find(obj::obj_globalvars), slot::blackout), 1.0, "with the blackout");

        // room_longg: no blackout; alarm 9 brings one circle ender with the chime chord.
        game.Check(game.EnterRoom(room::room_longg), "room_longg");
        level_controller = won();
        // The earlier parts leave the blackout at 1, so it has to be cleared for the check after
        // the press to mean anything.
        SetVar(game.Find(obj::obj_globalvars), slot::blackout, 0.0);
        Press(game, level_controller, kEnter);
        game.CheckEqual(Var(game.Find(obj::obj_globalvars), slot::blackout), 0.0, "no blackout in room_longg");
        game.RunFrames(7);
        game.CheckEqual(game.CurrentRoom(), room::room_longg, "room_longg stays");
        game.CheckEqual(game.CountOf(obj::obj_circle_ender), 1, "circle enders");
        game.Check(Playing(level_controller, game_sound::snd_chimechord), "the chime chord plays");
        // The second press gets its own seven frames, long enough for an alarm 9 set again to run
        // out and show a second ender.
        Press(game, level_controller, kEnter);
        game.RunFrames(7);
        game.CheckEqual(game.CountOf(obj::obj_circle_ender), 1, "still one circle ender");

        // Chapter 3: the chapter 3 rule instead of the next room.
        game.Check(game.EnterRoom(room::room_art), "room_art for chapter 3");
        // The chapter and level are set after the entry, so nothing done on entering the room can
        // replace them.
        level_controller = won();
        SetGlobal(global::current_chapter, 3.0);
        // A level index past chapter 3's table: the rule goes back to the chapter 3 select.
        SetGlobal(global::current_level, 20.0);
        {
            // Opened before the press, so that it covers both the press and the seven frames in
            // which alarm 9 runs; the block ends the logging with this part.
            ScriptCallLog log;
            Press(game, level_controller, kEnter);
            game.CheckEqual(Var(level_controller, slot::chap3_level), 1.0, "chap3_level");
            game.RunFrames(7);
            game.CheckEqual(log.Of({{ksl_Script_chapter3_next_level, "chapter3_next_level"}}).size(), size_t(1),
                            "chapter3_next_level runs once");
            game.CheckEqual(game.CurrentRoom(), room::room_softgame_chapter3, "the chapter 3 rule's room, not the next room");
        }
        // Takes the chapter 3 rule out of the last part, which is about the end of the room order.
        SetGlobal(global::current_chapter, 1.0);

        // The last room of the room order goes to the first room at once.
        int32_t last = room::room_intro;
        // Follows room_next from room_intro until it gives a negative number, its answer for the
        // last room. The limit of 200 steps ends the loop even if the order never did.
        for (int guard = 0; guard < 200; ++guard) {
            const double after = CallNamed(globals, "room_next", last).Real();
            if (after < 0) break;
            last = int32_t(after);
        }
        game.Check(game.EnterRoom(last), "the last room");
        level_controller = Controller(game);
        if (!level_controller) return game.Check(false, "the controller in the last room");
        Cell_Set(Global_Cell(global::gameState), "complete");
        Press(game, level_controller, kEnter);
        // Checked right after the press with no further frames: a move through alarm 9 would still
        // have six steps to go and would fail here.
        game.CheckEqual(game.CurrentRoom(), room::room_load_save, "room_first after the last room");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
