// Script calls entered by the dispatch loop the direct way must be the calls VM_CallScript makes
// (with the profiler recording, every call takes that way): the callee the script table names when
// the call runs, the values its arguments and locals read, the stack it grows, and the errors it
// reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "script/bytecode/memory_log_frames.h"
#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/core_settings.h"
#include "core/memory_manager.h"
#include "core/value_compare.h"
#include "core/current_arguments.h"
#include "core/value_string.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_fast_paths.h"
#include "script/object/lib/global_object.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

// Memory-manager blocks in use, pooled and not.
uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t c = 0; c < 5; ++c) blocks += MemoryManager::PoolStats(c).used;
    return blocks;
}

class VMScriptCallTest : public VMFixture {
public:
    // The callers' argument pushes the call tables share: a real, a text the run makes
    // ("ab" + "cd"), an int64.
    using Push = std::function<void(Asm&)>;
    static Push RealArgument(double v)
    {
        return [v](Asm& a) { a.PushD(v).Conv(VMType::Double, VMType::Variable); };
    }
    Push MadeTextArgument()
    {
        return [this](Asm& a) {
            a.PushS(String("ab")).Conv(VMType::String, VMType::Variable);
            a.PushS(String("cd")).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
        };
    }
    static Push Int64Argument()
    {
        return [](Asm& a) { a.PushL(5).Conv(VMType::Long, VMType::Variable); };
    }
    static std::string Text(const ScriptValue& value)
    {
        if (value.Is(ValueKind::Real))
            return "r" + std::to_string(value.real);
        if (value.Is(ValueKind::String))
            return std::string("s:") + (ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "(null)");
        return "k" + std::to_string(value.Kind());
    }
    // Runs the entry once the loop's way and once the handler's; answers each way's result text
    // and error texts, "|"-joined. With runs > 1 each way runs that many times in its pass (a
    // callee's first call prepares its code, which only later calls can enter directly), each
    // run answering a text of its own.
    std::vector<std::string> BothWays(int32_t entry, std::vector<ScriptValue> arguments = {}, int32_t runs = 1)
    {
        std::vector<std::string> ways;
        for (const bool general : {false, true}) {
            BeginAnotherPass();   // a pass for each way: an error ends the game
            for (int32_t run = 0; run < runs; ++run) {
                errors.PassBegun();
                Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
                errors.Clear();
                ScriptValue result = Run(entry, arguments);
                Profiler_SetActive(false);
                std::string seen = Text(result);
                result.Release();
                for (const std::string& text : errors.Texts()) seen += "|" + text;
                ways.push_back(seen);
            }
        }
        errors.Clear();
        return ways;
    }
};

