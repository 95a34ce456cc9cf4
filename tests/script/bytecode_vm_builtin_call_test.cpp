// Built-in calls run by the dispatch loop itself and by their handler (with the profiler recording,
// every call goes the handler's way) must be the same call: the values and count the built-in
// sees, its self and other, the name its argument messages give, its result in the arguments'
// place with whatever lay below them untouched, the arguments' texts given back, and the same
// error texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/current_builtin.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_trace.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_handlers.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t c = 0; c < 5; ++c) blocks += MemoryManager::PoolStats(c).used;
    return blocks;
}

// What the probe built-in saw at its last call.
struct Seen {
    std::string name;   // RunningCall_Get().builtin's
    int32_t count = -1;
    std::string arguments;   // each argument's kind and value
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};
Seen g_seen;

std::string ValueText(const ScriptValue& value)
{
    if (value.Is(ValueKind::Real))
        return "r" + std::to_string(value.real);
    if (value.Is(ValueKind::String))
        return std::string("s:") + (ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "(null)");
    return "k" + std::to_string(value.Kind());
}

// The trace as a built-in sees it, innermost first, "name:line" a frame. A head the loop failed to
// put back can leave the frames in a ring: the walk stops after a few more frames than any run here
// makes, with a last entry saying so, so that the comparison fails instead of the walk never ending.
std::vector<std::string> TraceFrames()
{
    constexpr size_t kMostFrames = 8;
    std::vector<std::string> frames;
    for (const ScriptTraceFrame* frame = RunningCall_Get().traceHead; frame != nullptr; frame = frame->previous) {
        if (frames.size() == kMostFrames) {
            frames.push_back("(the trace goes on)");
            break;
        }
        frames.push_back(std::string(frame->name) + ":" + std::to_string(frame->line));
    }
    return frames;
}

// Records what it was given; the result joins the texts of its arguments (or sums their reals).
void Probe(ScriptValue& result, CInstance* self, CInstance* other, int32_t count, ScriptValue* arguments)
{
    g_seen.name = RunningCall_Get().builtin != nullptr ? RunningCall_Get().builtin->name : "(none)";
    g_seen.count = count;
    g_seen.self = self;
    g_seen.other = other;
    g_seen.arguments.clear();
    std::string joined;
    double sum = 0;
    bool texts = false;
    const int32_t readable = count < 3 ? 3 : count;   // the row announces 3
    for (int32_t i = 0; i < readable; ++i) {
        g_seen.arguments += ValueText(arguments[i]) + " ";
        if (arguments[i].Is(ValueKind::String)) {
            texts = true;
            joined += ScriptValue_GetText(arguments[i]);
        } else if (arguments[i].Is(ValueKind::Real)) {
            sum += arguments[i].real;
        }
    }
    if (texts)
        ScriptValue_SetString(result, joined.c_str());
    else
        result.SetReal(sum);
}

class VMBuiltinCallTest : public VMFixture {};

