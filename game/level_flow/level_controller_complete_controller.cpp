// level_controller_complete_controller: what a won level does, once per room (the caller's shake
// latches it). It records the win (first-win counters, the new-game-plus flag, the best time, the
// completion mark) and moves the level counter on, gives the room its ending (the standard one:
// projectiles stopped, gameState "complete", the chord, the continue prompt and a rumble; the
// special rooms their own), and in chapters 4 and 5 recounts the won levels for the milestone
// achievements. The level controller runs it, and so does the rooster room's controller.
#include "core/instance.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace room = game_room;
namespace snd = game_sound;

// Returns a reference to the global's cell, so a Cell_Set or Cell_SetElement through it changes
// the global itself.
ScriptValue& G(int32_t global) { return Global_Cell(global); }
double GReal(int32_t global) { return Global_Real(global); }
void GSet(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }
void GAdd(int32_t global, double delta) { GSet(global, GReal(global) + delta); }

bool RoomIs(GameCode& code, int32_t which) { return Real_Equal(code.BuiltinReal(var::room), which); }

// The rooster room's controller runs this script too and never sets the restart counters; a count
// that was never set opens nothing.
bool RestartCountOpensSecret(GameCode& code)
{
    const ScriptValue& restarts = code.Var(slot::num_of_restarts);
    const ScriptValue& secretAt = code.Var(slot::opera_secret_restart_num);
    // The kinds are tested before the numbers are compared, so two unset slots do not count as
    // equal.
    return restarts.Is(ValueKind::Real) && secretAt.Is(ValueKind::Real) && Real_Equal(restarts.real, secretAt.real);
}

void Unlock(GameCode& code, const char* achievement) { code.Run(ksl_Script_unlock_steam_achievement, achievement); }

// Indexes the per-level tables by the chapter and level saved at the start of the script, not by
// the live globals. It therefore still names the level just won after current_level has moved on.
int32_t ChapterLevel(GameCode& code)
{
    return Element2(code.Real(slot::g_current_chapter), code.Real(slot::g_current_level));
}

void StopProjectiles(GameCode& code)
{
    // Inside the block, code acts on the projectile controller the loop has reached, so active is
    // cleared there and not on the caller.
    for (WithBlock with(obj::obj_projectile_controller, code.self, code.other); with.Active(); with.Next())
        code.Set(slot::active, 0.0);
}

void Finish(GameCode& code)
{
    StopProjectiles(code);
    Cell_Set(G(global::gameState), "complete");
    // A shake that is not zero makes the script return at its first test, so this write is what
    // keeps the ending from running twice.
    code.Set(slot::shake, 1.0);
}

void Rumble(GameCode& code)
{
    const HeldValue vibration = code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_vibration);
    // The alarm belongs to the new vibration object, hence the block that makes it the current
    // instance before SetAlarm is called.
    for (WithBlock with(Real_TruncateToInt32(vibration.Real()), code.self, code.other); with.Active(); with.Next())
        menu_input::SetAlarm(code, 1, 20.0);
    Target_SetReal(vibration.Real(), slot::vib, 0.8);
}

void DestroyAll(GameCode& code, int32_t object)
{
    for (WithBlock with(object, code.self, code.other); with.Active(); with.Next()) code.Call(fn::instance_destroy);
}

