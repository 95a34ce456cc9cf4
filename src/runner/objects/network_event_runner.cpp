#include "runner/objects/network_event_runner.h"

#include "core/event_numbers.h"
#include "io/net/network_event_service.h"
#include "io/net/socket_table.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/event_list_walk.h"
#include "runner/objects/frame_events.h"
#include "runner/objects/objects_state.h"

namespace {

// async_load names the map while the event runs; a network event that runs inside another
// asynchronous event (a blocking connect made from it) gives that event's map back afterwards.
// Left at -1, the rest of that event would lose its results, and its map, which the asynchronous
// stage frees through async_load, would never be freed.
class RunnerNetworkEvents final : public NetworkEventService {
public:
    void Perform(int32_t map) override
    {
        int32_t& asyncLoad = ObjectsState_Get().asyncLoad;
        const int32_t previous = asyncLoad;
        asyncLoad = map;
        const uint64_t stamp = EventPass_Begin();
        ForEachListedInstance(EventType::Other, AsyncEvent::Networking, [stamp](CInstance* instance) {
            if (!EventPass_Skips(instance, stamp))
                PerformEvent(instance, instance, instance->objectIndex, EventType::Other, AsyncEvent::Networking);
        });
        asyncLoad = previous;
    }
};

}  // namespace

NetworkEventService& NetworkEvents_Runner()
{
    static RunnerNetworkEvents events;
    return events;
}
