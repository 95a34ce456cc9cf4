#pragma once
// A voice's sound source, for the audio system's own files.
#include "audio/audio_backend.h"

#include "audio/audio_state.h"

inline uint32_t Voice_Source(const AudioVoice& voice) { return AudioState_Get().sources[size_t(voice.sourceIndex)]; }

// Sets the source's gain; a gain equal to the one last sent is not sent again, so that the device
// does not recompute an unchanged source at its next mix.
inline void Voice_SetSourceGain(AudioVoice& voice, float gain)
{
    if (voice.sourceGain == gain) return;
    voice.sourceGain = gain;
    Sound().SetSourceFloat(Voice_Source(voice), snd::kGain, gain);
}
