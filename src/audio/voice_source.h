#pragma once
// A voice's OpenAL source, for the audio system's own files.
#include "audio/openal/openal_calls.h"

#include "audio/audio_state.h"

inline ALuint Voice_Source(const AudioVoice& voice) { return AudioState_Get().sources[size_t(voice.sourceIndex)]; }

// Sets the source's gain; a gain equal to the one last sent is not sent again, so that OpenAL
// does not recompute an unchanged source at its next mix.
inline void Voice_SetSourceGain(AudioVoice& voice, float gain)
{
    if (voice.sourceGain == gain) return;
    voice.sourceGain = gain;
    alSourcef(Voice_Source(voice), AL_GAIN, gain);
}
