#include "audio/audio_backend.h"

#include <atomic>

#include "audio/null/null_audio_backend.h"

namespace {
NullAudioBackend g_silent;
std::atomic<AudioBackend*> g_current{&g_silent};
}  // namespace

AudioBackend& Sound() { return *g_current.load(std::memory_order_acquire); }

void Sound_UseBackend(AudioBackend* backend)
{
    g_current.store(backend != nullptr ? backend : &g_silent, std::memory_order_release);
}
