/*
 * Exposes the recorder functions to scripts. Each wrapper reads its argument, if it has one, calls
 * the recording code and stores the number it gets in the result; starting, counting and asking
 * for information do nothing while audio is off.
 */
#include "audio/audio_recording.h"

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/runner_options.h"
#include "core/value.h"

namespace {

using Args = ScriptValue*;

bool AudioOff() { return g_RunnerOptions.noAudio; }

void audio_start_recording(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    // Returning here leaves the result as the caller passed it in; no -1 is written.
    if (AudioOff()) return;
    result.SetReal(Audio_StartRecording(Arg_GetInt32(args, 0)));
}

// Runs even with audio off, so a recorder started before can always be closed.
void audio_stop_recording(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    result.SetReal(Audio_StopRecording(Arg_GetInt32(args, 0)));
}

void audio_get_recorder_count(ScriptValue& result, CInstance*, CInstance*, int32_t, Args)
{
    if (AudioOff()) return;
    result.SetReal(Audio_GetRecorderCount());
}

void audio_get_recorder_info(ScriptValue& result, CInstance*, CInstance*, int32_t, Args args)
{
    if (AudioOff()) return;
    result.SetReal(Audio_GetRecorderInfo(Arg_GetInt32(args, 0)));
}

// The number in each row matches how many arguments its function reads.
constexpr BuiltinRow kRows[] = {
    {"audio_start_recording", audio_start_recording, 1},
    {"audio_stop_recording", audio_stop_recording, 1},
    {"audio_get_recorder_count", audio_get_recorder_count, 0},
    {"audio_get_recorder_info", audio_get_recorder_info, 1},
};

}  // namespace

void AudioRecording_RegisterBuiltins() { Code_Function_RegisterRows(kRows); }
