// The music table and its cross-fading track change, the walls' paint sounds, the four notes of
// obj_start_sound after a level and obj_whatisthislevel's fade of the background sound.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace snd = game_sound;

// music_track, by index.
constexpr int32_t kMusicTable[] = {
    snd::snd_bgSound,       snd::snd_bgSound_gdg,      snd::snd_bgSound3,        snd::snd_egg_birth,
    snd::snd_morerooster,   snd::snd_defeat,           snd::snd_climbing_music,  snd::snd_music4,
    snd::snd_festival_music, snd::snd_music_lifeisalie, snd::snd_vibrating_square, snd::snd_acapella_jazz,
    snd::snd_ohgus,         snd::snd_morerooster,      snd::snd_color_change_1,  snd::snd_shepardtone,
    snd::snd_bgSound2,      snd::snd_optimism,         snd::snd_intro_01,        snd::snd_intro_08,
    snd::snd_music3,        snd::snd_music2,           snd::snd_music5,          snd::snd_credits,
    snd::snd_youdonegood,   snd::snd_music1,           snd::snd_hello,           snd::snd_fastAss,
    snd::snd_bgSound,       snd::snd_merged_bgSound,
};
// Taken from the array itself, so the filling loop in ksl_Script_music_list follows when a row is
// added or removed.
constexpr int32_t kMusicTableSize = int32_t(sizeof kMusicTable / sizeof kMusicTable[0]);
// The rows are addressed by position, so a sound may stand in two of them: snd_bgSound is both 0
// and 28, snd_morerooster both 4 and 13. Dropping a repeat would shift each index after it.
static_assert(kMusicTableSize == 30);

// A paint sound: one of the sounds at random, at priority 5, at a random pitch.
void PaintSound(GameCode& code, const HeldValue& chosen)
{
    code.Line(1);
    // The pick passes through the instance variable, which the play call below reads back, so this
    // has to come first.
    code.Set(slot::d, chosen.value);
    code.Line(2);
    // The handle of this one playing voice is kept, so that the pitch below changes it alone and
    // not other voices of the same sound.
    code.Set(slot::audio, code.Call(fn::audio_play_sound, code.Var(slot::d), 5, false).value);
    code.Line(3);
    // 1 is the recorded pitch, 0.75 is lower and 2 an octave up. The range is lopsided: about four
    // plays in five come out higher than recorded. This is the second random draw, after the
    // caller's choose.
    code.Call(fn::audio_sound_pitch, code.Var(slot::audio), code.Call(fn::random_range, 0.75, 2));
}

// obj_start_sound's emitters and note arrays.
constexpr int32_t kNotes[] = {snd::snd_highB, snd::snd_highG, snd::snd_lowD, snd::snd_lowG};
// Alarm_3 passes this length, 6, to PlayNote as a plain number; change both together.
constexpr int32_t kFace3[] = {snd::snd_rattler1, snd::snd_rattler2, snd::snd_rattler3,
                              snd::snd_rattler4, snd::snd_rattler5, snd::snd_rattler6};
// Alarm_4 passes this length, 5, in the same way.
constexpr int32_t kFace4[] = {snd::snd_string1_1, snd::snd_string1_2, snd::snd_string1_3, snd::snd_string1_4,
                              snd::snd_string1_5};

// Plays array[random(n)] once on the emitter, at priority 10.
void PlayNote(CInstance* self, CInstance* other, const char* entry, int32_t emitter, int32_t array, double n)
{
    GameCode code(self, other, entry);
    code.Line(1);
    // The fraction is cut off, so with n = 4 a draw of 0.9 picks element 0 and 3.7 picks element
    // 3. For an even spread n has to equal the number of elements Create stored.
    const int32_t pick = Real_TruncateToInt32(code.Call(fn::random, n).Real());
    // emitter and array are slot numbers; the emitter's id and the sounds are read from the
    // instance here. Playing on the emitter lets Step_0 go on moving and pitching the note while
    // it sounds.
    code.Call(fn::audio_play_sound_on, code.Var(emitter), Cell_Element(code.Var(array), Element(pick)), false, 10);
}

}  // namespace

