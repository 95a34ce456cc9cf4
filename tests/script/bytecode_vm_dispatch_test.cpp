// The dispatch loop runs the frequent shapes (pushes, local stores, real arithmetic and
// comparison, branches, argument reads) inline and leaves every other shape to its handler: both
// must give the same values, errors, message pumps and reference counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/builtin_variables.h"
#include "core/core_process.h"
#include "core/gc_object_table.h"
#include "core/current_arguments.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "core/value_compare.h"
#include "core/value_string.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_execute.h"
#include "script/profiler_service.h"

using namespace vm_test;

namespace {

constexpr int32_t kFirst = 100000;    // local slot 0
constexpr int32_t kSecond = 100001;   // local slot 1
constexpr int32_t kThird = 100002;    // local slot 2
constexpr int32_t kFourth = 100003;   // local slot 3

class VMDispatchTest : public VMFixture {
public:
    using VMFixture::PushText;   // for the case tables' steps, which take the fixture
    using VMFixture::String;
    void StoreReal(Asm& a, int32_t local, double value) { a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local); }
    void StoreText(Asm& a, int32_t local, const std::string& text)
    {
        a.PushS(String(text)).Conv(VMType::String, VMType::Variable).PopV(-7, local);
    }
    // A text made by the run (the cached constants are not), so that a lost count shows.
    void StoreJoined(Asm& a, int32_t local, const std::string& left, const std::string& right)
    {
        a.PushS(String(left)).Conv(VMType::String, VMType::Variable);
        a.PushS(String(right)).Conv(VMType::String, VMType::Variable);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, local);
    }
    // The built-in variables left as the one row argument0, reading the running call's first
    // argument; its id.
    static int32_t RegisterOnlyArgument0()
    {
        BuiltinVariable_FreeAll();
        BuiltinVariable_Register("argument0", [](CInstance*, int32_t, ScriptValue* out) {
            out->Assign(RunningCall_Get().arguments.values[0]);
            return true;
        }, nullptr);
        return BuiltinVariable_Find("argument0");
    }
};

TEST_F(VMDispatchTest, InlineShapesAndHandledShapesGiveTheSameValuesAndErrors)
{
    struct Case {
        const char* name;
        std::function<void(VMDispatchTest&, Asm&)> build;   // leaves one variable on top
        std::function<void(ScriptValue&)> check;
        const char* error;   // a part of the one error expected, or null for none
    };
    const auto real = [](double expected) {
        return [expected](ScriptValue& v) {
            ASSERT_TRUE(v.Is(ValueKind::Real));
            EXPECT_EQ(v.real, expected);
        };
    };
    const auto text = [](const char* expected) { return [expected](ScriptValue& v) { EXPECT_EQ(TextOf(v), expected); }; };
    const auto madeText = [](std::string expected) {
        return [expected](ScriptValue& v) { EXPECT_EQ(TextOf(v), expected); };
    };
    const auto boolean = [](bool expected) {
        return [expected](ScriptValue& v) {
            ASSERT_TRUE(v.Is(ValueKind::Bool));
            EXPECT_EQ(v.real, expected ? 1.0 : 0.0);
        };
    };
    const std::vector<Case> cases = {
        {"real locals through pushes, stores, mul and sub by ints",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 2.5);
             a.PushLocal(kFirst).PushShort(4).Op(VMOp::Mul, VMType::Int, VMType::Variable);
             a.PushI(3).Op(VMOp::Sub, VMType::Int, VMType::Variable).PopV(-7, kSecond);
             a.PushLocal(kSecond).PushLocal(kFirst).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         real(9.5), nullptr},
        {"string locals are pushed and added by their handlers",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreText(a, kFirst, "gel");
             t.StoreText(a, kSecond, "shape");
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("gelshape"), nullptr},
        {"a real stored over a string local releases the string",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "go", "ne");
             t.StoreReal(a, kFirst, 5);
             a.PushLocal(kFirst).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable);
         },
         real(6), nullptr},
        {"a string stored over a real local",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 1);
             t.StoreText(a, kFirst, "kept");
             a.PushLocal(kFirst);
         },
         text("kept"), nullptr},
        {"an int64 local adds through the handler",
         [](VMDispatchTest&, Asm& a) {
             a.PushL(5).Conv(VMType::Long, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kFirst).PushShort(2).Op(VMOp::Add, VMType::Int, VMType::Variable);
         },
         [](ScriptValue& v) {
             ASSERT_TRUE(v.Is(ValueKind::Int64));
             EXPECT_EQ(v.i64, 7);
         },
         nullptr},
        {"a real local below an int",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 3);
             a.PushLocal(kFirst).PushShort(4).Set(VMType::Int, VMType::Variable, VMCompare::Less);
             a.Conv(VMType::Bool, VMType::Variable);
         },
         boolean(true), nullptr},
        {"a real local against a real local, within epsilon",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 1);
             t.StoreReal(a, kSecond, 1 + 1e-12);
             a.PushLocal(kFirst).PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
             a.Conv(VMType::Bool, VMType::Variable);
         },
         boolean(true), nullptr},
        {"a string local against a real is compared by the handler",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreText(a, kFirst, "1");
             a.PushLocal(kFirst).PushShort(1).Set(VMType::Int, VMType::Variable, VMCompare::NotEqual);
             a.Conv(VMType::Bool, VMType::Variable);
         },
         boolean(true), nullptr},
        {"an unset local is reported by the handler",
         [](VMDispatchTest&, Asm& a) { a.PushLocal(kSecond); },
         [](ScriptValue& v) { EXPECT_TRUE(v.Is(ValueKind::Unset)); }, "not set before reading it."},
        {"two real locals multiplied into a local",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 6);
             t.StoreReal(a, kSecond, 1.5);
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Mul, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kFirst);
         },
         real(9), nullptr},
        {"a real sum stored over a string local releases the string",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kSecond, "go", "ne");
             t.StoreReal(a, kFirst, 2);
             a.PushLocal(kFirst).PushShort(3).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kSecond);
             a.PushLocal(kSecond);
         },
         real(5), nullptr},
        {"a string and a real local stored into a local by the handlers",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreText(a, kFirst, "gel");
             t.StoreText(a, kSecond, "shape");
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kFirst);
         },
         text("gelshape"), nullptr},
        {"a real local added to from the middle of its sum",
         [](VMDispatchTest& t, Asm& a) {
             // The branch lands on the second push of a local-plus-constant sum; the local below it
             // was pushed before the branch.
             t.StoreReal(a, kFirst, 5);
             a.PushLocal(kFirst);
             const int32_t skip = a.BranchLater(VMOp::Branch);
             a.PushLocal(kFirst);
             a.Patch(skip, a.Here());
             a.PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kSecond);
             a.PushLocal(kSecond);
         },
         real(6), nullptr},
        {"real locals read by the general push (push.v local)",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 2);
             t.StoreReal(a, kSecond, 0.25);
             a.PushV(-7, kFirst).PushShort(3).Op(VMOp::Mul, VMType::Int, VMType::Variable);
             a.PushV(-7, kSecond).Op(VMOp::Sub, VMType::Variable, VMType::Variable);
         },
         real(5.75), nullptr},
        {"an unset local read by the general push is reported by its handler",
         [](VMDispatchTest&, Asm& a) { a.PushV(-7, kSecond); },
         [](ScriptValue& v) { EXPECT_TRUE(v.Is(ValueKind::Unset)); }, "Variable "},
        {"a string local read by the general push",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ge", "l");
             a.PushV(-7, kFirst);
         },
         text("gel"), nullptr},
        {"an int and a double stored to locals become reals (pop.v.i, pop.v.d)",
         [](VMDispatchTest&, Asm& a) {
             a.PushShort(7).PopV(-7, kFirst, VMType::Int);
             a.PushD(2.5).PopV(-7, kSecond, VMType::Double);
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         real(9.5), nullptr},
        {"an int stored over a string local releases the string",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "go", "ne");
             a.PushI(-4).PopV(-7, kFirst, VMType::Int);
             a.PushLocal(kFirst);
         },
         real(-4), nullptr},
        {"a global stored and read again keeps the flags its first store gave",
         [](VMDispatchTest&, Asm& a) {
             a.PushD(1.5).Conv(VMType::Double, VMType::Variable).PopV(-5, kFirst + 3);
             a.PushGlobal(kFirst + 3).PushShort(2).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-5, kFirst + 3);
             a.PushV(-5, kFirst + 3).PushGlobal(kFirst + 3).Op(VMOp::Add, VMType::Variable, VMType::Variable);
             a.PopV(-5, kFirst + 3).PushGlobal(kFirst + 3);
         },
         [](ScriptValue& v) {
             ASSERT_TRUE(v.Is(ValueKind::Real));
             EXPECT_EQ(v.real, 7.0);
             EXPECT_EQ(v.flags, ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable);
         },
         nullptr},
        {"a real stored over a string global releases the string; a string stored to a global is kept",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "go", "ne");
             a.PushLocal(kFirst).PopV(-5, kFirst + 4);
             a.PushD(3).Conv(VMType::Double, VMType::Variable).PopV(-5, kFirst + 4);
             t.StoreJoined(a, kSecond, "ke", "pt");
             a.PushLocal(kSecond).PopV(-5, kFirst + 5);
             a.PushGlobal(kFirst + 4).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-5, kFirst + 4);
             a.PushGlobal(kFirst + 5).PushGlobal(kFirst + 4).PopZ(VMType::Variable);
         },
         text("kept"), nullptr},
        {"a text added to the text a local holds alone grows it, the added text kept",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ab", "c");
             t.StoreJoined(a, kSecond, "d", "e");
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("abcdede"), nullptr},
        {"a text two locals share is not grown in place",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ab", "c");
             a.PushLocal(kFirst).PopV(-7, kSecond);
             a.PushLocal(kFirst);
             t.PushText(a, "x");
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kSecond).PushLocal(kFirst).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("abcabcx"), nullptr},
        {"a long sum added to while the stack alone holds it is grown in place, its locals kept",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, std::string(100, 'a'), std::string(60, 'b'));
             t.StoreJoined(a, kSecond, "x", "y");
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable);
             a.PushS(t.String(",")).Op(VMOp::Add, VMType::String, VMType::Variable);
             t.PushText(a, ";");
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kThird);
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable);
             a.PushLocal(kThird).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         madeText(std::string(100, 'a') + std::string(60, 'b') + "xy" + std::string(100, 'a') + std::string(60, 'b') +
                  "xy,;"),
         nullptr},
        {"a long sum the stack holds twice is not grown in place",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, std::string(100, 'a'), std::string(60, 'b'));
             t.PushText(a, "x");
             a.PushLocal(kFirst).Op(VMOp::Add, VMType::Variable, VMType::Variable).Dup(VMType::Variable, 0);
             a.PushS(t.String(",")).Op(VMOp::Add, VMType::String, VMType::Variable);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         madeText("x" + std::string(100, 'a') + std::string(60, 'b') + "x" + std::string(100, 'a') + std::string(60, 'b') +
                  ","),
         nullptr},
        {"a text added to a real local is reported by the handler",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 1);
             t.StoreJoined(a, kSecond, "d", "e");
             a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
             a.PushLocal(kSecond);
         },
         text("de"), "DoAdd"},
        {"an unset global is reported by its handler",
         [](VMDispatchTest&, Asm& a) { a.PushGlobal(kFirst + 6); },
         [](ScriptValue& v) { EXPECT_TRUE(v.Is(ValueKind::Unset)); }, "global variable"},
        // Runs of pushes of locals (a call's arguments): order, counts and messages as one by one.
        {"four real locals pushed in a run keep their order",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 1);
             t.StoreReal(a, kSecond, 2);
             t.StoreReal(a, kThird, 3);
             t.StoreReal(a, kFourth, 4);
             a.PushLocal(kFirst).PushLocal(kSecond).PushLocal(kThird).PushLocal(kFourth);
             for (int i = 0; i < 3; ++i) a.Op(VMOp::Sub, VMType::Variable, VMType::Variable);
         },
         real(1 - (2 - (3 - 4))), nullptr},
        {"text locals pushed in a run, one of them twice, take a count each",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ge", "l");
             t.StoreJoined(a, kSecond, "sh", "ape");
             t.StoreReal(a, kThird, 1);
             a.PushV(-7, kFirst).PushLocal(kSecond).PushLocal(kFirst).PopZ(VMType::Variable);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kThird);
             a.PushLocal(kFirst).PushLocal(kThird).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("gelgelshape"), nullptr},
        {"an unset local after two texts in a run is reported by its own push",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ge", "l");
             t.StoreJoined(a, kSecond, "sh", "ape");
             a.PushLocal(kFirst).PushLocal(kSecond).PushLocal(kFourth).PopZ(VMType::Variable);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("gelshape"), "not set before reading it."},
        {"an array local after two texts in a run is pushed by its handler, the texts pushed once",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ge", "l");
             t.StoreJoined(a, kSecond, "sh", "ape");
             a.PushD(7).Conv(VMType::Double, VMType::Variable).PushShort(0).PopV(-7, kFourth, VMType::Variable,
                                                                                 kVMVarInstanceInWord);
             a.PushLocal(kFirst).PushLocal(kSecond).PushLocal(kFourth).PopZ(VMType::Variable);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("gelshape"), nullptr},
        {"a run of pushes entered in its middle by a branch",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "a", "b");
             t.StoreJoined(a, kSecond, "c", "d");
             t.StoreJoined(a, kThird, "e", "f");
             a.PushLocal(kFirst);
             const int32_t skip = a.BranchLater(VMOp::Branch);
             a.PushLocal(kFirst);
             a.Patch(skip, a.Here());
             a.PushLocal(kSecond).PushLocal(kThird);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Op(VMOp::Add, VMType::Variable, VMType::Variable);
         },
         text("abcdef"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: an error ends the game
        Asm a;
        c.build(*this, a);
        a.Ret();
        // A first run prepares the code and fills the caches; the second one must give back every
        // block it takes (a string overwritten without its release stays in use).
        CCode code(Add(a), 0);
        RunCaught(code);
        errors.Clear();
        const uint64_t blocksBefore = BlocksInUse();
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        c.check(result);
        result.Release();
        EXPECT_EQ(BlocksInUse(), blocksBefore);
        if (c.error) {
            ASSERT_EQ(errors.Texts().size(), 1u);
            EXPECT_NE(errors.Texts()[0].find(c.error), std::string::npos) << errors.Texts()[0];
        } else {
            EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        }
    }
}