TEST_F(VMBuiltinCallTest, CallsRunByTheLoopAndByTheHandlerSeeAndLeaveTheSame)
{
    const int32_t probe = RegisterBuiltin("vm_test_probe", Probe, 3);
    const int32_t number = RegisterBuiltin("vm_test_int_argument", [](ScriptValue& result, CInstance*, CInstance*,
                                                                             int32_t, ScriptValue* arguments) {
        result.SetReal(Arg_GetInt32(arguments, 1));
    }, 2);
    const int32_t undefined = RegisterBuiltin("vm_test_undefined", [](ScriptValue& result, CInstance*, CInstance*,
                                                                             int32_t, ScriptValue*) { result.SetUndefined(); }, 0);
    struct Case {
        const char* name;
        std::function<void(Asm&)> build;   // leaves one value on top
        std::string result;                // ValueText of the run's result
        int32_t count;                     // what the probe saw (-1: not called)
        std::string arguments;
    };
    const Case cases[] = {
        {"three reals",
         [&](Asm& a) {
             PushReal(a, 3);
             PushReal(a, 2);
             PushReal(a, 1);
             a.Call(probe, 3);
         },
         "r6.000000", 3, "r1.000000 r2.000000 r3.000000 "},
        {"texts the run made, given back after the call",
         [&](Asm& a) {
             PushMadeText(a, "e", "f");
             PushMadeText(a, "c", "d");
             PushMadeText(a, "a", "b");
             a.Call(probe, 3);
         },
         "s:abcdef", 3, "s:ab s:cd s:ef "},
        {"more arguments than the row announces",
         [&](Asm& a) {
             for (int i = 5; i >= 1; --i) PushReal(a, i);
             a.Call(probe, 5);
         },
         "r15.000000", 5, "r1.000000 r2.000000 r3.000000 r4.000000 r5.000000 "},
        {"fewer arguments than the row announces",
         [&](Asm& a) {
             PushText(a, "x");
             a.Call(probe, 1);
         },
         "s:x", 1, "s:x k5 k5 "},
        {"a value below the arguments stays under the result",
         [&](Asm& a) {
             PushReal(a, 100);
             PushReal(a, 3);
             PushReal(a, 2);
             PushReal(a, 1);
             a.Call(probe, 3);
             a.Op(VMOp::Sub, VMType::Variable, VMType::Variable);
         },
         "r94.000000", 3, "r1.000000 r2.000000 r3.000000 "},
        {"arguments after a 4-byte value",
         [&](Asm& a) {
             a.PushI(7);
             PushReal(a, 3);
             PushReal(a, 2);
             PushReal(a, 1);
             a.Call(probe, 3);
         },
         "r6.000000", 3, "r1.000000 r2.000000 r3.000000 "},
        {"a result the caller passes on to the next call",
         [&](Asm& a) {
             PushReal(a, 10);
             PushReal(a, 20);
             PushReal(a, 1);
             PushReal(a, 2);
             PushReal(a, 3);
             a.Call(probe, 3);
             a.Call(probe, 3);
         },
         "r36.000000", 3, "r6.000000 r20.000000 r10.000000 "},
        {"a text where a number is read",
         [&](Asm& a) {
             PushText(a, "12");
             PushReal(a, 0);
             a.Call(number, 2);
         },
         "r12.000000", -1, ""},
        {"a wrong kind where a number is read",
         [&](Asm& a) {
             a.Call(undefined, 0);
             PushReal(a, 0);
             a.Call(number, 2);
         },
         "", -1, ""},
    };
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        Asm a;
        c.build(a);
        a.Ret();
        entries.push_back(Add(a));
    }

    std::vector<std::string> errorsByWay[2];
    for (const bool general : {false, true}) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(c.name) + (general ? ", by the handler" : ", by the loop"));
            BeginAnotherPass();   // a pass for each case and way: an error ends the game
            Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
            CCode code(entries[i], 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1)
                    blocks = BlocksInUse();
                g_seen = Seen{};
                errors.Clear();
                // The first run prepares the code and fills the caches; its errors are caught, as
                // the debugger's are, so that the second meets the pass's first fatal error.
                ScriptValue result = RunCatchingErrors(code, pass == 0);
                const std::string got = ValueText(result);
                result.Release();
                if (!c.result.empty()) {
                    EXPECT_EQ(got, c.result);
                }
                if (c.count >= 0) {
                    EXPECT_EQ(g_seen.name, "vm_test_probe");
                    EXPECT_EQ(g_seen.count, c.count);
                    EXPECT_EQ(g_seen.arguments, c.arguments);
                    EXPECT_EQ(g_seen.self, self);
                    EXPECT_EQ(g_seen.other, other);
                }
                if (pass == 1) {
                    for (const std::string& text : errors.Texts()) errorsByWay[general ? 1 : 0].push_back(c.name + (": " + text));
                }
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "the arguments' and results' texts are given back";
        }
    }
    Profiler_SetActive(false);
    EXPECT_EQ(errorsByWay[0], errorsByWay[1]);
    ASSERT_EQ(errorsByWay[0].size(), 1u);
    EXPECT_NE(errorsByWay[0][0].find("a wrong kind where a number is read: "), std::string::npos) << errorsByWay[0][0];
    EXPECT_NE(errorsByWay[0][0].find("vm_test_int_argument argument 2 incorrect type (5) expecting a Number (QMGI32)"),
              std::string::npos)
        << errorsByWay[0][0];
}

// The row is looked up as the code is prepared; a handler put in its place afterwards (as the
// release-mode data-structure forms are) is the one the next call runs.
TEST_F(VMBuiltinCallTest, AHandlerReplacedAfterTheCodeWasPreparedIsTheOneCalled)
{
    const int32_t id = Code_Function_Register("vm_test_replaced", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                     ScriptValue*) { result.SetReal(1); }, 0);
    Asm a;
    a.Call(id, 0).Ret();
    CCode code(Add(a), 0);
    for (const double expected : {1.0, 2.0}) {
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(result.real, expected);
        Code_Function_ReplaceHandler("vm_test_replaced", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                            ScriptValue*) { result.SetReal(2); });
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// A call's row is found as its code is prepared, and found again once the table has changed under
// it: a call prepared before its built-in was registered runs the built-in once it is, and one
// prepared before the table's storage moved runs the row where it now lies (its handler, and the
// row named as the running built-in), by the loop as by the handler.
TEST_F(VMBuiltinCallTest, ACallRunsTheRowTheTableHoldsWhenItRuns)
{
    static const BuiltinFunction* running = nullptr;
    const int32_t late = Code_Function_Count();
    Asm a;
    PushReal(a, 21);
    a.Call(late, 1).Ret();
    CCode code(Add(a), 0);
    const auto run = [&](bool general) {
        Profiler_SetActive(general);
        running = nullptr;
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        Profiler_SetActive(false);
        const std::string text = ValueText(result);
        result.Release();
        return text;
    };

    EXPECT_EQ(run(false), "r0.000000") << "nothing is registered at that id yet";
    ASSERT_EQ(errors.Texts().size(), 1u);
    EXPECT_NE(errors.Texts()[0].find("Unable to find function with id " + std::to_string(late)), std::string::npos)
        << errors.Texts()[0];
    errors.Clear();

    ASSERT_EQ(Code_Function_Register("vm_test_late", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                        ScriptValue* arguments) {
        running = RunningCall_Get().builtin;
        result.SetReal(arguments[0].real * 2);
    }, 1), late);
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "registered, by the handler" : "registered, by the loop");
        EXPECT_EQ(run(general), "r42.000000");
        EXPECT_EQ(running, Code_Function_Row(late));
    }

    const BuiltinFunction* const rowsBefore = BuiltinTable_Get().rows;
    for (int32_t i = 0; BuiltinTable_Get().rows == rowsBefore && i < 100000; ++i)
        Code_Function_Register(("vm_test_filler_" + std::to_string(i)).c_str(),
                               [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(-1); }, 0);
    ASSERT_NE(BuiltinTable_Get().rows, rowsBefore) << "the table's storage moved";
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "moved, by the handler" : "moved, by the loop");
        EXPECT_EQ(run(general), "r42.000000");
        EXPECT_EQ(running, Code_Function_Row(late));
    }
    EXPECT_TRUE(errors.Texts().empty());
}

