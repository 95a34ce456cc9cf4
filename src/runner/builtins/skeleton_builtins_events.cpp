/*
 * Gives skeleton drawing one file-wide service object, whose AnimationUpdate performs the matching
 * Other event at once, passing the same instance for both instance arguments of the dispatch.
 */
#include "runner/builtins/skeleton_builtins_events.h"

#include "core/event_numbers.h"
#include "draw/skeleton/skeleton_events.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"

namespace {

class RunnerSkeletonEvents final : public SkeletonEventService {
public:
    void AnimationUpdate(CInstance* instance) override
    {
        Event_Perform(instance, instance, EventType::Other, OtherEvent::AnimationUpdate);
    }
};

RunnerSkeletonEvents g_events;

}  // namespace

SkeletonEventService& SkeletonEvents_Runner() { return g_events; }