void ksl_Script_music_list(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_music_list");
    code.Line(1);
    Cell_Set(Global_Cell(global::room_type), 0.0);
    code.Line(2);
    ScriptValue& table = Global_Cell(global::music_track);
    // Runs from 29 down to 0. A GameMaker array grows to the highest index written, so the first
    // write gives the table its full length and the others land inside it.
    for (int32_t index = kMusicTableSize - 1; index >= 0; --index) Cell_SetElement(table, Element(index), kMusicTable[index]);
    code.Line(3);
    // Entry 3 is snd_egg_birth. It is only recorded as current, not started; the first track
    // change will fade it out.
    Cell_Set(Global_Cell(global::music_current_track), Cell_Element(table, Element(3)));
    code.Line(4);
    // Reads the global set just above, so the two start out equal only in this order.
    Cell_Set(Global_Cell(global::stop_sound), Global_Cell(global::music_current_track));
}

// music_change_track(sound, fade-out ms, fade-in ms, gain): a track that already plays only glides
// to the new gain; otherwise the current track fades out and is queued on the set-up object to be
// stopped after its fade-out in steps, and the new one starts looping from gain 0.
void ksl_Script_music_change_track(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_music_change_track");
    // The track and the fade-in time are handed on as they came; the fade-out time and the gain
    // are turned into numbers because they are calculated with below.
    const ScriptValue& track = *arguments[0];
    const double fadeOut = Cell_Real(*arguments[1]);
    const ScriptValue& fadeIn = *arguments[2];
    const double gain = Cell_Real(*arguments[3]);
    code.Line(1);
    // This path returns before the queue and the current track are touched, so asking again for
    // the running track changes nothing but its loudness.
    if (code.Call(fn::audio_is_playing, track).True()) {
        code.Line(2);
        // The caller's gain is relative to the player's music volume: 0.8 at a volume of 0.5
        // glides to 0.4.
        code.Call(fn::audio_sound_gain, track, gain * Global_Real(global::music_volume), fadeIn);
        return;
    }
    code.Line(4);
    // music_current_track still names the old track here and must keep doing so until it has been
    // queued below.
    code.Call(fn::audio_sound_gain, Global_Cell(global::music_current_track), 0, fadeOut);
    code.Line(5);
    // The fade is given in milliseconds but the queue counts in steps: 2000 ms at a room speed of
    // 60 makes 120. A fraction is kept.
    const double steps = fadeOut / 1000.0 * code.BuiltinReal(var::room_speed);
    // A fade to gain 0 leaves the voice playing silently, hence the queue. The three lists run in
    // parallel: one entry goes to each, so the same position in all of them describes one track,
    // with its limit in steps and a count starting at 0.
    code.Call(fn::ds_list_add, Target_Get(game_object::obj_globalvars, slot::sound_list),
              Global_Cell(global::music_current_track));
    code.Call(fn::ds_list_add, Target_Get(game_object::obj_globalvars, slot::sound_list_timer), steps);
    code.Call(fn::ds_list_add, Target_Get(game_object::obj_globalvars, slot::sound_list_count), 0);
    code.Line(6);
    code.Call(fn::audio_play_sound, track, 0, true);
    code.Line(7);
    // Silences the new track at once. Without it the glide below would start from the gain the
    // sound already has, and there would be no fade-in.
    code.Call(fn::audio_sound_gain, track, 0, 0);
    code.Line(8);
    code.Call(fn::audio_sound_gain, track, gain * Global_Real(global::music_volume), fadeIn);
    code.Line(9);
    // Comes last, since the fade-out and the queue above needed the previous track.
    Cell_Set(Global_Cell(global::music_current_track), track);
}

void ksl_Script_wall_paintSound_blipBlop(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_paintSound_blipBlop");
    // choose gives each of its arguments the same chance, so a further sound only needs adding to
    // the list.
    PaintSound(code, code.Call(fn::choose, snd::snd_blipBlop1, snd::snd_blipBlop2, snd::snd_blipBlop3, snd::snd_blipBlop4,
                               snd::snd_blipBlop5, snd::snd_blipBlop6, snd::snd_blipBlop7, snd::snd_blipBlop8));
}

void ksl_Script_wall_paintSound_hum(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_wall_paintSound_hum");
    PaintSound(code, code.Call(fn::choose, snd::snd_hum_1, snd::snd_hum_2, snd::snd_hum_3, snd::snd_hum_4, snd::snd_hum_5,
                               snd::snd_hum_6, snd::snd_hum_7));
}

