#pragma once
// Shared by the value tests: runtime errors are recorded instead of ending the process, so that a
// test can read each message and check what the failing operation leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "core/value.h"
#include "core/value_string.h"

namespace value_test {

// The messages raised since the fixture started, in order.
inline std::vector<std::string>& RaisedMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

// The message inside a runtime error report: the line after the headline's blank lines.
inline std::string MessageOfReport(const std::string& report)
{
    const size_t start = report.find(":\n\n\n");
    if (start == std::string::npos)
        return report;
    const size_t from = start + 4;
    return report.substr(from, report.find('\n', from) - from);
}

// Memory-manager blocks in use. Pooled blocks live in pages that are never returned, so the leak
// checker cannot see a lost record: tests compare this count instead.
inline uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t i = 0; i < 5; ++i)
        blocks += MemoryManager::PoolStats(i).used;
    return blocks;
}

class ValueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CorePass_Begin();
        savedOptions = g_RunnerOptions;
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.headless = true;
        RaisedMessages().clear();
        TestErrorHost_Install();
        TestProcessExit_Install([](int) {
            RaisedMessages().push_back(MessageOfReport(Error_LastText()));
            // In the program the process ends here; the next error is another run's, which a new pass
            // would start without this one's end of the game.
            Error_ResetState();
        });
        RuntimeError_ResetState();
    }
    void TearDown() override
    {
        TestProcessExit_Install(nullptr);
        RuntimeError_ResetState();
        TestErrorHost_Remove();
        g_RunnerOptions = savedOptions;
        CorePass_End();
    }

    static std::vector<std::string> Raised() { return RaisedMessages(); }
    static std::string OnlyMessage()
    {
        EXPECT_EQ(RaisedMessages().size(), 1u);
        return RaisedMessages().empty() ? std::string() : RaisedMessages().back();
    }

    RunnerOptions savedOptions;
};

// A value that releases itself at the end of the scope.
struct Held {
    ScriptValue v = ScriptValue::MakeUndefined();
    Held() = default;
    explicit Held(const ScriptValue& fresh) : v(fresh) {}
    explicit Held(const char* text) { ScriptValue_InitString(v, text); v.flags = 0; }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { v.Release(); }
    ScriptValue* operator->() { return &v; }
    ScriptValue& operator*() { return v; }
};

}  // namespace value_test