// A built-in that takes any count and reports a wrong one itself: each report names the built-in
// and comes from the call that made it, as the run reaches that call, in the same words by the
// loop as by the handler; the calls with the right count go on as before.
TEST_F(VMBuiltinCallTest, AWrongArgumentCountIsReportedByTheCallThatMadeIt)
{
    static int32_t calls = 0;
    static std::vector<int32_t> counts;   // given to each call
    const int32_t pair = RegisterBuiltin("vm_test_pair", [](ScriptValue& result, CInstance*, CInstance*,
                                                            int32_t count, ScriptValue* arguments) {
        ++calls;
        counts.push_back(count);
        if (count != 2) {
            VM_Error("%s() - wrong number of arguments (call %d, given %d)", RunningCall_Get().builtin->name, calls, count);
            return;
        }
        result.SetReal(arguments[0].real - arguments[1].real);
    }, -1);
    // pair(1); pair(9, 4) + (pair(); pair(3, 2, 1); pair(8, 1)): what the wrong calls give is dropped.
    Asm a;
    PushReal(a, 1);
    a.Call(pair, 1).PopZ(VMType::Variable);
    PushReal(a, 4);
    PushReal(a, 9);
    a.Call(pair, 2);
    a.Call(pair, 0).PopZ(VMType::Variable);
    PushReal(a, 1);
    PushReal(a, 2);
    PushReal(a, 3);
    a.Call(pair, 3).PopZ(VMType::Variable);
    PushReal(a, 1);
    PushReal(a, 8);
    a.Call(pair, 2);
    a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    CCode code(Add(a), 0);

    std::vector<std::string> reports[2];
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "by the handler" : "by the loop");
        BeginAnotherPass();   // a pass for each way: the first wrong call ends the game
        Profiler_SetActive(general);
        calls = 0;
        counts.clear();
        errors.Clear();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        Profiler_SetActive(false);
        EXPECT_EQ(ValueText(result), "r12.000000");
        result.Release();
        EXPECT_EQ(calls, 5);
        EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 0, 3, 2}));
        reports[general ? 1 : 0] = errors.Texts();
    }
    EXPECT_EQ(reports[0], reports[1]);
    // The first report ends the game; the later wrong calls run in a game that has ended, and their
    // reports are never made.
    ASSERT_EQ(reports[0].size(), 3u);
    const char* const expected[] = {"vm_test_pair() - wrong number of arguments (call 1, given 1)",
                                    value_test::kSecondEnd, value_test::kSecondEnd};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NE(reports[0][i].find(expected[i]), std::string::npos) << reports[0][i];
    errors.Clear();
}

