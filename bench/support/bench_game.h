// A container written by the container writer, loaded into the benchmark process as the runner
// loads a game: the block adopted, the built-in variables registered, the services wired, the
// chunks read and the scripts prepared, then the interpreter installed. Its code entries then run
// with RunCodeForReal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/value.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "script/script_table.h"

// What a benchmark adds between the steps of the load (both may be null).
struct BenchGameHooks {
    void (*beforeWiring)() = nullptr;   // after the built-in variables, before the services are wired
    void (*afterWiring)() = nullptr;    // after the wiring, before the chunks are read
};

// Finishes the writer's container and loads it; false (with the reason on standard error) when
// the container could not be written or a load step failed.
inline bool LoadBenchGame(container_writer::ContainerWriter& writer, const BenchGameHooks& hooks = {})
{
    g_RunnerOptions.headless = true;   // the loaders' console lines stay quiet
    const std::vector<uint8_t> bytes = writer.Finish();
    if (bytes.empty()) {
        std::fprintf(stderr, "container: %s\n", writer.Error().c_str());
        return false;
    }
    auto* block = static_cast<uint8_t*>(MemAlloc(bytes.size()));
    std::memcpy(block, bytes.data(), bytes.size());
    GameData_Adopt(block, bytes.size());

    BuiltinVariables_Init();
    if (hooks.beforeWiring != nullptr)
        hooks.beforeWiring();
    Runner_Wire();
    if (hooks.afterWiring != nullptr)
        hooks.afterWiring();
    Runner_ScanHeaderChunks();
    if (!Runner_ProcessChunks()) {
        std::fprintf(stderr, "container: its chunks did not load\n");
        return false;
    }
    if (!Script_Prepare(nullptr, 0, reinterpret_cast<CInstance*>(GlobalVar_Object()))) {
        std::fprintf(stderr, "container: its scripts did not prepare\n");
        return false;
    }
    VM_Install();
    return true;
}

// Runs a code entry with no instance; its result when that is a real, otherwise -1.
inline double RunCodeForReal(CCode* code)
{
    ScriptValue result = ScriptValue::MakeUndefined();
    Code_Run(nullptr, nullptr, code, &result, 0);
    const double value = result.Kind() == ValueKind::Real ? result.real : -1.0;
    result.Release();
    return value;
}
