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

// What the process-exit stand-in records for an error raised after the process ended.
inline constexpr const char* kSecondEnd = "(the process had already ended)";
inline bool& ProcessEnded()
{
    static bool ended = false;
    return ended;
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
        ProcessEnded() = false;
        TestProcessExit_Install([](int) {
            // In the program the process ends here: a second end in the same pass is a fault, which
            // the test sees as a message of its own (the report of such an error is never made).
            RaisedMessages().push_back(ProcessEnded() ? kSecondEnd : MessageOfReport(Error_LastText()));
            ProcessEnded() = true;
        });
    }
    void TearDown() override
    {
        TestProcessExit_Install(nullptr);
        TestErrorHost_Remove();
        g_RunnerOptions = savedOptions;
        CorePass_End();
    }

    // Ends the pass and begins a fresh one, in which errors are shown and recorded again: in the
    // program the first fatal error ends the process. Only where nothing runs (between a test's
    // steps); the messages raised so far stay. A fixture that registers built-ins (the pass's
    // table) registers them again.
    virtual void BeginAnotherPass()
    {
        CorePass_Begin();
        ProcessEnded() = false;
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
