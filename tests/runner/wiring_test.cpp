#include <gtest/gtest.h>

#include "io/async_request.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "runner/app/wiring.h"

namespace {

// Results of asynchronous requests travel as data-structure maps once the subsystems are connected.
TEST(SubsystemWiringTest, AsynchronousResultMapsAreDataStructureMaps)
{
    Runner_Wire();
    AsyncMapService& maps = AsyncMaps();
    const int32_t map = maps.Create();
    ASSERT_GE(map, 0);
    ASSERT_NE(DsMap_Get(map), nullptr);
    maps.AddReal(map, "id", 7);
    maps.AddText(map, "status", "done");
    EXPECT_EQ(DsMap_Get(map)->Size(), 2);
    maps.Destroy(map);
    EXPECT_EQ(DsMap_Get(map), nullptr);
}

}  // namespace