// A call that entered one script's code enters the code the script table names when it runs
// again: the scripts loaded anew, the same script's number now runs another entry.
TEST_F(VMScriptCallTest, ACallEntersTheCodeTheScriptHasWhenItRuns)
{
    Asm one;   // entry 0: 1
    one.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    Asm two;   // entry 1: 2
    two.PushD(2).Conv(VMType::Double, VMType::Variable).Ret();
    Asm caller;   // entry 2: script0() * 10
    caller.Call(kFunctionIdScriptBase + 0, 0).PushD(10).Op(VMOp::Mul, VMType::Double, VMType::Variable).Ret();
    Add(one);
    Add(two);
    CCode callerCode(Add(caller), 0);
    const auto load = [&](int32_t firstEntry) {
        const script_test::GameDataImage image = script_test::MakeScriptChunk(
            {{true, "script0", firstEntry, ""}, {true, "script1", 1 - firstEntry, ""}});
        ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
        for (int32_t i = 0; i < 2; ++i) ASSERT_TRUE(Script_Get(i)->Compile());
    };
    for (const int32_t firstEntry : {0, 1, 0}) {
        load(firstEntry);
        for (const bool general : {false, true, false}) {
            SCOPED_TRACE("script0 runs entry " + std::to_string(firstEntry) + (general ? ", by the handler" : ", by the loop"));
            Profiler_SetActive(general);
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(callerCode, self, other, &result, nullptr, 0, nullptr, nullptr);
            Profiler_SetActive(false);
            EXPECT_EQ(Text(result), firstEntry == 0 ? "r10.000000" : "r20.000000");
        }
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// Calls that read more arguments than they were given, recursion deep enough to grow the stack
// several times (a text argument in every frame, given back), and an error raised three calls
// deep: the same results and the same error texts whichever way the calls are made.
TEST_F(VMScriptCallTest, CallsGiveTheSameResultsAndErrorsWhicheverWayTheyAreMade)
{
    const int32_t argumentAt = RegisterBuiltin("vm_test_argument_at", [](ScriptValue& result, CInstance*, CInstance*,
                                                                               int32_t, ScriptValue* arguments) {
        const int32_t at = static_cast<int32_t>(arguments[0].real);
        if (at < RunningCall_Get().arguments.count)
            result.Assign(RunningCall_Get().arguments.values[at]);
        else
            result.SetReal(-100 - at);
    }, 1);
    const auto pushArgumentAt = [&](Asm& a, int32_t at) {
        a.PushD(at).Conv(VMType::Double, VMType::Variable).Call(argumentAt, 1);
    };
    const int32_t local = 100000;

    // entry 0 (script0): argument0 + argument2 (one it was not given: -102) + a local set to 5
    Asm reads;
    pushArgumentAt(reads, 0);
    pushArgumentAt(reads, 2);
    reads.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    reads.PushD(5).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    reads.PushLocal(local).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    // entry 1 (script1, n, text): n <= 0 ? 0 : n + script1(n - 1, text)
    Asm sum;
    pushArgumentAt(sum, 0);
    sum.PushD(0).Set(VMType::Double, VMType::Variable, VMCompare::LessEqual);
    const int32_t recurse = sum.BranchLater(VMOp::BranchFalse);
    sum.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
    sum.Patch(recurse, sum.Here());
    pushArgumentAt(sum, 1);
    pushArgumentAt(sum, 0);
    sum.PushD(1).Op(VMOp::Sub, VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase + 1, 2);
    pushArgumentAt(sum, 0);
    sum.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    // entry 2 (script2): "x" - 1, an error; entry 3 (script3): script2() + 1; entry 4 (script4): script3()
    Asm failing;
    failing.PushS(String("x")).Conv(VMType::String, VMType::Variable).PushD(1);
    failing.Op(VMOp::Sub, VMType::Double, VMType::Variable).Ret();
    Asm middle;
    middle.Call(kFunctionIdScriptBase + 2, 0).PushD(1).Op(VMOp::Add, VMType::Double, VMType::Variable).Ret();
    Asm outer;
    outer.Call(kFunctionIdScriptBase + 3, 0).Ret();
    // entry 5: script0(40) ; entry 6: script1(depth, "deep")
    Asm callsReads;
    callsReads.PushD(40).Conv(VMType::Double, VMType::Variable).Call(kFunctionIdScriptBase + 0, 1).Ret();
    Asm callsSum;
    callsSum.PushS(String("deep")).Conv(VMType::String, VMType::Variable);
    callsSum.PushS(String("e")).Conv(VMType::String, VMType::Variable).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    pushArgumentAt(callsSum, 0);
    callsSum.Call(kFunctionIdScriptBase + 1, 2).Ret();
    Add(reads, 2, 1);
    Add(sum, 1, 2);
    Add(failing);
    Add(middle);
    Add(outer);
    const int32_t readsEntry = Add(callsReads);
    const int32_t sumEntry = Add(callsSum);
    MakeScripts();

    struct Case {
        const char* name;
        int32_t entry;
        std::vector<ScriptValue> arguments;
        std::string result;   // what both ways give, before any error text
        int32_t errors;
    };
    const Case cases[] = {
        {"more arguments read than given", readsEntry, {}, "r-57.000000", 0},
        {"deep enough to grow the stack", sumEntry, {ScriptValue::MakeReal(3000)}, "r4501500.000000", 0},
        {"shallow", sumEntry, {ScriptValue::MakeReal(3)}, "r6.000000", 0},
        {"an error three calls deep", 4, {}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> ways = BothWays(c.entry, c.arguments);
        EXPECT_EQ(ways[0], ways[1]);
        const size_t bar = ways[0].find('|');
        if (!c.result.empty()) {
            EXPECT_EQ(ways[0].substr(0, bar), c.result);
        }
        EXPECT_EQ(std::count(ways[0].begin(), ways[0].end(), '|'), c.errors) << ways[0];
        if (c.errors > 0) {
            EXPECT_NE(ways[0].find("DoSub :: Execution Engine - Cannot operate on string type"), std::string::npos) << ways[0];
        }
    }
}

// The current arguments are the running frame's wherever something outside the loop reads them: a
// built-in called inside a callee, a built-in variable's handler there, an error report that
// depends on how many arguments the callee got, and the caller's own readers once a call it made
// (the direct way, the handler's way, or from inside a callee) has returned. Each reader answers
// with the count and first argument it sees.
TEST_F(VMScriptCallTest, EveryReaderOfTheArgumentsSeesTheRunningFramesOwn)
{
    BuiltinVariable_FreeAll();
    const auto seen = [] {
        const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
        const int32_t count = arguments.values ? arguments.count : 0;
        return 1000.0 * count + (count > 0 ? arguments.values[0].real : -1);
    };
    static decltype(seen) s_seen = seen;
    const int32_t seenByCall = RegisterBuiltin("vm_test_arguments_seen", [](ScriptValue& result, CInstance*, CInstance*,
                                                                             int32_t, ScriptValue*) {
        result.SetReal(s_seen());
    }, 0);
    const int32_t seenByVariable = RegisterBuiltinVariable("vm_test_arguments_seen", [](CInstance*, int32_t, ScriptValue* out) {
        out->SetReal(s_seen());
        return true;
    }, nullptr);
    const int32_t third = RegisterBuiltin("vm_test_third_argument", [](ScriptValue& result, CInstance*, CInstance*,
                                                                        int32_t, ScriptValue*) {
        const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
        if (arguments.values == nullptr || arguments.count < 3) {
            VM_ErrorInContext(Interpreter_Get().currentContext, "vm_test: argument 2 not given");
            result.SetReal(-1);
            return;
        }
        result.Assign(arguments.values[2]);
    }, 0);
    const auto real = [](Asm& a, double v) -> Asm& { return a.PushD(v).Conv(VMType::Double, VMType::Variable); };

    // Callees: scripts 0 to 2 of one argument answer what a built-in, a built-in variable and the
    // third argument's reader find; script 3 (two arguments) reads them by the variable's handler
    // before it returns; script 4 (one argument) calls script 3, then answers what a built-in finds.
    Asm byCall;
    byCall.Call(seenByCall, 0).Ret();
    Asm byVariable;
    byVariable.PushBuiltin(seenByVariable).Ret();
    Asm byError;
    byError.Call(third, 0).Ret();
    Asm leaf;
    leaf.PushBuiltin(seenByVariable).Ret();
    Asm middle;
    real(real(middle, 2), 1).Call(kFunctionIdScriptBase + 3, 2).PopZ(VMType::Variable);
    middle.Call(seenByCall, 0).Ret();
    Add(byCall, 1, 1);
    Add(byVariable, 1, 1);
    Add(byError, 1, 1);
    Add(leaf, 1, 2);
    Add(middle, 1, 1);
    // Callers, run with the arguments 7, 8, 9.
    const auto calls = [&](int32_t script) {
        Asm a;
        real(a, 50).Call(kFunctionIdScriptBase + script, 1).Ret();
        return Add(a, 1, 3);
    };
    const auto readsAfterLeaf = [&](bool alignedArguments, bool byHandler) {
        Asm a;
        if (!alignedArguments)
            a.PushI(-3);   // a 4-byte element: the call's arguments are not 8-byte aligned
        real(real(a, 2), 1).Call(kFunctionIdScriptBase + 3, 2).PopZ(VMType::Variable);
        if (!alignedArguments)
            a.PopZ(VMType::Int);
        if (byHandler)
            a.PushBuiltin(seenByVariable).Ret();
        else
            a.Call(seenByCall, 0).Ret();
        return Add(a, 1, 3);
    };
    struct Case {
        const char* name;
        int32_t entry;
        double result;
        int32_t errors;
    };
    const Case cases[] = {
        {"a built-in called in the callee", calls(0), 1050, 0},
        {"a built-in variable read in the callee", calls(1), 1050, 0},
        {"an error report in the callee", calls(2), -1, 1},
        {"a built-in called after a call returns", readsAfterLeaf(true, false), 3007, 0},
        {"a built-in variable read after a call returns", readsAfterLeaf(true, true), 3007, 0},
        {"a built-in called after a call of unaligned arguments returns", readsAfterLeaf(false, false), 3007, 0},
        {"a built-in called in a callee after its own call returns", calls(4), 1050, 0},
    };
    MakeScripts();
    const std::vector<ScriptValue> arguments = {ScriptValue::MakeReal(7), ScriptValue::MakeReal(8), ScriptValue::MakeReal(9)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> ways = BothWays(c.entry, arguments, 2);
        for (const std::string& way : ways) EXPECT_EQ(way, ways[0]);
        EXPECT_EQ(ways[0].substr(0, ways[0].find('|')), Text(ScriptValue::MakeReal(c.result)));
        EXPECT_EQ(std::count(ways[0].begin(), ways[0].end(), '|'), c.errors) << ways[0];
        if (c.errors > 0) {
            EXPECT_NE(ways[0].find("vm_test: argument 2 not given"), std::string::npos) << ways[0];
        }
    }
    BuiltinVariable_FreeAll();
}

// A script that ends by returning a pushed local or argument, or the arithmetic of two variables,
// hands the value to its caller at once where the return leaves the direct way; every other value
// (one that holds a count, an unset local, operands that are not both reals, a divisor the
// arithmetic reports) takes the push or the arithmetic, then the return, one by one. Both ways
// give the same results and errors, and give back every text.
TEST_F(VMScriptCallTest, ReturnsOfAPushOrOfArithmeticGiveWhatTheirInstructionsGiveOneByOne)
{
    BuiltinVariable_FreeAll();
    const int32_t argument0 = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[0]);
        return true;
    }, nullptr);
    const int32_t argument1 = RegisterBuiltinVariable("argument1", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[1]);
        return true;
    }, nullptr);
    const int32_t undefinedId = RegisterBuiltin(
        "vm_test_return_undefined",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetUndefined(); }, 0);
    const int32_t local = 100000;

    // Scripts of two arguments: 0 returns argument0; 1 stores it in a local and returns the local;
    // 2 returns a local never set; 3 to 8 return argument0 <op> argument1; 9 to 14 store the
    // arguments in two locals and return the first <op> the second.
    Asm returnsArgument;
    returnsArgument.PushBuiltin(argument0).Ret();
    Asm returnsLocal;
    returnsLocal.PushBuiltin(argument0).PopV(-7, local).PushLocal(local).Ret();
    Asm returnsUnset;
    returnsUnset.PushLocal(local).Ret();
    Add(returnsArgument, 1, 2);
    Add(returnsLocal, 1, 2);
    Add(returnsUnset, 1, 2);
    const uint32_t opcodes[] = {VMOp::Add, VMOp::Sub, VMOp::Mul, VMOp::Div, VMOp::Rem, VMOp::Mod};
    for (const uint32_t opcode : opcodes) {
        Asm arithmetic;
        arithmetic.PushBuiltin(argument0).PushBuiltin(argument1);
        arithmetic.Op(opcode, VMType::Variable, VMType::Variable).Ret();
        Add(arithmetic, 1, 2);
    }
    for (const uint32_t opcode : opcodes) {
        Asm arithmetic;
        arithmetic.PushBuiltin(argument0).PopV(-7, local).PushBuiltin(argument1).PopV(-7, local + 1);
        arithmetic.PushLocal(local).PushLocal(local + 1);
        arithmetic.Op(opcode, VMType::Variable, VMType::Variable).Ret();
        Add(arithmetic, 2, 2);
    }
    // The callers' arguments, each pushed as a value.
    const auto real = RealArgument;
    const Push madeText = MadeTextArgument();
    const Push int64 = Int64Argument();
    const Push undefined = [&](Asm& a) { a.Call(undefinedId, 0); };
    // script<script>(first, second), then the answer returned as it is, or kept in a local first
    // (a local not set yet, or one that holds a made text the store gives back) and returned from
    // there.
    enum class Taken { AsItIs, InNewLocal, OverText };
    const auto call = [&](int32_t script, const Push& first, const Push& second, Taken taken) {
        Asm a;
        if (taken == Taken::OverText) {
            madeText(a);
            a.PopV(-7, local);
        }
        second(a);
        first(a);
        a.Call(kFunctionIdScriptBase + script, 2);
        if (taken != Taken::AsItIs)
            a.PopV(-7, local).PushLocal(local);
        a.Ret();
        return Add(a);
    };
    struct Shape {
        const char* name;
        int32_t script;
        Push first, second;
        std::string result;   // both ways, before any error text
        int32_t errors;
    };
    const Shape shapes[] = {
        {"argument, real", 0, real(7), real(2), "r7.000000", 0},
        {"argument, made text", 0, madeText, real(2), "s:abcd", 0},
        {"argument, int64", 0, int64, real(2), "k", 0},
        {"argument, undefined", 0, undefined, real(2), "k", 0},
        {"local, real", 1, real(7), real(2), "r7.000000", 0},
        {"local, made text", 1, madeText, real(2), "s:abcd", 0},
        {"local, int64", 1, int64, real(2), "k", 0},
        {"local never set", 2, real(7), real(2), "", 1},
        {"7 + 2", 3, real(7), real(2), "r9.000000", 0},
        {"7 - 2", 4, real(7), real(2), "r5.000000", 0},
        {"7 * 2", 5, real(7), real(2), "r14.000000", 0},
        {"7 / 2", 6, real(7), real(2), "r3.500000", 0},
        {"7 div 2", 7, real(7), real(2), "r3.000000", 0},
        {"7 mod 2", 8, real(7), real(2), "r1.000000", 0},
        {"7 div 0", 7, real(7), real(0), "", 1},
        {"7 mod 0", 8, real(7), real(0), "", 1},
        {"text + text", 3, madeText, madeText, "s:abcdabcd", 0},
        {"int64 + real", 3, int64, real(2), "", 0},
        {"real - text", 4, real(7), madeText, "", 1},
        {"locals: 7 + 2", 9, real(7), real(2), "r9.000000", 0},
        {"locals: 7 - 2", 10, real(7), real(2), "r5.000000", 0},
        {"locals: 7 * 2", 11, real(7), real(2), "r14.000000", 0},
        {"locals: 7 / 2", 12, real(7), real(2), "r3.500000", 0},
        {"locals: 7 div 2", 13, real(7), real(2), "r3.000000", 0},
        {"locals: 7 mod 2", 14, real(7), real(2), "r1.000000", 0},
        {"locals: 7 div 0", 13, real(7), real(0), "", 1},
        {"locals: 7 mod 0", 14, real(7), real(0), "", 1},
        {"locals: text + text", 9, madeText, madeText, "s:abcdabcd", 0},
        {"locals: real + text", 9, real(7), madeText, "", 1},
        {"locals: text - real", 10, madeText, real(2), "", 1},
        {"locals: int64 + real", 9, int64, real(2), "", 0},
        {"locals: undefined * real", 11, undefined, real(2), "", 1},
    };
    struct Case {
        std::string name;
        int32_t entry;
        std::string result;
        int32_t errors;
    };
    std::vector<Case> cases;
    for (const Shape& shape : shapes) {
        // The unset value a script returns is reported again when read back from the local.
        const int32_t keptErrors = shape.errors + (shape.script == 2 ? 1 : 0);
        cases.push_back({shape.name, call(shape.script, shape.first, shape.second, Taken::AsItIs), shape.result, shape.errors});
        cases.push_back({std::string(shape.name) + ", kept in a new local",
                         call(shape.script, shape.first, shape.second, Taken::InNewLocal), shape.result, keptErrors});
        cases.push_back({std::string(shape.name) + ", kept over a text",
                         call(shape.script, shape.first, shape.second, Taken::OverText), shape.result, keptErrors});
    }
    MakeScripts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> ways = BothWays(c.entry);
        EXPECT_EQ(ways[0], ways[1]);
        // Run again on a code object of its own, after a first run that fills the run's caches
        // (constant texts, spare stacks): the blocks in use are as they were.
        CCode code(c.entry, 0);
        uint64_t blocks = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1)
                blocks = BlocksInUse();
            ScriptValue value = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &value, nullptr, 0, nullptr, nullptr);
            value.Release();
        }
        errors.Clear();
        EXPECT_EQ(BlocksInUse(), blocks) << "every text made is given back";
        const std::string result = ways[0].substr(0, ways[0].find('|'));
        if (c.result == "k") {
            EXPECT_EQ(result[0], 'k') << result;
        } else if (!c.result.empty()) {
            EXPECT_EQ(result, c.result);
        }
        EXPECT_EQ(std::count(ways[0].begin(), ways[0].end(), '|'), c.errors) << ways[0];
    }
    BuiltinVariable_FreeAll();
}

