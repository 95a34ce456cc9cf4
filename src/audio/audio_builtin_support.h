#pragma once
// What every audio built-in shares: the audio-off switch ("-noaudio") is tested before anything
// else, and then the handler returns at once with the result left as the caller prepared it.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/runner_options.h"

using AudioArgs = ScriptValue*;
using AudioBuiltinBody = void (*)(ScriptValue& result, AudioArgs args);

template <AudioBuiltinBody body>
void AudioBuiltin(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (g_RunnerOptions.noAudio) return;
    body(result, args);
}

// Arguments by position: int (32-bit), real narrowed to float32 for the audio layer, float.
inline int32_t IntArg(AudioArgs args, int index) { return Arg_GetInt32(args, index); }
inline float RealArg(AudioArgs args, int index) { return float(Arg_GetReal(args, index)); }
inline float FloatArg(AudioArgs args, int index) { return Arg_GetFloat(args, index); }

// Booleans reach scripts as the reals 1 and 0; listener masks as unsigned 32-bit numbers.
inline void SetTruth(ScriptValue& result, bool value) { result.SetReal(value ? 1.0 : 0.0); }
inline void SetMask(ScriptValue& result, int32_t mask) { result.SetReal(double(uint32_t(mask))); }

// The registrars of the family's consecutive runs of rows, in the family's order.
void AudioBuiltins_RegisterPlayback();
void AudioBuiltins_RegisterGainsAndPositions();
void AudioBuiltins_RegisterGroupsAndQueues();
void AudioBuiltins_RegisterMasksAndSyncGroups();
