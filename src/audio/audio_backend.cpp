/*
 * Publishes the current back end through one atomic pointer, with the process's silent one
 * standing in for null.
 */
#include "audio/audio_backend.h"

#include "audio/audio_process.h"

AudioBackend& Sound() { return *AudioProcess_Get().current.load(std::memory_order_acquire); }

void Sound_UseBackend(AudioBackend* backend)
{
    AudioProcess& process = AudioProcess_Get();
    process.current.store(backend != nullptr ? backend : &process.silent, std::memory_order_release);
}
