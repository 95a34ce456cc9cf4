#pragma once
// Shared by the tests of the resource built-ins: a game loaded from a container made with the
// container writer (scripts run as compiled entries, objects, time lines, rooms and paths), the
// resource rows registered, and calls by name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "builtin_call_test_support.h"
#include "container_writer/container_writer.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value_string.h"
#include "runner/builtins/resource_builtins.h"
#include "runner/load/chunk_dispatch.h"
#include "runner_test_support.h"
#include "script/code.h"
#include "script/script_table.h"

namespace resource_test {

inline ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

class ResourceGame : public ::testing::Test, protected builtin_test::FamilyCalls {
protected:
    ResourceGame()
    {
        writer.Gen8({.formatVersion = 15, .name = "resource_test", .gameName = "resource_test", .roomOrder = {0}});
    }

    // Loads what the test wrote with `writer`; `scripts` become the compiled entries of the
    // scripts of the same index.
    void Load(std::vector<CompiledEntry> scripts = {})
    {
        container_writer::ContainerWriter& w = writer;
        const std::vector<uint8_t> bytes = w.Finish();
        ASSERT_FALSE(bytes.empty()) << w.Error();
        // A native game: events and scripts take their code from the compiled entries as they load.
        m_entries = std::move(scripts);
        m_entries.push_back({"test_event", NoEvent, nullptr});
        Code_Build().compiledEntries = m_entries.data();
        Code_Build().compiledEntryCount = static_cast<int32_t>(m_entries.size());
        runner_test::UseContainer(bytes);
        Runner_ScanHeaderChunks();
        ASSERT_TRUE(Runner_ProcessChunks()) << console.Text();
        for (int32_t i = 0; i < Script_GetCount(); ++i) {
            if (CScript* script = Script_Get(i)) {
                ASSERT_TRUE(script->Compile()) << i;
            }
        }
        Code_Function_FreeAll();
        Resource_RegisterBuiltins();
        ErrorVariables_Clear();
    }

    // The last error reported since the previous call, then forgotten.
    static std::string TakeError()
    {
        std::string text = Error_LastText();
        ErrorVariables_Clear();
        return text;
    }
    static bool ErrorHas(const std::string& text) { return TakeError().find(text) != std::string::npos; }

    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    container_writer::ContainerWriter writer;

private:
    static void NoEvent(CInstance*, CInstance*) {}
    std::vector<CompiledEntry> m_entries;
};

}  // namespace resource_test
