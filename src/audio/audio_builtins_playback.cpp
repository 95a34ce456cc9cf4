// Listener and emitter placement, playing, stopping, pausing and the playing tests.
#include "audio/audio_builtin_support.h"
#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_system.h"
#include "audio/audio_voices.h"

namespace {

// The three handlers without a listener number pass 0 for it, and their coordinates start at
// argument 0. In audio_listener_set_position the same x is argument 1.
void ListenerPosition(ScriptValue&, AudioArgs a) { Audio_ListenerSetPosition(0, RealArg(a, 0), RealArg(a, 1), RealArg(a, 2)); }
void ListenerVelocity(ScriptValue&, AudioArgs a) { Audio_ListenerSetVelocity(0, RealArg(a, 0), RealArg(a, 1), RealArg(a, 2)); }
void ListenerOrientation(ScriptValue&, AudioArgs a)
{
    Audio_ListenerSetOrientation(0, RealArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3), RealArg(a, 4), RealArg(a, 5));
}
// RealArg narrows each coordinate from double to float32, so large whole numbers lose their last
// digits: 16777217 arrives as 16777216.
void EmitterPosition(ScriptValue&, AudioArgs a) { Audio_EmitterSetPosition(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3)); }
void EmitterVelocity(ScriptValue&, AudioArgs a) { Audio_EmitterSetVelocity(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3)); }
void System(ScriptValue& r, AudioArgs) { r.SetReal(Audio_SystemIsNew()); }
void EmitterCreate(ScriptValue& r, AudioArgs) { r.SetReal(Audio_EmitterCreate()); }
void EmitterFree(ScriptValue&, AudioArgs a) { Audio_EmitterFree(IntArg(a, 0)); }
// Argument 2 is a switch that is on only above 0, so -1 leaves it off. The switches of the two
// handlers below are on for any value but 0, so -1 turns them on.
void PlaySound(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_PlaySound(IntArg(a, 0), RealArg(a, 1), IntArg(a, 2) > 0)); }
// The switch comes before the real here and after it in audio_play_sound, so the argument order
// does not carry over between the two.
void PlaySoundOn(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_PlaySoundOn(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2) != 0, RealArg(a, 3))); }
void PlaySoundAt(ScriptValue& r, AudioArgs a)
{
    // Arguments 1 to 6 are reals, 7 is the switch and 8 the last real, so a value inserted among
    // them shifts both and the row's count of 9.
    r.SetReal(Audio_PlaySoundAt(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3), RealArg(a, 4), RealArg(a, 5), RealArg(a, 6),
                                IntArg(a, 7) != 0, RealArg(a, 8)));
}
void FalloffSetModel(ScriptValue&, AudioArgs a) { Audio_SetFalloffModel(IntArg(a, 0)); }
void StopSound(ScriptValue&, AudioArgs a) { Audio_StopSound(IntArg(a, 0)); }
void PauseSound(ScriptValue&, AudioArgs a) { Audio_PauseSound(IntArg(a, 0)); }
void ResumeSound(ScriptValue&, AudioArgs a) { Audio_ResumeSound(IntArg(a, 0)); }
void PauseAll(ScriptValue&, AudioArgs) { Audio_PauseAll(); }
void ResumeAll(ScriptValue&, AudioArgs) { Audio_ResumeAll(); }
void IsPlaying(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_IsPlaying(IntArg(a, 0))); }
void IsPaused(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_IsPaused(IntArg(a, 0))); }
void Exists(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_Exists(IntArg(a, 0))); }
// Fixes the index at 0 and takes the gain as argument 0; audio_set_master_gain takes the index
// first, so the gain is argument 1 there.
void MasterGain(ScriptValue&, AudioArgs a) { Audio_SetMasterGain(0, RealArg(a, 0)); }
void EmitterExists(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_EmitterExists(IntArg(a, 0))); }
// Scripts get the number Audio_GetType gives, so a changed numbering there reaches them directly.
void GetType(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetType(IntArg(a, 0))); }
void EmitterGain(ScriptValue&, AudioArgs a) { Audio_EmitterSetGain(IntArg(a, 0), RealArg(a, 1)); }
void EmitterPitch(ScriptValue&, AudioArgs a) { Audio_EmitterSetPitch(IntArg(a, 0), RealArg(a, 1)); }
void EmitterFalloff(ScriptValue&, AudioArgs a) { Audio_EmitterFalloff(IntArg(a, 0), RealArg(a, 1), RealArg(a, 2), RealArg(a, 3)); }
void ChannelNum(ScriptValue&, AudioArgs a) { Audio_SetChannelCount(IntArg(a, 0)); }

// No handler checks how many arguments came, so each count covers the highest index read:
// audio_play_sound_at reads 0 to 8 and has 9. Handlers with a count of 0 leave their argument
// parameter unnamed; giving one an argument means naming it and raising the count.
constexpr BuiltinRow kRows[] = {
    {"audio_listener_position", AudioBuiltin<ListenerPosition>, 3},
    {"audio_listener_velocity", AudioBuiltin<ListenerVelocity>, 3},
    {"audio_listener_orientation", AudioBuiltin<ListenerOrientation>, 6},
    {"audio_emitter_position", AudioBuiltin<EmitterPosition>, 4},
    {"audio_emitter_velocity", AudioBuiltin<EmitterVelocity>, 4},
    {"audio_system", AudioBuiltin<System>, 0},
    {"audio_emitter_create", AudioBuiltin<EmitterCreate>, 0},
    {"audio_emitter_free", AudioBuiltin<EmitterFree>, 1},
    {"audio_play_sound", AudioBuiltin<PlaySound>, 3},
    {"audio_play_sound_on", AudioBuiltin<PlaySoundOn>, 4},
    {"audio_play_sound_at", AudioBuiltin<PlaySoundAt>, 9},
    {"audio_falloff_set_model", AudioBuiltin<FalloffSetModel>, 1},
    {"audio_stop_sound", AudioBuiltin<StopSound>, 1},
    {"audio_pause_sound", AudioBuiltin<PauseSound>, 1},
    {"audio_resume_sound", AudioBuiltin<ResumeSound>, 1},
    {"audio_pause_all", AudioBuiltin<PauseAll>, 0},
    {"audio_resume_all", AudioBuiltin<ResumeAll>, 0},
    {"audio_is_playing", AudioBuiltin<IsPlaying>, 1},
    {"audio_is_paused", AudioBuiltin<IsPaused>, 1},
    {"audio_exists", AudioBuiltin<Exists>, 1},
    {"audio_master_gain", AudioBuiltin<MasterGain>, 1},
    {"audio_emitter_exists", AudioBuiltin<EmitterExists>, 1},
    {"audio_get_type", AudioBuiltin<GetType>, 1},
    {"audio_emitter_gain", AudioBuiltin<EmitterGain>, 2},
    {"audio_emitter_pitch", AudioBuiltin<EmitterPitch>, 2},
    {"audio_emitter_falloff", AudioBuiltin<EmitterFalloff>, 4},
    {"audio_channel_num", AudioBuiltin<ChannelNum>, 1},
};

}  // namespace

// Audio_RegisterBuiltins calls this first, so these rows come before those of its other four
// registrars.
void AudioBuiltins_RegisterPlayback() { Code_Function_RegisterRows(kRows); }
