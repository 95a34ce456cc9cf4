// The core's reset puts every value of its game state back to the one at process start.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "core/core_state.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/object_model_mode.h"
#include "core/value_compare.h"
#include "core/variable_flags.h"

namespace {

TEST(CoreStateTest, ResetPutsBackWhatAPassChanged)
{
    // What a pass of the game leaves behind.
    EndedByError = true;
    Error_SetLastText("ERROR in action number 1");
    Error_SetOccurred(true);
    g_ErrorContext.objectIndex = 12;
    Code_Constant_DefineReal("core_state_test_constant", 3);
    GlobalVar_CreateObject(4);
    GlobalVar_ResetDeclared();
    MathEpsilon = 0.25;
    ObjectModelMode = true;
    UnsetVariablesAreErrors = true;

    Core_ResetState();

    EXPECT_FALSE(EndedByError);
    EXPECT_EQ(Error_LastText(), "");
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(g_ErrorContext.objectIndex, 0);
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_EQ(Code_Constant_Find("core_state_test_constant"), nullptr);
    EXPECT_EQ(GlobalVar_Object(), nullptr);
    EXPECT_EQ(GlobalVar_DeclaredCount(), 0);
    EXPECT_EQ(MathEpsilon, 1e-10);
    EXPECT_FALSE(ObjectModelMode);
    EXPECT_FALSE(UnsetVariablesAreErrors);
}

}  // namespace