// The loop's comparisons answer from what they kept when prepared; with a negative epsilon (no
// built-in sets one, but the value is the game's) they answer as VM_CompareAnswer does, for every
// kind, a difference between the bounds, beyond them, and NaN.
TEST_F(VMScriptCallTest, ComparisonsAtANegativeEpsilonAnswerAsTheHandlerDoes)
{
    const double savedEpsilon = CoreSettings_Get().mathEpsilon;
    const double nan = std::nan("");
    for (const uint32_t kind : {VMCompare::Less, VMCompare::LessEqual, VMCompare::Equal, VMCompare::NotEqual,
                                VMCompare::GreaterEqual, VMCompare::Greater}) {
        for (const double difference : {-1.0, -0.25, 0.0, 0.25, 1.0, nan}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", difference " + std::to_string(difference));
            Asm a;   // (2 + difference) <kind> 2
            a.PushD(2 + difference).Conv(VMType::Double, VMType::Variable);
            a.PushD(2).Conv(VMType::Double, VMType::Variable);
            a.Set(VMType::Variable, VMType::Variable, kind);
            RetAs(a, VMType::Bool);
            CoreSettings_Get().mathEpsilon = -0.5;
            ScriptValue result = Run(a);
            CoreSettings_Get().mathEpsilon = savedEpsilon;
            EXPECT_EQ(result.real != 0, VM_CompareAnswer(kind, difference, -0.5));
        }
    }
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace

namespace {

// A script called with one argument gives it back when it returns, whichever way: a text made by
// the run, the commonest value a return must release, and a real beside it for the count.
TEST_F(VMScriptCallTest, TheOneArgumentOfACallIsGivenBackByItsReturn)
{
    BuiltinVariable_FreeAll();
    const int32_t argument0 = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[0]);
        return true;
    }, nullptr);
    Asm returnsReal;   // script 0: return 1
    returnsReal.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    Asm returnsArgument;   // script 1: return argument0
    returnsArgument.PushBuiltin(argument0).Ret();
    Add(returnsReal, 1, 1);
    Add(returnsArgument, 1, 1);
    struct Case {
        const char* name;
        int32_t script;
        bool text;
    };
    const Case cases[] = {
        {"a real constant returned, a text given", 0, true},
        {"the argument returned, a text given", 1, true},
        {"a real constant returned, a real given", 0, false},
        {"the argument returned, a real given", 1, false},
    };
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;   // script(argument); return 5
        if (c.text) {
            a.PushS(String("ab")).Conv(VMType::String, VMType::Variable);
            a.PushS(String("cd")).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
        } else {
            a.PushD(2).Conv(VMType::Double, VMType::Variable);
        }
        a.Call(kFunctionIdScriptBase + c.script, 1).PopZ(VMType::Variable);
        a.PushD(5).Conv(VMType::Double, VMType::Variable).Ret();
        entries.push_back(Add(a));
    }
    MakeScripts();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (const bool general : {false, true}) {
            SCOPED_TRACE(general ? "the general way" : "the direct way");
            Profiler_SetActive(general);
            CCode code(entries[i], 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 3; ++pass) {   // the first two fill the caches and learn the callee
                if (pass == 2)
                    blocks = BlocksInUse();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                EXPECT_EQ(Text(result), "r5.000000");
                result.Release();
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "the text given is given back";
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
    BuiltinVariable_FreeAll();
}

// A script called with one to five arguments gives back what they hold when it returns, whichever
// way: a text made by the run at each place in turn (or none), the others reals.
TEST_F(VMScriptCallTest, EachArgumentCountIsGivenBackByItsReturn)
{
    constexpr int32_t kMostArguments = 5;
    for (int32_t count = 1; count <= kMostArguments; ++count) {
        Asm returnsReal;   // script count - 1: return 1
        returnsReal.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
        Add(returnsReal, 1, count);
    }
    struct Case {
        int32_t count;
        int32_t text;   // the argument that holds a made text, -1 for none
        int32_t entry;
    };
    std::vector<Case> cases;
    for (int32_t count = 1; count <= kMostArguments; ++count) {
        for (int32_t text = -1; text < count; ++text) {
            Asm a;   // script(arguments); return 5
            for (int32_t i = count - 1; i >= 0; --i) {
                if (i == text) {
                    a.PushS(String("ab")).Conv(VMType::String, VMType::Variable);
                    a.PushS(String("cd")).Conv(VMType::String, VMType::Variable);
                    a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
                } else {
                    a.PushD(i).Conv(VMType::Double, VMType::Variable);
                }
            }
            a.Call(kFunctionIdScriptBase + count - 1, static_cast<uint16_t>(count)).PopZ(VMType::Variable);
            a.PushD(5).Conv(VMType::Double, VMType::Variable).Ret();
            cases.push_back({count, text, Add(a)});
        }
    }
    MakeScripts();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " arguments, a text at " + std::to_string(c.text));
        for (const bool general : {false, true}) {
            SCOPED_TRACE(general ? "the general way" : "the direct way");
            Profiler_SetActive(general);
            CCode code(c.entry, 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 3; ++pass) {   // the first two fill the caches and learn the callee
                if (pass == 2)
                    blocks = BlocksInUse();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                EXPECT_EQ(Text(result), "r5.000000");
                result.Release();
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "the text given is given back";
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// A script's first instruction group that stores arithmetic to a local (a call's d = a * b) runs
// in a frame that has no locals yet, and makes them as the store's own instruction does. Each case
// runs with the loop's forms and again with every instruction of the caller and the callees
// through its handler, twice each (a callee's first call prepares its code; later calls enter it
// the direct way): the same answers, the same reports, every text given back, and the callee's
// group chosen.
TEST_F(VMScriptCallTest, AFirstStoreOfArithmeticInACallIsWhatTheInstructionsOneByOneGive)
{
    BuiltinVariable_FreeAll();
    int32_t argument[3];
    argument[0] = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[0]);
        return true;
    }, nullptr);
    argument[1] = RegisterBuiltinVariable("argument1", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[1]);
        return true;
    }, nullptr);
    argument[2] = RegisterBuiltinVariable("argument2", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[2]);
        return true;
    }, nullptr);
    constexpr int32_t kD = 100000;
    constexpr int32_t kE = 100001;
    constexpr int32_t kBeyondLocals = 100009;   // past the callee's five locals
    constexpr int32_t kCalleeLocals = 5;
    constexpr int32_t kArguments = 3;
    constexpr char kErrorMark = '\x1f';   // before each error text (which may hold any other mark)
    // Script 0: d = a * b; e = d - c; return e + a. Scripts 1 to 6: d = a <op> b; return d.
    // Scripts 7 to 12: d = a <op> <constant>; return d. Script 13: a + b stored past the locals.
    // Script 14: see below.
    Asm mix;
    mix.PushBuiltin(argument[0]).PushBuiltin(argument[1]).Op(VMOp::Mul, VMType::Variable, VMType::Variable).PopV(-7, kD);
    mix.PushLocal(kD).PushBuiltin(argument[2]).Op(VMOp::Sub, VMType::Variable, VMType::Variable).PopV(-7, kE);
    mix.PushLocal(kE).PushBuiltin(argument[0]).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    Add(mix, kCalleeLocals, kArguments);
    const uint32_t opcodes[] = {VMOp::Add, VMOp::Sub, VMOp::Mul, VMOp::Div, VMOp::Rem, VMOp::Mod};
    for (const uint32_t opcode : opcodes) {
        Asm a;
        a.PushBuiltin(argument[0]).PushBuiltin(argument[1]).Op(opcode, VMType::Variable, VMType::Variable).PopV(-7, kD);
        a.PushLocal(kD).Ret();
        Add(a, kCalleeLocals, kArguments);
    }
    const std::pair<uint32_t, int16_t> byConstant[] = {{VMOp::Add, 3}, {VMOp::Sub, 3}, {VMOp::Mul, 3},
                                                       {VMOp::Mod, 3}, {VMOp::Mod, 0}, {VMOp::Rem, 0}};
    for (const auto& [opcode, constant] : byConstant) {
        Asm a;
        a.PushBuiltin(argument[0]).PushShort(constant).Op(opcode, VMType::Int, VMType::Variable).PopV(-7, kD);
        a.PushLocal(kD).Ret();
        Add(a, kCalleeLocals, kArguments);
    }
    Asm beyond;
    beyond.PushBuiltin(argument[0]).PushBuiltin(argument[1]).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    beyond.PopV(-7, kBeyondLocals).PushLocal(kBeyondLocals).Ret();
    Add(beyond, kCalleeLocals, kArguments);
    // Script 14: d = a; d = b * c; return d (the group's store over what a gave d).
    Asm over;
    over.PushBuiltin(argument[0]).PopV(-7, kD);
    over.PushBuiltin(argument[1]).PushBuiltin(argument[2]).Op(VMOp::Mul, VMType::Variable, VMType::Variable).PopV(-7, kD);
    over.PushLocal(kD).Ret();
    Add(over, kCalleeLocals, kArguments);
    const int32_t scriptCount = 15;

    const auto real = RealArgument;
    const Push madeText = MadeTextArgument();
    const Push int64 = Int64Argument();
    struct Case {
        const char* name;
        int32_t script;
        Push a, b, c;
        std::string result;   // both ways, before any error text; empty where only the ways are compared
        int32_t errors;
        uint8_t form;         // the callee's first group
    };
    const uint8_t kPair = VMForm::PairArithmeticStore;
    const uint8_t kConstant = VMForm::PairArithmeticStoreConstant;
    const Case cases[] = {
        {"7 * 3 - 5 + 7", 0, real(7), real(3), real(5), "r23.000000", 0, kPair},
        {"a text first", 0, madeText, real(3), real(5), "", 2, kPair},   // d is then never set
        {"an int64 second", 0, real(7), int64, real(5), "", 0, kPair},
        {"a text third", 0, real(7), real(3), madeText, "", 1, kPair},
        {"7 + 2", 1, real(7), real(2), real(0), "r9.000000", 0, kPair},
        {"7 - 2", 2, real(7), real(2), real(0), "r5.000000", 0, kPair},
        {"7 * 2", 3, real(7), real(2), real(0), "r14.000000", 0, kPair},
        {"7 / 2", 4, real(7), real(2), real(0), "r3.500000", 0, kPair},
        {"7 div 2", 5, real(7), real(2), real(0), "r3.000000", 0, kPair},
        {"7 mod 2", 6, real(7), real(2), real(0), "r1.000000", 0, kPair},
        {"7 div 0", 5, real(7), real(0), real(0), "", 1, kPair},
        {"7 mod 0", 6, real(7), real(0), real(0), "", 1, kPair},
        {"text + text", 1, madeText, madeText, real(0), "s:abcdabcd", 0, kPair},
        {"real + text", 1, real(7), madeText, real(0), "", 1, kPair},
        {"7 + 3", 7, real(7), real(0), real(0), "r10.000000", 0, kConstant},
        {"7 - 3", 8, real(7), real(0), real(0), "r4.000000", 0, kConstant},
        {"7 * 3", 9, real(7), real(0), real(0), "r21.000000", 0, kConstant},
        {"-7 mod 3", 10, real(-7), real(0), real(0), "r-1.000000", 0, kConstant},
        {"7 mod the constant 0", 11, real(7), real(0), real(0), "", 1, kConstant},
        {"7 div the constant 0", 12, real(7), real(0), real(0), "", 1, kConstant},
        {"a text plus 3", 7, madeText, real(0), real(0), "", 1, kConstant},
        {"an int64 times 3", 9, int64, real(0), real(0), "", 0, kConstant},
        {"stored past the locals", 13, real(7), real(2), real(0), "", -1, kPair},
        {"stored over a text", 14, madeText, real(2), real(4), "r8.000000", 0, kPair},
        {"stored over a real", 14, real(1), real(2), real(4), "r8.000000", 0, kPair},
    };
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;   // return script(a, b, c)
        c.c(a);
        c.b(a);
        c.a(a);
        a.Call(kFunctionIdScriptBase + c.script, kArguments).Ret();
        entries.push_back(Add(a));
    }
    MakeScripts();
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        std::vector<std::string> ways[2];
        uint64_t blocksLeft[2] = {0, 0};
        bool grouped = false;
        for (const bool oneByOne : {false, true}) {
            BeginAnotherPass();   // a pass for each way: an error ends the game (the scripts made anew)
            CCode code(entries[k], 0);
            if (oneByOne) {
                UseHandlersOnly(*code.bytecode);
                for (int32_t script = 0; script < scriptCount; ++script)
                    UseHandlersOnly(*Script_Get(script)->GetCode()->bytecode);
            }
            uint64_t blocksBefore = 0;
            for (int run = 0; run < 2; ++run) {
                if (run == 1)   // the first run prepares the code and fills the run's caches
                    blocksBefore = BlocksInUse();
                errors.PassBegun();
                errors.Clear();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                std::string seen = Text(result);
                result.Release();
                for (const std::string& text : errors.Texts()) seen += kErrorMark + text;
                ways[oneByOne].push_back(seen);
            }
            blocksLeft[oneByOne] = BlocksInUse() - blocksBefore;
            // Script 14's group is its second store, at its third instruction.
            const int32_t group = c.script == 14 ? 2 : 0;
            if (!oneByOne)
                grouped = Script_Get(c.script)->GetCode()->bytecode->instructions[group].form == c.form;
        }
        errors.Clear();
        EXPECT_TRUE(grouped);
        EXPECT_EQ(ways[0], ways[1]);
        EXPECT_EQ(blocksLeft[0], 0u) << "every text made is given back";
        EXPECT_EQ(blocksLeft[1], 0u);
        for (const std::string& seen : ways[0]) {
            const std::string result = seen.substr(0, seen.find(kErrorMark));
            if (!c.result.empty()) {
                EXPECT_EQ(result, c.result);
            }
            if (c.errors >= 0) {
                EXPECT_EQ(std::count(seen.begin(), seen.end(), kErrorMark), c.errors) << seen;
            }
        }
    }
    BuiltinVariable_FreeAll();
}

}  // namespace