// A comparison of two pushes followed by a conditional branch takes the branch as the comparison
// answers, whether both pushes give reals (the group runs at once) or not (each instruction runs).
TEST_F(VMDispatchTest, AComparisonOfTwoPushesBranchesAsItAnswers)
{
    struct Case {
        const char* name;
        std::function<void(VMDispatchTest&, Asm&)> storeFirst;
        bool rightIsLocal;   // kSecond holds 2; else the constant 2
        uint32_t kind;
        uint32_t branch;
        bool taken;
    };
    const auto real = [](double v) { return [v](VMDispatchTest& t, Asm& a) { t.StoreReal(a, kFirst, v); }; };
    const auto int64 = [](int64_t v) {
        return [v](VMDispatchTest&, Asm& a) { a.PushL(v).Conv(VMType::Long, VMType::Variable).PopV(-7, kFirst); };
    };
    const Case cases[] = {
        {"1 < 2, bf", real(1), false, VMCompare::Less, VMOp::BranchFalse, false},
        {"3 < 2, bf", real(3), false, VMCompare::Less, VMOp::BranchFalse, true},
        {"3 > local 2, bt", real(3), true, VMCompare::Greater, VMOp::BranchTrue, true},
        {"2 + 1e-12 == local 2, bt", real(2 + 1e-12), true, VMCompare::Equal, VMOp::BranchTrue, true},
        {"2.5 <= 2, bt", real(2.5), false, VMCompare::LessEqual, VMOp::BranchTrue, false},
        {"NaN != 2, bt", real(std::nan("")), false, VMCompare::NotEqual, VMOp::BranchTrue, false},
        {"int64 1 < 2, bf", int64(1), false, VMCompare::Less, VMOp::BranchFalse, false},
        {"int64 5 > local 2, bt", int64(5), true, VMCompare::Greater, VMOp::BranchTrue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        c.storeFirst(*this, a);
        StoreReal(a, kSecond, 2);
        a.PushLocal(kFirst);
        if (c.rightIsLocal)
            a.PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, c.kind);
        else
            a.PushShort(2).Set(VMType::Int, VMType::Variable, c.kind);
        const int32_t jump = a.BranchLater(c.branch);
        a.PushD(20).Conv(VMType::Double, VMType::Variable).Ret();
        a.Patch(jump, a.Here());
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Ret();
        const uint32_t countBefore = Interpreter_Get().branchCount;
        const ScriptValue result = Run(a);
        ASSERT_TRUE(result.Is(ValueKind::Real));
        EXPECT_EQ(result.real, c.taken ? 10.0 : 20.0);
        EXPECT_EQ(Interpreter_Get().branchCount, countBefore + 1);
        EXPECT_TRUE(errors.Texts().empty());
    }
}

