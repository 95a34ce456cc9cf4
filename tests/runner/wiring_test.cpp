#include <gtest/gtest.h>

#include "core/builtin_registry.h"
#include "core/constants.h"
#include "io/async_request.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "runner/load/game_options.h"
#include "runner/app/builtin_registrars.h"
#include "runner/app/runner_constants.h"
#include "runner/app/services/interpreter_host_runner.h"
#include "runner/app/wiring.h"
#include "runner/rooms/game_save_service.h"
#include "runner/load/builtin_families_service.h"
#include "runner/load/code_chunk_loaders.h"
#include "io/net/network_event_service.h"
#include "runner/load/extension_loading.h"
#include "runner/objects/async_sources.h"
#include "runner/objects/network_event_runner.h"
#include "runner/rooms/game_save.h"
#include "script/bytecode/interpreter_host.h"
#include "script/script_table.h"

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

// The interpreter's host, the built-in families, the registry's name lookups and the constants'
// sources are the runner's own after wiring, not the null ones that answer as if there were no
// window, built-ins, scripts or game.
TEST(SubsystemWiringTest, ScriptLayerServicesAreTheRunners)
{
    Runner_Wire();
    struct Case {
        const char* what;
        const void* installed;
        const void* runners;
    };
    const Case cases[] = {
        {"interpreter host", &VM_Host(), &InterpreterHost_Runner()},
        {"built-in families", &BuiltinFamilies(), &BuiltinFamilies_Registrars()},
        {"function names", &FunctionNames(), &Runner_FunctionNames()},
        {"constants", &Constants(), &Runner_Constants()},
        {"asynchronous sources (HTTP workers)", &AsyncSources(), &AsyncSources_Runner()},
        {"network events", &NetworkEvents(), &NetworkEvents_Runner()},
        {"saved games", &GameSave(), &GameSave_Runner()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.installed, c.runners) << c.what;
}

}  // namespace
