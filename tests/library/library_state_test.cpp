// A new library pass: every structure of every kind destroyed, the pools empty, and the
// precision, time zone and clock as at process start.
#include "ds_list_map_support.h"
#include "library/date_calendar.h"
#include "library/library_pass.h"

namespace {

// Fills the pools, changes the precision and the time zone setting, then starts a new pass and
// checks that counts, settings and index numbering are back at their starting state.
class LibraryStateTest : public DsListMapTest {};

TEST_F(LibraryStateTest, ResetEmptiesEveryPoolAndRestoresTheSettings)
{
    const char* creators[] = {"ds_map_create", "ds_list_create", "ds_stack_create", "ds_queue_create",
                              "ds_priority_create"};
    // Two of each kind, so a reset that destroyed only one structure per pool would leave a count
    // of 1.
    for (const char* create : creators) {
        Call(create, {});
        Call(create, {});
    }
    Call("ds_grid_create", {Real(3), Real(3)});
    // Index 1 is the second list, since numbering starts at 0.
    Call("ds_list_add", {Real(1), Text("a string the reset must free")});
    Call("ds_set_precision", {Real(0.5)});
    DateState_Get().useLocalTime = false;

    LibraryPass_Begin();

    struct Pool {
        const char* name;
        int32_t count;
    };
    const Pool pools[] = {
        {"map", DataStructures_Get().mapPool.Count()},       {"list", DataStructures_Get().listPool.Count()},
        {"stack", DataStructures_Get().stackPool.Count()},   {"queue", DataStructures_Get().queuePool.Count()},
        {"priority", DataStructures_Get().priorityPool.Count()}, {"grid", DataStructures_Get().gridPool.Count()},
    };
    for (const Pool& pool : pools)
        EXPECT_EQ(pool.count, 0) << pool.name;
    EXPECT_EQ(DataStructures_Get().precision, kDsDefaultPrecision);
    EXPECT_TRUE(DateState_Get().useLocalTime);
    // Index allocation starts over.
    EXPECT_TRUE(IsReal(*Call("ds_list_create", {}), 0));
    // List 1 existed before the pass; only list 0 has been created since, so the old index must
    // not be found.
    EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(1), Real(DsKind::List)}), 0));
}

}  // namespace