namespace {

// A script run by its index (script_execute and the like) reads the arguments it was given as its
// own, and what it writes into one goes back to the caller's value, which the run then gives back:
// the text the argument held is released once.
TEST_F(VMScriptCallTest, AScriptRunByIndexReadsAndWritesTheArgumentsItWasGiven)
{
    const int32_t count = RegisterBuiltinVariable("vm_test_argument_count", [](CInstance*, int32_t, ScriptValue* out) {
        out->SetReal(RunningCall_Get().arguments.count);
        return true;
    }, nullptr);
    const int32_t first = RegisterBuiltinVariable(
        "vm_test_argument0",
        [](CInstance*, int32_t, ScriptValue* out) {
            if (RunningCall_Get().arguments.count < 1)
                return false;
            out->Assign(RunningCall_Get().arguments.values[0]);
            return true;
        },
        [](CInstance*, int32_t, const ScriptValue* value) {
            if (RunningCall_Get().arguments.count < 1)
                return false;
            RunningCall_Get().arguments.values[0].Assign(*value);
            return true;
        });
    Asm a;   // argument0 = "changed"; return argument_count
    a.PushS(String("changed")).Conv(VMType::String, VMType::Variable).PopV(VMInstance::Self, first);
    a.PushBuiltin(count).Ret();
    Add(a);
    MakeScripts();

    ScriptValue arguments[2] = {ScriptValue::MakeUndefined(), ScriptValue::MakeReal(7)};
    ScriptValue_SetString(arguments[0], "given");
    ScriptValue result = ScriptValue::MakeUndefined();
    ASSERT_TRUE(Script_Run(0, self, other, 2, &result, arguments));
    ASSERT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 2.0) << "the script saw the arguments it was given";
    EXPECT_TRUE(arguments[0].Is(ValueKind::Undefined)) << "the run consumed its arguments";
    EXPECT_TRUE(errors.Texts().empty());
}

