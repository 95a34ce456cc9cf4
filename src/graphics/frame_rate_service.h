#pragma once
// The frame rate the game runs at, as the paced present needs it. The runner installs its frame
// tick's rate; the null one answers 60, the rate without a room, and fails loudly in test builds,
// since a program without it is wired wrongly.
#include <cstdint>

#include "platform/service_slot.h"

class FrameRateService {
public:
    virtual ~FrameRateService() = default;
    // Frames per second, at least 1.
    virtual int32_t FrameRate() = 0;
    // Frames per second that skeleton animations count their images by: the game speed (the
    // target rate when one is set, else the measured one) truncated, in games with layers; else the
    // current room's speed, 30 without a room. Asking moves no clock.
    virtual int32_t AnimationFps() = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<FrameRateService> FrameRates;
