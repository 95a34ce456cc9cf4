// The small sound cues and the helpers that run an event twice: the four notes of the completion
// sound on their emitters, the two paint sounds, the background sound's fade at a room start, the
// repeat scripts in rooms of 60 and 120 steps, and the set-up object's achievement alarm.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/steam_stand_in.h"
#include "game/game_child.h"

namespace {

using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace global = global_slot;
namespace slot = instance_slot;
namespace snd = game_sound;
namespace var = game_variable;

// Drives single cues through their alarms, events and scripts, and reads the outcome from instance
// variables and from the runner's own audio functions, called by name. Most tests enter the intro
// room first and use the instance returned there as the caller for everything that needs a self.
// Time is counted in frames, 60 to the second, so the order and number of RunFrames calls decide
// which alarms have fired by each check. Alarms that would take long are set to a small number
// instead. Random choices are drawn many times and judged as a set.
double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }

// Creates through the game's own instance_create, which gives back an id, and then looks the
// instance up by that id. A failed lookup is recorded here and null is returned, so callers still
// have to test the result before using it.
CInstance* Create(GameChild& game, CInstance* creator, int32_t object, double x = 0, double y = 0)
{
    const HeldValue id = Game_Call(creator, creator, game_function::instance_create, x, y, object);
    CInstance* created = Instance_FindById(int32_t(id.Real()));
    game.Check(created != nullptr, "the new instance is found by its id");
    return created;
}

// Stops at the first sound that plays. It suits cues that pick one of several sounds at random,
// where a test cannot know which one to expect.
bool AnyPlaying(CInstance* self, std::initializer_list<int32_t> sounds)
{
    for (int32_t sound : sounds)
        if (CallNamed(self, "audio_is_playing", sound).True()) return true;
    return false;
}

