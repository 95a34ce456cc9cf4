#pragma once
// What the built-in variables read of the frame's measured timing: the frames counted over the
// last whole second (fps), the rate the last frame body would allow (fps_real) and the
// microseconds between the starts of the last two frame bodies (delta_time). The frame
// measurement installs itself here; until it does, nothing has been measured (all 0).
#include <cstdint>

#include "platform/service_slot.h"

class FrameMeasureService {
public:
    virtual ~FrameMeasureService() = default;
    virtual int32_t Fps() = 0;
    virtual float FpsReal() = 0;
    virtual int64_t DeltaMicroseconds() = 0;
};

// The installed measurement, or the one that measured nothing.
// Installing null puts back the one that measured nothing.
extern constinit ServiceSlot<FrameMeasureService> FrameMeasures;