// A built-in that ends its run (as a caught error does) or runs code of its own: the loop goes on
// from where the run now stands, and the trace inside a built-in called from that nested code
// names both built-ins, innermost first, whichever way each call is run.
TEST_F(VMBuiltinCallTest, ABuiltInThatEndsItsRunOrRunsCodeOfItsOwn)
{
    static std::vector<std::string> trace;
    static CCode* nested = nullptr;
    const int32_t stopper = Code_Function_Register("vm_test_stopper", [](ScriptValue& result, CInstance*, CInstance*,
                                                                         int32_t, ScriptValue*) {
        VM_StopRun(Interpreter_Get().currentContext);
        result.SetReal(1);
    }, 0);
    const int32_t inner = Code_Function_Register("vm_test_inner", [](ScriptValue& result, CInstance*, CInstance*,
                                                                     int32_t, ScriptValue* arguments) {
        trace = TraceFrames();
        result.SetReal(arguments[0].real * 10);
    }, 1);
    const int32_t outer = Code_Function_Register("vm_test_outer", [](ScriptValue& result, CInstance* self,
                                                                     CInstance* other, int32_t, ScriptValue* arguments) {
        ScriptValue value = ScriptValue::MakeUndefined();
        ScriptValue given = arguments[0];
        VM_Execute(*nested, self, other, &value, nullptr, 1, &given, nullptr);
        result.SetReal(value.real + 1);
        value.Release();
    }, 1);

    Asm stops;   // the stopper, then what the ended run must not reach
    PushReal(stops, 7);
    stops.Call(stopper, 0);
    stops.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    stops.Ret();
    Asm inside;   // inner(5)
    PushReal(inside, 5);
    inside.Call(inner, 1).Ret();
    Asm calls;   // 1000 + outer(3) - 0.5: the run's own stack and code after the nested run
    PushReal(calls, 1000);
    PushReal(calls, 3);
    calls.Call(outer, 1);
    calls.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    PushReal(calls, 0.5);
    calls.Op(VMOp::Sub, VMType::Variable, VMType::Variable);
    calls.Ret();
    CCode stopping(Add(stops), 0);
    CCode nestedCode(Add(inside), 0);
    CCode calling(Add(calls), 0);
    nested = &nestedCode;

    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "by the handler" : "by the loop");
        Profiler_SetActive(general);
        ScriptValue result = ScriptValue::MakeReal(-1);
        VM_Execute(stopping, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_NE(result.real, 8) << "the run went on after the built-in ended it";
        result.Release();

        trace.clear();
        result = ScriptValue::MakeUndefined();
        VM_Execute(calling, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(ValueText(result), "r1050.500000");
        result.Release();
        EXPECT_EQ(trace, (std::vector<std::string>{"vm_test_inner:-1", "vm_test_outer:-1"}));
        EXPECT_EQ(RunningCall_Get().traceHead, nullptr);
        EXPECT_EQ(Interpreter_Get().currentContext, nullptr);
    }
    Profiler_SetActive(false);
    nested = nullptr;
    EXPECT_TRUE(errors.Texts().empty());
}

