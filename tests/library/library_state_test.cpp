// The library's one reset: every structure of every kind destroyed, the pools empty, and the
// precision, time zone and clock as at process start.
#include "ds_list_map_support.h"
#include "library/date_calendar.h"
#include "library/library_state.h"

namespace {

class LibraryStateTest : public DsListMapTest {};

TEST_F(LibraryStateTest, ResetEmptiesEveryPoolAndRestoresTheSettings)
{
    const char* creators[] = {"ds_map_create", "ds_list_create", "ds_stack_create", "ds_queue_create",
                              "ds_priority_create"};
    for (const char* create : creators) {
        Call(create, {});
        Call(create, {});
    }
    Call("ds_grid_create", {Real(3), Real(3)});
    Call("ds_list_add", {Real(1), Text("a string the reset must free")});
    Call("ds_set_precision", {Real(0.5)});
    g_Date.useLocalTime = false;

    Library_ResetState();

    struct Pool {
        const char* name;
        int32_t count;
    };
    const Pool pools[] = {
        {"map", g_DataStructures.mapPool.Count()},       {"list", g_DataStructures.listPool.Count()},
        {"stack", g_DataStructures.stackPool.Count()},   {"queue", g_DataStructures.queuePool.Count()},
        {"priority", g_DataStructures.priorityPool.Count()}, {"grid", g_DataStructures.gridPool.Count()},
    };
    for (const Pool& pool : pools)
        EXPECT_EQ(pool.count, 0) << pool.name;
    EXPECT_EQ(g_DataStructures.precision, kDsDefaultPrecision);
    EXPECT_TRUE(g_Date.useLocalTime);
    // Index allocation starts over.
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(1), Real(DsKind::List)}), 0));
}

}  // namespace
