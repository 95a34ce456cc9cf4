#pragma once
// The audio systems' tick at the start of each frame (voices that ended, streams refilled,
// emitters moved). The audio systems install themselves here; without them nothing plays, so there
// is nothing to update.
#include "platform/service_slot.h"
class AudioTickService {
public:
    virtual ~AudioTickService() = default;
    virtual void Tick() = 0;
};

// The installed audio systems, or the silent ones.
// Installing null puts back the silent ones.
extern constinit ServiceSlot<AudioTickService> AudioTick;
