#include "runner/builtins/skeleton_builtins_events.h"

#include "draw/skeleton/skeleton_events.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"

namespace {

constexpr int32_t kAnimationUpdate = 58;

class RunnerSkeletonEvents final : public SkeletonEventService {
public:
    void AnimationUpdate(CInstance* instance) override
    {
        Event_Perform(instance, instance, EventType::Other, kAnimationUpdate);
    }
};

RunnerSkeletonEvents g_events;

}  // namespace

SkeletonEventService& SkeletonEvents_Runner() { return g_events; }
