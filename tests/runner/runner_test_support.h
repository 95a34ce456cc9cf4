#pragma once
// Shared by the container and start-up tests: capturing what the consoles print, putting a built
// container in place as the game data, and leaving the runner's state as it was found.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/console_capture.h"
#include "core/core_service_fakes.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/app/game_pass.h"
#include "runner/load/game_options.h"
#include "core/clock.h"
#include "runner/load/language_table.h"
#include "script/code.h"
#include "script/script_table.h"

namespace runner_test {

using console_test::ConsoleCapture;

// Puts a copy of the bytes in place as the game data (in a memory-manager block, as a read does).
inline void UseContainer(const std::vector<uint8_t>& bytes)
{
    auto* block = static_cast<uint8_t*>(MemAlloc(bytes.size()));
    if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
    GameData_Adopt(block, bytes.size());
}

inline ByteSpan Span(const std::vector<uint8_t>& bytes) { return ByteSpan{bytes.data(), bytes.size()}; }

// Restores the options and frees what loading a container made: every area's state (the game data,
// the header, the game's options and languages among it), the global object, the built-in and
// script tables.
class RunnerStateScope {
public:
    RunnerStateScope() : m_options(g_RunnerOptions), m_build(Code_Build()) { Clean(); }
    ~RunnerStateScope()
    {
        Clean();
        g_RunnerOptions = m_options;
        Code_Build() = m_build;
    }

private:
    static void Clean()
    {
        GamePass_Begin();
        GlobalVar_FreeObject();
        Script_DeleteAll();
        Code_Function_FreeAll();
    }

    RunnerOptions m_options;
    CodeBuild m_build;
};

// A test of the chunk loaders: Process reads a built container as start-up does (the header scan,
// then every chunk), with the runner's state restored and the consoles captured around the test.
class ContainerLoadTest : public ::testing::Test {
protected:
    bool Process(const std::vector<uint8_t>& bytes)
    {
        UseContainer(bytes);
        Runner_ScanHeaderChunks();
        return Runner_ProcessChunks();
    }
    RunnerStateScope state;
    ConsoleCapture console;
};

// A frame clock that moves only by what is slept on it and what the test adds to `time`; installed
// while it lives.
class ManualClock final : public SystemClock {
public:
    ManualClock() { Clock.Install(this); }
    ~ManualClock() override { Clock.Install(nullptr); }
    int64_t Now() override { return time; }
    void Sleep(int64_t us) override { time += us; }
    int64_t time = 0;
};

}  // namespace runner_test
