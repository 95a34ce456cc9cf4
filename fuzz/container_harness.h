#pragma once
// One run of the container reader over arbitrary bytes, as a pass of the runner does it: the bytes
// become the game data (and, separately, the debug side file), the header scan and the chunk
// loading run over them, and everything they made is released. Shared by the fuzz target and the
// tests that replay the fuzz corpus.
#include <cstdint>
#include <cstring>

#include "audio/audio_pass.h"
#include "audio/audio_state.h"
#include "core/builtin_registry.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/object_runtime.h"
#include "core/runner_options.h"
#include "core/variable_names.h"
#include "draw/draw_pass.h"
#include "graphics/shaders.h"
#include "graphics/texture_table.h"
#include "kept_builtin_objects.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/game_options.h"
#include "runner/load/language_table.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_table.h"
#include "runner/app/game_pass.h"
#include "runner/app/wiring.h"
#include "runner/objects/timeline_table.h"
#include "script/code.h"
#include "script/script_table.h"

inline uint8_t* ContainerHarness_Copy(const uint8_t* data, size_t size)
{
    auto* block = static_cast<uint8_t*>(MemAlloc(size));
    if (size) std::memcpy(block, data, size);
    return block;
}

// Empties the built-in function table as freeing it would (no rows, no capacity, every row zero,
// the running built-in cleared when it named a row) but keeps its storage: the next run's registrars
// fill the same rows again instead of a new zero-filled block, the most costly step of a run after
// the built-in objects were kept.
inline void ContainerHarness_EmptyBuiltinTable()
{
    BuiltinTable& table = BuiltinTable_Get();
    RunningCall& call = RunningCall_Get();
    if (call.builtin != nullptr && call.builtin >= table.rows && call.builtin < table.rows + table.stored)
        call.builtin = nullptr;
    if (table.rows != nullptr)
        std::memset(static_cast<void*>(table.rows), 0, sizeof(BuiltinFunction) * size_t(table.count));
    table.count = 0;
    table.capacity = 0;
}

// The built-in objects kept across runs (kept_builtin_objects.h): one set per process.
inline KeptBuiltinObjects& ContainerHarness_KeptObjects()
{
    static KeptBuiltinObjects* const kept = new KeptBuiltinObjects();
    return *kept;
}

// `afterLoading` (may be null) runs once the chunks are loaded, before anything is released.
// The runner options are put back afterwards; a load whose error ended the game ends the pass, so
// that the next run begins a new one. With `keepBuiltinObjects` the script-object runtime's
// built-in objects are made once and kept for the next runs where they come out the same; without
// it every run makes its own and deletes them (and any kept ones).
inline void ContainerHarness_Run(const uint8_t* data, size_t size, void (*afterLoading)() = nullptr,
                                 bool keepBuiltinObjects = false)
{
    const RunnerOptions options = g_RunnerOptions;
    g_RunnerOptions.headless = true;   // the consoles stay quiet
    // As a game started by another game: a name the load cannot resolve ends the game (a pending
    // room change), not the process, so the harness keeps running over every input.
    g_RunnerOptions.launchedByPlayer = true;
    g_RunnerOptions.exitGamePath = "harness";
    Runner_Wire();
    KeptBuiltinObjects& kept = ContainerHarness_KeptObjects();
    if (keepBuiltinObjects)
        kept.InstallOver(ObjectModel(), ObjectRuntime());
    else
        kept.Forget();
    GameData_Adopt(ContainerHarness_Copy(data, size), size);
    Runner_ReadDebugInfo(ContainerHarness_Copy(data, size), size);
    Runner_ScanHeaderChunks();
    Runner_ProcessChunks();
    if (afterLoading) afterLoading();

    Runner_FreeGameData();
    GameHeader_Reset();
    Option_Free();
    Language_Clear();
    GlobalVar_FreeObject();
    Room_FreeAll();
    Object_FreeAll();
    TimeLine_FreeAll();
    Script_DeleteAll();
    Code_DeleteCodeObjects();
    ContainerHarness_EmptyBuiltinTable();
    // The name list too, which a runner keeps across passes: ids a later input is given must not
    // depend on the names earlier inputs brought.
    VariableNames_Free();
    // The sprite, background, path, font, sound and shader tables hold names inside the game data
    // just freed: the next container's load (its resource object lists them) must not meet them.
    DrawPass_Begin();
    Shaders_ResetState();
    AudioPass_Begin();
    // The texture pages' textures, which only a restart's reset releases otherwise.
    Texture_FreeAll();
    // A load whose error ended the game ends its pass, as the runner's does: the kept objects go
    // with the rest, since the pass's object table goes.
    const bool endedByError = ErrorState_Get().endedByError;
    if (endedByError) kept.Forget();
    // Last, as at the end of a pass: the script objects still alive (the object model's
    // prototypes and "resource" object) and those kept for reuse.
    ObjectRuntime().DeleteRemainingObjects();
    if (keepBuiltinObjects) kept.Uninstall();
    if (endedByError) GamePass_End();
    g_RunnerOptions = options;
}
