#pragma once
// The data buffers scripts make, as the audio system sees them: bytes that buffer sounds copy,
// a use count that keeps a buffer alive while a sound holds it, and new buffers for captured sound.
// The buffer layer installs the real ones.
#include <cstdint>

#include "platform/service_slot.h"

class AudioBufferService {
public:
    virtual ~AudioBufferService() = default;
    // The buffer's bytes and its used size; false when the index names no buffer.
    virtual bool Bytes(int32_t buffer, const uint8_t*& data, int32_t& usedSize) = 0;
    virtual void AddUse(int32_t buffer) = 0;
    // Nothing when the buffer is gone.
    virtual void ReleaseUse(int32_t buffer) = 0;
    // A new fast buffer holding a copy of the bytes, used up to their end; its index, or -1.
    virtual int32_t CreateFilled(const uint8_t* bytes, int32_t size) = 0;
};

// Installing null puts back the unwired one (no buffer, and a loud failure in test builds).
extern constinit ServiceSlot<AudioBufferService> AudioBuffers;
