// The interpreter's run loop, frames, returns, branches, stack growth and error routine.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "core/current_arguments.h"
#include "core/gc_object_table.h"
#include "core/console.h"
#include "script/bytecode/bytecode_listing.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_error.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

class VMCoreTest : public VMFixture {};

TEST_F(VMCoreTest, ArithmeticReturnsThroughRet)
{
    Asm a;
    a.PushD(2.5).PushD(4).Op(VMOp::Add, VMType::Double, VMType::Double);
    RetAs(a, VMType::Double);
    const ScriptValue result = Run(a);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 6.5);
}

// The compiler's array-index check: a break with sub-function 0xFFFF over the index, which stays
// on the stack for the access that follows.
TEST_F(VMCoreTest, TheArrayIndexCheckRefusesNegativeAndTooLargeIndices)
{
    struct Case {
        int32_t index;
        const char* error;   // "" none
    };
    const Case cases[] = {{0, ""}, {31999, ""}, {32000, "Array index must be < 32000"},
                          {-1, "Array index must be +'ve"}, {INT32_MIN, "Array index must be +'ve"}};
    for (const Case& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        errors.Clear();
        Asm a;
        a.PushI(c.index).Word(VM_Word(VMOp::Break, VMType::Immediate, 0, 0xFFFF, 0xE0000000u));
        a.Conv(VMType::Int, VMType::Double);
        RetAs(a, VMType::Double);
        const ScriptValue result = Run(a);
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.Texts().empty()) << c.index;
            ASSERT_TRUE(result.Is(ValueKind::Real)) << c.index;
            EXPECT_EQ(result.real, double(c.index)) << "the index is left on the stack";
        } else {
            ASSERT_EQ(errors.Texts().size(), 1u) << c.index;
            EXPECT_NE(errors.Texts()[0].find(c.error), std::string::npos) << errors.Texts()[0];
        }
    }
}

TEST_F(VMCoreTest, CodeEndingWithoutRetYieldsTheTopValue)
{
    Asm a;
    a.PushD(9).Conv(VMType::Double, VMType::Variable);
    const ScriptValue result = Run(a);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 9.0);
}

TEST_F(VMCoreTest, EmptyStackLeavesTheResultUntouched)
{
    Asm a;
    a.PushI(3).PopZ(VMType::Int);
    const ScriptValue result = Run(Add(a), {}, ScriptValue::MakeReal(42));
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 42.0);
}

TEST_F(VMCoreTest, RetAtDepthZeroEndsTheRun)
{
    Asm a;
    a.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    a.PushD(2).Conv(VMType::Double, VMType::Variable).Ret();   // never reached
    const ScriptValue result = Run(a);
    EXPECT_EQ(result.real, 1.0);
}

TEST_F(VMCoreTest, LoopWithBranchesAndLocals)
{
    // i = 0; sum = 0; while (i < 100) { i = i + 1; sum = sum + i; } return sum
    const int32_t i = 100000, sum = 100001;
    Asm a;
    a.PushD(0).Conv(VMType::Double, VMType::Variable).PopV(-7, i);
    a.PushD(0).Conv(VMType::Double, VMType::Variable).PopV(-7, sum);
    const int32_t top = a.Here();
    a.PushLocal(i).PushD(100).Set(VMType::Double, VMType::Variable, VMCompare::Less);
    const int32_t exitBranch = a.BranchLater(VMOp::BranchFalse);
    a.PushLocal(i).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable).PopV(-7, i);
    a.PushLocal(sum).PushLocal(i).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, sum);
    a.Branch(VMOp::Branch, top);
    a.Patch(exitBranch, a.Here());
    a.PushLocal(sum).Ret();
    const ScriptValue result = Run(a);
    EXPECT_EQ(result.real, 5050.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMCoreTest, CodeAtAnAddressThatIsNotAMultipleOfFourRunsTheSame)
{
    // Code after a chunk of odd size: its operand words (doubles, variable ids) lie unaligned.
    codeAtOddAddresses = true;
    const int32_t i = 100000, sum = 100001;
    Asm a;
    a.PushD(0).Conv(VMType::Double, VMType::Variable).PopV(-7, i);
    a.PushD(0.5).Conv(VMType::Double, VMType::Variable).PopV(-7, sum);
    const int32_t top = a.Here();
    a.PushLocal(i).PushD(10).Set(VMType::Double, VMType::Variable, VMCompare::Less);
    const int32_t exitBranch = a.BranchLater(VMOp::BranchFalse);
    a.PushLocal(i).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable).PopV(-7, i);
    a.PushLocal(sum).PushLocal(i).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, sum);
    a.Branch(VMOp::Branch, top);
    a.Patch(exitBranch, a.Here());
    a.PushLocal(sum).Ret();
    const ScriptValue result = Run(a);
    EXPECT_EQ(result.real, 55.5);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMCoreTest, ArgumentsReachTheCodeAndTheBuiltinVariables)
{
    // argument values are read through the current arguments (argument0 and the rest).
    static ScriptValue seen[2];
    const int32_t id = Code_Function_Register("vm_test_arguments_seen", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        seen[0] = RunningCall_Get().arguments.values[0];
        seen[1] = RunningCall_Get().arguments.values[1];
        result.SetReal(RunningCall_Get().arguments.count);
    }, 0);
    Asm a;
    a.Call(id, 0).Ret();
    const ScriptValue result = Run(Add(a), {ScriptValue::MakeReal(7), ScriptValue::MakeReal(8)});
    EXPECT_EQ(result.real, 2.0);
    EXPECT_EQ(seen[0].real, 7.0);
    EXPECT_EQ(seen[1].real, 8.0);
    EXPECT_EQ(RunningCall_Get().arguments.count, 0);
}

