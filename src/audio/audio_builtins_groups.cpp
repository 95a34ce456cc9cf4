// Audio groups, buffer sounds and play queues.
#include "audio/audio_builtin_support.h"
#include "audio/audio_groups.h"
#include "audio/buffer_sounds.h"
#include "core/value_string.h"

namespace {

void GroupLoad(ScriptValue& r, AudioArgs a) { SetTruth(r, AudioGroup_LoadFile(IntArg(a, 0))); }
void GroupUnload(ScriptValue& r, AudioArgs a) { SetTruth(r, AudioGroup_Unload(IntArg(a, 0))); }
void GroupIsLoaded(ScriptValue& r, AudioArgs a) { SetTruth(r, AudioGroup_IsLoaded(IntArg(a, 0))); }
// Goes out as the number the group layer gives, not through SetTruth as the load, unload and
// is-loaded answers do.
void GroupLoadProgress(ScriptValue& r, AudioArgs a) { r.SetReal(AudioGroup_GetProgress(IntArg(a, 0))); }
void GroupName(ScriptValue& r, AudioArgs a) { ScriptValue_SetString(r, AudioGroup_GetName(IntArg(a, 0)).c_str()); }
void GroupStopAll(ScriptValue&, AudioArgs a) { Audio_GroupStopAll(IntArg(a, 0)); }
// Argument 1 is read as a float and 2 as a whole number, the same layout as audio_sound_gain with
// a group in place of the sound.
void GroupSetGain(ScriptValue&, AudioArgs a) { Audio_GroupSetGain(IntArg(a, 0), FloatArg(a, 1), IntArg(a, 2)); }
void CreateBufferSound(ScriptValue& r, AudioArgs a)
{
    // All six arguments are read as 32-bit integers and passed on in script order; none is checked
    // here, so rejecting bad values is left to Audio_CreateBufferSound.
    r.SetReal(Audio_CreateBufferSound(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), IntArg(a, 3), IntArg(a, 4), IntArg(a, 5)));
}
void FreeBufferSound(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_FreeBufferSound(IntArg(a, 0))); }
void CreatePlayQueue(ScriptValue& r, AudioArgs a) { r.SetReal(Audio_CreatePlayQueue(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2))); }
void FreePlayQueue(ScriptValue& r, AudioArgs a) { SetTruth(r, Audio_FreePlayQueue(IntArg(a, 0))); }
void QueueSound(ScriptValue& r, AudioArgs a)
{
    r.SetReal(Audio_QueueSound(IntArg(a, 0), IntArg(a, 1), IntArg(a, 2), IntArg(a, 3)));
}

// Each count is the highest index the handler reads plus one: audio_queue_sound reads 0 to 3 and
// has 4. Change both together.
constexpr BuiltinRow kRows[] = {
    {"audio_group_load", AudioBuiltin<GroupLoad>, 1},
    {"audio_group_unload", AudioBuiltin<GroupUnload>, 1},
    {"audio_group_is_loaded", AudioBuiltin<GroupIsLoaded>, 1},
    {"audio_group_load_progress", AudioBuiltin<GroupLoadProgress>, 1},
    {"audio_group_name", AudioBuiltin<GroupName>, 1},
    {"audio_group_stop_all", AudioBuiltin<GroupStopAll>, 1},
    {"audio_group_set_gain", AudioBuiltin<GroupSetGain>, 3},
    {"audio_create_buffer_sound", AudioBuiltin<CreateBufferSound>, 6},
    {"audio_free_buffer_sound", AudioBuiltin<FreeBufferSound>, 1},
    {"audio_create_play_queue", AudioBuiltin<CreatePlayQueue>, 3},
    {"audio_free_play_queue", AudioBuiltin<FreePlayQueue>, 1},
    {"audio_queue_sound", AudioBuiltin<QueueSound>, 4},
};

}  // namespace

// This kRows is local to its file, so the tables of the same name in the other audio files don't
// clash with it.
void AudioBuiltins_RegisterGroupsAndQueues() { Code_Function_RegisterRows(kRows); }
