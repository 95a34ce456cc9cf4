#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_registry.h"
#include "library/date_builtins.h"
#include "runner/builtins/misc_registrar.h"

namespace {

std::vector<std::string> TableNames()
{
    std::vector<std::string> names;
    for (int32_t id = 0; id < Code_Function_Count(); ++id) names.emplace_back(Code_Function_Row(id)->name);
    return names;
}

TEST(MiscRegistrar, RegistersTheFamilyInItsFixedOrderWithTheDatesBeforeTheGameSpeed)
{
    Code_Function_FreeAll();
    Date_RegisterBuiltins();
    const std::vector<std::string> dates = TableNames();
    Code_Function_FreeAll();

    Misc_RegisterBuiltins();
    const std::vector<std::string> names = TableNames();
    std::vector<std::string> expected = {
        "event_inherited", "event_perform", "event_user", "event_perform_object",
        "show_debug_message", "show_debug_overlay", "debug_event",
        "alarm_set", "alarm_get",
        "variable_global_exists", "variable_global_get", "variable_global_array_get",
        "variable_global_array2_get", "variable_global_set", "variable_global_array_set",
        "variable_global_array2_set", "variable_local_exists", "variable_local_get",
        "variable_local_array_get", "variable_local_array2_get", "variable_local_set",
        "variable_local_array_set", "variable_local_array2_set",
    };
    expected.insert(expected.end(), dates.begin(), dates.end());
    expected.insert(expected.end(), {"game_set_speed", "game_get_speed"});
    EXPECT_EQ(names, expected);

    const int32_t argumentCounts[] = {0, 2, 1, 3, 1, 1, 1, 2, 1, 1, 1, 2, 3, 2, 3, 4, 1, 1, 2, 3, 2, 3, 4};
    for (size_t i = 0; i < std::size(argumentCounts); ++i)
        EXPECT_EQ(Code_Function_Row(static_cast<int32_t>(i))->argumentCount, argumentCounts[i]) << names[i];
    EXPECT_EQ(Code_Function_Row(Code_Function_Count() - 1)->argumentCount, 2);   // game_get_speed reads one
    Code_Function_FreeAll();
}

}  // namespace