// Every argument count, with a text the run made at each place in turn, and the result kept or
// dropped: the call gives back every argument's text and the dropped result's, by the loop (whose
// calls of up to three arguments each have a form of their own, and a call of four a test of its
// own) as by the handler.
TEST_F(VMBuiltinCallTest, EachArgumentCountGivesBackWhatItsArgumentsAndResultHold)
{
    // Joins its arguments' texts and reals (as "t<text>" and "r<real>"), into a text the call makes.
    const int32_t joiner = Code_Function_Register("vm_test_joiner", [](ScriptValue& result, CInstance*, CInstance*,
                                                                       int32_t count, ScriptValue* arguments) {
        std::string joined = std::to_string(count) + ":";
        for (int32_t i = 0; i < count; ++i)
            joined += arguments[i].Is(ValueKind::String) ? std::string("t") + ScriptValue_GetText(arguments[i])
                                                         : "r" + std::to_string(static_cast<int>(arguments[i].real));
        ScriptValue_SetString(result, joined.c_str());
    }, 0);
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);
        for (int32_t count = 0; count <= 5; ++count) {
            for (int32_t text = -1; text < count; ++text) {
                for (const bool keep : {true, false}) {
                    SCOPED_TRACE(std::to_string(count) + " arguments, text at " + std::to_string(text) +
                                 (keep ? ", kept" : ", dropped") + (general ? ", by the handler" : ", by the loop"));
                    Asm a;
                    PushReal(a, 100);   // below the arguments: must stay as it is
                    std::string expected = std::to_string(count) + ":";
                    for (int32_t i = count - 1; i >= 0; --i) {
                        if (i == text)
                            PushMadeText(a, "a", "b");
                        else
                            PushReal(a, i);
                    }
                    for (int32_t i = 0; i < count; ++i) expected += i == text ? "tab" : "r" + std::to_string(i);
                    a.Call(joiner, static_cast<uint16_t>(count));
                    if (!keep) {
                        a.PopZ(VMType::Variable);
                        PushText(a, "dropped");
                    }
                    a.Ret();
                    CCode code(Add(a), 0);
                    for (int pass = 0; pass < 2; ++pass) {
                        const uint64_t blocks = BlocksInUse();
                        ScriptValue result = ScriptValue::MakeUndefined();
                        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                        EXPECT_EQ(ValueText(result), "s:" + (keep ? expected : std::string("dropped")));
                        result.Release();
                        if (pass == 1) {
                            EXPECT_EQ(BlocksInUse(), blocks);
                        }
                    }
                }
            }
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// The same with the text held by a local as well (a key or name kept in a variable): the call gives
// back the argument's count only, and the local's text lives on, whole, to be returned after it.
TEST_F(VMBuiltinCallTest, EachArgumentCountGivesBackTheCountOfATextAVariableHolds)
{
    const int32_t joiner = Code_Function_Register("vm_test_shared_joiner", [](ScriptValue& result, CInstance*, CInstance*,
                                                                              int32_t count, ScriptValue* arguments) {
        std::string joined = std::to_string(count) + ":";
        for (int32_t i = 0; i < count; ++i)
            joined += arguments[i].Is(ValueKind::String) ? std::string("t") + ScriptValue_GetText(arguments[i]) : "r";
        ScriptValue_SetString(result, joined.c_str());
    }, 0);
    const int32_t local = 100000;
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);
        for (int32_t count = 1; count <= 5; ++count) {
            for (int32_t text = 0; text < count; ++text) {
                SCOPED_TRACE(std::to_string(count) + " arguments, the local's text at " + std::to_string(text) +
                             (general ? ", by the handler" : ", by the loop"));
                Asm a;
                PushMadeText(a, "a", "b");
                a.PopV(-7, local);
                std::string expected = std::to_string(count) + ":";
                for (int32_t i = count - 1; i >= 0; --i) {
                    if (i == text)
                        a.PushLocal(local);
                    else
                        PushReal(a, i);
                }
                for (int32_t i = 0; i < count; ++i) expected += i == text ? "tab" : "r";
                a.Call(joiner, static_cast<uint16_t>(count));
                // The local read after the call, beside the call's own text: joiner(local, result).
                a.PushLocal(local);
                a.Call(joiner, 2);
                a.Ret();
                CCode code(Add(a, 1), 0);
                for (int pass = 0; pass < 2; ++pass) {
                    const uint64_t blocks = BlocksInUse();
                    ScriptValue result = ScriptValue::MakeUndefined();
                    VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                    EXPECT_EQ(ValueText(result), "s:2:tabt" + expected);
                    result.Release();
                    if (pass == 1) {
                        EXPECT_EQ(BlocksInUse(), blocks);
                    }
                }
            }
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// The running built-in and the trace, as each call sees them and leaves them: a call after another
// in the same run, a call from code that a built-in runs, and what stands after the run (a run
// started from a built-in's handler has that built-in as the running one).
TEST_F(VMBuiltinCallTest, EachCallNamesItselfAndPutsBackTheRunningBuiltInAndTheTrace)
{
    static std::vector<std::string> seen;
    static CCode* nested = nullptr;
    const auto record = [](const char* where) {
        std::string line = std::string(where) + " running " + (RunningCall_Get().builtin ? RunningCall_Get().builtin->name : "(none)") + ", trace";
        for (const std::string& frame : TraceFrames()) line += " " + frame;
        seen.push_back(line);
    };
    static void (*recordIt)(const char*) = nullptr;
    recordIt = record;
    const int32_t first = Code_Function_Register("vm_test_first", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                     ScriptValue*) {
        recordIt("first");
        result.SetReal(1);
    }, 0);
    const int32_t second = Code_Function_Register("vm_test_second", [](ScriptValue& result, CInstance*, CInstance*,
                                                                       int32_t, ScriptValue* arguments) {
        recordIt("second");
        result.SetReal(arguments[0].real + 1);
    }, 1);
    const int32_t runner = Code_Function_Register("vm_test_runs_code", [](ScriptValue& result, CInstance* self,
                                                                         CInstance* other, int32_t, ScriptValue*) {
        ScriptValue value = ScriptValue::MakeUndefined();
        VM_Execute(*nested, self, other, &value, nullptr, 0, nullptr, nullptr);
        recordIt("after its code");
        result.SetReal(value.real * 100);
        value.Release();
    }, 0);

    Asm inside;   // second(first()): two calls in a row in the nested run
    inside.Call(first, 0).Call(second, 1).Ret();
    Asm outside;   // first() + runs_code() + second(first())
    outside.Call(first, 0).Call(runner, 0).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    outside.Call(first, 0).Call(second, 1).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    CCode nestedCode(Add(inside), 0);
    CCode code(Add(outside), 0);
    nested = &nestedCode;

    const int32_t host = Code_Function_Register("vm_test_host", [](ScriptValue&, CInstance*, CInstance*, int32_t,
                                                                   ScriptValue*) {}, 0);
    const BuiltinFunction* const hostRow = Code_Function_Row(host);
    ScriptTraceFrame hostFrame{nullptr, "vm_test_host", 4};
    const std::vector<std::string> expected = {
        "first running vm_test_first, trace vm_test_first:-1 vm_test_host:4",
        "first running vm_test_first, trace vm_test_first:-1 vm_test_runs_code:-1 vm_test_host:4",
        "second running vm_test_second, trace vm_test_second:-1 vm_test_runs_code:-1 vm_test_host:4",
        "after its code running vm_test_runs_code, trace vm_test_runs_code:-1 vm_test_host:4",
        "first running vm_test_first, trace vm_test_first:-1 vm_test_host:4",
        "second running vm_test_second, trace vm_test_second:-1 vm_test_host:4",
    };
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "by the handler" : "by the loop");
        Profiler_SetActive(general);
        seen.clear();
        // As when a built-in's handler starts the run.
        RunningCall_Get().builtin = hostRow;
        RunningCall_Get().traceHead = &hostFrame;
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(ValueText(result), "r203.000000");
        result.Release();
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(RunningCall_Get().builtin, hostRow);
        EXPECT_EQ(RunningCall_Get().traceHead, &hostFrame);
        RunningCall_Get().builtin = nullptr;
        RunningCall_Get().traceHead = nullptr;
    }
    Profiler_SetActive(false);
    nested = nullptr;
    EXPECT_TRUE(errors.Texts().empty());
}

