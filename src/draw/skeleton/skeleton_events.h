#pragma once
// What skeleton drawing needs of the objects' events: an instance posed by its own default draw
// gets its "Animation Update" event (other 58), with itself as the other instance. The runner
// installs the event dispatch; the null service runs nothing and fails loudly in test builds.
#include "platform/service_slot.h"
class CInstance;

class SkeletonEventService {
public:
    virtual ~SkeletonEventService() = default;
    virtual void AnimationUpdate(CInstance* instance) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<SkeletonEventService> SkeletonEvents;