// i = 0; while (!(i >= 10)) i = i + 1: ten turns of one conditional branch not taken and one taken
// back, then the conditional branch taken out: 21 branches, each counted; the 4096th pumps the
// window's messages.
TEST_F(VMDispatchTest, EveryBranchCountsTowardTheMessagePump)
{
    struct Case {
        const char* name;
        uint32_t exitBranch;
        uint32_t comparison;   // false while the loop goes on for bt, true for bf
        uint32_t countBefore;
        int32_t pumps;
    };
    const Case cases[] = {
        {"bf, far from the pump", VMOp::BranchFalse, VMCompare::Less, 0, 0},
        {"bf, the 4096th branch inside the loop", VMOp::BranchFalse, VMCompare::Less, 0xFFF - 5, 1},
        {"bt, the 4096th branch inside the loop", VMOp::BranchTrue, VMCompare::GreaterEqual, 0xFFF - 5, 1},
        {"bt, the 4096th branch the last one", VMOp::BranchTrue, VMCompare::GreaterEqual, 0xFFF - 20, 1},
        {"bt, one short of the 4096th", VMOp::BranchTrue, VMCompare::GreaterEqual, 0xFFF - 21, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.messagePumps = 0;
        Asm a;
        StoreReal(a, kFirst, 0);
        const int32_t top = a.Here();
        a.PushLocal(kFirst).PushShort(10).Set(VMType::Int, VMType::Variable, c.comparison);
        const int32_t exit = a.BranchLater(c.exitBranch);
        a.PushLocal(kFirst).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kFirst);
        a.Branch(VMOp::Branch, top);
        a.Patch(exit, a.Here());
        a.PushLocal(kFirst).Ret();
        Interpreter_Get().branchCount = c.countBefore;
        const ScriptValue result = Run(a);
        EXPECT_EQ(result.real, 10.0);
        EXPECT_EQ(Interpreter_Get().branchCount, c.countBefore + 21);
        EXPECT_EQ(host.messagePumps, c.pumps);
    }
    Interpreter_Get().branchCount = 0;
}

// argument0 to argument15 are read straight from the current arguments; rows of other names
// (argument, argument_count, argument16) keep their getters.
TEST_F(VMDispatchTest, NumberedArgumentRowsReadTheCurrentArgumentsAndOtherRowsTheirGetters)
{
    const auto readArgument = [](int32_t n, ScriptValue* out) {
        if (!RunningCall_Get().arguments.values || n >= RunningCall_Get().arguments.count)
            out->SetUndefined();
        else
            out->Assign(RunningCall_Get().arguments.values[n]);
        return true;
    };
    static std::function<bool(int32_t, ScriptValue*)> s_read;
    s_read = readArgument;
    BuiltinVariable_FreeAll();
    BuiltinVariable_Register("argument", [](CInstance*, int32_t, ScriptValue* out) {
        out->SetReal(-100);
        return true;
    }, nullptr);
    BuiltinVariable_Register("argument0", [](CInstance*, int32_t, ScriptValue* out) { return s_read(0, out); }, nullptr);
    BuiltinVariable_Register("argument1", [](CInstance*, int32_t, ScriptValue* out) { return s_read(1, out); }, nullptr);
    BuiltinVariable_Register("argument10", [](CInstance*, int32_t, ScriptValue* out) { return s_read(10, out); }, nullptr);
    BuiltinVariable_Register("argument16", [](CInstance*, int32_t, ScriptValue* out) {
        out->SetReal(-116);
        return true;
    }, nullptr);
    BuiltinVariable_Register("argument_count", [](CInstance*, int32_t, ScriptValue* out) {
        out->SetReal(-200);
        return true;
    }, nullptr);

    std::vector<ScriptValue> eleven;
    for (int i = 0; i < 11; ++i) eleven.push_back(ScriptValue::MakeReal(i + 0.5));
    struct Case {
        const char* row;
        int32_t argumentCount;   // of `eleven`
        double expected;         // NaN: undefined
    };
    const double undefined = std::nan("");
    const Case cases[] = {
        {"argument0", 11, 0.5},      {"argument1", 11, 1.5},       {"argument10", 11, 10.5},
        {"argument10", 2, undefined}, {"argument1", 0, undefined},  {"argument", 11, -100},
        {"argument16", 11, -116},     {"argument_count", 11, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " of " + std::to_string(c.argumentCount));
        Asm a;
        a.PushBuiltin(BuiltinVariable_Find(c.row)).Ret();
        const ScriptValue result =
            Run(a, std::vector<ScriptValue>(eleven.begin(), eleven.begin() + c.argumentCount));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(result.Is(ValueKind::Undefined));
        } else {
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, c.expected);
        }
    }

    // A string argument is copied with its own count by the row's getter.
    ScriptValue word = ScriptValue::MakeUndefined();
    ScriptValue_SetString(word, "gel");
    Asm a;
    a.PushBuiltin(BuiltinVariable_Find("argument1")).PushBuiltin(BuiltinVariable_Find("argument1"));
    a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(TextOf(Run(a, {ScriptValue::MakeReal(0), word})), "gelgel");
    word.Release();
    EXPECT_TRUE(errors.Texts().empty());
    BuiltinVariable_FreeAll();
    s_read = nullptr;
}

