// Listener masks and listener information, sync groups, streams made at run time and the debug
// overlays' switches.
#include "audio/audio_builtin_support.h"
#include "audio/audio_debug_overlay.h"
#include "audio/audio_emitters.h"
#include "audio/created_streams.h"
#include "audio/sync_groups.h"

namespace {

// SetMask goes through uint32_t, so a mask with its top bit set reads as a positive number: -1
// comes back as 4294967295.
void SoundGetListenerMask(ScriptValue& r, AudioArgs a) { SetMask(r, Audio_GetVoiceListenerMask(IntArg(a, 0))); }
void SoundSetListenerMask(ScriptValue&, AudioArgs a) { Audio_SetVoiceListenerMask(IntArg(a, 0), IntArg(a, 1)); }
void EmitterGetListenerMask(ScriptValue& r, AudioArgs a) { SetMask(r, Audio_EmitterGetListenerMask(IntArg(a, 0))); }
void EmitterSetListenerMask(ScriptValue&, AudioArgs a) { Audio_EmitterSetListenerMask(IntArg(a, 0), IntArg(a, 1)); }
// No index is taken here or in audio_set_listener_mask, whose argument 0 is the mask itself; the
// sound and emitter setters have the mask as argument 1.
void GetListenerMask(ScriptValue& r, AudioArgs) { SetMask(r, Audio_GetListenerMask()); }
void SetListenerMask(ScriptValue&, AudioArgs a) { Audio_SetListenerMask(IntArg(a, 0)); }
void GetListenerInfo(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetListenerInfo(IntArg(a, 0))); }
// There is one listener.
void GetListenerCount(ScriptValue& r, AudioArgs) { r.SetReal(1); }
// The switch is on only above 0, so 0 and negative numbers both pass false.
void CreateSyncGroup(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_CreateSyncGroup(IntArg(a, 0) > 0)); }
void DestroySyncGroup(ScriptValue&, AudioArgs a) { Audio_DestroySyncGroup(IntArg(a, 0)); }
// Called with four arguments, of which only the group and the sound are read.
void PlayInSyncGroup(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_PlayInSyncGroup(IntArg(a, 0), IntArg(a, 1))); }
void StartSyncGroup(ScriptValue&, AudioArgs a) { Audio_StartSyncGroup(IntArg(a, 0)); }
void PauseSyncGroup(ScriptValue&, AudioArgs a) { Audio_PauseSyncGroup(IntArg(a, 0)); }
void ResumeSyncGroup(ScriptValue&, AudioArgs a) { Audio_ResumeSyncGroup(IntArg(a, 0)); }
void StopSyncGroup(ScriptValue&, AudioArgs a) { Audio_StopSyncGroup(IntArg(a, 0)); }
void SyncGroupGetTrackPos(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_SyncGroupGetTrackPos(IntArg(a, 0))); }
// Passing -1 switches the overlay off. The call replaces the whole flags word, so it also ends the
// table that audio_debug turned on.
void SyncGroupDebug(ScriptValue&, AudioArgs a) { Audio_SetSyncGroupDebug(IntArg(a, 0)); }
void SyncGroupIsPlaying(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_SyncGroupIsPlaying(IntArg(a, 0))); }
// The one handler in this table that reads text; the others that take arguments read integers.
void CreateStream(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_CreateStream(Arg_GetString(a, 0))); }
void DestroyStream(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_DestroyStream(IntArg(a, 0))); }
// On only above 0. Either way the whole flags word is replaced, so audio_debug(0) also hides the
// sync-group overlay.
void Debug(ScriptValue&, AudioArgs a) { Audio_SetDebug(IntArg(a, 0) > 0); }

// The count is what a call passes, which can exceed what the handler reads:
// audio_play_in_sync_group has 4 but reads only 0 and 1. It must not fall below the highest index
// read plus one, so audio_sound_set_listener_mask needs its 2.
constexpr BuiltinRow kRows[] = {
    {"audio_sound_get_listener_mask", AudioBuiltin<SoundGetListenerMask>, 1},
    {"audio_sound_set_listener_mask", AudioBuiltin<SoundSetListenerMask>, 2},
    {"audio_emitter_get_listener_mask", AudioBuiltin<EmitterGetListenerMask>, 1},
    {"audio_emitter_set_listener_mask", AudioBuiltin<EmitterSetListenerMask>, 2},
    {"audio_get_listener_mask", AudioBuiltin<GetListenerMask>, 0},
    {"audio_set_listener_mask", AudioBuiltin<SetListenerMask>, 1},
    {"audio_get_listener_info", AudioBuiltin<GetListenerInfo>, 1},
    {"audio_get_listener_count", AudioBuiltin<GetListenerCount>, 0},
    {"audio_create_sync_group", AudioBuiltin<CreateSyncGroup>, 1},
    {"audio_destroy_sync_group", AudioBuiltin<DestroySyncGroup>, 1},
    {"audio_play_in_sync_group", AudioBuiltin<PlayInSyncGroup>, 4},
    {"audio_start_sync_group", AudioBuiltin<StartSyncGroup>, 1},
    {"audio_pause_sync_group", AudioBuiltin<PauseSyncGroup>, 1},
    {"audio_resume_sync_group", AudioBuiltin<ResumeSyncGroup>, 1},
    {"audio_stop_sync_group", AudioBuiltin<StopSyncGroup>, 1},
    {"audio_sync_group_get_track_pos", AudioBuiltin<SyncGroupGetTrackPos>, 1},
    {"audio_sync_group_debug", AudioBuiltin<SyncGroupDebug>, 1},
    {"audio_sync_group_is_playing", AudioBuiltin<SyncGroupIsPlaying>, 1},
    {"audio_create_stream", AudioBuiltin<CreateStream>, 1},
    {"audio_destroy_stream", AudioBuiltin<DestroyStream>, 1},
    {"audio_debug", AudioBuiltin<Debug>, 1},
};

}  // namespace

// Audio_RegisterBuiltins calls this last, after the recording rows, so a row added at the end of
// this table becomes the last of that run.
void AudioBuiltins_RegisterMasksAndSyncGroups() { Code_Function_RegisterRows(kRows); }