TEST(SoundCues, TheCompletionSoundPlaysFourNotesOnItsEmittersAndFreesThem)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        CInstance* cue = Create(game, globals, game_object::obj_start_sound);
        if (!cue) return game.Check(false, "the completion sound exists");
        // Step counts at 60 steps a second: 120 is 2 seconds, 144 is 2.4, 156 is 2.6, 180 is 3 and
        // 480 is 8. They are read before any frame runs, since each step takes one off.
        const struct {
            int32_t alarm;
            double steps;
        } alarms[] = {{0, 120}, {1, 480}, {2, 144}, {3, 156}, {4, 180}};
        for (const auto& row : alarms)
            game.CheckEqual(Builtin_Real(cue, var::alarm, Element(row.alarm)), row.steps, "alarm " + std::to_string(row.alarm));
        // A set holds equal values once, so four entries at the end mean that no two notes share
        // an emitter.
        std::set<double> emitters;
        for (int32_t n = 0; n < 4; ++n) {
            // Adding n to the first slot relies on the four emitter slots being numbered in a row;
            // the pitch slots are used the same way.
            emitters.insert(Var(cue, slot::s_emit1 + n));
            game.Check(CallNamed(cue, "audio_emitter_exists", Self_Cell(cue, slot::s_emit1 + n)).True(), "emitter exists");
            game.CheckEqual(Var(cue, slot::pitch1 + n), 1.0, "pitch " + std::to_string(n + 1));
        }
        game.CheckEqual(int(emitters.size()), 4, "four emitters of its own");
        // One entry from each of two sound tables, checked by position, so a table filled in the
        // wrong order would show.
        game.CheckEqual(Cell_ElementReal(Self_Cell(cue, slot::snd_face3), Element(5)), double(snd::snd_rattler6), "snd_face3[5]");
        game.CheckEqual(Cell_ElementReal(Self_Cell(cue, slot::snd_face4), Element(4)), double(snd::snd_string1_5), "snd_face4[4]");

        // With no player the emitters stay where they are; each step gives them their pitch.
        Cell_Set(Self_Cell(cue, slot::pitch1 + 2), 1.5);
        // Changing the variable alone does nothing to the sound: the object's step hands the pitch
        // to the emitter, so a frame has to pass first.
        game.RunFrames(1);
        game.CheckEqual(CallNamed(cue, "audio_emitter_get_x", Self_Cell(cue, slot::s_emit1)).Real(), 0.0, "emitter x without a player");
        game.CheckEqual(CallNamed(cue, "audio_emitter_get_pitch", Self_Cell(cue, slot::s_emit1 + 2)).Real(), 1.5, "emitter 3's pitch");
        // A player anywhere in the room draws the emitters to it.
        CInstance* player = Create(game, globals, game_object::obj_player, 300, 200);
        if (!player) return game.Check(false, "a player exists");
        // Again one step, in which the emitters take over the player's x of 300.
        game.RunFrames(1);
        for (int32_t n = 0; n < 4; ++n)
            game.CheckEqual(CallNamed(cue, "audio_emitter_get_x", Self_Cell(cue, slot::s_emit1 + n)).Real(), 300.0,
                            "emitter x at the player " + std::to_string(n + 1));
        // The player was needed only for the positions; the timed part below runs without one.
        Game_Call(player, player, game_function::instance_destroy);

        const auto notes = {snd::snd_highB, snd::snd_highG, snd::snd_lowD, snd::snd_lowG};
        // Two frames have run so far, so alarm 0 still has 118 to go.
        game.Check(!AnyPlaying(cue, notes), "no note before two seconds");
        game.RunFrames(118);   // alarm 0 fires in the 120th step
        game.Check(AnyPlaying(cue, notes), "a note after two seconds");
        // Brings the total to 160 frames, just past the 156 at which the rattle's alarm fires.
        game.RunFrames(40);
        game.Check(AnyPlaying(cue, {snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler3, snd::snd_rattler4, snd::snd_rattler5,
                                    snd::snd_rattler6}),
                   "a rattle at 2.6 seconds");
        // Alarm 1 (eight seconds) destroys it; brought forward to keep the test short.
        const HeldValue first(Self_Cell(cue, slot::s_emit1));
        // 160 of the 480 steps are gone, leaving 320. This shows the alarm was running by itself
        // before the test shortens it.
        game.Check(Builtin_Real(cue, var::alarm, Element(1)) == 480 - 160, "alarm 1 still counts down");
        // Set to 2, the alarm drops to 1 in the next frame and fires in the one after, so both the
        // step before and the step itself can be checked.
        Builtin_SetReal(cue, var::alarm, 2, Element(1));
        game.RunFrames(1);
        // Read while the instance still exists. After the alarm fires the pointer must not be
        // used, so the checks go by id.
        const int32_t id = cue->id;
        game.Check(Instance_FindById(id) != nullptr, "still there a step before alarm 1");
        game.RunFrames(1);
        game.Check(Instance_FindById(id) == nullptr, "gone when alarm 1 fires");
        // The emitter's value was taken before the cue went away, and the question is asked
        // through another instance because the cue can no longer be the caller.
        game.Check(!CallNamed(globals, "audio_emitter_exists", first).True(), "its emitters are freed");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

