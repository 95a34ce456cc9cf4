/*
 * Turns the legacy sound script calls into actions on the sound table and the playing layer. The
 * handlers check that the legacy system is in use, look the sound up by index and pass its file
 * name and handle on; asking for the handle loads the sound if that has not happened yet. Calls
 * with no hardware step share one template driven by a parameter table. That table is tied to the
 * registration rows by position, so the two have to be edited together.
 */
#include "audio/legacy/legacy_sound_builtins.h"

#include <string>

#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/runner_options.h"
#include "core/value.h"

namespace {

using Args = ScriptValue*;

// While the game uses the audio system, or audio is off, the legacy rows do nothing.
bool Inactive() { return Audio_SystemIsNew() != 0 || g_RunnerOptions.noAudio; }

// Null comes back for an index outside the table and for an empty slot alike, so callers have to
// test the result even after the report.
CLegacySound* SoundOrReport(int32_t index)
{
    CLegacySound* sound = Sound_Get(index);
    if (!sound) Error_ReportRuntime("Sound does not exist.", false);
    return sound;
}

void Play(Args args, bool loop)
{
    if (Inactive()) return;
    CLegacySound* sound = SoundOrReport(Arg_GetInt32(args, 0));
    if (!sound) return;
    // Fetched once, since this may load the sound, and both steps below need the same handle.
    const int32_t handle = sound->GetHandle();
    LegacySound_Loop(sound->fileName, handle, loop);
    // Puts back the sound's own volume, because sound_fade may have left the hardware at another
    // level.
    LegacySound_SetVolume(handle, sound->volume, 1);
}

void sound_play(ScriptValue&, CInstance*, CInstance*, int32_t, Args args) { Play(args, false); }
void sound_loop(ScriptValue&, CInstance*, CInstance*, int32_t, Args args) { Play(args, true); }

void sound_stop(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // Read before the activity test, so the getter runs even while the legacy rows do nothing.
    const int32_t index = Arg_GetInt32(args, 0);
    if (Inactive()) return;
    CLegacySound* sound = SoundOrReport(index);
    if (sound) LegacySound_Stop(sound->fileName, sound->GetHandle());
}

void sound_stop_all(ScriptValue&, CInstance*, CInstance*, int32_t, Args)
{
    if (!Inactive()) LegacySound_StopAll();
}

void sound_isplaying(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // Leaves `result` untouched, so the caller's value stands.
    if (Inactive()) return;
    // A missing sound simply answers 0; nothing is reported, unlike in sound_play and sound_stop.
    CLegacySound* sound = Sound_Get(Arg_GetInt32(args, 0));
    result.SetReal(sound && LegacySound_IsPlaying(sound->fileName, sound->GetHandle()) ? 1.0 : 0.0);
}

void sound_volume(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (Inactive()) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const double volume = Arg_GetReal(args, 1);
    CLegacySound* sound = SoundOrReport(index);
    if (!sound) return;
    // Stored as well as applied, so that later plays start at this volume.
    sound->volume = volume;
    LegacySound_SetVolume(sound->GetHandle(), volume, 1);
}

void sound_fade(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (Inactive()) return;
    const int32_t index = Arg_GetInt32(args, 0);
    const double volume = Arg_GetReal(args, 1);
    const int32_t time = Arg_GetInt32(args, 2);
    CLegacySound* sound = SoundOrReport(index);
    // The target is not stored in the sound, so the next sound_play returns to the stored volume.
    if (sound) LegacySound_SetVolume(sound->GetHandle(), volume, time);
}

void sound_background_tempo(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    // The value is read and dropped; the read only lets the getter check the argument.
    if (!Inactive()) Arg_GetReal(args, 0);
}

void sound_global_volume(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (!Inactive()) Sound_SetMasterVolume(Arg_GetFloat(args, 0));
}

void sound_set_search_directory(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    if (!Inactive()) Arg_GetString(args, 0);
}

// The panning, effect and 3D rows: this hardware layer has none of these, so each reads its
// parameters (last to second, each getter reporting its own type error), looks the sound up and
// loads it. The parameters' kinds, from the second on: 'R' real, 'I' integer.
struct AcceptedRow {
    // Letter i - 1 describes argument i, as argument 0 is the sound index. The row's argument
    // count is therefore this length plus 1: "RRRRIRI" has 7 letters and its row says 8.
    const char* parameters;
    bool onlyAudioOff;   // tested only against audio off, not against the audio system in use
};

// accepted<N> uses entry N, so inserting an entry in the middle shifts all later ones away from
// their script names.
constexpr AcceptedRow kAccepted[] = {
    {"R", false},         // sound_pan
    {"I", false},         // sound_effect_set
    {"RRRRIRI", false},   // sound_effect_chorus
    {"RRRRRR", false},    // sound_effect_compressor
    {"RRRRI", false},     // sound_effect_echo
    {"RRRRIRI", false},   // sound_effect_flanger
    {"II", false},        // sound_effect_gargle
    {"RRR", false},       // sound_effect_equalizer
    {"RRRR", false},      // sound_effect_reverb
    {"RRR", false},       // sound_3d_set_sound_position
    {"RRR", true},        // sound_3d_set_sound_velocity
    {"RR", true},         // sound_3d_set_sound_distance
    {"RRRIIR", true},     // sound_3d_set_sound_cone
};

template <int Row>
void accepted(ScriptValue&, CInstance*, CInstance*, int32_t, Args args)
{
    constexpr AcceptedRow row = kAccepted[Row];
    // With onlyAudioOff set, the row goes on to read, look up and load even while the game uses
    // the audio system.
    if (row.onlyAudioOff ? g_RunnerOptions.noAudio : Inactive()) return;
    // For "RRRRI" this reads argument 5 as an integer, then 4 down to 1 as reals; the sound index
    // comes last, below.
    for (int i = int(std::char_traits<char>::length(row.parameters)); i >= 1; --i) {
        if (row.parameters[i - 1] == 'I') Arg_GetInt32(args, i);
        else Arg_GetReal(args, i);
    }
    // Called only for its loading; the handle itself is not needed.
    if (CLegacySound* sound = SoundOrReport(Arg_GetInt32(args, 0))) sound->GetHandle();
}

constexpr BuiltinRow kLegacyRows[] = {
    {"sound_play", sound_play, 1},
    {"sound_loop", sound_loop, 1},
    {"sound_stop", sound_stop, 1},
    {"sound_stop_all", sound_stop_all, 0},
    {"sound_isplaying", sound_isplaying, 1},
    {"sound_volume", sound_volume, 2},
    {"sound_fade", sound_fade, 3},
    {"sound_pan", accepted<0>, 2},
    {"sound_background_tempo", sound_background_tempo, 1},
    {"sound_global_volume", sound_global_volume, 1},
    {"sound_set_search_directory", sound_set_search_directory, 1},
    {"sound_effect_set", accepted<1>, 2},
    {"sound_effect_chorus", accepted<2>, 8},
    {"sound_effect_compressor", accepted<3>, 7},
    {"sound_effect_echo", accepted<4>, 6},
    {"sound_effect_flanger", accepted<5>, 8},
    {"sound_effect_gargle", accepted<6>, 3},
    {"sound_effect_equalizer", accepted<7>, 4},
    {"sound_effect_reverb", accepted<8>, 5},
    {"sound_3d_set_sound_position", accepted<9>, 4},
    {"sound_3d_set_sound_velocity", accepted<10>, 4},
    {"sound_3d_set_sound_distance", accepted<11>, 3},
    {"sound_3d_set_sound_cone", accepted<12>, 7},
};

}  // namespace

void LegacySound_RegisterBuiltins() { Code_Function_RegisterRows(kLegacyRows); }