// A script function made by the compiler-called built-in is called as a function value whether or
// not the game's header turns the object model on: with the arguments it is given, its result left
// in their place, a `this` that is a number made an object.
TEST_F(VMScriptCallTest, AScriptFunctionValueIsCalledWithTheObjectModelOff)
{
    ASSERT_FALSE(CoreSettings_Get().objectModelMode);
    JS_RegisterBuiltins();
    int32_t scriptRef = -1;
    ASSERT_TRUE(Code_Function_IdFromName("@@script_ref@@", scriptRef));
    BuiltinVariable_FreeAll();
    const int32_t argument0 = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) {
        out->Assign(RunningCall_Get().arguments.values[0]);
        return true;
    }, nullptr);
    Asm twice;   // script 0: return argument0 * 2
    twice.PushBuiltin(argument0).PushI(2).Op(VMOp::Mul, VMType::Int, VMType::Variable).Ret();
    Add(twice, 1, 1);
    Asm main;   // f = script function of script 0; f(21) with this = 1
    main.PushD(21).Conv(VMType::Double, VMType::Variable);
    main.PushD(1).Conv(VMType::Double, VMType::Variable);
    main.PushI(kFunctionIdScriptBase + 0).Conv(VMType::Int, VMType::Variable).Call(scriptRef, 1);
    main.Word(VM_Word(VMOp::Call, VMType::Variable, 0, 1, kVMOneTypeBit));
    main.Ret();
    const int32_t entry = Add(main);
    MakeScripts();
    const ScriptValue result = Run(entry);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
    ASSERT_TRUE(result.Is(ValueKind::Real)) << result.Kind();
    EXPECT_EQ(result.real, 42.0);
}

