// Level rooms in play, where the sound, the platform or the view decide: room_art3's silencer
// stopping every sound in each step, room_triangleprince keeping an audible snd_music4, the death
// restart delayed through alarm 10 on the two consoles.
#include <gtest/gtest.h>

#include <string>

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

constexpr int32_t kEnter = 13;

bool Playing(CInstance* any, int32_t sound) { return CallNamed(any, "audio_is_playing", sound).True(); }

bool EnterLevel(GameChild& game, int32_t which, const char* file)
{
    const std::string level = FixtureLevel({3});
    // The level file is written before the room is entered, so that it is in place when the room
    // loads its level.
    WriteSaveFile(file, &level);
    const bool entered = game.EnterRoom(which);
    game.Check(entered, std::string("the room of ") + file + " is entered");
    // True also means that a level controller exists, so callers use the result of Find without a
    // null check.
    return entered && game.Find(obj::obj_level_controller);
}

// audio_stop_all stops softly: the voice is silenced at once and ends at the audio update of the
// next frame, so a stopped sound no longer plays two frames on.
void RunTwoFrames(GameChild& game) { game.RunFrames(2); }

// Every sound stops in each step of the silencer, the room's own music included.
void TheArtRoomIsSilent(GameChild& game)
{
    if (!EnterLevel(game, room::room_art, "room_art.ini")) return;
    CInstance* any = game.Find(obj::obj_level_controller);
    CallNamed(any, "audio_play_sound", game_sound::snd_music4, 25, false);
    CallNamed(any, "audio_play_sound", game_sound::snd_ender, 15, false);
    // Both sounds must outlast two frames here. Otherwise their absence in room_art3 would say
    // nothing about the silencer.
    RunTwoFrames(game);
    game.Check(Playing(any, game_sound::snd_music4), "a sound plays on in room_art");
    game.Check(Playing(any, game_sound::snd_ender), "a short sound too");
    // snd_ender is stopped by hand, which leaves snd_music4 as the sound carried into the next
    // room.
    CallNamed(any, "audio_stop_sound", game_sound::snd_ender);

    if (!EnterLevel(game, room::room_art3, "room_art3.ini")) return;
    // Looked up again because the pointer from room_art belongs to the room that was left.
    any = game.Find(obj::obj_level_controller);
    RunTwoFrames(game);
    game.CheckEqual(game.CountOf(obj::obj_art3_control), 1, "silencers in room_art3");
    game.Check(!Playing(any, game_sound::snd_music4), "the sound of the room before is stopped");
    const double track = Cell_ElementReal(Global_Cell(global::music_track), Element(2));
    game.Check(!Playing(any, int32_t(track)), "the room's own track is stopped");
    // Three rounds show that the silencer works in every step and not just once at the room's
    // start.
    for (int frame = 0; frame < 3; ++frame) {
        CallNamed(any, "audio_play_sound", game_sound::snd_ender, 15, false);
        // Checked before any frame runs: the sound did start, so its absence two frames later
        // means it was stopped.
        game.Check(Playing(any, game_sound::snd_ender), "a sound started in room_art3");
        RunTwoFrames(game);
        game.Check(!Playing(any, game_sound::snd_ender), "is stopped by the silencer, time " + std::to_string(frame));
    }
}

// room_triangleprince: the music changes to track 0 unless snd_music4 plays audibly.
void TheTrianglePrinceKeepsAnAudibleMusic4(GameChild& game)
{
    if (!EnterLevel(game, room::room_triangleprince, "room_triangleprince.ini")) return;
    CInstance* any = game.Find(obj::obj_level_controller);
    // The expected text holds the sound stored in element 0, not the index 0. If that element held
    // 12, the text would be "music(12, 5000, 5000, 1)".
    const std::string toTrack0 =
        "music(" + std::to_string(int(Cell_ElementReal(Global_Cell(global::music_track), Element(0)))) + ", 5000, 5000, 1)";
    struct Case {
        const char* what;
        bool plays;
        double gain;
        bool changes;
    };
    // The music is kept at gain 0.25 but not at 0, so being audible counts, not being at full
    // gain. The silent case comes first because a stopped voice ends at the next frame's audio
    // update and this loop runs no frames; after a case that plays, the old voice could still
    // count as playing.
    const Case cases[] = {
        {"snd_music4 silent", false, 1, true},
        {"snd_music4 at full gain", true, 1, false},
        {"snd_music4 faded out", true, 0, true},
        {"snd_music4 at a low gain", true, 0.25, false},
    };
    for (const Case& c : cases) {
        CallNamed(any, "audio_stop_sound", game_sound::snd_music4);
        if (c.plays) {
            CallNamed(any, "audio_play_sound", game_sound::snd_music4, 25, false);
            // The time of 0 makes the gain apply at once; a fade would still be under way when the
            // creation code reads it.
            CallNamed(any, "audio_sound_gain", game_sound::snd_music4, c.gain, 0);
        }
        game.Check(Playing(any, game_sound::snd_music4) == c.plays, std::string(c.what) + ": playing as set up");
        // Made anew for each case and after the sounds are set up, so that no case sees the music
        // calls of the one before.
        ScriptCallLog log;
        // The creation code is called directly with the level controller as self and other, so the
        // room is not entered again for each case.
        ksl_Room_room_triangleprince_Create(any, any);
        const std::string calls = Joined(log.Of({{ksl_Script_music_change_track, "music"}}));
        // When the music is kept, the log has no entry and the joined text is empty.
        game.CheckEqual(calls, c.changes ? toTrack0 : std::string(), c.what);
    }
    CallNamed(any, "audio_stop_sound", game_sound::snd_music4);
}