// The loop enters and leaves an ordinary script call itself; with the profiler recording the same
// calls go the general way. Both give the same values, release the callee's arguments (texts made
// by the run) and give the caller back its locals and arguments.
TEST_F(VMDispatchTest, ScriptCallsTakenInlineAndTheGeneralWayGiveTheSameResults)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    // Script 0 (two arguments): returns argument0.
    Asm callee;
    callee.PushBuiltin(argument0).Ret();
    Add(callee, 1, 2);
    // The caller keeps local 0 = 5 across a call of script 0, stores the answer in local 1 and
    // returns one of: the answer, local 0 + 1, or its own argument0; or returns the answer plus
    // its own argument0 at once (no handler runs between the return and the argument's read).
    enum Returned { Answer, LocalPlusOne, OwnArgument, AnswerPlusOwnArgument };
    const auto caller = [&](Returned returned, bool texts) {
        Asm a;
        StoreReal(a, kFirst, 5);
        if (texts) {   // script0("ef" + "gh", "ab" + "cd"): texts made by the run
            a.PushS(String("ab")).Conv(VMType::String, VMType::Variable);
            a.PushS(String("cd")).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
            a.PushS(String("ef")).Conv(VMType::String, VMType::Variable);
            a.PushS(String("gh")).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
        } else {       // script0(2, 1)
            a.PushD(1).Conv(VMType::Double, VMType::Variable);
            a.PushD(2).Conv(VMType::Double, VMType::Variable);
        }
        a.Call(kFunctionIdScriptBase + 0, 2);
        if (returned == AnswerPlusOwnArgument) {
            a.PushBuiltin(argument0).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
            return Add(a, 2);
        }
        a.PopV(-7, kSecond);
        if (returned == Answer)
            a.PushLocal(kSecond).Ret();
        else if (returned == LocalPlusOne)
            a.PushLocal(kFirst).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
        else
            a.PushBuiltin(argument0).Ret();
        return Add(a, 2);
    };
    struct Case {
        const char* name;
        int32_t entry;
        double expected;   // NaN: the text "efgh"
    };
    const double text = std::nan("");
    const Case cases[] = {
        {"texts, the answer", caller(Answer, true), text},
        {"texts, the caller's local", caller(LocalPlusOne, true), 6},
        {"texts, the caller's argument", caller(OwnArgument, true), 9},
        {"reals, the answer", caller(Answer, false), 2},
        {"reals, the caller's local", caller(LocalPlusOne, false), 6},
        {"reals, the caller's argument", caller(OwnArgument, false), 9},
        {"reals, the answer plus the caller's argument", caller(AnswerPlusOwnArgument, false), 11},
    };
    MakeScripts();

    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (general ? ", the general way" : ", inline"));
            CCode code(c.entry, 0);
            uint64_t blocks = 0;
            // The first pass fills the run's caches (constant texts, spare stacks); the second
            // must leave the blocks in use as it found them.
            for (int pass = 0; pass < 2; ++pass) {
                if (pass == 1)
                    blocks = BlocksInUse();
                ScriptValue argument = ScriptValue::MakeReal(9);
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
                if (std::isnan(c.expected)) {
                    EXPECT_EQ(TextOf(result), "efgh");
                } else {
                    ASSERT_TRUE(result.Is(ValueKind::Real));
                    EXPECT_EQ(result.real, c.expected);
                }
                EXPECT_EQ(RunningCall_Get().arguments.count, 0);
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "the texts passed and returned are all given back";
        }
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// The locals of script calls entered inline stay out of the collector's table while only inline
// instructions run; a built-in reached at the bottom of a recursion finds every frame's locals in
// it, as if a handler had made each, and the returns give them all back with their texts, whether
// anything registered them or not.
TEST_F(VMDispatchTest, LocalsOfInlineCallsAreInTheTableWhenABuiltinRunsAndAllGoBack)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    static int32_t s_objects = -1;
    const int32_t count = Code_Function_Register("vm_test_objects_at_bottom", [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) {
        s_objects = GCObjectTable::Count();
        result.SetReal(0);
    }, 0);
    // Script k (n): [local 1 = "ab" + "cd";] local 0 = n; if (n <= 0) { [count objects;] return 0 }
    // return script k(n - 1) + 1. Without the text every instruction but the count runs inline.
    int32_t entries = 0;
    const auto recursion = [&](bool text, bool counts) {
        const int32_t script = entries++;
        Asm a;
        if (text)
            StoreJoined(a, kSecond, "ab", "cd");
        a.PushBuiltin(argument0).PopV(-7, kFirst);
        a.PushBuiltin(argument0).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::LessEqual);
        const int32_t recurse = a.BranchLater(VMOp::BranchFalse);
        if (counts)
            a.Call(count, 0).PopZ(VMType::Variable);
        a.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
        a.Patch(recurse, a.Here());
        a.PushBuiltin(argument0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
        a.Call(kFunctionIdScriptBase + script, 1);
        a.PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
        EXPECT_EQ(Add(a, 2, 1), script);
        return script;
    };
    struct Case {
        const char* name;
        int32_t entry;
        bool counts;
    };
    const Case cases[] = {
        {"reals, inline instructions only", recursion(false, false), false},
        {"reals, a built-in at the bottom", recursion(false, true), true},
        {"texts, a built-in at the bottom", recursion(true, true), true},
    };
    MakeScripts();

    constexpr int32_t kDepth = 24;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCode code(c.entry, 0);
        uint64_t blocks = 0;
        for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
            if (pass == 1)
                blocks = BlocksInUse();
            const int32_t objects = GCObjectTable::Count();
            s_objects = -1;
            ScriptValue argument = ScriptValue::MakeReal(kDepth);
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, kDepth);
            EXPECT_EQ(s_objects, c.counts ? objects + 1 + kDepth : -1) << "the run's locals and each call's";
            EXPECT_EQ(GCObjectTable::Count(), objects);
            EXPECT_EQ(CoreProcess_Get().waitingFrameLocals, nullptr);
        }
        EXPECT_EQ(BlocksInUse(), blocks) << "the texts kept in locals are all given back";
    }
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// Two calls of a script from itself, each result kept in a local: fib(n). Every frame reads its
// own argument (compared, stepped and returned) and its own locals after both of its calls have
// returned, at every depth; the loop's way and the general way give the same numbers, and the
// run leaves the current arguments and the blocks as it found them.
TEST_F(VMDispatchTest, RecursionKeepingBothResultsInLocalsReadsEachFramesOwnArgumentAndLocals)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    // Script 0 (n): if (n < 2) return n; local 0 = script0(n - 1); local 1 = script0(n - 2);
    // return local 0 + local 1.
    Asm a;
    a.PushBuiltin(argument0).PushShort(2).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    const int32_t recurse = a.BranchLater(VMOp::BranchFalse);
    a.PushBuiltin(argument0).Ret();
    a.Patch(recurse, a.Here());
    a.PushBuiltin(argument0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    a.Call(kFunctionIdScriptBase + 0, 1).PopV(-7, kFirst);
    a.PushBuiltin(argument0).PushShort(2).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    a.Call(kFunctionIdScriptBase + 0, 1).PopV(-7, kSecond);
    a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    CCode code(Add(a, 2, 1), 0);
    MakeScripts();

    struct Case {
        double n;
        double fib;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {7, 13}, {16, 987}};
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.n) + (general ? ", the general way" : ", inline"));
            uint64_t blocks = 0;
            // The first passes fill the run's caches (at the deepest case that takes three); the
            // blocks in use must then stay put over two more, as a leak would not.
            constexpr int kWarmingPasses = 3;
            for (int pass = 0; pass < kWarmingPasses + 2; ++pass) {
                if (pass == kWarmingPasses)
                    blocks = BlocksInUse();
                ScriptValue argument = ScriptValue::MakeReal(c.n);
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
                ASSERT_TRUE(result.Is(ValueKind::Real));
                EXPECT_EQ(result.real, c.fib);
                EXPECT_EQ(RunningCall_Get().arguments.count, 0);
            }
            EXPECT_EQ(BlocksInUse(), blocks);
        }
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// A callee's first store to its locals writes a cell of the locals object taken for it, which
// holds nothing; a store over it releases the text it holds. Two calls in a row take the same
// object from the free list in turn, each store of a text argument and each store over it.
TEST_F(VMDispatchTest, TextsStoredToACalleesLocalsAreKeptOnceAndAllGoBack)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    // A script of one argument: local 0 = argument0; then local 0 = argument0 again, or = 1, or
    // neither; [local 1 = local 0;] return local 0 (local 1 where copied, argument0 over a real).
    enum Over { Nothing, Text, Real };
    const auto callee = [&](Over over, bool copy) {
        Asm a;
        a.PushBuiltin(argument0).PopV(-7, kFirst);
        if (over == Text)
            a.PushBuiltin(argument0).PopV(-7, kFirst);
        else if (over == Real)
            StoreReal(a, kFirst, 1);
        if (copy)
            a.PushLocal(kFirst).PopV(-7, kSecond);
        if (over == Real)
            a.PushBuiltin(argument0).Ret();
        else
            a.PushLocal(copy ? kSecond : kFirst).Ret();
        return Add(a, 2, 1);
    };
    // The caller: local 0 = script(("ab" + "cd")); local 1 = script(("ef" + "gh")); return local 0 + local 1.
    const auto caller = [&](int32_t script) {
        Asm a;
        PushText(a, "ab");
        PushText(a, "cd");
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Call(kFunctionIdScriptBase + script, 1).PopV(-7, kFirst);
        PushText(a, "ef");
        PushText(a, "gh");
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Call(kFunctionIdScriptBase + script, 1).PopV(-7, kSecond);
        a.PushLocal(kFirst).PushLocal(kSecond).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        return Add(a, 2);
    };
    struct Case {
        const char* name;
        int32_t entry;
    };
    std::vector<Case> cases;
    for (const auto& [name, over, copy] : {std::tuple{"stored once", Nothing, false},
                                           std::tuple{"stored over itself", Text, false},
                                           std::tuple{"a real stored over it", Real, false},
                                           std::tuple{"stored and copied to a second local", Nothing, true},
                                           std::tuple{"stored over itself and copied", Text, true}}) {
        const int32_t script = callee(over, copy);
        cases.push_back({name, caller(script)});
    }
    MakeScripts();

    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (general ? ", the general way" : ", inline"));
            CCode code(c.entry, 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
                if (pass == 1)
                    blocks = BlocksInUse();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                EXPECT_EQ(TextOf(result), "abcdefgh");
                EXPECT_EQ(CoreProcess_Get().waitingFrameLocals, nullptr);
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "every text stored to a local is given back once";
        }
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// A frame's locals object comes off the free list with as many cells as its own code counts,
// whichever code gave it back last: callees of different local counts, called one after another,
// each store a text to their last local and call a built-in, which finds that many dense cells
// and no slot map; every text goes back.
TEST_F(VMDispatchTest, ACalleesLocalsCountWhatItsCodeCountsWhateverCalleeCameBefore)
{
    static std::vector<int32_t> s_seen;
    const int32_t look = RegisterBuiltin("vm_test_sees_the_locals", [](ScriptValue& result, CInstance*, CInstance*,
                                                                        int32_t, ScriptValue*) {
        const QMObjectBase* const locals = Interpreter_Get().currentContext->locals;
        const bool dense = locals && locals->HasDenseSlots() && locals->GetSlotMap() == nullptr &&
                           locals->DenseLimit() == locals->SlotCount();
        s_seen.push_back(dense ? static_cast<int32_t>(locals->SlotCount()) : -1);
        result.SetReal(0);
    }, 0);
    const int32_t slots[] = {kFirst, kSecond, kThird, kFourth};
    // Script n: local n - 1 = "ab" + "cd"; look(); return local n - 1.
    int32_t callees[5] = {};
    for (int32_t n = 1; n <= 4; ++n) {
        Asm a;
        StoreJoined(a, slots[n - 1], "ab", "cd");
        a.Call(look, 0).PopZ(VMType::Variable);
        a.PushLocal(slots[n - 1]).Ret();
        callees[n] = Add(a, n);
    }
    struct Case {
        const char* name;
        std::vector<int32_t> counts;
    };
    const Case cases[] = {
        {"fewer, then more", {1, 3}},
        {"more, then fewer", {4, 1}},
        {"up and down", {2, 4, 1, 3, 3, 1}},
    };
    std::vector<int32_t> entries;
    for (const Case& c : cases) {
        // Calls each callee in turn, dropping its text, and returns 0.
        Asm a;
        for (const int32_t n : c.counts)
            a.Call(kFunctionIdScriptBase + callees[n], 0).PopZ(VMType::Variable);
        a.PushD(0).Conv(VMType::Double, VMType::Variable).Ret();
        entries.push_back(Add(a, 0));
    }
    MakeScripts();

    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(std::string(c.name) + (general ? ", the general way" : ", inline"));
            CCode code(entries[k], 0);
            uint64_t blocks = 0;
            for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
                if (pass == 1)
                    blocks = BlocksInUse();
                s_seen.clear();
                ScriptValue result = ScriptValue::MakeUndefined();
                VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
                EXPECT_TRUE(result.Is(ValueKind::Real));
                EXPECT_EQ(s_seen, c.counts) << "pass " << pass;
                EXPECT_EQ(CoreProcess_Get().waitingFrameLocals, nullptr);
            }
            EXPECT_EQ(BlocksInUse(), blocks) << "every text stored to a local is given back";
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// A script call remembers the code it last entered. Once the script is given other code, its code
// is made again or the table is loaded anew, the call enters the code the script has now (a code
// that went is never entered: the sanitizer build reports a read of it).
TEST_F(VMDispatchTest, AScriptCallEntersTheCodeItsScriptHasNowAfterEitherChanges)
{
    Asm one;
    one.PushD(1).Conv(VMType::Double, VMType::Variable).Ret();
    const int32_t first = Add(one);
    Asm two;
    two.PushD(2).Conv(VMType::Double, VMType::Variable).Ret();
    const int32_t second = Add(two);
    // Returns script 0's answer plus 10.
    Asm caller;
    caller.Call(kFunctionIdScriptBase + 0, 0).PushShort(10).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
    const int32_t calling = Add(caller);
    std::deque<script_test::GameDataImage> images;   // the scripts' names lie in them
    const auto loadTable = [&](int32_t entry) {
        images.push_back(script_test::MakeScriptChunk({{true, "script0", entry, ""}}));
        const script_test::GameDataImage& image = images.back();
        ASSERT_TRUE(Script_Load(image.Span(), image.payloadOffset, image.payloadSize));
        ASSERT_TRUE(Script_Get(0)->Compile());
    };
    const auto runCaller = [&](CCode& code) {
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        return result.Is(ValueKind::Real) ? result.real : -1.0;
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        double expected;
    };
    const Case cases[] = {
        {"the table loaded anew, the script running another entry", [&] { loadTable(second); }, 12},
        {"the table loaded anew as it was", [&] { loadTable(first); }, 11},
        {"the script loaded anew with another entry",
         [&] {
             ASSERT_TRUE(Script_Get(0)->Load("script0", second, ""));
             ASSERT_TRUE(Script_Get(0)->Compile());
         },
         12},
        {"the script's code made again", [&] { ASSERT_TRUE(Script_Get(0)->Compile()); }, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadTable(first);
        CCode code(calling, 0);
        for (int run = 0; run < 2; ++run) EXPECT_EQ(runCaller(code), 11);   // the call remembers the callee
        c.change();
        for (int run = 0; run < 2; ++run) EXPECT_EQ(runCaller(code), c.expected);
    }
    Script_DeleteAll();
    EXPECT_TRUE(errors.Texts().empty());
}

// What a callee reached by a remembered call does is what it does when the call goes the general
// way (the profiler recording):
// the same error for a local it reads unset (after storing another), an exit that leaves the
// callee and answers the caller as the code's end does, and a text it keeps in a local given back
// on return.
TEST_F(VMDispatchTest, ACalleeReachedByARememberedCallDoesWhatItDoesTheGeneralWay)
{
    struct Case {
        const char* name;
        std::function<void(VMDispatchTest&, Asm&)> callee;   // called with no arguments
        double expected;                                      // the run's result; it starts as -1
        const char* error;
    };
    const Case cases[] = {
        {"a local read unset in the callee",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kSecond, 4);
             a.PushLocal(kFirst).Ret();
         },
         0, "not set before reading it."},
        {"an exit from the callee, which leaves it alone", [](VMDispatchTest&, Asm& a) { a.Exit(); }, 10, nullptr},
        {"a text kept in a local",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreJoined(a, kFirst, "ab", "cd");
             a.PushD(3).Conv(VMType::Double, VMType::Variable).Ret();
         },
         13, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: an error ends the game
        Asm callee;
        c.callee(*this, callee);
        const int32_t called = Add(callee);   // script k runs entry k
        // Returns the callee's answer plus 10.
        Asm caller;
        caller.Call(kFunctionIdScriptBase + called, 0).PushShort(10).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
        const int32_t calling = Add(caller);
        MakeScripts();
        std::vector<std::string> reports[2];
        for (int remembered = 0; remembered < 2; ++remembered) {
            SCOPED_TRACE(remembered ? "remembered" : "the general way");
            if (remembered)
                BeginAnotherPass();
            Profiler_SetActive(!remembered);   // the null profiler is installed: nothing is recorded
            CCode code(calling, 0);
            if (remembered)
                RunCaught(code);   // the call remembers its callee
            errors.Clear();
            const uint64_t blocksBefore = BlocksInUse();
            ScriptValue result = ScriptValue::MakeReal(-1);
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            EXPECT_EQ(result.Is(ValueKind::Real) ? result.real : std::nan(""), c.expected);
            if (remembered) {
                EXPECT_EQ(BlocksInUse(), blocksBefore) << "the callee's text is given back";
            }
            reports[remembered] = errors.Texts();
            // A fatal error ends the game: what the caller does after it is reported as after an end.
            // (No assertion stops the case early: the profiler is put back after the cases.)
            EXPECT_EQ(reports[remembered].empty(), c.error == nullptr);
            if (c.error && !reports[remembered].empty()) {
                EXPECT_NE(reports[remembered][0].find(c.error), std::string::npos) << reports[remembered][0];
            }
        }
        EXPECT_EQ(reports[1], reports[0]);
    }
    Profiler_SetActive(false);
}

