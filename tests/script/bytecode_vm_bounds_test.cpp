// The bounds of a run: runaway recursion and a stack that would grow without end each end the run
// with a runtime error naming the code; a run nested too deep through native calls is not started;
// nothing leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "script/bytecode/interpreter_state.h"

using namespace vm_test;

namespace {

class VMBoundsTest : public VMFixture {
public:
    using VMFixture::Run;

protected:
    static Asm& PushVar(Asm& a) { return a.PushD(1).Conv(VMType::Double, VMType::Variable); }
};

// Only the bytes of the run's stack bound the calls nested in it: far more than ten thousand
// frames fit before runaway recursion meets the bound.
TEST_F(VMBoundsTest, RunawayRecursionEndsTheRunWithAnErrorNamingTheScript)
{
    const StackBudgetScope budget(kTestStackBudget);
    static int32_t s_frames;
    s_frames = 0;
    const int32_t count = RegisterBuiltin("vm_test_count_frame", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        ++s_frames;
        result.SetReal(0);
    }, 0);
    Asm recurse;   // entry 0: counts its frame, then calls itself with a string argument, forever
    recurse.Call(count, 0).PopZ(VMType::Variable);
    recurse.PushS(String("kept")).Conv(VMType::String, VMType::Variable);
    recurse.Call(kFunctionIdScriptBase + 0, 1).Ret();
    Add(recurse);
    MakeScripts();
    ScriptValue result = Run(0);
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("Stack overflow in entry0: script calls nested too deep"), std::string::npos)
        << errors.Texts()[0];
    EXPECT_GT(s_frames, 20000) << "a frame count bounded the calls";
    EXPECT_TRUE(result.Is(ValueKind::Undefined)) << "the run ended before any ret";
    EXPECT_EQ(Interpreter_Get().currentContext, nullptr);
    // The fixture checks that every string argument of every frame was given back.
}

// Large frames meet the same bound after fewer calls.
TEST_F(VMBoundsTest, AStackThatWouldGrowWithoutEndStopsAtItsBound)
{
    const StackBudgetScope budget(kTestStackBudget);
    Asm deep;   // entry 0: 512 variables on the stack, then a call of itself
    PushVar(deep);
    for (uint32_t n : {0u, 1u, 3u, 7u, 15u, 31u, 63u, 127u, 255u}) deep.Dup(VMType::Variable, n);
    deep.Call(kFunctionIdScriptBase + 0, 0).Ret();
    Add(deep);
    MakeScripts();
    ScriptValue result = Run(0);
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("Stack overflow in entry0: script calls nested too deep"), std::string::npos)
        << errors.Texts()[0];
    result.Release();
}

// A run that would nest past the bound does not start: a box captioned "Stack overflow..." names
// its code (printed on standard error without a display), no runtime error is raised, and every
// run outside it goes on to its end.
TEST_F(VMBoundsTest, RunsNestedThroughABuiltInStopAtTheBoundAndTheRunsOutsideGoOn)
{
    static VMBoundsTest* s_test;
    static int32_t s_entry;
    static int32_t s_deepest;
    static int32_t s_finished;
    s_test = this;
    s_deepest = 0;
    s_finished = 0;
    const int32_t again = Code_Function_Register("vm_test_run_again", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        s_deepest = std::max(s_deepest, Interpreter_Get().nestedRuns);
        s_test->Run(s_entry).Release();
        ++s_finished;
        result.SetReal(1);
    }, 0);
    Asm a;
    a.Call(again, 0).Ret();
    s_entry = Add(a);
    ::testing::internal::CaptureStderr();
    ScriptValue result = Run(s_entry);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(s_deepest, kVMMaxNestedRuns);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
    const std::string box = "Stack overflow...: entry0\n";
    const size_t at = printed.find(box);
    EXPECT_NE(at, std::string::npos) << printed;
    EXPECT_EQ(printed.find(box, at + 1), std::string::npos) << "one box: " << printed;
    EXPECT_EQ(s_finished, kVMMaxNestedRuns) << "each run outside the refused one went on";
    EXPECT_TRUE(result.Is(ValueKind::Real) && result.real == 1.0) << "the outermost run reached its ret";
    EXPECT_EQ(Interpreter_Get().nestedRuns, 0);
    result.Release();
}

// A program that runs code it cannot trust to end sets a budget of branches and calls: past it,
// an endless loop and endless recursion each end their run quietly, with no result.
TEST_F(VMBoundsTest, ABudgetEndsEndlessLoopsAndRecursion)
{
    Asm loop;   // entry 0: an endless loop
    PushVar(loop);
    loop.Branch(VMOp::Branch, loop.Here());
    Add(loop);
    Asm recurse;   // entry 1: endless recursion
    recurse.Call(kFunctionIdScriptBase + 1, 0).Ret();
    Add(recurse);
    MakeScripts();
    VM_Budget().branchesAndCalls = 1000;
    for (int32_t entry : {0, 1}) {
        SCOPED_TRACE(entry);
        Interpreter_Get().budgetUsed = 0;
        const ScriptValue result = Run(entry, {}, ScriptValue::MakeReal(-3));
        EXPECT_EQ(result.real, -3.0) << "no result";
        EXPECT_EQ(Interpreter_Get().budgetUsed, 1001u);
    }
    VM_Budget().branchesAndCalls = 0;
    Interpreter_Get().budgetUsed = 0;
    EXPECT_TRUE(errors.Texts().empty());
}

// A call the loop has entered the direct way in an earlier run still counts against a budget set
// later: a chain of ten scripts (each answers 1 more than the next; the last answers 1), run
// without a budget until its calls are entered directly, then with a budget of 5, past which the
// sixth call ends the run, then without one again.
TEST_F(VMBoundsTest, ABudgetCountsCallsEnteredDirectlyBefore)
{
    constexpr int32_t kChain = 10;
    for (int32_t k = 0; k + 1 < kChain; ++k) {
        Asm link;   // entry k (scriptk): script<k + 1>() + 1
        link.Call(kFunctionIdScriptBase + k + 1, 0).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable).Ret();
        Add(link);
    }
    Asm last;
    PushVar(last).Ret();
    Add(last);
    MakeScripts();
    struct Step {
        uint64_t budget;
        double result;
        uint64_t used;
    };
    const Step steps[] = {{0, kChain, 0}, {0, kChain, 0}, {5, -3, 6}, {0, kChain, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE("budget " + std::to_string(step.budget));
        VM_Budget().branchesAndCalls = step.budget;
        Interpreter_Get().budgetUsed = 0;
        const ScriptValue result = Run(0, {}, ScriptValue::MakeReal(-3));
        EXPECT_EQ(result.real, step.result);
        EXPECT_EQ(Interpreter_Get().budgetUsed, step.used);
    }
    VM_Budget().branchesAndCalls = 0;
    Interpreter_Get().budgetUsed = 0;
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
