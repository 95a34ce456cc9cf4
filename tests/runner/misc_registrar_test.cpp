/*
 * Checks the rows that Misc_RegisterBuiltins enters in the process-wide built-in table: names,
 * order and argument counts, with and without the external-call rows. Rows take their ids from
 * registration order, so a moved or inserted name shifts the id of each one after it. Both tests
 * empty the table before they register and again at the end, because leftover rows would upset the
 * exact counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "core/runner_options.h"
#include "library/date_builtins.h"
#include "runner/builtins/misc_registrar.h"

namespace {

// Copies the names in id order into strings of their own, so a list taken here can still be
// compared after Code_Function_FreeAll.
std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    for (int32_t id = 0; id < Code_Function_Count(); ++id) names.emplace_back(Code_Function_Row(id)->name);
    return names;
}

TEST(MiscRegistrar, RegistersTheFamilyInItsFixedOrderWithTheDatesBeforeTheGameSpeed)
{
    // The date family is registered alone first to learn its names, and the table is emptied again
    // so that the second registration starts at id 0.
    Code_Function_FreeAll();
    Date_RegisterBuiltins();
    const std::vector<std::string> dates = TableNames();
    Code_Function_FreeAll();

    Misc_RegisterBuiltins();
    const std::vector<std::string> names = TableNames();
    std::vector<std::string> expected = {
        "event_inherited", "event_perform", "event_user", "event_perform_object",
        "external_define", "external_call", "external_free",
        "external_define0", "external_call0", "external_define1", "external_call1",
        "external_define2", "external_call2", "external_define3", "external_call3",
        "external_define4", "external_call4", "external_define5", "external_call5",
        "external_define6", "external_call6", "external_define7", "external_call7",
        "external_define8", "external_call8",
        "window_handle", "window_device",
        "show_debug_message", "show_debug_overlay", "debug_event",
        "set_program_priority", "set_application_title",
        "alarm_set", "alarm_get",
        "variable_global_exists", "variable_global_get", "variable_global_array_get",
        "variable_global_array2_get", "variable_global_set", "variable_global_array_set",
        "variable_global_array2_set", "variable_local_exists", "variable_local_get",
        "variable_local_array_get", "variable_local_array2_get", "variable_local_set",
        "variable_local_array_set", "variable_local_array2_set",
        "clipboard_has_text", "clipboard_set_text", "clipboard_get_text",
    };
    expected.insert(expected.end(), dates.begin(), dates.end());
    expected.insert(expected.end(), {"game_set_speed", "game_get_speed"});
    EXPECT_EQ(names, expected);
    // 51 names listed above, 49 dates and 2 speed functions.
    EXPECT_EQ(names.size(), 102u);

    // One count for each of the 51 listed names, in the same order; the date rows that follow are
    // not checked for theirs.
    const int32_t argumentCounts[] = {0, 2, 1, 3, -1, -1, 1, 3, 1, 4, 2, 5, 3, 6, 4, 7, 5, 3, 6, 3, 7, 3, 8, 3, 9, 0, 0, 1, 1, 1, 1, 1, 2, 1, 1, 1, 2, 3, 2, 3, 4, 1, 1, 2, 3, 2, 3, 4, 0, 1, 0};
    for (size_t i = 0; i < std::size(argumentCounts); ++i)
        EXPECT_EQ(Code_Function_Row(static_cast<int32_t>(i))->argumentCount, argumentCounts[i]) << names[i];
    EXPECT_EQ(Code_Function_Row(Code_Function_Count() - 1)->argumentCount, 2);   // game_get_speed reads one
    Code_Function_FreeAll();
}

TEST(MiscRegistrar, ARunWithoutExternalCallsLeavesTheExternalRowsOut)
{
    const RunnerOptions saved = g_RunnerOptions;
    Code_Function_FreeAll();
    g_RunnerOptions.steam = true;
    Misc_RegisterBuiltins();
    const std::vector<std::string> names = TableNames();
    // Options are put back before the first assertion, since a failing ASSERT_GE returns at once
    // and would leave the flag set for later tests.
    g_RunnerOptions = saved;
    Code_Function_FreeAll();
    ASSERT_GE(names.size(), 5u);
    EXPECT_EQ(names[3], "event_perform_object");
    EXPECT_EQ(names[4], "window_handle");
    // The full 102 less the 21 external rows: 3 general ones and 9 define/call pairs.
    EXPECT_EQ(names.size(), 81u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    for (const std::string& name : names) EXPECT_EQ(name.rfind("external_", 0), std::string::npos) << name;
}

}  // namespace