TEST_F(VMDispatchTest, AReturnGivesTheCallerItsCodeAndItsPlaceInIt)
{
    // A built-in that notes the name of the code that calls it.
    static std::vector<std::string> names;
    names.clear();
    const int32_t note = Code_Function_Register("vm_test_note_running_code", [](ScriptValue& result, CInstance*, CInstance*,
                                                                                 int32_t, ScriptValue*) {
        names.push_back(Interpreter_Get().currentContext ? VM_CodeName(Interpreter_Get().currentContext) : "?");
        result.SetReal(1);
    }, 0);
    // Script 0 notes its name and returns 7.
    Asm callee;
    callee.Call(note, 0).PopZ(VMType::Variable).PushD(7).Conv(VMType::Double, VMType::Variable).Ret();
    Add(callee);
    // Script 1 calls script 0, notes its own name after the return and returns the answer.
    Asm noting;
    noting.Call(kFunctionIdScriptBase + 0, 0).Call(note, 0).PopZ(VMType::Variable).Ret();
    Add(noting);
    // Script 2 ends with the call: the run's result is what the call left on top.
    Asm endsWithCall;
    endsWithCall.Call(kFunctionIdScriptBase + 0, 0);
    Add(endsWithCall);
    MakeScripts();

    struct Case {
        int32_t entry;
        std::vector<std::string> names;
    };
    const Case cases[] = {{1, {"entry0", "entry1"}}, {2, {"entry0"}}};
    for (const bool general : {false, true}) {
        Profiler_SetActive(general);   // the null profiler is installed: nothing is recorded
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("entry ") + std::to_string(c.entry) + (general ? ", the general way" : ", inline"));
            names.clear();
            const ScriptValue result = Run(c.entry);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, 7.0);
            EXPECT_EQ(names, c.names);
        }
    }
    Profiler_SetActive(false);
    EXPECT_TRUE(errors.Texts().empty());
}

// What a run gave: the result's kind, its payload's bits or its text, and the reports.
struct Outcome {
    uint32_t kind = 0;
    uint64_t bits = 0;
    std::string text;
    std::vector<std::string> reports;
    bool operator==(const Outcome&) const = default;
};

Outcome OutcomeOf(ScriptValue& result, const ErrorLog& errors)
{
    Outcome outcome{result.Kind(), 0, {}, errors.Texts()};
    if (result.Is(ValueKind::String))
        outcome.text = result.str && result.str->text ? result.str->text : "<no text>";
    else if (!result.NeedsRelease())
        std::memcpy(&outcome.bits, &result.real, sizeof outcome.bits);
    return outcome;
}