// The memory log's call stack: the running code, then each script call's caller outwards.
std::vector<std::pair<std::string, int32_t>> g_memoryLogFrames;
size_t g_memoryLogFrameTotal = 0;

void RecordMemoryLogFrames(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    MemoryLogFrame frames[2];
    g_memoryLogFrameTotal = VM_MemoryLogCallStack(frames, 2);
    g_memoryLogFrames.clear();
    for (size_t i = 0; i < g_memoryLogFrameTotal && i < 2; ++i) g_memoryLogFrames.emplace_back(frames[i].codeName, frames[i].line);
    result.SetReal(0);
}

class MemoryLogFramesTest : public VMFixture {};

TEST_F(MemoryLogFramesTest, TheRunningCodeComesFirstAndEachCallerAfterIt)
{
    EXPECT_EQ(VM_MemoryLogCallStack(nullptr, 0), 0u) << "no code runs";
    const int32_t record = RegisterBuiltin("record_memory_log_frames", RecordMemoryLogFrames, 0);
    Asm inner;
    inner.Call(record, 0).PopZ(VMType::Variable).PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
    Asm middle;
    middle.Call(kFunctionIdScriptBase + 0, 0).Ret();
    Asm outer;
    outer.Call(kFunctionIdScriptBase + 1, 0).Ret();
    Add(inner);
    Add(middle);
    const int32_t outerEntry = Add(outer);
    MakeScripts();
    Run(outerEntry).Release();
    EXPECT_EQ(g_memoryLogFrameTotal, 3u) << "the running code and its two callers, whatever fits";
    ASSERT_EQ(g_memoryLogFrames.size(), 2u);
    EXPECT_EQ(g_memoryLogFrames[0].first, "entry0") << "the code that called the built-in";
    EXPECT_EQ(g_memoryLogFrames[0].second, -1) << "no position table: no line";
    EXPECT_EQ(g_memoryLogFrames[1].first, "entry1") << "its caller";
    EXPECT_TRUE(errors.Texts().empty());
}


}  // namespace