// The death on the consoles: the confirm input leaves the room for room_speed x 0.05 steps
// (alarm 10) before it restarts; os_type 12 also turns the blackout on.
void TheConsolesRestartThroughAlarm10(GameChild& game)
{
    if (!EnterLevel(game, room::room_art, "room_art.ini")) return;
    for (double os : {14.0, 12.0}) {
        const std::string shown = "os_type " + std::to_string(int(os)) + ": ";
        game.RunFrames(20);
        // Found again in each pass, since the pass before ended with a room restart.
        CInstance* controller = game.Find(obj::obj_level_controller);
        CInstance* globals = game.Find(obj::obj_globalvars);
        if (!controller || !globals) return game.Check(false, shown + "the controller and the set-up object");
        // Reset so that a blackout of 1 found later was turned on in this pass.
        SetVar(globals, slot::blackout, 0.0);
        // The count carries over between the passes, so the checks compare with this starting
        // value and not with fixed numbers.
        const double restarts = Var(controller, slot::num_of_restarts);
        {
            // The platform object lives for this block alone: it covers the step that takes the
            // input, while the frames that count alarm 10 down run after it is gone.
            const PlatformAs platform(os);
            // The death is set directly through gameState, so no collision has to be played out.
            Cell_Set(Global_Cell(global::gameState), "dead");
            CallNamed(controller, "keyboard_key_press", kEnter);
            game.RunFrames(1);
            CallNamed(controller, "keyboard_key_release", kEnter);
        }
        // 60 x 0.05 gives 3 steps. One more frame leaves 2 and the room still stands; the two
        // frames after that bring the alarm to 0 and the room restarts.
        game.CheckNear(Alarm(controller, 10), 60 * 0.05, 1e-9, shown + "alarm 10 after the input");
        game.CheckEqual(Var(controller, slot::restarting), 1.0, shown + "restarting");
        game.CheckEqual(Var(controller, slot::num_of_restarts), restarts + 1, shown + "num_of_restarts");
        game.CheckEqual(Var(controller, slot::dead), 1.0, shown + "the effects played");
        game.CheckEqual(Var(globals, slot::blackout), os == 12.0 ? 1.0 : 0.0, shown + "blackout");
        game.CheckEqual(game.CountOf(obj::obj_youDied), 1, shown + "the room is still there");
        game.RunFrames(1);
        game.CheckEqual(game.CountOf(obj::obj_youDied), 1, shown + "the room stays a second step");
        // The death screen is still up in this step, yet the waiting restart must not be counted a
        // second time.
        game.CheckEqual(Var(controller, slot::num_of_restarts), restarts + 1, shown + "one restart for the held death");
        game.RunFrames(2);
        // The old pointer must not be used past this point, because the restart replaced the
        // room's instances.
        controller = game.Find(obj::obj_level_controller);
        if (!controller) return game.Check(false, shown + "the controller after the restart");
        game.CheckEqual(game.CountOf(obj::obj_youDied), 0, shown + "alarm 10 restarted the room");
        game.CheckEqual(game.CurrentRoom(), room::room_art, shown + "the same room");
        game.CheckEqual(Var(controller, slot::restarting), 0.0, shown + "restarting after the room start");
        // Unlike `restarting`, which is back at 0 after the room start, the count has to survive
        // the restart.
        game.CheckEqual(Var(controller, slot::num_of_restarts), restarts + 1, shown + "the count is kept");
    }
}

TEST(LevelRoadInPlay, TheSilencerThePrincesMusicAndTheConsoleRestarts)
{
    ExpectInGameChild([](GameChild& game) {
        if (!game_test::EnterIntro(game)) return;
        // The three parts share one game process and run in this order. A part whose room cannot
        // be entered returns early, and the next one still runs.
        TheArtRoomIsSilent(game);
        TheTrianglePrinceKeepsAnAudibleMusic4(game);
        TheConsolesRestartThroughAlarm10(game);
        // Checked once at the end, so it covers the room entries and frames of all three parts.
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