TEST(SoundCues, ThePaintSoundsPlayOneOfTheirSetAtARandomPitch)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        CInstance* wall = globals;   // the scripts act on whichever instance calls them
        const struct {
            GameScriptEntry script;
            int32_t first;
            int32_t count;
            const char* what;
        } rows[] = {{ksl_Script_wall_paintSound_blipBlop, snd::snd_blipBlop1, 8, "blip-blop"},
                    {ksl_Script_wall_paintSound_hum, snd::snd_hum_1, 7, "hum"}};
        // Sounds of a set have consecutive numbers, so first and count describe it fully: a set of
        // 8 ends at first + 7.
        for (const auto& row : rows) {
            std::set<double> chosen;
            // These two gather the result of all 120 runs, so a fault is reported once per script
            // rather than once per run.
            bool pitchesInRange = true;
            bool eachPlays = true;
            // Enough runs to meet every sound: if all 8 were equally likely, the chance of missing
            // one in 120 draws would be about one in a million.
            for (int n = 0; n < 120; ++n) {
                Game_RunScript(row.script, wall, wall);
                // The script leaves its chosen sound in this variable and the voice it started in
                // audio; the test reads both.
                const double sound = Var(wall, slot::d);
                chosen.insert(sound);
                const HeldValue voice(Self_Cell(wall, slot::audio));
                eachPlays = eachPlays && CallNamed(wall, "audio_is_playing", voice).True();
                const double pitch = CallNamed(wall, "audio_sound_get_pitch", voice).Real();
                pitchesInRange = pitchesInRange && pitch >= 0.75 && pitch <= 2.0;
                // Stopped at once, so that 120 voices do not pile up and each run is judged on its
                // own voice.
                CallNamed(wall, "audio_stop_sound", voice);
            }
            // With the next two checks this pins the set exactly: count different whole numbers
            // whose lowest is first and highest is first + count - 1 leave no gap and no stranger.
            game.CheckEqual(int(chosen.size()), row.count, std::string(row.what) + ": different sounds chosen");
            game.CheckEqual(*chosen.begin(), double(row.first), std::string(row.what) + ": the first of the set");
            game.CheckEqual(*chosen.rbegin(), double(row.first + row.count - 1), std::string(row.what) + ": the last of the set");
            game.Check(eachPlays, std::string(row.what) + ": each voice plays");
            game.Check(pitchesInRange, std::string(row.what) + ": pitches within 0.75 and 2");
        }
    });
}

// At a room start the default background sound starts to fade toward silence over ten seconds;
// without the object its gain holds.
TEST(SoundCues, TheLevelQuestionFadesTheBackgroundSoundAtRoomStart)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        game.Check(CallNamed(globals, "audio_is_playing", snd::snd_bgSound).True(), "the background sound plays");
        const auto gain = [&] { return CallNamed(globals, "audio_sound_get_gain", snd::snd_bgSound).Real(); };
        // A time of 0 sets the gain at once, giving the fade a known start of 1.
        CallNamed(globals, "audio_sound_gain", snd::snd_bgSound, 1, 0);
        // The control run: half a second without the object must change nothing, so the fall seen
        // later is the object's doing.
        game.RunFrames(30);
        game.CheckEqual(gain(), 1.0, "the gain holds without the object");
        CInstance* question = Create(game, globals, game_object::obj_whatisthislevel);
        if (!question) return game.Check(false, "the object exists");
        // The object is created in a room that has already started, so its room start event is
        // called by hand.
        ksl_Object_obj_whatisthislevel_Other_4(question, question);
        // Half a second of a ten second fade. An even fall from 1 to 0 would stand near 0.95, so
        // the bounds of 0.5 and 1 tell a slow fade from a jump to silence without fixing its exact
        // curve.
        game.RunFrames(30);
        const double fading = gain();
        game.Check(fading < 1.0 && fading > 0.5, "the gain falls slowly: " + std::to_string(fading));
        game.Check(CallNamed(globals, "audio_is_playing", snd::snd_bgSound).True(), "the sound plays on while it fades");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// repeat_step and repeat_draw run the caller's step or draw event once more, except in a room of
