/*
 * Links voices and emitter both ways: AddVoice and RemoveVoice change the voice's emitter pointer
 * together with the emitter's slot list.
 */
#include "audio/audio_emitter.h"

#include <algorithm>

#include "audio/audio_voice.h"

void AudioEmitter::Reset(int32_t defaultMask)
{
    *this = AudioEmitter{};
    listenerMask = defaultMask;
}

void AudioEmitter::AddVoice(AudioVoice* voice)
{
    voice->emitter = this;
    voice->listenerMask = listenerMask;
    for (AudioVoice*& slot : voices) {
        // An inactive voice's slot is taken over, so the list grows only when every slot holds an
        // active voice.
        if (slot == nullptr || !slot->active) {
            slot = voice;
            return;
        }
    }
    voices.push_back(voice);
}

void AudioEmitter::RemoveVoice(AudioVoice* voice)
{
    std::replace(voices.begin(), voices.end(), voice, static_cast<AudioVoice*>(nullptr));
    voice->emitter = nullptr;
}