TEST_F(VMCoreTest, ScriptCallsReturnValuesAndRunOffTheEndAsZero)
{
    // script 0: return argument0 * 2 (argument0 through the locals-free path: a built-in reads it)
    const int32_t twice = Code_Function_Register("vm_test_twice_argument0", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.SetReal(RunningCall_Get().arguments.values[0].real * 2);
    }, 0);
    Asm callee;
    callee.Call(twice, 0).Ret();
    Asm noRet;       // script 1: ends without ret
    noRet.PushI(5).PopZ(VMType::Int);
    Asm withExit;    // script 2: exit
    withExit.Exit();
    Asm caller;      // 3: script0(21) + script1() + script2()
    caller.PushD(21).Conv(VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase + 0, 1);
    caller.Call(kFunctionIdScriptBase + 1, 0).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    caller.Call(kFunctionIdScriptBase + 2, 0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    Add(callee);
    Add(noRet);
    Add(withExit);
    const int32_t main = Add(caller);
    MakeScripts();
    const ScriptValue result = Run(main);
    EXPECT_EQ(result.real, 42.0);
    EXPECT_TRUE(errors.Texts().empty());
}

// A run and a script call make their locals object when their code first reaches a local, so a
// call that touches none (a recursive helper reading only its arguments, an event that adds to an
// instance variable) makes none; a local written before a nested call keeps its value across it.
TEST_F(VMCoreTest, AScriptCallMakesItsLocalsObjectOnlyWhenItsCodeReachesALocal)
{
    static int32_t s_objects = -1;
    const int32_t count = Code_Function_Register("vm_test_count_objects", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        s_objects = GCObjectTable::Count();
        result.SetReal(0);
    }, 0);
    const int32_t local = 100000;
    Asm untouched;   // script 0: counts the objects, touches no local
    untouched.Call(count, 0).Ret();
    Asm touched;     // script 1: local = 7; counts the objects; calls script 0; returns local + 1
    touched.PushD(7).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    touched.Call(count, 0).PopZ(VMType::Variable);
    touched.Call(kFunctionIdScriptBase + 0, 0).PopZ(VMType::Variable);
    touched.PushLocal(local).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
    Asm caller;      // 2: calls both
    caller.Call(kFunctionIdScriptBase + 0, 0).PopZ(VMType::Variable);
    caller.Call(kFunctionIdScriptBase + 1, 0).Ret();
    Add(untouched, 1);
    Add(touched, 1);
    const int32_t main = Add(caller);
    MakeScripts();

    // The count is taken inside the run, then compared with the objects seen by each script.
    CCode code(main, 0);
    s_objects = -1;
    ScriptValue result = ScriptValue::MakeUndefined();
    const int32_t before = GCObjectTable::Count();
    VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(result.real, 8.0);
    EXPECT_EQ(GCObjectTable::Count(), before);
    EXPECT_TRUE(errors.Texts().empty());

    // Counted again one call at a time.
    const auto objectsSeenBy = [&](int32_t script) {
        Asm one;
        one.Call(kFunctionIdScriptBase + script, 0).Ret();
        CCode oneCode(Add(one), 0);
        ScriptValue value = ScriptValue::MakeUndefined();
        VM_Execute(oneCode, self, other, &value, nullptr, 0, nullptr, nullptr);
        value.Release();
        return s_objects - before;
    };
    EXPECT_EQ(objectsSeenBy(0), 0) << "neither the run nor the call reaches a local";
    EXPECT_EQ(objectsSeenBy(1), 1) << "the call's, made by its first store";

    // A run's own first store makes its object, which holds the value for the rest of the run and
    // goes with it.
    Asm storing;   // local = 7; counts the objects; returns local + 1
    storing.PushD(7).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    storing.Call(count, 0).PopZ(VMType::Variable);
    storing.PushLocal(local).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
    CCode storingCode(Add(storing, 1), 0);
    ScriptValue stored = ScriptValue::MakeUndefined();
    VM_Execute(storingCode, self, other, &stored, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(stored.real, 8.0);
    EXPECT_EQ(s_objects - before, 1) << "the run's locals, made by its first store";
    EXPECT_EQ(GCObjectTable::Count(), before);
    EXPECT_TRUE(errors.Texts().empty());
}

