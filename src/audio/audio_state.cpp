/*
 * Owns the audio state and resets it: recorders close first, then the legacy sounds, then a live
 * system shuts down while the state still names its sources and buffers.
 */
#include "audio/audio_state.h"

#include "audio/audio_recording.h"
#include "audio/audio_system.h"
#include "audio/legacy/legacy_sounds.h"

namespace {
AudioState g_audio;
}  // namespace

AudioState& AudioState_Get() { return g_audio; }

void Audio_ResetState()
{
    AudioRecording_ResetState();
    LegacySound_ResetState();
    if (g_audio.contextLive) Audio_Shutdown();
    g_audio = AudioState{};
}
