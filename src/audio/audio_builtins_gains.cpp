// The retired music rows, gains, pitches, lengths, emitter and listener read-outs, master gain,
// names and track positions.
#include "audio/audio_builtin_support.h"
#include "audio/audio_emitter.h"
#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"
#include "core/console.h"
#include "core/value_string.h"

namespace {

// The music rows of an older audio system: each only says so.
void PlayMusic(ScriptValue&, AudioArgs) { DebugConsole.Output("audio_play_music :: deprecated function\n"); }
void StopMusic(ScriptValue&, AudioArgs) { DebugConsole.Output("audio_stop_music :: deprecated function\n"); }
void PauseMusic(ScriptValue&, AudioArgs) { DebugConsole.Output("audio_pause_music :: deprecated function\n"); }
void ResumeMusic(ScriptValue&, AudioArgs) { DebugConsole.Output("audio_resume_music :: deprecated function\n"); }
void MusicIsPlaying(ScriptValue& r, AudioArgs)
{
    DebugConsole.Output("audio_music_is_playing :: deprecated function\n");
    // The one retired row that writes a result: it answers 0, while the others leave what the
    // caller prepared. With audio switched off this line is not reached, and the prepared result
    // stands.
    r.SetReal(0);
}
void MusicGain(ScriptValue&, AudioArgs) { DebugConsole.Output("audio_music_gain :: deprecated function\n"); }

// The gain comes through FloatArg here but through RealArg in the emitter and master-gain
// handlers; both pass a float32 on.
void SoundGain(ScriptValue&, AudioArgs a) { Audio_SoundGain(IntArg(a, 0), FloatArg(a, 1), IntArg(a, 2)); }
void SoundPitch(ScriptValue&, AudioArgs a) { Audio_SoundPitch(IntArg(a, 0), FloatArg(a, 1)); }
void StopAll(ScriptValue&, AudioArgs) { Audio_StopAll(false); }
void SoundLength(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_SoundLength(IntArg(a, 0))); }
void EmitterGetGain(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_EmitterGetGain(IntArg(a, 0))); }
void EmitterGetPitch(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_EmitterGetPitch(IntArg(a, 0))); }

// One stored component of an emitter's position or velocity; 0 for no emitter.
template <float AudioEmitter::*component>
void EmitterGet(ScriptValue& r, AudioArgs a)
{
    const AudioEmitter* emitter = Audio_GetEmitter(IntArg(a, 0));
    // A missing emitter reads the same as one whose component is 0; audio_emitter_exists is the
    // row to ask first. The member pointer is a template argument, so the six position and
    // velocity rows share this body, and a further float field needs only a row with its own
    // instance.
    r.SetReal(emitter ? emitter->*component : 0.0f);
}

void ListenerSetPosition(ScriptValue&, AudioArgs a)
{
    // The listener number is argument 0 and the coordinates follow from 1, one place later than in
    // audio_listener_position, which takes no number and passes 0.
    Audio_ListenerSetPosition(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3));
}
void ListenerSetVelocity(ScriptValue&, AudioArgs a)
{
    Audio_ListenerSetVelocity(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3));
}
void ListenerSetOrientation(ScriptValue&, AudioArgs a)
{
    // Six reals follow the listener number, so the highest index read is 6 and the row must keep
    // its count of 7.
    Audio_ListenerSetOrientation(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3), RealArg(a, 4),
                                 RealArg(a, 5), RealArg(a, 6));
}
void ListenerGetData(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_ListenerGetData(IntArg(a, 0))); }
void SetMasterGain(ScriptValue&, AudioArgs a) { Audio_SetMasterGain(IntArg(a, 0), RealArg(a, 1)); }
void GetMasterGain(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetMasterGain(IntArg(a, 0))); }
void SoundGetGain(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetSoundGain(IntArg(a, 0))); }
void SoundGetPitch(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetSoundPitch(IntArg(a, 0))); }
// The string lives at least to the end of this statement, so the c_str() pointer holds during the
// call; keeping only the pointer for a later statement could leave it dangling.
void GetName(ScriptValue& r, AudioArgs a) { ScriptValue_SetString(r, Audio_GetName(IntArg(a, 0)).c_str()); }
void SetTrackPosition(ScriptValue&, AudioArgs a) { Audio_SetTrackPos(IntArg(a, 0), FloatArg(a, 1)); }
void GetTrackPosition(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetTrackPos(IntArg(a, 0))); }

// Each row holds the script name, the wrapped handler and the argument count. The handlers read by
// position without checking a count, so the count must be at least the highest index read plus
// one: audio_sound_gain reads 0 to 2 and has 3. A handler listed without the AudioBuiltin wrapper
// would miss the audio-off test.
constexpr BuiltinRow kRows[] = {
    {"audio_play_music", AudioBuiltin<PlayMusic>, 2},
    {"audio_stop_music", AudioBuiltin<StopMusic>, 0},
    {"audio_pause_music", AudioBuiltin<PauseMusic>, 0},
    {"audio_resume_music", AudioBuiltin<ResumeMusic>, 0},
    {"audio_music_is_playing", AudioBuiltin<MusicIsPlaying>, 0},
    {"audio_music_gain", AudioBuiltin<MusicGain>, 2},
    {"audio_sound_gain", AudioBuiltin<SoundGain>, 3},
    {"audio_sound_pitch", AudioBuiltin<SoundPitch>, 2},
    {"audio_stop_all", AudioBuiltin<StopAll>, 0},
    {"audio_sound_length", AudioBuiltin<SoundLength>, 1},
    {"audio_emitter_get_gain", AudioBuiltin<EmitterGetGain>, 1},
    {"audio_emitter_get_pitch", AudioBuiltin<EmitterGetPitch>, 1},
    {"audio_emitter_get_x", AudioBuiltin<EmitterGet<&AudioEmitter::x>>, 1},
    {"audio_emitter_get_y", AudioBuiltin<EmitterGet<&AudioEmitter::y>>, 1},
    {"audio_emitter_get_z", AudioBuiltin<EmitterGet<&AudioEmitter::z>>, 1},
    {"audio_emitter_get_vx", AudioBuiltin<EmitterGet<&AudioEmitter::vx>>, 1},
    {"audio_emitter_get_vy", AudioBuiltin<EmitterGet<&AudioEmitter::vy>>, 1},
    {"audio_emitter_get_vz", AudioBuiltin<EmitterGet<&AudioEmitter::vz>>, 1},
    {"audio_listener_set_position", AudioBuiltin<ListenerSetPosition>, 4},
    {"audio_listener_set_velocity", AudioBuiltin<ListenerSetVelocity>, 4},
    {"audio_listener_set_orientation", AudioBuiltin<ListenerSetOrientation>, 7},
    {"audio_listener_get_data", AudioBuiltin<ListenerGetData>, 1},
    {"audio_set_master_gain", AudioBuiltin<SetMasterGain>, 2},
    {"audio_get_master_gain", AudioBuiltin<GetMasterGain>, 1},
    {"audio_sound_get_gain", AudioBuiltin<SoundGetGain>, 1},
    {"audio_sound_get_pitch", AudioBuiltin<SoundGetPitch>, 1},
    {"audio_get_name", AudioBuiltin<GetName>, 1},
    {"audio_sound_set_track_position", AudioBuiltin<SetTrackPosition>, 2},
    {"audio_sound_get_track_position", AudioBuiltin<GetTrackPosition>, 1},
};

}  // namespace

// The order of the table is part of the family's order, so a row inserted or moved here shifts the
// ones after it.
void AudioBuiltins_RegisterGainsAndPositions() { Code_Function_RegisterRows(kRows); }