// Every argument count, with an array the run made at each place in turn, a result that is an
// array holding the arguments or a real, kept or dropped: the handler sees each array with the
// one count the stack holds, and every array goes back exactly once (a second release would free
// a block twice, a missing one keeps it), by the loop as by the handler.
TEST_F(VMBuiltinCallTest, EachArgumentCountGivesBackTheArraysItsArgumentsAndResultHold)
{
    static std::string counts;   // the reference count of each array argument, as the handler saw it
    const int32_t makeArray = Code_Function_Register("vm_test_make_array", [](ScriptValue& result, CInstance*,
                                                                              CInstance*, int32_t, ScriptValue*) {
        result.Release();
        result.i64 = 0;
        result.arr = CountedArray_Create(&result);
        result.flags = 0;
        result.kindWord = ValueKind::Array;
        Array_SetValue(result, ScriptValue::MakeReal(7), 0);
    }, 0);
    // The first argument says what to answer: 1 an array of copies of the others, 0 their count.
    const int32_t gather = Code_Function_Register("vm_test_gather", [](ScriptValue& result, CInstance*, CInstance*,
                                                                       int32_t count, ScriptValue* arguments) {
        for (int32_t i = 1; i < count; ++i)
            if (arguments[i].Is(ValueKind::Array))
                counts += std::to_string(i) + ":" + std::to_string(arguments[i].arr->refCount) + " ";
        if (arguments[0].real != 1) {
            result.SetReal(count);
            return;
        }
        result.Release();
        result.i64 = 0;
        result.arr = CountedArray_Create(&result);
        result.flags = 0;
        result.kindWord = ValueKind::Array;
        for (int32_t i = 1; i < count; ++i) Array_SetValue(result, arguments[i], i - 1);
    }, 1);
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);
        for (int32_t count = 1; count <= 5; ++count) {
            for (int32_t at = 0; at < count; ++at) {   // 0: no array among the arguments
                for (const bool arrayResult : {false, true}) {
                    for (const bool keep : {true, false}) {
                        SCOPED_TRACE(std::to_string(count) + " arguments, array at " + std::to_string(at) +
                                     (arrayResult ? ", array result" : ", real result") +
                                     (keep ? ", kept" : ", dropped") + (general ? ", by the handler" : ", by the loop"));
                        Asm a;
                        PushReal(a, 100);   // below the arguments: must stay as it is
                        for (int32_t i = count - 1; i >= 1; --i) {
                            if (i == at)
                                a.Call(makeArray, 0);
                            else
                                PushReal(a, i);
                        }
                        PushReal(a, arrayResult ? 1 : 0);
                        a.Call(gather, static_cast<uint16_t>(count));
                        if (!keep) {
                            a.PopZ(VMType::Variable);
                            PushText(a, "dropped");
                        }
                        a.Ret();
                        CCode code(Add(a), 0);
                        const std::string expectedCounts = at > 0 ? std::to_string(at) + ":1 " : "";
                        for (int pass = 0; pass < 2; ++pass) {
                            counts.clear();
                            const uint64_t blocks = BlocksInUse();
                            ScriptValue result = ScriptValue::MakeUndefined();
                            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                            EXPECT_EQ(counts, expectedCounts);
                            if (!keep) {
                                EXPECT_EQ(ValueText(result), "s:dropped");
                            } else if (!arrayResult) {
                                EXPECT_EQ(ValueText(result), "r" + std::to_string(static_cast<double>(count)));
                            } else {
                                ASSERT_TRUE(result.Is(ValueKind::Array));
                                ASSERT_EQ(result.arr->rowCount, count > 1 ? 1 : 0);
                                ASSERT_EQ(count > 1 ? result.arr->rows[0].length : 0, count - 1);
                                for (int32_t i = 1; i < count; ++i) {
                                    const ScriptValue& element = result.arr->rows[0].values[i - 1];
                                    EXPECT_EQ(ValueText(element), i == at ? "k" + std::to_string(ValueKind::Array)
                                                                          : "r" + std::to_string(static_cast<double>(i)));
                                    if (i == at) {
                                        EXPECT_EQ(element.arr->refCount, 1) << "the call's own count is given back";
                                    }
                                }
                            }
                            result.Release();
                            if (pass == 1) {   // the first run prepares the code
                                EXPECT_EQ(BlocksInUse(), blocks);
                            }
                        }
                    }
                }
            }
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// Records the sections the profiler is given.
class RecordingProfiler : public ProfilerService {
public:
    void Begin(int32_t category, int32_t id) override
    {
        sections += std::to_string(category) + "/" + std::to_string(id) + " ";
    }
    void End() override { sections += "end "; }
    std::string sections;
};

// While the profiler records, from the run's start, each built-in call of the run is a section of
// its own, the calls of every argument count alike; while it does not, nothing is recorded.
TEST_F(VMBuiltinCallTest, EveryBuiltInCallOfARunIsASectionWhileTheProfilerRecords)
{
    const auto sum = [](ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments) {
        double total = 0;
        for (int32_t i = 0; i < count; ++i) total += arguments[i].real;
        result.SetReal(total);
    };
    const int32_t first = Code_Function_Register("vm_test_sum_first", sum, 0);
    const int32_t second = Code_Function_Register("vm_test_sum_second", sum, 0);
    // first(second(1, 2), 3, 4, 5, 6) + first() + second(8)
    Asm a;
    PushReal(a, 6);
    PushReal(a, 5);
    PushReal(a, 4);
    PushReal(a, 3);
    PushReal(a, 2);
    PushReal(a, 1);
    a.Call(second, 2);
    a.Call(first, 5);
    a.Call(first, 0);
    a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    PushReal(a, 8);
    a.Call(second, 1);
    a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    a.Ret();
    CCode code(Add(a), 0);
    RecordingProfiler recorder;
    Profiler.Install(&recorder);
    const std::string b = std::to_string(ProfileCategory::Builtin) + "/";
    const std::string expected = b + std::to_string(second) + " end " + b + std::to_string(first) + " end " + b +
                                 std::to_string(first) + " end " + b + std::to_string(second) + " end ";
    for (const bool recording : {false, true, false, true}) {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        Profiler_SetActive(recording);
        recorder.sections.clear();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(ValueText(result), "r29.000000");
        result.Release();
        // Sections of the code run come first and last when it records: only the built-ins' are looked at.
        std::string builtins;
        for (size_t at = 0; (at = recorder.sections.find(b, at)) != std::string::npos;) {
            const size_t end = recorder.sections.find(" end ", at);
            builtins += recorder.sections.substr(at, end + 5 - at);
            at = end;
        }
        EXPECT_EQ(builtins, recording ? expected : "");
    }
    Profiler_SetActive(false);
    Profiler.Install(nullptr);
    EXPECT_TRUE(errors.Texts().empty());
}

// Code prepared and run in one pass keeps the rows its calls found; in the next pass the table is
// another, and the same code runs the row the new table holds at that id.
TEST_F(VMBuiltinCallTest, CodeRunInTheNextPassRunsTheRowsOfThatPassTable)
{
    const int32_t id = Code_Function_Register("vm_test_this_pass", [](ScriptValue& result, CInstance*, CInstance*,
                                                                      int32_t, ScriptValue* arguments) {
        result.SetReal(arguments[0].real + 1);
    }, 1);
    Asm a;
    PushReal(a, 10);
    a.Call(id, 1).Ret();
    const int32_t entry = Add(a);
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "by the handler" : "by the loop");
        Profiler_SetActive(general);
        CCode code(entry, 0);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(ValueText(result), general ? "r12.000000" : "r11.000000");
        result.Release();
        BeginAnotherPass();
        ASSERT_EQ(Code_Function_Register("vm_test_next_pass", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                 ScriptValue* arguments) {
            result.SetReal(arguments[0].real + 2);
        }, 1), id);
        result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_EQ(ValueText(result), "r12.000000");
        result.Release();
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// A call whose arguments are a run of pushes of locals, and a call whose result a popz.v drops, as
// the loop's forms run them and as every instruction's handler runs them: what the built-in sees,
// the run's value, the messages, and every block given back, whatever the locals and the result
// hold; the run and the drop are the forms chosen.
TEST_F(VMBuiltinCallTest, CallsOfRunsOfLocalsAndDroppedResultsAreTheCallsOneByOne)
{
    // What the recorder answers: r a real, t a text it makes, u undefined, n unset, a an array,
    // s a real after stopping the run.
    static char answer = 'r';
    static std::string log;
    const int32_t recorder = RegisterBuiltin("vm_test_recorder", [](ScriptValue& result, CInstance*, CInstance*,
                                                                     int32_t count, ScriptValue* arguments) {
        log += std::to_string(count) + ":";
        for (int32_t i = 0; i < count; ++i)
            log += (arguments[i].Is(ValueKind::Array) ? std::string("array") : ValueText(arguments[i])) + " ";
        switch (answer) {
        case 't': ScriptValue_SetString(result, "made"); break;
        case 'u': result.SetUndefined(); break;
        case 'n': result.SetUnset(); break;
        case 'a':
            result.Release();
            result.i64 = 0;
            result.arr = CountedArray_Create(&result);
            result.flags = 0;
            result.kindWord = ValueKind::Array;
            Array_SetValue(result, ScriptValue::MakeReal(7), 0);
            break;
        case 's':
            VM_StopRun(Interpreter_Get().currentContext);
            result.SetReal(5);
            break;
        default: result.SetReal(count * 10); break;
        }
    }, 0);
    const int32_t makeUndefined = RegisterBuiltin("vm_test_recorder_undefined", [](ScriptValue& result, CInstance*,
                                                                                    CInstance*, int32_t, ScriptValue*) {
        result.SetUndefined();
    }, 0);
    const int32_t makeArray = RegisterBuiltin("vm_test_recorder_array", [](ScriptValue& result, CInstance*, CInstance*,
                                                                            int32_t, ScriptValue*) {
        result.Release();
        result.i64 = 0;
        result.arr = CountedArray_Create(&result);
        result.flags = 0;
        result.kindWord = ValueKind::Array;
    }, 0);
    constexpr int32_t kLocal = kVMScriptVariableBase;
    struct Case {
        const char* name;
        const char* locals;         // what slots 0 to 3 hold: r a real, t a made text, u undefined,
                                    // a an array, - nothing stored
        std::vector<int32_t> run;   // the slots pushed, in order
        char answer;
        bool dropped;               // a popz.v drops the result, then 9 is returned
        int32_t localsCount;        // the frame's cells
    };
    const Case cases[] = {
        {"two reals, kept", "rrrr", {1, 0}, 'r', false, 4},
        {"three reals, dropped", "rrrr", {2, 1, 0}, 'r', true, 4},
        {"four reals, dropped (a cell's set)", "rrrr", {3, 2, 1, 0}, 'r', true, 4},
        {"four reals, one slot twice, kept", "rrrr", {0, 3, 0, 1}, 'r', false, 4},
        {"a text among reals, dropped", "rtrr", {3, 1, 0}, 'r', true, 4},
        {"texts only, a text result dropped", "ttrr", {1, 0, 1, 0}, 't', true, 4},
        {"an undefined local, an undefined result dropped", "urrr", {0, 1}, 'u', true, 4},
        {"an unset result dropped", "rrrr", {0, 1, 2}, 'n', true, 4},
        {"an array result dropped", "rrrr", {0, 1, 2, 3}, 'a', true, 4},
        {"an array local in the run", "rrar", {0, 2, 1}, 'r', true, 4},
        {"a local never stored, last in the run", "rrr-", {0, 1, 3}, 'r', true, 4},
        {"a local never stored, first in the run", "-rrr", {0, 1, 2, 3}, 'r', false, 4},
        {"a slot past the frame's cells", "rr--", {0, 1, 3}, 'r', true, 2},
        {"a text past the frame's cells", "t---", {0, 3}, 'r', true, 1},
        {"the built-in stops the run, its result dropped", "rrrr", {0, 1}, 's', true, 4},
        {"the built-in stops the run, its result kept", "rrrr", {0, 1, 2}, 's', false, 4},
    };
    struct Outcome {
        std::string log;
        std::string value;
        std::vector<std::string> errors;
        bool blocksGivenBack = false;
        uint8_t runForm = 0;
        uint8_t callForm = 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        StoreLocalsOfKinds(a, c.locals, kLocal, makeUndefined, makeArray);
        for (const int32_t slot : c.run) a.PushLocal(kLocal + slot);
        a.Call(recorder, static_cast<uint16_t>(c.run.size()));
        if (c.dropped) {
            a.PopZ(VMType::Variable);
            PushReal(a, 9);
        }
        a.Ret();
        const int32_t entry = Add(a, c.localsCount);
        const auto run = [&](bool oneByOne) {
            BeginAnotherPass();   // a pass for each run: an error ends the game
            Outcome outcome;
            CCode code(entry, 0);
            if (oneByOne)
                UseHandlersOnly(*code.bytecode);
            else
                VM_PrepareBuffer(*code.bytecode);
            // A first run fills the caches; the second must give back every block it takes.
            for (int pass = 0; pass < 2; ++pass) {
                const uint64_t blocks = BlocksInUse();
                errors.Clear();
                log.clear();
                answer = c.answer;
                ScriptValue result = RunCatchingErrors(code, pass == 0);
                outcome.value = result.Is(ValueKind::Array) ? "array" : ValueText(result);
                result.Release();
                outcome.log = log;
                outcome.errors = errors.Texts();
                outcome.blocksGivenBack = BlocksInUse() == blocks;
            }
            // The recorder's call is the code's only call of it; the run's first push stands before
            // its arguments.
            const int32_t count = static_cast<int32_t>(c.run.size());
            for (int32_t i = count; i < code.bytecode->instructionCount; ++i) {
                const VMDecodedInstruction& call = code.bytecode->instructions[i];
                if (VM_Opcode(call.word) == VMOp::Call && VM_HasOperand(call.word) &&
                    static_cast<int32_t>(*call.operand) == recorder) {
                    outcome.runForm = code.bytecode->instructions[i - count].form;
                    outcome.callForm = call.form;
                }
            }
            return outcome;
        };
        const Outcome byForms = run(false);
        const Outcome oneByOne = run(true);
        EXPECT_EQ(byForms.log, oneByOne.log);
        EXPECT_EQ(byForms.value, oneByOne.value);
        EXPECT_EQ(byForms.errors, oneByOne.errors);
        EXPECT_TRUE(byForms.blocksGivenBack);
        EXPECT_TRUE(oneByOne.blocksGivenBack);
        EXPECT_EQ(byForms.runForm, VMForm::PushLocals2 + (c.run.size() - 2));
        if (c.dropped) {
            EXPECT_EQ(byForms.callForm, VMForm::CallBuiltinDropped);
        } else {
            EXPECT_NE(byForms.callForm, VMForm::CallBuiltinDropped);
        }
    }
}

}  // namespace
