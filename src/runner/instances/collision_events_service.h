#pragma once
// The frame's collision-event stage, whose module is not part of the runner yet. It installs itself
// here when it arrives; without it no object has collision events, so the stage has nothing to do.
#include "platform/service_slot.h"
class CollisionEventStage {
public:
    virtual ~CollisionEventStage() = default;
    virtual void Run() = 0;
};

// The installed stage, or the empty one.
// Installing null puts back the empty one.
extern constinit ServiceSlot<CollisionEventStage> CollisionEvents;