// 120 steps a second; the children of obj_repeat_step step twice per frame.
TEST(SoundCues, TheRepeatScriptsRunTheEventAgainOutsideRoomsOf120Steps)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // The notice box's draw event sets w_adjust from its width.
        Cell_Set(Global_Cell(global::unlock_1_notice), 1.0);
        CInstance* box = Create(game, globals, game_object::obj_notification_controller);
        if (!box) return game.Check(false, "the notice box exists");
        // No frame runs inside the loop, so any change to the box comes from the script call alone
        // and not from its own events.
        const struct {
            double roomSpeed;
            bool runs;
        } rows[] = {{60, true}, {30, true}, {120, false}};
        for (const auto& row : rows) {
            const std::string what = "room speed " + std::to_string(int(row.roomSpeed)) + ": ";
            Builtin_SetReal(globals, var::room_speed, row.roomSpeed);
            // A width of 960 makes the draw event set w_adjust to 0.5. The 7 put there next is a
            // marker that the event would not produce from this width, so it survives only if the
            // event did not run.
            Cell_Set(Self_Cell(box, slot::width), 960.0);
            Cell_Set(Self_Cell(box, slot::w_adjust), 7.0);
            Game_RunScript(ksl_Script_repeat_draw, box, box);
            game.CheckEqual(Var(box, slot::w_adjust), row.runs ? 0.5 : 7.0, what + "repeat_draw");
            // The notice's step lets its size glide while growing.
            Cell_Set(Self_Cell(box, slot::state), "growing");
            // Starts from 0 so that one run of the step shows as 45, and 0 afterwards means the
            // step was not run.
            Cell_Set(Self_Cell(box, slot::grow_w), 0.0);
            Game_RunScript(ksl_Script_repeat_step, box, box);
            game.CheckEqual(Var(box, slot::grow_w), row.runs ? 45.0 : 0.0, what + "repeat_step");
        }
        // The last row left the room at 120 steps, where the repeat does not happen; the circle
        // check below needs the normal speed again.
        Builtin_SetReal(globals, var::room_speed, 60);

        // A background circle steps twice a frame: while the game is complete its spin grows by
        // 0.05 a step.
        CInstance* circle = game.Find(game_object::obj_bgCircles);
        if (!circle) return game.Check(false, "a circle exists");
        Cell_Set(Global_Cell(global::gameState), "complete");
        Cell_Set(Self_Cell(circle, slot::rot), 1.0);
        game.RunFrames(1);
        // Two steps of 0.05 on top of 1 make 1.1. The small tolerance is there because 0.05 has no
        // exact binary form.
        game.CheckNear(Var(circle, slot::rot), 1.1, 1e-9, "the spin after one frame");
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// Alarm 10 grants "HG15" only while no_trophy is 0; Steam is absent here, so in both cases the
// achievement stays unset and nothing fails.
TEST(SoundCues, TheAchievementAlarmGrantsHG15UnlessTrophiesAreOff)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        // The alarm fires in the second frame, and three are run so that it has gone off by the
        // check. An alarm that has fired reads -1.
        Builtin_SetReal(globals, var::alarm, 2, Element(10));
        game.RunFrames(3);
        game.CheckEqual(Builtin_Real(globals, var::alarm, Element(10)), -1.0, "alarm 10 ran without Steam");
        game.Check(!Error_Occurred(), "no runtime error without Steam: " + Error_LastText());

        std::string error;
        // Started only now, because the first half of the test needs Steam to be absent.
        FakeSteamScript* steam = game_test::StartStandInSteam(error);
        if (steam == nullptr) return game.Check(false, "the stand-in Steam starts: " + error);
        for (double noTrophy : {1.0, 0.0}) {
            Cell_Set(Global_Cell(global::no_trophy), noTrophy);
            Builtin_SetReal(globals, var::alarm, 2, Element(10));
            game.RunFrames(3);
            // Shows that the alarm did fire in this round; without it, a missing achievement call
            // could just mean that nothing ran.
            game.CheckEqual(Builtin_Real(globals, var::alarm, Element(10)), -1.0, "alarm 10 ran");
            game.CheckEqual(steam->Called("SetAchievement:HG15"), noTrophy == 0.0, "HG15 set only with trophies on");
            game.CheckEqual(Global_Real(global::no_trophy), noTrophy, "no_trophy unchanged");
        }
        game.Check(!Error_Occurred(), "no runtime error with Steam: " + Error_LastText());
    });
}

}  // namespace
