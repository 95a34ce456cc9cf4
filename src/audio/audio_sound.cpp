/*
 * Sets a sound's playback flags from its kind, frees what it holds and names it for messages.
 * Releasing the whole sound includes releasing its buffer, which depends on whether a context is
 * live.
 */
#include "audio/audio_sound.h"

#include "audio/audio_backend.h"

#include "audio/audio_state.h"

void AudioSound::SetKind(int32_t kind)
{
    streamed = compressed = decodeOnLoad = false;
    if (kind < 100) {
        streamed = compressed = kind > 0;
    } else if (kind == 100) {
        streamed = compressed = true;
    } else if (kind == 102) {
        compressed = true;
    } else if (kind == 103) {
        decodeOnLoad = true;
    }
}

void AudioSound::Release()
{
    fileName.clear();
    streamPath.clear();
    ReleaseBuffer();
    // Set after the release above, which needs the old name to delete the buffer and leaves 0.
    alBuffer = kNoAlBuffer;
    queueVoice = nullptr;
}

void AudioSound::ReleaseBuffer()
{
    // Without a live context the name is only forgotten, not deleted.
    if (alBuffer != 0 && alBuffer != kNoAlBuffer && AudioState_Get().contextLive) {
        const uint32_t buffer = alBuffer;
        if (Sound().IsBuffer(buffer)) Sound().DeleteBuffers(1, &buffer);
    }
    alBuffer = 0;
    samplesPending = false;
}

std::string AudioSound::Label() const
{
    if (streamed && !streamPath.empty()) return streamPath;
    if (!fileName.empty()) return fileName;
    return id >= 0 ? "sound " + std::to_string(id) + " (its data names no file)" : "a sound the game made";
}
