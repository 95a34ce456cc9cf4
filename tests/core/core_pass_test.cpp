// A new pass of the core starts from the state at process start, whatever the pass before left.
#include <gtest/gtest.h>

#include "core/builtin_variables.h"
#include "core/constants.h"
#include "core/core_pass.h"
#include "core/core_settings.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/instance_record_state.h"
#include "core/runtime_error.h"

namespace {

// A getter that reports failure and leaves its output alone. It is there only so that a variable
// can be registered; the test never reads that variable.
bool ReadNothing(CInstance*, int32_t, ScriptValue*) { return false; }

TEST(CorePassTest, NewPassStartsFromWhatTheProcessStartsWith)
{
    // What a pass of the game leaves behind.
    GameState_Init();
    // From here on, the values set by hand differ from the ones expected after the new pass. A
    // value that the pass forgot to put back therefore fails its check instead of matching by
    // luck.
    GameState_Get().score = 120;
    GameState_Get().runState = 1;
    ErrorState_Get().endedByError = true;
    Error_SetLastText("ERROR in action number 1");
    Error_SetOccurred(true);
    ErrorState_Get().context.objectIndex = 12;
    VM_SetErrorsCaught(true);
    VM_SetErrorPending(true);
    Code_Constant_DefineReal("core_pass_test_constant", 3);
    BuiltinVariable_Register("core_pass_test_variable", ReadNothing, nullptr);
    GlobalVar_CreateObject(4);
    GlobalVar_ResetDeclared();
    InstanceRecordState_Get().variableCount = 9;
    CoreSettings_Get().mathEpsilon = 0.25;
    CoreSettings_Get().objectModelMode = true;
    CoreSettings_Get().unsetVariablesAreErrors = true;

    // Everything below is checked straight after this call, with no GameState_Init in between,
    // which is why the caption is expected to be null.
    CorePass_Begin();

    EXPECT_EQ(GameState_Get().score, 0);
    EXPECT_EQ(GameState_Get().runState, 0);
    EXPECT_EQ(GameState_Get().captionScore, nullptr) << "the captions are made by GameState_Init";
    EXPECT_FALSE(ErrorState_Get().endedByError);
    EXPECT_EQ(Error_LastText(), "");
    EXPECT_FALSE(Error_Occurred());
    EXPECT_EQ(ErrorState_Get().context.objectIndex, 0);
    EXPECT_FALSE(VM_ErrorsCaught());
    EXPECT_FALSE(VM_ErrorPending());
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_EQ(Code_Constant_Find("core_pass_test_constant"), nullptr);
    EXPECT_EQ(BuiltinVariable_Count(), 0);
    // -1 means not found, as 0 would be the first registered variable.
    EXPECT_EQ(BuiltinVariable_Find("core_pass_test_variable"), -1);
    EXPECT_EQ(GlobalVar_Object(), nullptr);
    EXPECT_EQ(GlobalVar_DeclaredCount(), 0);
    EXPECT_EQ(InstanceRecordState_Get().variableCount, 0);
    // An exact comparison works here because the value is expected to be set from the same
    // literal, not calculated.
    EXPECT_EQ(CoreSettings_Get().mathEpsilon, 1e-10);
    EXPECT_FALSE(CoreSettings_Get().objectModelMode);
    EXPECT_FALSE(CoreSettings_Get().unsetVariablesAreErrors);
}

}  // namespace
