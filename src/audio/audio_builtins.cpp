/*
 * Runs the audio family's five registrars one after another, which fixes the order of their rows.
 */
#include "audio/audio_builtins.h"

#include "audio/audio_builtin_support.h"
#include "audio/audio_recording.h"

void Audio_RegisterBuiltins()
{
    AudioBuiltins_RegisterPlayback();
    AudioBuiltins_RegisterGainsAndPositions();
    AudioBuiltins_RegisterGroupsAndQueues();
    AudioRecording_RegisterBuiltins();
    AudioBuiltins_RegisterMasksAndSyncGroups();
}
