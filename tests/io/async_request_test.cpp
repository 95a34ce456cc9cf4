// The asynchronous request list and its reset.
#include <gtest/gtest.h>

#include <vector>

#include "io/async_request.h"
#include "io/io_pass.h"

namespace {

// Records what reaches the maps service; installed while it lives.
struct RecordingMaps final : AsyncMapService {
    std::vector<int32_t> destroyed;

    RecordingMaps() { AsyncMaps.Install(this); }
    ~RecordingMaps() override { AsyncMaps.Install(nullptr); }
    RecordingMaps(const RecordingMaps&) = delete;
    RecordingMaps& operator=(const RecordingMaps&) = delete;

    int32_t Create() override { return 0; }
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
    RecordingMaps maps;
    Async_CreateMapEvent(1, 62);
    HTTP_REQ_CONTEXT* request = NewRequest("a");
    Async_CreateMapEvent(2, 62);
    Async_CreateMapEvent(3, 62);

    std::vector<int32_t> ids;
    for (HTTP_REQ_CONTEXT* at = AsyncRequest_Head(); at != nullptr; at = at->next)
        ids.push_back(at->id);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 0, 2, 3}));
    EXPECT_EQ(AsyncRequest_Head(), request);
    AsyncRequest_DeleteAll();   // while the maps service still lives
}

TEST_F(AsyncRequestTest, ResetDeletesEveryRequestAndItsMapAndRestartsTheIds)
{
    RecordingMaps maps;
    NewRequest("a");
    Async_CreateMapEvent(42, 62);   // never delivered: the reset destroys its map
    NewRequest("b");

    IoPass_Begin();

    EXPECT_EQ(AsyncRequest_Head(), nullptr);
    EXPECT_EQ(g_cleanUps, 2);
    EXPECT_EQ(maps.destroyed, std::vector<int32_t>{42});
    HTTP_REQ_CONTEXT* next = NewRequest("c");
    EXPECT_EQ(next->id, 0);
}

}  // namespace
