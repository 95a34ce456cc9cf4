// A buffer save group through the runner's asynchronous stage: the file lands in the group's
// folder of the save area and every instance with the Save-Load event reads its map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/value_string.h"
#include "event_test_support.h"
#include "io/async_save_group.h"
#include "io/buffer_table.h"
#include "io/file_test_support.h"
#include "io/io_pass.h"
#include "library/ds_async_maps.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "library/library_pass.h"
#include "runner/objects/async_events.h"
#include "runner/objects/objects_state.h"

using event_test::EventWorld;
using event_test::Object;
using event_test::On;

namespace {

class AsyncSaveEvent : public ::testing::Test, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        IoPass_Begin();
        // The maps the wiring installs (a test before this one may have swapped them).
        AsyncMaps.Install(&DataStructures_AsyncMaps());
        Make();
    }
    void TearDown() override
    {
        IoPass_Begin();
        Remove();
    }
};

double MapReal(int32_t map, const char* key)
{
    CDS_Map* found = DsMap_Get(map);
    if (found == nullptr) return -100;
    ScriptValue name = ScriptValue::MakeUndefined();
    ScriptValue_InitString(name, key);
    const DsMapPair* pair = found->Find(name);
    name.Release();
    return pair != nullptr && pair->value.Is(ValueKind::Real) ? pair->value.real : -200;
}

TEST_F(AsyncSaveEvent, TheSaveLoadEventCarriesTheGroupsIdAndStatus)
{
    EventWorld world;
    struct Seen {
        int32_t map;
        double id, status, error;
    };
    std::vector<Seen> seen;
    auto listener = Object("listener");
    On(listener, EventType::Other, AsyncEvent::SaveLoad, world.Bind([&seen](CInstance*, CInstance*) {
        const int32_t map = ObjectsState_Get().asyncLoad;
        seen.push_back({map, MapReal(map, "id"), MapReal(map, "status"), MapReal(map, "error")});
    }));
    ASSERT_TRUE(world.Load({listener}));
    world.Make(0);
    world.Make(0);

    const int32_t buffer = Buffer_Create(3, BufferType::Fixed, 1);
    Buffer_Get(buffer)->WriteBytes("abc", 1, 3);
    BufferGroupEntry entry;
    entry.fileName = "slot.sav";
    entry.data = Buffer_Get(buffer)->CopyOut(0, -1);
    const int32_t id = Buffer_SubmitAsyncGroup(true, {entry}, "saves");
    Buffer_Free(buffer);

    Run_ProcessAsyncRequests();
    ASSERT_EQ(seen.size(), 2u) << "each instance with the event";
    for (const Seen& s : seen) {
        EXPECT_EQ(s.id, id);
        EXPECT_EQ(s.status, 1);
        EXPECT_EQ(s.error, 0);
    }
    EXPECT_EQ(file_test::ReadFile(save / "saves" / "slot.sav"), "abc");
    EXPECT_EQ(seen[0].map, seen[1].map) << "one map for the one event";
    EXPECT_EQ(DsMap_Get(seen[0].map), nullptr) << "the map is destroyed after the event";
}

// A save request holds a map of its own from when it is made until its event has run: a map the
// game makes meanwhile takes the next index.
TEST_F(AsyncSaveEvent, ASaveRequestHoldsAMapOfItsOwnUntilItsEventHasRun)
{
    LibraryPass_Begin();
    const int32_t buffer = Buffer_Create(3, BufferType::Fixed, 1);
    BufferGroupEntry entry;
    entry.fileName = "slot.sav";
    entry.data = Buffer_Get(buffer)->CopyOut(0, -1);
    Buffer_SubmitAsyncGroup(true, {entry}, "saves");
    Buffer_Free(buffer);
    const int32_t made = DsMap_Create();
    EXPECT_EQ(made, 1);
    EXPECT_NE(DsMap_Get(0), nullptr);

    Run_ProcessAsyncRequests();
    EXPECT_EQ(DsMap_Get(0), nullptr) << "destroyed with the request";
    EXPECT_NE(DsMap_Get(made), nullptr);
    DsMap_Destroy(made);
}

}  // namespace
