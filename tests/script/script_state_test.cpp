// The script layer's reset: what the loaded game filled goes, what registrars filled stays.
#include <gtest/gtest.h>

#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_string.h"
#include "core/value_test_support.h"
#include "script/bytecode/bytecode_listing.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vari_chunk.h"
#include "script/bytecode/vm_error.h"
#include "script/script_pass.h"

using namespace vm_test;

namespace {

class ScriptStateTest : public VMFixture {};

TEST_F(ScriptStateTest, ResetEmptiesWhatTheGameFilledAndKeepsTheRegisteredBuiltins)
{
    const int32_t builtin = Code_Function_Register("script_state_test_three", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.SetReal(3);
    }, 0);
    // A first run leaves the core's pools warm; it fills none of the script layer's tables.
    Asm warm;
    warm.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    ASSERT_EQ(Run(warm).real, 1.0);
    // The spare stacks that earlier runs of this program left are not this game's: a new pass, with
    // the fixture's build made again as a loaded game makes it.
    BeginScriptPass();
    const uint64_t blocksBefore = value_test::BlocksInUse();

    // Scripts, the code-object table and the constant-string cache, as a loaded game fills them.
    Asm text;
    text.PushS(String("from the container")).Conv(VMType::String, VMType::Variable).Ret();
    const int32_t entry = Add(text);
    MakeScripts();
    const int32_t table = Code_AddCodeObject(entry, 0);
    ScriptValue result = ScriptValue::MakeUndefined();
    Code_Run(self, other, Code_GetCodeObject(table), &result, 0);
    ASSERT_EQ(TextOf(result), "from the container");
    // A string record still held by a handle, and the interpreter's and the errors' flags.
    auto* held = new CountedString("held");
    held->AddRef();
    const uint32_t handle = VMString_Adopt(held);
    Interpreter_Get().branchCount = 77;
    Interpreter_Get().variableCounts = VariableCounts{3, 4, 5};
    VM_SetPendingErrorText("caught");
    VM_SetListingEnabled(true);
    VM_SetErrorsCaught(true);
    VM_SetErrorPending(true);
    ASSERT_EQ(Script_GetCount(), 2);
    ASSERT_EQ(Code_CodeObjectCount(), 1);

    ScriptPass_Begin();

    EXPECT_EQ(Script_GetCount(), 0);
    EXPECT_EQ(Code_CodeObjectCount(), 0);
    EXPECT_FALSE(Code_Build().bytecodePresent);
    EXPECT_EQ(Code_Build().bytecodeEntryCount, 0);
    EXPECT_EQ(VMString_LiveCount(), 0);
    EXPECT_EQ(VMString_Get(handle), nullptr);
    EXPECT_EQ(held->refCount, 1) << "the handle's count was given back";
    held->Release();
    EXPECT_EQ(Interpreter_Get().branchCount, 0u);
    EXPECT_EQ(VARI_Counts().locals, 0);
    EXPECT_EQ(VM_PendingErrorText(), nullptr);
    EXPECT_FALSE(VM_ListingEnabled());
    EXPECT_FALSE(VM_ErrorsCaught());
    EXPECT_FALSE(VM_ErrorPending());
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << "scripts, code objects, names and cached strings freed";
    EXPECT_NE(Code_Function_Row(builtin), nullptr) << "registered built-ins belong to the process, not the game";
}

}  // namespace