// Needs the g_ slots filled and a chapter other than 0; the caller sees to both. The order inside
// matters: the first-win test reads the completion mark before it is set, and last_chapter is read
// before it is replaced.
void RecordProgress(GameCode& code)
{
    const double chapter = code.Real(slot::g_current_chapter);
    const bool hard = code.True(slot::g_hard_mode);
    const bool coop = code.True(slot::g_coop_mode);
    code.Line(3);
    // A zero mark means this level has not been won before. Replays skip the counters but still go
    // through the flag, the best time and the level change below.
    if (Real_IsZero(Cell_ElementReal(G(global::chap_room), ChapterLevel(code)))) {
        switch (Real_TruncateToInt32(chapter)) {
        case 1:
            if (!hard) GAdd(global::softgame_chapter1_levels_complete, 1.0);
            if (hard) GSet(global::ngp_active, coop ? 0.0 : 1.0);
            break;
        case 2:
            // Chapter 2 stops counting once its counter equals chap2_max_levels; chapters 1 and 3
            // have no such stop here.
            if (!hard && !Real_Equal(GReal(global::softgame_chapter2_levels_complete), GReal(global::chap2_max_levels)))
                GAdd(global::softgame_chapter2_levels_complete, 1.0);
            if (hard) GSet(global::ngp_active, coop ? 0.0 : 1.0);
            break;
        case 3:
            if (!hard) GAdd(global::softgame_chapter3_levels_complete, 1.0);
            if (hard) GSet(global::ngp_active, coop ? 0.0 : 1.0);
            break;
        case 4:
            // When the chapter is still 4 at the end of the script, ChapterTally replaces this
            // count with a fresh one.
            if (hard) GAdd(global::chap4_levels_complete, 1.0);
            break;
        case 5:
            if (hard) {
                GSet(global::ngp_active, 1.0);
                GAdd(global::chap5_levels_complete, 1.0);
            }
            break;
        default:
            break;
        }
    }
    code.Line(4);
    // Runs on replays too and has the last word over the switch above: normal or co-op play clears
    // the flag, and hard solo play sets it unless the previous win was in chapter 4. In that case
    // the flag stays as it was or as the switch left it, because last_chapter is not updated until
    // further down.
    if (!hard || coop)
        GSet(global::ngp_active, 0.0);
    else if (!Real_Equal(GReal(global::last_chapter), 4.0))
        GSet(global::ngp_active, 1.0);
    code.Line(5);
    const double time = code.Real(slot::current_level_timer) / 60.0;
    // -1 stands for no table, which is the case for room_big in the chapters below 4. Those
    // chapters keep separate tables for hard and normal play, while chapters 4 and up use
    // best_time for both.
    int32_t table = -1;
    if (Real_Less(chapter, 4.0)) {
        if (!RoomIs(code, room::room_big)) table = hard ? global::best_time_ngp : global::best_time;
    } else {
        table = global::best_time;
    }
    if (table >= 0) {
        const double best = Cell_ElementReal(G(table), ChapterLevel(code));
        // A stored 0 means no time yet, so a first win is recorded whatever it took. After that
        // only a shorter time replaces it: with 42.5 stored, 40 goes in and 45 does not.
        if (Real_IsZero(best) || Real_Less(time, best)) Cell_SetElement(G(table), ChapterLevel(code), time);
    }
    code.Line(6);
    // Comes after the first-win test, which would otherwise find each level already won.
    // ChapterTally later adds these marks up, so the value must be exactly 1.
    Cell_SetElement(G(global::chap_room), ChapterLevel(code), 1.0);
    GAdd(global::current_level, 1.0);
    GSet(global::last_chapter, GReal(global::current_chapter));
    // Takes the level after the increase: winning level 7 leaves both current_level and last_level
    // at 8.
    GSet(global::last_level, GReal(global::current_level));
}

