// Event 68 runs at once on the instances whose object has it, with the network map as async_load,
// and gives async_load back as it found it.
#include <gtest/gtest.h>

#include <vector>

#include "event_test_support.h"
#include "io/net/network_event_service.h"
#include "runner/objects/network_event_runner.h"
#include "runner/objects/objects_state.h"

namespace {

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

// One handler run: the instance it ran on and the async_load it saw at that moment, which can't be
// read afterwards because the value is put back.
struct Seen {
    int32_t instanceId;
    int32_t asyncLoad;
    bool operator==(const Seen&) const = default;
};

TEST(NetworkEventsRunner, RunsEvent68WithTheMapAsAsyncLoadOnItsListenersOnly)
{
    EventWorld world;
    std::vector<Seen> seen;
    auto listener = Object("listener");
    On(listener, EventType::Other, 68, world.Bind([&seen](CInstance* self, CInstance*) {
        seen.push_back({self->id, ObjectsState_Get().asyncLoad});
    }));
    auto other = Object("other");
    // The -2 marks a run of this handler, so a wrong dispatch to event 62 would show up in the
    // comparison below.
    On(other, EventType::Other, 62, world.Bind([&seen](CInstance* self, CInstance*) { seen.push_back({self->id, -2}); }));
    ASSERT_TRUE(world.Load({listener, other}));
    CInstance* first = world.Make(0);
    // Made between the two listeners, so the expected order, first then second, also shows that
    // this one is passed over.
    world.Make(1);
    CInstance* second = world.Make(0);

    // Differs from the 4 performed below, so a value left at 4 or reset to -1 would fail the last
    // check.
    ObjectsState_Get().asyncLoad = 9;
    NetworkEvents_Runner().Perform(4);
    EXPECT_EQ(seen, (std::vector<Seen>{{first->id, 4}, {second->id, 4}}));
    EXPECT_EQ(ObjectsState_Get().asyncLoad, 9) << "the enclosing event's map is back";
    ObjectsState_Get().asyncLoad = -1;
}

}  // namespace
