#pragma once
// The frame rate fades are counted in: the runner answers with its game speed (or the current
// room's speed). The runner always installs it.
#include <cstdint>

#include "platform/service_slot.h"

class AudioFrameRateService {
public:
    virtual ~AudioFrameRateService() = default;
    virtual int32_t FramesPerSecond() = 0;
};

// Installing null puts back the unwired one (30 frames per second, and a loud failure in test builds).
extern constinit ServiceSlot<AudioFrameRateService> AudioFrameRate;
