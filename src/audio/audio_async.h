#pragma once
// The asynchronous events the audio system posts (audio group loaded, a queued buffer played,
// captured sound) and the data-structure maps they and some built-ins carry. The runner installs
// the real ones.
#include <cstdint>

#include "platform/service_slot.h"

class AudioAsyncService {
public:
    virtual ~AudioAsyncService() = default;
    // A new empty map; its index, -1 when none was made.
    virtual int32_t CreateMap() = 0;
    virtual void AddReal(int32_t map, const char* key, double value) = 0;
    virtual void AddText(int32_t map, const char* key, const char* value) = 0;
    // Delivers the map as asynchronous event `eventNumber` in the next asynchronous stage; the map
    // (and the data buffer, when `buffer` is 0 or more) is freed after the event.
    virtual void PostMapEvent(int32_t map, int32_t eventNumber, int32_t buffer) = 0;
};

// Installing null puts back the unwired one (no map made, nothing posted, a loud failure in test builds).
extern constinit ServiceSlot<AudioAsyncService> AudioAsync;
