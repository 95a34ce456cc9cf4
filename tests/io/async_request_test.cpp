// The asynchronous request list and its reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "io/async_request.h"
#include "io/io_pass.h"

namespace {

// Records what reaches the maps service, handing out indices from 100 on; installed while it
// lives.
struct RecordingMaps final : AsyncMapService {
    std::vector<int32_t> destroyed;
    int32_t next = 100;

    RecordingMaps() { AsyncMaps.Install(this); }
    ~RecordingMaps() override { AsyncMaps.Install(nullptr); }
    RecordingMaps(const RecordingMaps&) = delete;
    RecordingMaps& operator=(const RecordingMaps&) = delete;

    int32_t Create() override { return next++; }
    void AddReal(int32_t, const char*, double) override {}
    void AddText(int32_t, const char*, const char*) override {}
    void Destroy(int32_t map) override { destroyed.push_back(map); }
};

int g_cleanUps = 0;

class AsyncRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        IoPass_Begin();
        g_cleanUps = 0;
    }
    void TearDown() override { IoPass_Begin(); }

    static HTTP_REQ_CONTEXT* NewRequest(const char* url)
    {
        return new HTTP_REQ_CONTEXT(url, nullptr, [](HTTP_REQ_CONTEXT*) { ++g_cleanUps; }, nullptr, nullptr);
    }

    RecordingMaps maps;
};

TEST_F(AsyncRequestTest, RequestsAreListedNewestFirstWithRisingIds)
{
    HTTP_REQ_CONTEXT* first = NewRequest("a");
    HTTP_REQ_CONTEXT* second = NewRequest("b");
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(second->id, 1);
    ASSERT_EQ(AsyncRequest_Head(), second);
    EXPECT_EQ(second->next, first);
    AsyncRequest_Unlink(second);
    EXPECT_EQ(AsyncRequest_Head(), first);
    delete second;
}

// Map events join the tail behind every request already listed; other requests still join the head.
TEST_F(AsyncRequestTest, MapEventsAreListedInTheOrderMadeBehindTheRequests)
{
    Async_CreateMapEvent(1, 62);
    HTTP_REQ_CONTEXT* request = NewRequest("a");
    Async_CreateMapEvent(2, 62);
    Async_CreateMapEvent(3, 62);

    std::vector<int32_t> ids;
    for (HTTP_REQ_CONTEXT* at = AsyncRequest_Head(); at != nullptr; at = at->next)
        ids.push_back(at->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(AsyncRequest_Head(), request);
    AsyncRequest_DeleteAll();
}

TEST_F(AsyncRequestTest, ResetDeletesEveryRequestAndItsMapAndRestartsTheIds)
{
    NewRequest("a");
    Async_CreateMapEvent(42, 62);   // never delivered: the reset destroys its map
    NewRequest("b");

    IoPass_Begin();

    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(g_cleanUps, 2);
    // The event's map, and the map each request made for itself ("a" 100, the event 101, "b" 102).
    std::sort(maps.destroyed.begin(), maps.destroyed.end());
    EXPECT_EQ(maps.destroyed, (std::vector<int32_t>{42, 100, 101, 102}));
    HTTP_REQ_CONTEXT* next = NewRequest("c");
    EXPECT_EQ(next->id, 0);
}

// Every kind of request makes a map of its own when it is made, taking the next map index, and
// destroys it when it is deleted, delivered or not.
TEST_F(AsyncRequestTest, EveryRequestMakesAMapWithItAndDestroysItWithIt)
{
    HTTP_REQ_CONTEXT* request = NewRequest("a");
    EXPECT_EQ(request->headerMap, 100);
    Async_CreateMapEvent(maps.Create(), 62);   // the event's map is 101, its request's own 102
    HTTP_REQ_CONTEXT* event = AsyncRequest_Head()->next;
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->headerMap, 102);
    EXPECT_EQ(maps.Create(), 103);
    EXPECT_TRUE(maps.destroyed.empty());

    AsyncRequest_Unlink(request);
    delete request;
    EXPECT_EQ(maps.destroyed, std::vector<int32_t>{100});
    AsyncRequest_DeleteAll();
    EXPECT_EQ(maps.destroyed, (std::vector<int32_t>{100, 101, 102}));
}

}  // namespace