// The room endings, block by block in their order; each block makes its own test.
void RoomEndings(GameCode& code)
{
    code.Line(10);
    if (RoomIs(code, room::room_altogether)) {
        // Replaces the ordinary move to the next level: the player goes to level 0 of chapter 1
        // instead.
        GSet(global::chapter1_unlocked, 1.0);
        GSet(global::current_chapter, 1.0);
        GSet(global::current_level, 0.0);
        GSet(global::last_chapter, GReal(global::current_chapter));
        GSet(global::last_level, GReal(global::current_level));
    }
    code.Line(11);
    if (RoomIs(code, room::room_middlespirit)) {
        // Either way the track ends up playing from its beginning at full gain. A copy already
        // running is stopped first, so that two do not sound together.
        if (code.Call(fn::audio_is_playing, snd::snd_music4).True()) {
            code.Call(fn::audio_sound_gain, snd::snd_music4, 1, 1);
            code.Call(fn::audio_stop_sound, snd::snd_music4);
            code.Call(fn::audio_play_sound, snd::snd_music4, 25, false);
        } else {
            code.Call(fn::audio_play_sound, snd::snd_music4, 25, false);
            code.Call(fn::audio_sound_gain, snd::snd_music4, 1, 1);
        }
    }
    code.Line(12);
    if (RoomIs(code, room::room_electricfence) || RoomIs(code, room::room_electricfence_ngp)) {
        // Writes the saved chapter and level back, which undoes the increase made in
        // RecordProgress and keeps the player on this level.
        GSet(global::current_chapter, code.Real(slot::g_current_chapter));
        GSet(global::current_level, code.Real(slot::g_current_level));
        GSet(global::last_chapter, code.Real(slot::g_current_chapter));
        GSet(global::last_level, code.Real(slot::g_current_level));
        if (Cell_True(G(global::time_mode)))
            code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_pressA);
        else
            code.Call(fn::instance_create, 0, 0, obj::obj_hardgame_ending_fadeout);
        Finish(code);
        Rumble(code);
    }
    code.Line(13);
    // The secret opens once, in hard mode, when the restart count equals the chosen number.
    // room_next gives -1 for the last room, so that room is left out.
    if (!Cell_True(G(global::opera_secret)) && Real_TruncateToInt32(GReal(global::hard_mode)) > 0 &&
        RestartCountOpensSecret(code) &&
        !Real_Equal(code.Call(fn::room_next, code.Builtin(var::room)).Real(), -1.0)) {
        GSet(global::opera_secret, 1.0);
        code.Set(slot::num_of_restarts, 0.0);
        code.Set(slot::t, code.Call(fn::instance_create, 0, 0, obj::obj_hardgame_ending_fadeout).value);
        Target_SetReal(code.Real(slot::t), slot::room_selection, room::opera_scene1);
        // Tells the standard ending further down to stand aside; the win has already been finished
        // here, with the fade-out leading to opera_scene1.
        code.Set(slot::opera_cue, 1.0);
        Finish(code);
        Rumble(code);
    }
    code.Line(14);
    if (RoomIs(code, room::room_big)) {
        // Takes back the increase from RecordProgress, so a win at level 12 goes to 13 and returns
        // to 12 before last_level is copied.
        GAdd(global::current_level, -1.0);
        GSet(global::last_chapter, GReal(global::current_chapter));
        GSet(global::last_level, GReal(global::current_level));
    }
    code.Line(15);
    if (RoomIs(code, room::room_triangleprince)) {
        GSet(global::chapter3_unlocked, 1.0);
        GSet(global::current_chapter, 3.0);
        GSet(global::current_level, 1.0);
        GSet(global::last_chapter, GReal(global::current_chapter));
        GSet(global::last_level, GReal(global::current_level));
        if (Real_IsZero(GReal(global::no_trophy))) Unlock(code, "CHAPTER2");
    }
    code.Line(16);
    // Rooms with an ending of their own. A new special room has to be added here as well as
    // getting its block, or the standard prompt and rumble would run on top of it.
    const bool ownEnding = RoomIs(code, room::room_big) || RoomIs(code, room::room_triangleprince) ||
                           RoomIs(code, room::rooster) || RoomIs(code, room::room_electricfence) ||
                           RoomIs(code, room::room_electricfence_ngp);
    // The cue is read from the level controller, not from the caller. The room test comes first,
    // so in the rooster room, where another controller runs this script, it is not looked up.
    if (!ownEnding && !Cell_True(Target_Get(obj::obj_level_controller, slot::opera_cue).value)) {
        Finish(code);
        code.Run(ksl_Script_level_controller_complete_roomTypeSound);
        code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_pressA);
        Rumble(code);
    }
    code.Line(17);
    if (RoomIs(code, room::room_big)) {
        // The block leaves gameState alone and does not call Finish: play goes on with the snake
        // controller, and setting shake is enough to latch the win.
        const HeldValue shake = code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_screenShake);
        Target_SetReal(shake.Real(), slot::shakeAmt, 10.0);
        for (WithBlock with(Real_TruncateToInt32(shake.Real()), code.self, code.other); with.Active(); with.Next())
            menu_input::SetAlarm(code, 0, 20.0);
        const HeldValue snake =
            code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_big_shmupsnake_controller);
        const CallArgument checkpoint("checkpoint");
        // Written after instance_create, so it replaces any state given by the snake controller's
        // own Create event.
        Target_Set(snake.Real(), slot::state, *checkpoint.Get());
        code.Set(slot::shake, 1.0);
    }
    code.Line(18);
    if (RoomIs(code, room::room_triangleprince)) {
        code.Set(slot::timer_active, 0.0);
        DestroyAll(code, obj::obj_tracker_enemy);
        if (!code.Call(fn::instance_exists, obj::obj_radial_blur).True())
            code.Set(slot::bb, code.Call(fn::instance_create, 0, 0, obj::obj_radial_blur).value);
        if (!code.Call(fn::audio_is_playing, snd::snd_bomb).True())
            code.Call(fn::audio_play_sound, snd::snd_bomb, 20, false);
        if (!Cell_True(G(global::time_mode))) {
            // Slows the whole room before the triangles' alarm is worked out below, so five times
            // the room speed is 125 steps, still five seconds of real time.
            code.SetBuiltin(var::room_speed, 25.0);
            code.Run(ksl_Script_music_change_track, Cell_Element(G(global::music_track), Element(6)), 8000, 10000, 0);
            // GameMaker takes the fade length in milliseconds, so the music dies away over eight
            // seconds.
            if (code.Call(fn::audio_is_playing, snd::snd_music4).True())
                code.Call(fn::audio_sound_gain, snd::snd_music4, 0, 8000);
            for (WithBlock with(obj::obj_growing_triangle, code.self, code.other); with.Active(); with.Next()) {
                code.Set(slot::complete, 1.0);
                menu_input::SetAlarm(code, 0, menu_input::RoomSpeed(code) * 5.0);
            }
        } else {
            // Time mode skips the slow ending: the prompt appears and the game is complete at
            // once.
            code.Call(fn::instance_create, 0, 0, obj::obj_pressA);
            Cell_Set(G(global::gameState), "complete");
        }
        // From here on the clearing is common to both modes, and shake is set by hand because this
        // ending does not go through Finish.
        StopProjectiles(code);
        DestroyAll(code, obj::obj_projectileSeeking);
        DestroyAll(code, obj::obj_triangle_goon_multi);
        code.Set(slot::shake, 1.0);
        for (int32_t object : {obj::obj_path_multi, obj::obj_bigTurtle_multi, obj::obj_circleEnemy,
                               obj::obj_pathEnemy_multi, obj::obj_three_snake_spawner, obj::obj_aim_multi})
            DestroyAll(code, object);
        if (Real_IsZero(GReal(global::no_trophy))) Unlock(code, "CHAPTER2");
    }
    code.Line(19);
    if (RoomIs(code, room::rooster)) {
        GSet(global::current_level, 9.0);
        GSet(global::current_chapter, 3.0);
        GSet(global::last_level, 9.0);
        GSet(global::last_chapter, 3.0);
        if (Cell_True(G(global::rooster100))) {
            if (code.Call(fn::instance_exists, obj::obj_projectile_controller).True()) StopProjectiles(code);
            Cell_Set(G(global::gameState), "complete");
            Unlock(code, "ROOSTER100");
            code.Set(slot::shake, 1.0);
            code.Call(fn::instance_create, code.self->x, code.self->y, obj::obj_pressA);
            Rumble(code);
            // Wipes the 9 and 3 written above once the full run is won. With current_chapter at 0,
            // neither of the chapter tallies at the end of the script applies.
            for (int32_t cleared : {global::current_level, global::current_chapter, global::last_level,
                                    global::last_chapter})
                GSet(cleared, 0.0);
        }
    }
}