// Malformed code may call a built-in with fewer arguments than its row announces: the handler
// reads undefined values there, never the stack beyond the arguments, and the arguments given are
// released as usual.
TEST_F(VMCoreTest, AShortBuiltinCallReadsUndefinedBeyondItsArguments)
{
    const int32_t kinds = Code_Function_Register("vm_test_third_kind", [](ScriptValue& result, CInstance*, CInstance*,
                                                                         int32_t count, ScriptValue* args) {
        result.SetReal(count * 100 + (args[1].Is(ValueKind::Undefined) ? 10 : 0) +
                       (args[2].Is(ValueKind::Undefined) ? 1 : 0));
    }, 3);
    Asm a;
    a.PushD(5).Conv(VMType::Double, VMType::Variable);   // left below the call's arguments
    a.PushD(6).Conv(VMType::Double, VMType::Variable);
    a.PushS(String("text")).Conv(VMType::String, VMType::Variable);
    a.Call(kinds, 1);
    RetAs(a, VMType::Variable);
    EXPECT_EQ(Run(a).real, 111.0);
}

TEST_F(VMCoreTest, ScriptExecuteTakesTheScriptFromTheFirstArgument)
{
    const int32_t count = Code_Function_Register("vm_test_argument_sum", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        double sum = 0;
        for (int32_t i = 0; i < RunningCall_Get().arguments.count; ++i) sum += RunningCall_Get().arguments.values[i].real;
        result.SetReal(sum * 10 + RunningCall_Get().arguments.count);
    }, 0);
    Asm summer;   // script 0
    summer.Call(count, 0).Ret();
    Asm caller;   // script_execute(0, 3, 4): the code pushes the last argument first
    caller.PushD(4).Conv(VMType::Double, VMType::Variable);
    caller.PushD(3).Conv(VMType::Double, VMType::Variable);
    caller.PushD(0).Conv(VMType::Double, VMType::Variable);
    caller.Call(kFunctionIdScriptExecute, 3).Ret();
    Add(summer);
    const int32_t main = Add(caller);
    MakeScripts();
    EXPECT_EQ(Run(main).real, 72.0);
}

// A recursive script deep enough to outgrow the first stack block: the arguments read through
// argument0 stay right after the block moves, also after the calls return.
TEST_F(VMCoreTest, DeepRecursionGrowsTheStack)
{
    const int32_t arg0 = Code_Function_Register("vm_test_argument0", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.Assign(RunningCall_Get().arguments.values[0]);
    }, 0);
    // script 0 (n): if n <= 0 return 0; r = script0(n - 1); return r + argument0
    Asm a;
    a.Call(arg0, 0).PushD(0).Set(VMType::Double, VMType::Variable, VMCompare::LessEqual);
    const int32_t recurse = a.BranchLater(VMOp::BranchFalse);
    a.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
    a.Patch(recurse, a.Here());
    a.Call(arg0, 0).PushD(1).Op(VMOp::Sub, VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase, 1);
    a.Call(arg0, 0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    const int32_t script = Add(a);
    MakeScripts();
    const ScriptValue result = Run(script, {ScriptValue::MakeReal(400)});
    EXPECT_EQ(result.real, 400.0 * 401.0 / 2.0);
    EXPECT_TRUE(errors.Texts().empty());
}

