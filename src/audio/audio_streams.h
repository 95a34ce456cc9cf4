#pragma once
// The decoders that feed compressed and streamed sounds to their voices' sources while they play.
// Without them such sounds start nothing: their voices never become active.
#include <cstdint>

#include "platform/service_slot.h"

struct AudioSound;

class AudioStreamService {
public:
    virtual ~AudioStreamService() = default;
    // Asks for the sound to play on the source; the stream's slot, or -1 when it cannot play.
    virtual int32_t Play(int32_t source, AudioSound& sound, bool loop, float startSeconds) = 0;
    virtual void Stop(int32_t source) = 0;
    virtual void Pause(int32_t source) = 0;
    virtual void Resume(int32_t source) = 0;
    virtual void Seek(int32_t source, float seconds) = 0;
    // Where the stream on the source stands, in seconds.
    virtual float Position(int32_t source, const AudioSound& sound, bool loop) = 0;
    // Finishes the voices whose streams ended.
    virtual void Tick() = 0;
    // Ends the decoders' work on the sources (before the sources are deleted).
    virtual void Shutdown() = 0;
};

// Installing null puts back the absent decoders.
extern constinit ServiceSlot<AudioStreamService> AudioStreams;
