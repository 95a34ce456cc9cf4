/*
 * Tests how finished and running asynchronous requests become events for instances, and who frees
 * the maps that go with them. A request is put on the global list, Run_ProcessAsyncRequests walks
 * the list once as a frame would, and handlers bound to the events record what they saw. FakeMaps
 * takes the place of the map service and counts each destroy, so a leak shows as a map still alive
 * and a double free as a destroy of a missing one. Requests still listed at the end of a test are
 * deleted with the world, which is why the maps must outlive it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "event_test_support.h"
#include "io/async_request.h"
#include "runner/objects/async_events.h"
#include "runner/objects/async_sources.h"
#include "runner/rooms/rooms_state.h"
#include "runner/objects/objects_state.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

namespace {

// A stand-in for the data-structure maps: maps by index, and every destroy checked. Installed while
// it lives.
struct FakeMaps final : AsyncMapService {
    using Value = std::variant<double, std::string>;
    // Static, so that handlers, LiveMaps and Transfer can reach the maps without holding the
    // service object.
    static inline std::map<int32_t, std::map<std::string, Value>> live;
    // Only counts up, so an index is never used twice within a test and a second destroy cannot
    // hit a newer map by chance.
    static inline int32_t nextIndex = 0;
    static inline int32_t destroyed = 0;
    static inline int32_t destroyedMissing = 0;

    // The static members survive from one test to the next and are reset here, before the service
    // can be used.
    FakeMaps()
    {
        live.clear();
        nextIndex = 0;
        destroyed = 0;
        destroyedMissing = 0;
        AsyncMaps.Install(this);
    }
    ~FakeMaps() override { AsyncMaps.Install(nullptr); }
    // The installed service is a pointer to this object, so a copy would have no part in it and
    // its destructor would uninstall the original.
    FakeMaps(const FakeMaps&) = delete;
    FakeMaps& operator=(const FakeMaps&) = delete;

    int32_t Create() override
    {
        // The subscript alone inserts an empty map under the new index.
        live[nextIndex];
        return nextIndex++;
    }
    // Uses at() so that writing to a map already freed throws instead of quietly making it again.
    void AddReal(int32_t map, const char* key, double value) override { live.at(map)[key] = value; }
    void AddText(int32_t map, const char* key, const char* value) override { live.at(map)[key] = std::string(value); }
    void Destroy(int32_t map) override
    {
        if (live.erase(map) == 0)
            ++destroyedMissing;
        else
            ++destroyed;
    }

    // Goes through the installed service, as the code under test does, and hands the map to the
    // caller, who normally passes it on to a request.
    static int32_t Make(const std::string& key, double value)
    {
        const int32_t map = AsyncMaps().Create();
        AsyncMaps().AddReal(map, key.c_str(), value);
        return map;
    }
};

// The indices of the maps alive.
std::set<int32_t> LiveMaps()
{
    std::set<int32_t> indices;
    for (const auto& entry : FakeMaps::live)
        indices.insert(entry.first);
    return indices;
}

// What one delivery saw: the event number, async_load as scripts read it, and the map's "id" key.
struct Seen {
    int32_t instanceId;
    int32_t number;
    int32_t asyncLoad;
    double id;

    // Lets whole vectors of deliveries be compared, which checks their order and number as well.
    bool operator==(const Seen&) const = default;
};

class AsyncEvents : public ::testing::Test {
protected:
    // Binds a recording handler to other-event `number` of `object`.
    void Record(container_writer::ObjectRecord& object, int32_t number)
    {
        // Looks the map up while the event runs, because it is freed right afterwards. An id of -1
        // means that no live map was found or that it had no "id" key; the key must hold a real,
        // or std::get throws.
        On(object, EventType::Other, number, world.Bind([this, number](CInstance* self, CInstance*) {
            const int32_t map = ObjectsState_Get().asyncLoad;
            double id = -1;
            if (auto found = FakeMaps::live.find(map); found != FakeMaps::live.end()) {
                if (auto key = found->second.find("id"); key != found->second.end())
                    id = std::get<double>(key->second);
            }
            seen.push_back({self->id, number, map, id});
        }));
    }

    // The maps outlive the world, whose end deletes the requests still listed and their maps.
    FakeMaps maps;
    EventWorld world;
    std::vector<Seen> seen;
};

TEST_F(AsyncEvents, TwoCompletionsInOneFrameAreBothDeliveredAndTheirMapsFreed)
{
    auto listener = Object("listener");
    Record(listener, AsyncEvent::Http);
    Record(listener, AsyncEvent::SaveLoad);
    ASSERT_TRUE(world.Load({listener, Object("deaf")}));
    CInstance* instance = world.Make(0);
    world.Make(1);

    const int32_t first = FakeMaps::Make("id", 7);
    const int32_t second = FakeMaps::Make("id", 8);
    Async_CreateMapEvent(first, AsyncEvent::Http);
    Async_CreateMapEvent(second, AsyncEvent::SaveLoad);
    // Making the events delivers nothing; async_load is set only while an event runs and is back
    // at -1 afterwards.
    EXPECT_EQ(ObjectsState_Get().asyncLoad, -1);

    Run_ProcessAsyncRequests();
    // In the order they were made.
    EXPECT_EQ(seen, (std::vector<Seen>{{instance->id, AsyncEvent::Http, first, 7},
                                       {instance->id, AsyncEvent::SaveLoad, second, 8}}));
    EXPECT_TRUE(FakeMaps::live.empty());
    EXPECT_EQ(FakeMaps::destroyed, 4) << "each event's map and the map each request made for itself";
    EXPECT_EQ(FakeMaps::destroyedMissing, 0);   // freed once, never again by the request's clean-up
    EXPECT_EQ(ObjectsState_Get().asyncLoad, -1);
    EXPECT_EQ(AsyncRequest_Head(), nullptr);

    // A second pass with an empty list must not deliver anything again.
    seen.clear();
    Run_ProcessAsyncRequests();
    EXPECT_TRUE(seen.empty());
}

// The sources report in a fixed order before the walk, so what HTTP polling finishes is delivered
// in the same frame.
TEST_F(AsyncEvents, TheSourcesReportBeforeTheRequestsAreWalked)
{
    struct Sources final : AsyncSourceService {
        void DeliverPushNotifications() override { calls.push_back("push"); }
        void DispatchServiceCallbacks() override { calls.push_back("services"); }
        void PollHttp() override
        {
            calls.push_back("http");
            // Adds a request in the middle of the pass; it still has to be delivered by that same
            // pass.
            Async_CreateMapEvent(FakeMaps::Make("id", 3), AsyncEvent::Http);
        }
        std::vector<std::string> calls;
    } sources;
    auto listener = Object("listener");
    Record(listener, AsyncEvent::Http);
    ASSERT_TRUE(world.Load({listener}));
    CInstance* instance = world.Make(0);

    AsyncSources.Install(&sources);
    Run_ProcessAsyncRequests();
    // Uninstalled before sources, a local object, goes out of scope.
    AsyncSources.Install(nullptr);
    EXPECT_EQ(sources.calls, (std::vector<std::string>{"push", "services", "http"}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].instanceId, instance->id);
    EXPECT_EQ(seen[0].id, 3);
    EXPECT_TRUE(FakeMaps::live.empty());
}

TEST_F(AsyncEvents, NumbersNotDeliveredRunNoEventButTheirMapIsFreed)
{
    auto listener = Object("listener");
    // The listener has a handler for each of these four, so a number missing from seen was held
    // back by the code under test and not for want of a handler.
    for (int32_t number : {64, 65, 66, 68})
        Record(listener, number);
    ASSERT_TRUE(world.Load({listener}));
    world.Make(0);

    // 59 is added without any handler. Five maps go in, one event runs, and still no map may be
    // left.
    for (int32_t number : {64, 65, 66, 68, 59})
        Async_CreateMapEvent(FakeMaps::Make("id", number), number);
    Run_ProcessAsyncRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].number, 64);
    EXPECT_TRUE(FakeMaps::live.empty());
    EXPECT_EQ(FakeMaps::destroyedMissing, 0);
}

TEST_F(AsyncEvents, DeliveredWhileARoomChangeIsPendingAndNotToInstancesMadeDuringIt)
{
    auto listener = Object("listener");
    std::vector<int32_t> ran;
    On(listener, EventType::Other, AsyncEvent::Dialog, world.Bind([&](CInstance* self, CInstance*) {
        ran.push_back(self->id);
        // If new instances joined the delivery, each would make another and it would not end.
        world.Make(0);   // a new listener: not part of this delivery
    }));
    ASSERT_TRUE(world.Load({listener}));
    CInstance* first = world.Make(0);
    CInstance* asleep = world.Make(0);
    // The deactivated and the marked instance have the same handler, so their absence from ran
    // shows that both are passed over.
    asleep->deactivated = true;
    CInstance* doomed = world.Make(0);
    doomed->markedForDestruction = true;

    GameState_Get().pendingRoomChange = 4;   // a non-persistent instance in a non-persistent room
    Async_CreateMapEvent(FakeMaps::Make("id", 1), AsyncEvent::Dialog);
    Run_ProcessAsyncRequests();
    EXPECT_EQ(ran, std::vector<int32_t>{first->id});
    // The three made above and the one made by the handler: it ran exactly once.
    EXPECT_EQ(world.room.activeInstances.count, 4);
}

// A transfer that reports progress for two frames and then completes.
struct Transfer {
    // The callbacks are plain functions without an object, so they count in statics, which the
    // test sets back to 0 itself.
    static inline int polls = 0, cleanUps = 0;
    // Called for the completed request: hands over a new map through the out parameter and returns
    // the number of the event to run. The user pointer must lead to an int that is still alive
    // then.
    static int32_t Result(HTTP_REQ_CONTEXT*, void* user, int32_t* map)
    {
        *map = FakeMaps::Make("id", *static_cast<int*>(user));
        return AsyncEvent::Http;
    }
    static void Poll(HTTP_REQ_CONTEXT*) { ++polls; }
    static void CleanUp(HTTP_REQ_CONTEXT*) { ++cleanUps; }
};

TEST_F(AsyncEvents, ARequestInProgressReportsEachFrameAndStaysUntilItCompletes)
{
    auto listener = Object("listener");
    Record(listener, AsyncEvent::Http);
    ASSERT_TRUE(world.Load({listener}));
    world.Make(0);
    Transfer::polls = Transfer::cleanUps = 0;

    int userData = 42;
    // The request list owns both requests; the test never deletes them. Once this one has
    // completed it must not be touched, so the last checks read only idle.
    auto* request = new HTTP_REQ_CONTEXT("http://example.invalid/file", Transfer::Result, Transfer::CleanUp,
                                         Transfer::Poll, &userData);
    auto* idle = new HTTP_REQ_CONTEXT("http://example.invalid/idle", Transfer::Result, Transfer::CleanUp, nullptr,
                                      &userData);
    // Complete but inactive: if the state alone decided, this request would be delivered and
    // removed in the first pass.
    idle->state = AsyncRequestState::Complete;
    idle->active = 0;   // inactive: left alone

    request->state = AsyncRequestState::InProgress;
    request->contentLength = 1000;
    request->bytesReceived = 250;
    Run_ProcessAsyncRequests();
    ASSERT_EQ(seen.size(), 1u);
    // A progress event carries the request's own id, while the completion below carries the 42
    // from the user data, so the two kinds can be told apart.
    EXPECT_EQ(seen[0].id, request->id);
    EXPECT_EQ(Transfer::polls, 1);
    EXPECT_EQ(AsyncRequest_Head(), idle);   // still listed, behind the newer idle one

    request->bytesReceived = 500;
    Run_ProcessAsyncRequests();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(Transfer::cleanUps, 0);
    // Each progress map freed after its event; the requests' own maps stay with them.
    EXPECT_EQ(LiveMaps(), (std::set<int32_t>{idle->headerMap, request->headerMap}));

    // The poll runs in this frame too, making three, and the clean-up follows once, after the
    // final event.
    request->state = AsyncRequestState::Complete;
    Run_ProcessAsyncRequests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].id, 42);
    EXPECT_EQ(Transfer::polls, 3);
    EXPECT_EQ(Transfer::cleanUps, 1);
    EXPECT_EQ(AsyncRequest_Head(), idle);
    // The finished request stood behind idle, so a null next shows that it was unlinked.
    EXPECT_EQ(idle->next, nullptr);
    EXPECT_EQ(LiveMaps(), std::set<int32_t>{idle->headerMap});
}

TEST_F(AsyncEvents, TheProgressMapCarriesTheTransfersFigures)
{
    // Never walked by a pass, so Result is not called and the null user pointer is not followed.
    auto* request = new HTTP_REQ_CONTEXT("http://example.invalid/a", Transfer::Result, nullptr, nullptr, nullptr);
    request->contentLength = 1000;
    request->bytesReceived = 250;
    int32_t map = -1;
    EXPECT_EQ(Async_MakeHttpProgressMap(request, nullptr, &map), AsyncEvent::Http);
    // Must come before the subscript below, which would insert an empty map for an unknown index.
    ASSERT_TRUE(FakeMaps::live.count(map));
    const auto& keys = FakeMaps::live[map];
    EXPECT_EQ(std::get<double>(keys.at("id")), request->id);
    EXPECT_EQ(std::get<double>(keys.at("status")), 1.0);
    EXPECT_EQ(std::get<std::string>(keys.at("url")), "http://example.invalid/a");
    EXPECT_EQ(std::get<double>(keys.at("contentLength")), 1000.0);
    EXPECT_EQ(std::get<double>(keys.at("sizeDownloaded")), 250.0);
    // Exactly the five keys checked above and no others.
    EXPECT_EQ(keys.size(), 5u);
}

TEST_F(AsyncEvents, AMapEventDeletedUndeliveredFreesItsMap)
{
    Async_CreateMapEvent(FakeMaps::Make("id", 1), AsyncEvent::SystemEvent);
    // Deletes the request without a pass, so freeing the event's map cannot depend on delivery.
    AsyncRequest_DeleteAll();
    EXPECT_TRUE(FakeMaps::live.empty());
    EXPECT_EQ(FakeMaps::destroyed, 2) << "the event's map and the map its request made for itself";
    EXPECT_EQ(AsyncRequest_Head(), nullptr);
}

}  // namespace