// A store to a local of two locals, or of a local and an int constant, runs at once for reals and
// otherwise as its instructions do one by one: the same value, reports and released blocks as the
// same instructions with a branch between the arithmetic and the store (which keeps them apart).
TEST_F(VMDispatchTest, AStoreOfTwoLocalsOrALocalAndAConstantGivesWhatItsInstructionsGiveOneByOne)
{
    constexpr int32_t kOut = 100002;
    struct Case {
        const char* name;
        std::function<void(VMDispatchTest&, Asm&)> store;   // the operands, and what kOut holds first
        bool rightIsLocal;                                  // kSecond; else the constant
        int16_t constant;
        uint32_t op;
        int32_t destination;
        const char* error;   // a part of the first error expected, or null for none
    };
    const auto reals = [](double first, double second) {
        return [first, second](VMDispatchTest& t, Asm& a) {
            t.StoreReal(a, kFirst, first);
            t.StoreReal(a, kSecond, second);
        };
    };
    const Case cases[] = {
        {"two reals added", reals(2.5, 4), true, 0, VMOp::Add, kOut, nullptr},
        {"two reals multiplied into the left one", reals(6, 1.5), true, 0, VMOp::Mul, kFirst, nullptr},
        {"a real less a constant", reals(7, 0), false, 2, VMOp::Sub, kOut, nullptr},
        {"a real over a local zero", reals(7, 0), true, 0, VMOp::Div, kOut, nullptr},
        {"a real's remainder by a constant zero", reals(7, 0), false, 0, VMOp::Rem, kOut, "DoRem :: Divide by zero"},
        {"a real mod a local zero", reals(7, 0), true, 0, VMOp::Mod, kOut, "DoMod :: Divide by zero"},
        {"a product beyond the largest real", reals(1e308, 10), true, 0, VMOp::Mul, kOut, nullptr},
        {"a real sum over a text the store releases",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 1);
             t.StoreReal(a, kSecond, 2);
             t.StoreJoined(a, kOut, "go", "ne");
         },
         true, 0, VMOp::Add, kOut, nullptr},
        {"a real and a text",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 2);
             t.StoreText(a, kSecond, "x");
         },
         true, 0, VMOp::Add, kOut, "DoAdd :: Execution Error"},
        {"a real and an int64",
         [](VMDispatchTest& t, Asm& a) {
             t.StoreReal(a, kFirst, 2);
             a.PushL(5).Conv(VMType::Long, VMType::Variable).PopV(-7, kSecond);
         },
         true, 0, VMOp::Add, kOut, nullptr},
        {"an int64 mod a constant",
         [](VMDispatchTest&, Asm& a) { a.PushL(9).Conv(VMType::Long, VMType::Variable).PopV(-7, kFirst); },
         false, 4, VMOp::Mod, kOut, nullptr},
        {"a text and a constant", [](VMDispatchTest& t, Asm& a) { t.StoreText(a, kFirst, "a"); }, false, 1, VMOp::Add, kOut,
         "DoAdd :: Execution Error"},
        {"an unset left operand", [](VMDispatchTest&, Asm&) {}, false, 1, VMOp::Add, kOut, "not set before reading it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcomes[2];
        for (int split = 0; split < 2; ++split) {
            BeginAnotherPass();   // a pass for each run: an error ends the game
            Asm a;
            c.store(*this, a);
            a.PushLocal(kFirst);
            if (c.rightIsLocal)
                a.PushLocal(kSecond).Op(c.op, VMType::Variable, VMType::Variable);
            else
                a.PushShort(c.constant).Op(c.op, VMType::Int, VMType::Variable);
            if (split) {
                const int32_t toStore = a.BranchLater(VMOp::Branch);
                a.Patch(toStore, a.Here());
            }
            a.PopV(-7, c.destination).PushLocal(c.destination).Ret();
            // A first run prepares the code; the second must give back every block it takes.
            CCode code(Add(a), 0);
            RunCaught(code);
            errors.Clear();
            const uint64_t blocksBefore = BlocksInUse();
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            outcomes[split] = OutcomeOf(result, errors);
            result.Release();
            EXPECT_EQ(BlocksInUse(), blocksBefore) << (split ? "split" : "joined");
        }
        const std::vector<std::string>& reports = outcomes[0].reports;
        EXPECT_TRUE(outcomes[0] == outcomes[1]) << outcomes[0].kind << " " << outcomes[0].bits << " against "
                                                << outcomes[1].kind << " " << outcomes[1].bits;
        if (c.error) {
            ASSERT_FALSE(reports.empty());
            EXPECT_NE(reports[0].find(c.error), std::string::npos) << reports[0];
        } else {
            EXPECT_TRUE(reports.empty()) << reports[0];
        }
    }
}

// A branch to a comparison of two pushes and its conditional branch (a loop's way back to its
// condition) runs the comparison at once when both operands are reals: every kind answers as the
// comparison reached without that branch, under the epsilon in force, and both branches count.
// Operands that are not reals take the instructions one by one.
TEST_F(VMDispatchTest, ABranchToAComparisonAnswersAsTheComparisonReachedDirectly)
{
    struct Case {
        const char* name;
        std::function<void(VMDispatchTest&, Asm&)> storeFirst;
        bool rightIsLocal;   // kSecond holds 2; else the constant 2
        uint32_t kind;
        uint32_t branch;
        bool taken;
        double epsilon;   // 0: the default
    };
    const auto real = [](double v) { return [v](VMDispatchTest& t, Asm& a) { t.StoreReal(a, kFirst, v); }; };
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"1 < 2", real(1), false, VMCompare::Less, VMOp::BranchTrue, true, 0},
        {"2 - 1e-12 < 2, within epsilon", real(2 - 1e-12), false, VMCompare::Less, VMOp::BranchTrue, false, 0},
        {"NaN < 2", real(nan), false, VMCompare::Less, VMOp::BranchTrue, false, 0},
        {"NaN >= local 2, bf", real(nan), true, VMCompare::GreaterEqual, VMOp::BranchFalse, true, 0},
        {"2 + 1e-12 <= local 2", real(2 + 1e-12), true, VMCompare::LessEqual, VMOp::BranchTrue, true, 0},
        {"2.5 <= 2", real(2.5), false, VMCompare::LessEqual, VMOp::BranchTrue, false, 0},
        {"2 + 1e-12 == 2", real(2 + 1e-12), false, VMCompare::Equal, VMOp::BranchTrue, true, 0},
        {"2.001 == local 2, bf", real(2.001), true, VMCompare::Equal, VMOp::BranchFalse, true, 0},
        {"2.001 != 2", real(2.001), false, VMCompare::NotEqual, VMOp::BranchTrue, true, 0},
        {"2 - 1e-12 != local 2", real(2 - 1e-12), true, VMCompare::NotEqual, VMOp::BranchTrue, false, 0},
        {"NaN != 2", real(nan), false, VMCompare::NotEqual, VMOp::BranchTrue, false, 0},
        {"2 - 1e-12 >= 2", real(2 - 1e-12), false, VMCompare::GreaterEqual, VMOp::BranchTrue, true, 0},
        {"1 >= local 2", real(1), true, VMCompare::GreaterEqual, VMOp::BranchTrue, false, 0},
        {"3 > 2, bf", real(3), false, VMCompare::Greater, VMOp::BranchFalse, false, 0},
        {"infinity > local 2", real(inf), true, VMCompare::Greater, VMOp::BranchTrue, true, 0},
        {"-infinity > 2", real(-inf), false, VMCompare::Greater, VMOp::BranchTrue, false, 0},
        {"2 + 1e-12 > 2", real(2 + 1e-12), false, VMCompare::Greater, VMOp::BranchTrue, false, 0},
        {"2.25 <= 2 at epsilon 0.25", real(2.25), false, VMCompare::LessEqual, VMOp::BranchTrue, true, 0.25},
        {"1.75 < local 2 at epsilon 0.25", real(1.75), true, VMCompare::Less, VMOp::BranchTrue, false, 0.25},
        {"2.2 == 2 at epsilon 0.25", real(2.2), false, VMCompare::Equal, VMOp::BranchTrue, true, 0.25},
        {"int64 5 > local 2",
         [](VMDispatchTest&, Asm& a) { a.PushL(5).Conv(VMType::Long, VMType::Variable).PopV(-7, kFirst); }, true,
         VMCompare::Greater, VMOp::BranchTrue, true, 0},
        {"text \"1\" != 2", [](VMDispatchTest& t, Asm& a) { t.StoreText(a, kFirst, "1"); }, false, VMCompare::NotEqual,
         VMOp::BranchTrue, true, 0},
    };
    const double savedEpsilon = CoreSettings_Get().mathEpsilon;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool throughBranch : {false, true}) {
            SCOPED_TRACE(throughBranch ? "through a branch" : "reached directly");
            Asm a;
            c.storeFirst(*this, a);
            StoreReal(a, kSecond, 2);
            if (throughBranch) {
                // Over a return the branch must not fall into.
                const int32_t toComparison = a.BranchLater(VMOp::Branch);
                a.PushD(30).Conv(VMType::Double, VMType::Variable).Ret();
                a.Patch(toComparison, a.Here());
            }
            a.PushLocal(kFirst);
            if (c.rightIsLocal)
                a.PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, c.kind);
            else
                a.PushShort(2).Set(VMType::Int, VMType::Variable, c.kind);
            const int32_t jump = a.BranchLater(c.branch);
            a.PushD(20).Conv(VMType::Double, VMType::Variable).Ret();
            a.Patch(jump, a.Here());
            a.PushD(10).Conv(VMType::Double, VMType::Variable).Ret();
            CoreSettings_Get().mathEpsilon = c.epsilon != 0 ? c.epsilon : savedEpsilon;
            errors.Clear();
            const uint32_t countBefore = Interpreter_Get().branchCount;
            const ScriptValue result = Run(a);
            CoreSettings_Get().mathEpsilon = savedEpsilon;
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, c.taken ? 10.0 : 20.0);
            EXPECT_EQ(Interpreter_Get().branchCount, countBefore + (throughBranch ? 2 : 1));
            EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        }
    }
}