void ksl_Object_obj_start_sound_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_start_sound_Create_0");
    code.Line(1);
    // Stores the sounds from element 0 upward in an instance array, leaving no gaps for PlayNote's
    // random index to hit.
    const auto fill = [&code](int32_t array, const auto& sounds) {
        int32_t index = 0;
        for (int32_t sound : sounds) Cell_SetElement(code.Var(array), Element(index++), sound);
    };
    fill(slot::snd, kNotes);
    fill(slot::snd_face3, kFace3);
    fill(slot::snd_face4, kFace4);
    code.Line(2);
    // The ids go into four neighbouring slots starting at s_emit1. The alarms, Step_0 and
    // Destroy_0 reach them by the same offsets 0 to 3.
    for (int32_t emitter = 0; emitter < 4; ++emitter) code.Set(slot::s_emit1 + emitter, code.Call(fn::audio_emitter_create).value);
    code.Line(3);
    // 1 leaves a note as recorded. Step_0 applies these variables again on every step, so a later
    // change to one is heard at once.
    for (int32_t pitch = 0; pitch < 4; ++pitch) code.Set(slot::pitch1 + pitch, 1.0);
    code.Line(4);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // The seconds become steps: at a room speed of 60, alarm 0 fires after 120, alarm 2 after 144,
    // alarm 3 after 156 and alarm 4 after 180. Alarm 1 ends the object after 480, five seconds
    // after the last note starts.
    const struct {
        int32_t alarm;
        double seconds;
    } alarms[] = {{0, 2.0}, {2, 2.4}, {3, 2.6}, {4, 3.0}, {1, 8.0}};
    for (const auto& alarm : alarms) code.SetBuiltin(var::alarm, roomSpeed * alarm.seconds, Element(alarm.alarm));
}

void ksl_Object_obj_start_sound_Alarm_0(CInstance* self, CInstance* other)
{
    PlayNote(self, other, "ksl_Object_obj_start_sound_Alarm_0", slot::s_emit1, slot::snd, 4);
}

// Draws from the same four notes as Alarm_0, independently, so both may pick the same one. Its own
// emitter lets the two overlap.
void ksl_Object_obj_start_sound_Alarm_2(CInstance* self, CInstance* other)
{
    PlayNote(self, other, "ksl_Object_obj_start_sound_Alarm_2", slot::s_emit1 + 1, slot::snd, 4);
}

void ksl_Object_obj_start_sound_Alarm_3(CInstance* self, CInstance* other)
{
    PlayNote(self, other, "ksl_Object_obj_start_sound_Alarm_3", slot::s_emit1 + 2, slot::snd_face3, 6);
}

void ksl_Object_obj_start_sound_Alarm_4(CInstance* self, CInstance* other)
{
    PlayNote(self, other, "ksl_Object_obj_start_sound_Alarm_4", slot::s_emit1 + 3, slot::snd_face4, 5);
}

void ksl_Object_obj_start_sound_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_start_sound_Alarm_1");
    code.Line(1);
    // Destroying the instance runs Destroy_0, which frees the emitters.
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_start_sound_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_start_sound_Step_0");
    code.Line(1);
    // The position can only be read while a player exists; without one the emitters stay where
    // they were last put.
    if (code.Call(fn::instance_exists, game_object::obj_player).True()) {
        code.Line(2);
        for (int32_t emitter = 0; emitter < 4; ++emitter)
            code.Call(fn::audio_emitter_position, code.Var(slot::s_emit1 + emitter),
                      Target_GetBuiltin(game_object::obj_player, var::x), Target_GetBuiltin(game_object::obj_player, var::y), 0);
    }
    code.Line(3);
    // Outside the player test, so the pitches apply with or without a player.
    for (int32_t emitter = 0; emitter < 4; ++emitter)
        code.Call(fn::audio_emitter_pitch, code.Var(slot::s_emit1 + emitter), code.Var(slot::pitch1 + emitter));
}

void ksl_Object_obj_start_sound_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_start_sound_Destroy_0");
    code.Line(1);
    // Audio emitters do not go away with the instance that made them, and their ids are held in
    // these slots, so they are released here.
    for (int32_t emitter = 0; emitter < 4; ++emitter) code.Call(fn::audio_emitter_free, code.Var(slot::s_emit1 + emitter));
}

// Room end of obj_start_sound and of obj_whatisthislevel: nothing.
void ksl_Object_obj_start_sound_Other_5(CInstance*, CInstance*) {}
void ksl_Object_obj_whatisthislevel_Other_5(CInstance*, CInstance*) {}

void ksl_Object_obj_whatisthislevel_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_whatisthislevel_Other_4");
    code.Line(1);
    // Glides to silence over ten seconds. The sound is not stopped and goes on playing at gain 0.
    if (code.Call(fn::audio_is_playing, snd::snd_bgSound).True()) code.Call(fn::audio_sound_gain, snd::snd_bgSound, 0, 10000);
}
