// Listener masks and listener information, sync groups, streams made at run time and the debug
// overlays' switches.
#include "audio/audio_builtin_support.h"
#include "audio/audio_emitters.h"
#include "audio/created_streams.h"

namespace {

void SoundGetListenerMask(ScriptValue& r, AudioArgs a) { SetMask(r, Audio_GetVoiceListenerMask(IntArg(a, 0))); }
void SoundSetListenerMask(ScriptValue&, AudioArgs a) { Audio_SetVoiceListenerMask(IntArg(a, 0), IntArg(a, 1)); }
void EmitterGetListenerMask(ScriptValue& r, AudioArgs a) { SetMask(r, Audio_EmitterGetListenerMask(IntArg(a, 0))); }
void EmitterSetListenerMask(ScriptValue&, AudioArgs a) { Audio_EmitterSetListenerMask(IntArg(a, 0), IntArg(a, 1)); }
void GetListenerMask(ScriptValue& r, AudioArgs) { SetMask(r, Audio_GetListenerMask()); }
void SetListenerMask(ScriptValue&, AudioArgs a) { Audio_SetListenerMask(IntArg(a, 0)); }
void GetListenerInfo(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_GetListenerInfo(IntArg(a, 0))); }
// There is one listener.
void GetListenerCount(ScriptValue& r, AudioArgs) { r.SetReal(1); }
void CreateStream(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_CreateStream(Arg_GetString(a, 0))); }
void DestroyStream(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_DestroyStream(IntArg(a, 0))); }

constexpr BuiltinRow kRows[] = {
    {"audio_sound_get_listener_mask", AudioBuiltin<SoundGetListenerMask>, 1},
    {"audio_sound_set_listener_mask", AudioBuiltin<SoundSetListenerMask>, 2},
    {"audio_emitter_get_listener_mask", AudioBuiltin<EmitterGetListenerMask>, 1},
    {"audio_emitter_set_listener_mask", AudioBuiltin<EmitterSetListenerMask>, 2},
    {"audio_get_listener_mask", AudioBuiltin<GetListenerMask>, 0},
    {"audio_set_listener_mask", AudioBuiltin<SetListenerMask>, 1},
    {"audio_get_listener_info", AudioBuiltin<GetListenerInfo>, 1},
    {"audio_get_listener_count", AudioBuiltin<GetListenerCount>, 0},
    {"audio_create_stream", AudioBuiltin<CreateStream>, 1},
    {"audio_destroy_stream", AudioBuiltin<DestroyStream>, 1},
};

}  // namespace

void AudioBuiltins_RegisterMasksAndSyncGroups() { Code_Function_RegisterRows(kRows); }