// Counts the won levels afresh from the completion marks, from level 0 up to maxLevels - 1, so
// replays can't inflate the total: marks 1, 0, 1, 1 give 3. The sum is kept in an instance slot
// because the caller reads it afterwards for the achievements.
void ChapterTally(GameCode& code, int32_t chapter, int32_t maxLevels, int32_t levelsComplete)
{
    code.Set(slot::_levels_completed, 0.0);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), GReal(maxLevels)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        code.Set(slot::_levels_completed,
                 code.Real(slot::_levels_completed) +
                     Cell_ElementReal(G(global::chap_room), Element2(chapter, code.Real(slot::i))));
    GSet(levelsComplete, code.Real(slot::_levels_completed));
}

}  // namespace

void ksl_Script_level_controller_complete_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t,
                                                     ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_level_controller_complete_controller");
    code.Line(1);
    // The latch: a win already handled leaves shake set, and later calls stop here before they can
    // count the level again.
    if (!Real_IsZero(code.Real(slot::shake))) return;
    code.Line(2);
    // Saved before anything is changed, since RecordProgress and RoomEndings both move the live
    // globals while the tables and some endings still need the level that was won.
    code.Set(slot::g_current_chapter, G(global::current_chapter));
    code.Set(slot::g_current_level, G(global::current_level));
    code.Set(slot::g_hard_mode, G(global::hard_mode));
    code.Set(slot::g_coop_mode, G(global::coop_mode));
    // Chapter 0 has nothing to record, but its room endings still run.
    if (!Real_IsZero(code.Real(slot::g_current_chapter))) RecordProgress(code);
    RoomEndings(code);
    code.Line(20);
    const bool noTrophy = !Real_IsZero(GReal(global::no_trophy));
    // Reads the live chapter, so an ending that has just moved the player elsewhere decides which
    // tally is made.
    if (Real_Equal(GReal(global::current_chapter), 4.0)) {
        ChapterTally(code, 4, global::chap4_max_levels, global::chap4_levels_complete);
        code.Line(21);
        // An exact match is enough because one call marks at most one level, so the total climbs
        // by one at a time. It also holds on a replay while the total stays at 15, and the unlock
        // is then asked for again.
        if (Real_Equal(code.Real(slot::_levels_completed), 15.0) && !noTrophy) Unlock(code, "HG15");
        code.Line(22);
        if (Real_Equal(code.Real(slot::_levels_completed), 25.0) && !noTrophy) {
            for (WithBlock with(obj::obj_globalvars, code.self, code.other); with.Active(); with.Next())
                menu_input::SetAlarm(code, 10, 5.0);
            Unlock(code, "HG25");
        }
    }
    code.Line(23);
    if (Real_Equal(GReal(global::current_chapter), 5.0)) {
        ChapterTally(code, 5, global::chap5_max_levels, global::chap5_levels_complete);
        code.Line(24);
        if (Real_Equal(code.Real(slot::_levels_completed), 25.0) && !noTrophy) Unlock(code, "HGPLUS25");
    }
}