// A built-in called with more arguments than the first stack block holds: the stack grows while
// the arguments are pushed, not only at script calls.
TEST_F(VMCoreTest, ManyArgumentsToABuiltinGrowTheStack)
{
    const int32_t sum = Code_Function_Register("vm_test_sum_all", [](ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments) {
        double total = 0;
        for (int32_t i = 0; i < count; ++i) total += arguments[i].real * (i + 1);
        result.SetReal(total);
    }, -1);
    constexpr int32_t kCount = 1500;   // 24,000 bytes of arguments
    Asm a;
    for (int32_t i = kCount - 1; i >= 0; --i) a.PushD(i).Conv(VMType::Double, VMType::Variable);
    a.Call(sum, kCount).Ret();
    double expected = 0;
    for (int32_t i = 0; i < kCount; ++i) expected += double(i) * (i + 1);
    EXPECT_EQ(Run(a).real, expected);
}

TEST_F(VMCoreTest, CaughtErrorStopsTheRunAndKeepsItsText)
{
    VM_SetErrorsCaught(true);
    Asm a;
    a.PushI(1).PushI(0).Op(VMOp::Div, VMType::Int, VMType::Int);
    a.PushD(5).Conv(VMType::Double, VMType::Variable).Ret();   // not reached
    const ScriptValue result = Run(Add(a), {}, ScriptValue::MakeReal(-1));
    EXPECT_TRUE(VM_ErrorPending());
    ASSERT_NE(VM_PendingErrorText(), nullptr);
    EXPECT_STREQ(VM_PendingErrorText()->text, "DoDiv :: Divide by zero");
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_NE(result.real, 5.0);
    VM_SetPendingErrorText(nullptr);
}

TEST_F(VMCoreTest, CaughtErrorInANestedScriptUnwindsItsFrames)
{
    VM_SetErrorsCaught(true);
    Asm failing;   // script 0: string arithmetic that cannot be done
    failing.PushS(String("x")).PushD(1).Op(VMOp::Sub, VMType::Double, VMType::String).Ret(VMType::Double);
    Asm caller;
    caller.PushS(String("kept")).Conv(VMType::String, VMType::Variable).Call(kFunctionIdScriptBase, 1).Ret();
    Add(failing);
    const int32_t main = Add(caller);
    MakeScripts();
    Run(main).Release();
    EXPECT_TRUE(VM_ErrorPending());
    EXPECT_STREQ(VM_PendingErrorText()->text, "DoSub :: Execution Engine - Cannot operate on string type");
    VM_SetPendingErrorText(nullptr);
    // The fixture checks that no string handle was left behind.
}

TEST_F(VMCoreTest, UncaughtInterpreterErrorEndsTheProcessWithMinusOne)
{
    Asm a;
    a.PushI(1).PushI(0).Op(VMOp::Rem, VMType::Int, VMType::Int).PopZ(VMType::Int);
    Run(a);
    ASSERT_EQ(errors.Codes().size(), 1u);
    EXPECT_EQ(errors.Codes()[0], -1);
    EXPECT_TRUE(errors.Has("DoRem :: Divide by zero"));
}