// A local's step (x = x + c, x = x - c) followed by a comparison of the same local with a constant,
// directly (a counter's wrap) or through a branch back to it (a loop's test), is compared with the
// real the step made: every kind answers as the comparison of the stored local does, under the
// epsilon in force, and every branch counts. A comparison of another local, or of a local that
// is no real, is the comparison as it stands.
TEST_F(VMDispatchTest, AStepThenAComparisonOfTheSameLocalAnswersAsTheComparisonOfTheStoredLocal)
{
    struct Case {
        const char* name;
        double before;    // kFirst's real, or NaN stored as such
        uint32_t op;      // the step's
        int32_t step;
        uint32_t kind;
        int32_t limit;
        uint32_t branch;
        bool taken;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"999 + 1 >= 1000, bf", 999, VMOp::Add, 1, VMCompare::GreaterEqual, 1000, VMOp::BranchFalse, false},
        {"998 + 1 >= 1000, bf", 998, VMOp::Add, 1, VMCompare::GreaterEqual, 1000, VMOp::BranchFalse, true},
        {"NaN + 1 >= 1000, bf", nan, VMOp::Add, 1, VMCompare::GreaterEqual, 1000, VMOp::BranchFalse, true},
        {"999 - 1e-12 + 1 >= 1000 within epsilon, bt", 999 - 1e-12, VMOp::Add, 1, VMCompare::GreaterEqual, 1000,
         VMOp::BranchTrue, true},
        {"4 + 1 < 5, bf", 4, VMOp::Add, 1, VMCompare::Less, 5, VMOp::BranchFalse, true},
        {"3 + 1 < 5, bt", 3, VMOp::Add, 1, VMCompare::Less, 5, VMOp::BranchTrue, true},
        {"NaN + 1 < 5, bt", nan, VMOp::Add, 1, VMCompare::Less, 5, VMOp::BranchTrue, false},
        {"7 - 2 == 5, bt", 7, VMOp::Sub, 2, VMCompare::Equal, 5, VMOp::BranchTrue, true},
        {"7 - 2 != 5, bf", 7, VMOp::Sub, 2, VMCompare::NotEqual, 5, VMOp::BranchFalse, true},
        {"3 + 2 <= 5, bt", 3, VMOp::Add, 2, VMCompare::LessEqual, 5, VMOp::BranchTrue, true},
        {"3 + 3 > 5, bf", 3, VMOp::Add, 3, VMCompare::Greater, 5, VMOp::BranchFalse, false},
    };
    enum class Placement { Directly, ThroughABranch, OfAnotherLocal };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Placement placement : {Placement::Directly, Placement::ThroughABranch, Placement::OfAnotherLocal}) {
            SCOPED_TRACE(static_cast<int>(placement));
            Asm a;
            StoreReal(a, kFirst, c.before);
            // kSecond holds what kFirst holds after the step, for the comparison of another local.
            StoreReal(a, kSecond, c.op == VMOp::Add ? c.before + c.step : c.before - c.step);
            a.PushLocal(kFirst).PushShort(static_cast<int16_t>(c.step)).Op(c.op, VMType::Int, VMType::Variable);
            a.PopV(-7, kFirst);
            if (placement == Placement::ThroughABranch) {
                // Over a return the branch must not fall into.
                const int32_t toComparison = a.BranchLater(VMOp::Branch);
                a.PushD(30).Conv(VMType::Double, VMType::Variable).Ret();
                a.Patch(toComparison, a.Here());
            }
            a.PushLocal(placement == Placement::OfAnotherLocal ? kSecond : kFirst);
            a.PushShort(static_cast<int16_t>(c.limit)).Set(VMType::Int, VMType::Variable, c.kind);
            const int32_t jump = a.BranchLater(c.branch);
            a.PushD(20).Conv(VMType::Double, VMType::Variable).Ret();
            a.Patch(jump, a.Here());
            a.PushD(10).Conv(VMType::Double, VMType::Variable).Ret();
            errors.Clear();
            const uint32_t countBefore = Interpreter_Get().branchCount;
            const ScriptValue result = Run(a);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, c.taken ? 10.0 : 20.0);
            EXPECT_EQ(Interpreter_Get().branchCount, countBefore + (placement == Placement::ThroughABranch ? 2 : 1));
            EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        }
    }
}

// A tolerance a built-in sets in the middle of a run is the one the run's next comparison uses,
// in every form the loop compares in: the same comparison (2.2 == 2) true under 0.25 and false
// again after the tolerance is put back, each answer stored by a branch.
TEST_F(VMDispatchTest, AToleranceSetByABuiltInIsTheOneTheNextComparisonUses)
{
    constexpr int32_t kEarlier = 100002;   // local slot 2
    constexpr int32_t kLater = 100003;     // local slot 3
    const int32_t setTolerance = RegisterBuiltin("vm_test_set_tolerance", [](ScriptValue&, CInstance*, CInstance*,
                                                                             int32_t, ScriptValue* arguments) {
        CoreSettings_Get().mathEpsilon = arguments[0].real;
    }, 1);
    // The left operand as a value computed on the stack (so that no push of a local groups with
    // the comparison).
    const auto computedFirst = [](Asm& a) { a.PushLocal(kFirst).PushShort(0).Op(VMOp::Add, VMType::Int, VMType::Variable); };
    struct Shape {
        const char* name;
        std::function<void(Asm&)> compare;   // leaves nothing; the branch on true follows
    };
    const Shape shapes[] = {
        {"a local against a local",
         [](Asm& a) { a.PushLocal(kFirst).PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, VMCompare::Equal); }},
        {"a local against a constant",
         [](Asm& a) { a.PushLocal(kFirst).PushShort(2).Set(VMType::Int, VMType::Variable, VMCompare::Equal); }},
        {"a computed value against a local",
         [computedFirst](Asm& a) {
             computedFirst(a);
             a.PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
         }},
        {"two computed values",
         [computedFirst](Asm& a) {
             computedFirst(a);
             a.PushLocal(kSecond).PushShort(0).Op(VMOp::Add, VMType::Int, VMType::Variable);
             a.Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
         }},
        {"a computed value against a constant",
         [computedFirst](Asm& a) {
             computedFirst(a);
             a.PushShort(2).Set(VMType::Int, VMType::Variable, VMCompare::Equal);
         }},
        {"a local against a local reached by a branch",
         [](Asm& a) {
             const int32_t toComparison = a.BranchLater(VMOp::Branch);
             a.Patch(toComparison, a.Here());
             a.PushLocal(kFirst).PushLocal(kSecond).Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
         }},
    };
    const double savedEpsilon = CoreSettings_Get().mathEpsilon;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Asm a;
        StoreReal(a, kFirst, 2.2);
        StoreReal(a, kSecond, 2);
        for (const auto& [tolerance, out] : {std::pair{0.25, kEarlier}, std::pair{savedEpsilon, kLater}}) {
            a.PushD(tolerance).Conv(VMType::Double, VMType::Variable).Call(setTolerance, 1).PopZ(VMType::Variable);
            shape.compare(a);
            const int32_t whenTrue = a.BranchLater(VMOp::BranchTrue);
            StoreReal(a, out, 0);
            const int32_t toEnd = a.BranchLater(VMOp::Branch);
            a.Patch(whenTrue, a.Here());
            StoreReal(a, out, 1);
            a.Patch(toEnd, a.Here());
        }
        a.PushLocal(kEarlier).PushShort(10).Op(VMOp::Mul, VMType::Int, VMType::Variable);
        a.PushLocal(kLater).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        errors.Clear();
        const ScriptValue result = Run(a);
        CoreSettings_Get().mathEpsilon = savedEpsilon;
        ASSERT_TRUE(result.Is(ValueKind::Real));
        EXPECT_EQ(result.real, 10.0);
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
    }
}

// A constant text pushed again and again (a loop's ten turns, each storing it to a local and adding
// what a built-in makes of it to a sum): the same text every time, and every count it takes given
// back.
TEST_F(VMDispatchTest, AConstantTextPushedInALoopIsTheSameTextEachTurn)
{
    const int32_t measure = Code_Function_Register(
        "vm_test_measures_the_constant",
        [](ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments) {
            const bool same = arguments[0].Is(ValueKind::String) && arguments[0].str != nullptr &&
                              arguments[0].str->text != nullptr && std::strcmp(arguments[0].str->text, "ünï") == 0;
            result.SetReal(same ? 5.0 : -100.0);
        },
        1);
    Asm a;
    PushReal(a, 0);
    a.PopV(-7, kThird);
    PushReal(a, 0);
    a.PopV(-7, kFirst);
    const int32_t top = a.Here();
    PushText(a, "ünï");
    a.PopV(-7, kSecond);
    a.PushLocal(kSecond).Call(measure, 1).PushLocal(kFirst).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kFirst);
    a.PushLocal(kThird).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kThird);
    a.PushLocal(kThird).PushShort(10).Set(VMType::Int, VMType::Variable, VMCompare::Less);
    a.Branch(VMOp::BranchTrue, top);
    a.PushLocal(kFirst).Ret();
    CCode code(Add(a), 0);
    uint64_t blocksAfterFirstRun = 0;
    for (int run = 0; run < 2; ++run) {
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        EXPECT_TRUE(result.Is(ValueKind::Real));
        EXPECT_EQ(result.real, 50.0) << "run " << run;
        if (run == 0)
            blocksAfterFirstRun = BlocksInUse();
    }
    EXPECT_EQ(BlocksInUse(), blocksAfterFirstRun);
    EXPECT_TRUE(errors.Texts().empty());
}

