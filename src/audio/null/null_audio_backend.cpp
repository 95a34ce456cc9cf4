/*
 * Answers the silent device's name and source queries so that callers see valid, finished sounds.
 */
#include "audio/null/null_audio_backend.h"

void NullAudioBackend::GiveNames(int32_t count, uint32_t* names)
{
    // The atomic increment alone keeps names distinct between threads; no other data depends on
    // its order.
    for (int32_t i = 0; i < count; ++i) names[i] = m_nextName.fetch_add(1, std::memory_order_relaxed);
}

void NullAudioBackend::GetSourceInt(uint32_t, int32_t parameter, int32_t* value)
{
    switch (parameter) {
        case snd::kSourceState: *value = snd::kStopped; break;
        case snd::kBuffer:
        case snd::kBuffersQueued:
        case snd::kBuffersProcessed:
        case snd::kSampleOffset: *value = 0; break;
        default: break;
    }
}