TEST(VMProcessExit, FatalInterpreterErrorExitsWithMinusOne)
{
    EXPECT_EXIT(
        {
            g_RunnerOptions.headless = true;
            TestErrorHost_Install();
            VM_ErrorInContext(nullptr, "fatal %d", 1);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(VMCoreTest, CallOfAMissingScriptIsReportedAndRunsNothing)
{
    Asm a;
    a.PushD(3).Conv(VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase + 77, 1).Ret();
    MakeScripts();
    const ScriptValue result = Run(a);
    EXPECT_TRUE(errors.Has("call to non-existent script"));
    EXPECT_EQ(result.real, 0.0);
}

TEST_F(VMCoreTest, BuiltinResultStartsAsRealZero)
{
    const int32_t nothing = Code_Function_Register("vm_test_writes_nothing", [](ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 0);
    Asm a;
    a.Call(nothing, 0).Ret();
    const ScriptValue result = Run(a);
    EXPECT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 0.0);
}

TEST_F(VMCoreTest, ExtensionCallsGoThroughTheHost)
{
    host.extension = [](int32_t id, int32_t count, ScriptValue* arguments, ScriptValue* result) {
        result->SetReal(id * 100 + count * 10 + arguments[0].real);
    };
    Asm a;
    a.PushD(1).Conv(VMType::Double, VMType::Variable).PushD(4).Conv(VMType::Double, VMType::Variable);
    a.Call(kFunctionIdExtensionBase + 3, 2).Ret();
    EXPECT_EQ(Run(a).real, 324.0);
}

TEST_F(VMCoreTest, NestedRunsChainTheirContexts)
{
    static VMContext* innerOuter = nullptr;
    static VMContext* outerSeen = nullptr;
    static CCode* innerCode = nullptr;
    const int32_t run = Code_Function_Register("vm_test_nested_run", [](ScriptValue& result, CInstance* s, CInstance* o, int32_t, ScriptValue*) {
        outerSeen = Interpreter_Get().currentContext;
        VM_Execute(*innerCode, s, o, &result, nullptr, 0, nullptr, nullptr);
    }, 0);
    const int32_t probe = Code_Function_Register("vm_test_context_probe", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        innerOuter = Interpreter_Get().currentContext->outer;
        result.SetReal(outerSeen && outerSeen->inner == Interpreter_Get().currentContext ? 1 : 0);
    }, 0);
    Asm inner;
    inner.Call(probe, 0).Ret();
    innerCode = new CCode(Add(inner), 0);
    Asm outer;
    outer.Call(run, 0).Ret();
    EXPECT_EQ(Run(outer).real, 1.0);
    EXPECT_EQ(innerOuter, outerSeen);
    EXPECT_EQ(Interpreter_Get().currentContext, nullptr);
    delete innerCode;
}

}  // namespace

namespace {

// Code that would pop more than its frame holds is refused before any of it runs: the call reports
// the refusal, gives its caller a real 0, and nothing above the frame's stack (its record, its
// arguments, the caller's stack) is read as a value.
TEST_F(VMCoreTest, CodeThatPopsPastItsFrameIsRefusedBeforeItRuns)
{
    const int32_t count = RegisterBuiltin("vm_test_count_only", [](ScriptValue& result, CInstance*, CInstance*, int32_t n, ScriptValue*) {
        result.SetReal(n);
    }, -1);
    struct Case {
        const char* name;
        std::function<void(Asm&)> code;
    };
    const std::vector<Case> cases = {
        {"popz of a variable on an empty stack", [](Asm& a) { a.PopZ(VMType::Variable).PopZ(VMType::Variable); }},
        {"a built-in call with missing arguments", [count](Asm& a) { a.PushD(1).Conv(VMType::Double, VMType::Variable).Call(count, 6); }},
        {"a script call with missing arguments", [](Asm& a) { a.Call(kFunctionIdScriptBase, 9); }},
        {"an addition of missing operands", [](Asm& a) { a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret(); }},
    };
    Asm callee;
    callee.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    Add(callee);
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;
        c.code(a);
        entries.push_back(Add(a));
    }
    MakeScripts();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        BeginAnotherPass();   // a pass for each case: the error ends the game
        errors.Clear();
        // Called as a script with two string arguments, which must survive untouched.
        Asm caller;
        caller.PushS(String("first")).Conv(VMType::String, VMType::Variable);
        caller.PushS(String("second")).Conv(VMType::String, VMType::Variable);
        caller.Call(kFunctionIdScriptBase + entries[i], 2).Ret();
        ScriptValue result = Run(caller);
        EXPECT_TRUE(result.Is(ValueKind::Real));
        EXPECT_EQ(result.real, 0.0);
        result.Release();
        ASSERT_EQ(errors.Texts().size(), 1u);
        EXPECT_NE(errors.Texts()[0].find("Malformed code in entry" + std::to_string(entries[i]) +
                                         ": an instruction takes from the stack what its types do not say lies there"),
                  std::string::npos)
            << errors.Texts()[0];
    }
}

}  // namespace