// The records made of a host's table are its own: a code that pushes constant 0 reads the text of
// whichever host is installed when it runs, each host in turn and then the first again.
TEST_F(VMDispatchTest, AConstantIsTheTextOfTheHostInstalledWhenItRuns)
{
    const uint32_t index = String("first");
    std::vector<std::string> otherStrings(index + 1, "second");
    Asm a;
    a.PushS(index).Conv(VMType::String, VMType::Variable).Ret();
    CCode code(Add(a), 0);
    const auto runOnce = [&] {
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        return TextOf(result);
    };
    EXPECT_EQ(runOnce(), "first");
    EXPECT_EQ(runOnce(), "first");
    {
        TestInterpreterHost otherHost;
        otherHost.strings = &otherStrings;
        VM_Host.Install(&otherHost);
        EXPECT_EQ(runOnce(), "second");
        EXPECT_EQ(runOnce(), "second");
        VM_Host.Install(&host);
    }
    EXPECT_EQ(runOnce(), "first");
}

}  // namespace

namespace {

// Groups that start with the push of an argument (push.b.v argument0, an int constant, then
// arithmetic, or a comparison and a branch) give what the same groups give on a copy of the
// argument kept in a local, for every operator and kind, whatever the argument holds, and where
// the run has no argument at all.
TEST_F(VMDispatchTest, GroupsOfAnArgumentGiveWhatTheSameGroupsOfALocalGive)
{
    const int32_t argument0 = RegisterBuiltinVariable("argument0", [](CInstance*, int32_t, ScriptValue* out) {
        const CurrentScriptArguments& arguments = RunningCall_Get().arguments;
        if (!arguments.values || arguments.count < 1)
            out->SetUndefined();
        else
            out->Assign(arguments.values[0]);
        return true;
    }, nullptr);
    const auto pushLeft = [argument0](Asm& a, bool fromLocal) {
        a.PushBuiltin(argument0);
        if (fromLocal)
            a.PopV(-7, kFirst).PushLocal(kFirst);
    };
    struct Shape {
        std::string name;
        std::function<void(Asm&, bool)> build;
    };
    std::vector<Shape> shapes;
    for (const uint32_t op : {VMOp::Add, VMOp::Sub, VMOp::Mul, VMOp::Div, VMOp::Rem, VMOp::Mod}) {
        for (const int16_t constant : {int16_t(3), int16_t(0), int16_t(-2)}) {
            shapes.push_back({"op " + std::to_string(op) + " by " + std::to_string(constant), [=](Asm& a, bool fromLocal) {
                                  pushLeft(a, fromLocal);
                                  a.PushShort(constant).Op(op, VMType::Int, VMType::Variable);
                                  // Not returned at once, which another group would take; times 1
                                  // keeps the sign of a zero.
                                  a.PushShort(1).Op(VMOp::Mul, VMType::Int, VMType::Variable).Ret();
                              }});
        }
    }
    for (const uint32_t kind : {VMCompare::Less, VMCompare::LessEqual, VMCompare::Equal, VMCompare::NotEqual,
                                VMCompare::GreaterEqual, VMCompare::Greater}) {
        for (const uint32_t branch : {VMOp::BranchTrue, VMOp::BranchFalse}) {
            shapes.push_back({"kind " + std::to_string(kind) + (branch == VMOp::BranchTrue ? ", bt" : ", bf"),
                              [=](Asm& a, bool fromLocal) {
                                  pushLeft(a, fromLocal);
                                  a.PushShort(2).Set(VMType::Int, VMType::Variable, kind);
                                  const int32_t jump = a.BranchLater(branch);
                                  a.PushD(20).Conv(VMType::Double, VMType::Variable).Ret();
                                  a.Patch(jump, a.Here());
                                  a.PushD(10).Conv(VMType::Double, VMType::Variable).Ret();
                              }});
        }
    }
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, "2");
    struct Argument {
        const char* name;
        std::vector<ScriptValue> values;
    };
    const Argument arguments[] = {
        {"real 7.5", {ScriptValue::MakeReal(7.5)}},   {"real 2", {ScriptValue::MakeReal(2)}},
        {"real -2", {ScriptValue::MakeReal(-2)}},     {"NaN", {ScriptValue::MakeReal(std::nan(""))}},
        {"real -0", {ScriptValue::MakeReal(-0.0)}},   {"real 0", {ScriptValue::MakeReal(0.0)}},
        {"int64 5", {ScriptValue::MakeInt64(5)}},     {"text \"2\"", {text}},
        {"undefined", {ScriptValue::MakeUndefined()}}, {"none", {}},
    };
    const auto bits = [](double real) {   // bit for bit: signed zeros and NaNs told apart
        uint64_t word;
        std::memcpy(&word, &real, sizeof word);
        return std::to_string(word);
    };
    const auto describe = [this, bits](ScriptValue result) {
        std::string seen = result.Is(ValueKind::Real)     ? "r" + bits(result.real)
                           : result.Is(ValueKind::String) ? "s:" + TextOf(result)
                                                          : "k" + std::to_string(result.Kind());
        result.Release();
        for (const std::string& error : errors.Texts()) seen += "|" + error;
        return seen;
    };
    int reals = 0;
    for (const Shape& shape : shapes) {
        Asm byArgument, byLocal;
        shape.build(byArgument, false);
        shape.build(byLocal, true);
        const int32_t argumentEntry = Add(byArgument, 1);
        const int32_t localEntry = Add(byLocal, 1);
        for (const Argument& argument : arguments) {
            SCOPED_TRACE(shape.name + ", argument " + argument.name);
            std::string seen[2];
            for (const int32_t way : {0, 1}) {
                BeginAnotherPass();   // a pass for each run: a division by zero ends the game
                errors.Clear();
                seen[way] = describe(Run(way == 0 ? argumentEntry : localEntry, argument.values));
            }
            EXPECT_EQ(seen[0], seen[1]);
            reals += seen[0][0] == 'r' && seen[0].find('|') == std::string::npos;
        }
    }
    errors.Clear();
    text.Release();
    // Real arguments give reals but for the divisions by 0; the others mostly errors or other kinds.
    EXPECT_GT(reals, int(shapes.size()) * 3);
    BuiltinVariable_FreeAll();
}

// A built-in that stops its run (as a caught error does) at the bottom of script calls entered the
// direct way: no instruction of the stopped frames runs again, neither a callee's return nor a
// caller's code after its call, and the frames' locals and texts are all given back.
TEST_F(VMDispatchTest, ARunStoppedInsideScriptCallsRunsNothingMoreOfTheirFrames)
{
    const int32_t argument0 = RegisterOnlyArgument0();
    static int32_t s_after = 0;
    const int32_t stopper = RegisterBuiltin("vm_test_stops_its_run", [](ScriptValue& result, CInstance*, CInstance*,
                                                                         int32_t, ScriptValue*) {
        VM_StopRun(Interpreter_Get().currentContext);
        result.SetReal(1);
    }, 0);
    const int32_t after = RegisterBuiltin("vm_test_after_the_stop", [](ScriptValue& result, CInstance*, CInstance*,
                                                                        int32_t, ScriptValue*) {
        ++s_after;
        result.SetReal(0);
    }, 0);
    // Script 0 (n): local 1 = "ab" + "cd"; local 0 = n; if (n <= 0) { stop; return local 0 }
    // v = script 0(n - 1); after(); return v + 1.
    Asm a;
    StoreJoined(a, kSecond, "ab", "cd");
    a.PushBuiltin(argument0).PopV(-7, kFirst);
    a.PushBuiltin(argument0).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::LessEqual);
    const int32_t recurse = a.BranchLater(VMOp::BranchFalse);
    a.Call(stopper, 0).PopZ(VMType::Variable);
    a.PushLocal(kFirst).Ret();
    a.Patch(recurse, a.Here());
    a.PushBuiltin(argument0).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable);
    a.Call(kFunctionIdScriptBase + 0, 1).PopV(-7, kFirst);
    a.Call(after, 0).PopZ(VMType::Variable);
    a.PushLocal(kFirst).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).Ret();
    EXPECT_EQ(Add(a, 2, 1), 0);
    MakeScripts();

    CCode code(0, 0);
    for (const bool general : {false, true}) {
        SCOPED_TRACE(general ? "the general way" : "the direct way");
        Profiler_SetActive(general);
        uint64_t blocks = 0;
        for (int pass = 0; pass < 2; ++pass) {   // the first fills the run's caches
            if (pass == 1)
                blocks = BlocksInUse();
            s_after = 0;
            ScriptValue argument = ScriptValue::MakeReal(3);
            ScriptValue result = ScriptValue::MakeReal(-1);
            VM_Execute(code, self, other, &result, nullptr, 1, &argument, nullptr);
            EXPECT_EQ(s_after, 0) << "a caller went on after its call";
            EXPECT_FALSE(result.Is(ValueKind::Real) && result.real >= 0) << result.real;
            result.Release();
            EXPECT_EQ(CoreProcess_Get().waitingFrameLocals, nullptr);
        }
        EXPECT_EQ(BlocksInUse(), blocks) << "the locals' texts are all given back";
    }
    Profiler_SetActive(false);
    BuiltinVariable_FreeAll();
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