namespace {

TEST_F(VMCoreTest, ShortPushesConditionalBranchesAndUndefinedReturn)
{
    // push.i -3 (sign-extended); bt over a ret of 100 when the flag is set.
    Asm a;
    a.PushShort(-3).PushB(true);
    const int32_t skip = a.BranchLater(VMOp::BranchTrue);
    a.PushD(100).Conv(VMType::Double, VMType::Variable).Ret();
    a.Patch(skip, a.Here());
    RetAs(a, VMType::Int);
    EXPECT_EQ(Run(a).real, -3.0);

    Asm b;   // bf does not branch on a set flag
    b.PushB(true);
    const int32_t taken = b.BranchLater(VMOp::BranchFalse);
    b.PushD(7).Conv(VMType::Double, VMType::Variable).Ret();
    b.Patch(taken, b.Here());
    b.PushD(8).Conv(VMType::Double, VMType::Variable).Ret();
    EXPECT_EQ(Run(b).real, 7.0);

    Asm c;   // ret.e returns undefined
    c.Word(VM_Word(VMOp::Ret, VMType::Immediate, 0, 0, kVMOneTypeBit));
    EXPECT_TRUE(Run(Add(c), {}, ScriptValue::MakeReal(1)).Is(ValueKind::Undefined));
}

TEST_F(VMCoreTest, ABranchOutsideTheCodeIsRefusedBeforeItRuns)
{
    Asm a;
    a.PushD(4).Conv(VMType::Double, VMType::Variable);
    a.Word(VM_BranchWord(VMOp::Branch, 5000));
    a.PushD(9).Conv(VMType::Double, VMType::Variable).Ret();
    const ScriptValue result = Run(Add(a), {}, ScriptValue::MakeReal(-1));
    EXPECT_EQ(result.real, -1.0) << "nothing ran, so the result is left as it was";
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("a branch leads into the middle of an instruction or outside its code"),
              std::string::npos);
}

}  // namespace

namespace {

// A profiler that notes its sections, recording from its installation until it is removed.
class NotingProfiler final : public ProfilerService {
public:
    NotingProfiler()
    {
        Profiler.Install(this);
        Profiler_SetActive(true);
    }
    ~NotingProfiler() override
    {
        Profiler_SetActive(false);
        Profiler.Install(nullptr);
    }
    void Begin(int32_t category, int32_t id) override
    {
        log.push_back("begin " + std::to_string(category) + " " + std::to_string(id));
    }
    void End() override { log.push_back("end"); }

    std::vector<std::string> log;
};

// While the profiler records, a code object's run, each script call and each built-in call are
// sections, nested as they run; without it the same code runs with no section.
TEST_F(VMCoreTest, RunsAndCallsAreProfilerSectionsWhileItRecords)
{
    const int32_t seven = Code_Function_Register("vm_test_seven", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        result.SetReal(7);
    }, 0);
    Asm callee;   // script 0: return seven()
    callee.Call(seven, 0).Ret();
    Asm caller;   // script 1: return script0()
    caller.Call(kFunctionIdScriptBase + 0, 0).Ret();
    Add(callee);
    const int32_t main = Add(caller);
    const int32_t empty = Add(Asm{});
    MakeScripts();

    NotingProfiler profiler;
    CCode code(main, 0);
    CCode nothing(empty, 0);
    ScriptValue result = ScriptValue::MakeUndefined();
    EXPECT_TRUE(Code_Run(self, other, &code, &result, 0));
    EXPECT_EQ(result.real, 7.0);
    EXPECT_TRUE(Code_Run(self, other, &nothing, &result, 0)) << "empty bytecode runs nothing, not even a section";
    const std::vector<std::string> expected = {"begin 1 " + std::to_string(main), "begin 1 0",
                                               "begin 0 " + std::to_string(seven), "end", "end", "end"};
    EXPECT_EQ(profiler.log, expected);

    Profiler_SetActive(false);
    profiler.log.clear();
    result.SetUndefined();
    EXPECT_TRUE(Code_Run(self, other, &code, &result, 0));
    EXPECT_EQ(result.real, 7.0);
    EXPECT_TRUE(profiler.log.empty());
}

// With the listing switch on, each code object is listed on the debug console as it starts
// running; with it off nothing is listed.
TEST_F(VMCoreTest, ListingSwitchListsEachCodeAsItStarts)
{
    std::string listed;
    static std::string* sink;
    sink = &listed;
    TestConsoleSink_Install([](const char* text) { *sink += text; });
    Asm a;
    a.PushD(1).Conv(VMType::Double, VMType::Variable);
    RetAs(a, VMType::Variable);
    const int32_t entry = Add(a);
    Run(entry);
    EXPECT_EQ(listed.find("push.d"), std::string::npos) << listed;
    VM_SetListingEnabled(true);
    Run(entry);
    VM_SetListingEnabled(false);
    TestConsoleSink_Install(nullptr);
    EXPECT_NE(listed.find("00000000 : "), std::string::npos) << listed;
    EXPECT_NE(listed.find("push.d    1.000000\n"), std::string::npos) << listed;
    EXPECT_NE(listed.find("ret.v"), std::string::npos) << listed;
}

}  // namespace
