// Pushes and pops of variables: locals, globals, self and other, the mixed scopes, arrays (at
// computed indices too), and their error texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/builtin_variables.h"
#include "core/core_settings.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance_id_map.h"
#include "core/value_elements.h"
#include "core/variable_access.h"

using namespace vm_test;

namespace {

class VMVariablesTest : public VMFixture {
protected:
    static constexpr int32_t kVar = kVMScriptVariableBase;   // slot 0

    double SelfVar(CInstance* instance, int32_t id)
    {
        ScriptValue out = ScriptValue::MakeUnset();
        EXPECT_TRUE(Variable_GetById(instance, id, NoArrayIndex, &out));
        const double v = out.real;
        out.Release();
        return v;
    }
};

TEST_F(VMVariablesTest, LocalsThroughTheFastPathAndTheGeneralPush)
{
    Asm a;
    a.PushD(5).Conv(VMType::Double, VMType::Variable).PopV(-7, kVar + 1);   // pop of a local: fast path
    a.PushV(-7, kVar + 1).PushLocal(kVar + 1).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Run(a).real, 10.0);
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMVariablesTest, SelfOtherAndGlobal)
{
    Asm a;
    a.PushD(1).Conv(VMType::Double, VMType::Variable).PopV(-1, kVar + 2);
    a.PushD(2).Conv(VMType::Double, VMType::Variable).PopV(-2, kVar + 2);
    a.PushD(3).Conv(VMType::Double, VMType::Variable).PopV(-5, kVar + 2);
    a.PushV(-1, kVar + 2).PushV(-2, kVar + 2).Op(VMOp::Add, VMType::Variable, VMType::Variable);
    a.PushGlobal(kVar + 2).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Run(a).real, 6.0);
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(SelfVar(self, kVar + 2), 1.0);
    EXPECT_EQ(SelfVar(other, kVar + 2), 2.0);
    EXPECT_EQ(GlobalVar_Object()->GetSlot(2)->real, 3.0);
}

// A variable of self written over and over and read back, as an event's code does: reals over
// reals, a text over a real and a real over the text, the text read while it is held; the values,
// the text's count and no report.
TEST_F(VMVariablesTest, SelfVariablesWrittenOverAndReadBackKeepTheirValuesAndCounts)
{
    const uint32_t text = String("held");
    const auto store = [](Asm& a, double v) { a.PushD(v).Conv(VMType::Double, VMType::Variable).PopV(-1, kVar + 4); };
    Asm a;
    store(a, 1);
    store(a, 2);                                                          // over an existing real
    a.PushV(-1, kVar + 4).PushD(3).Op(VMOp::Add, VMType::Double, VMType::Variable).PopV(-1, kVar + 4);   // n = n + 3
    a.PushV(-1, kVar + 4).PopV(-1, kVar + 5);                             // copied to another variable
    a.PushS(text).Conv(VMType::String, VMType::Variable).PopV(-1, kVar + 6);
    a.PushV(-1, kVar + 6).PopV(-1, kVar + 7);                             // the text read and stored again
    a.PushV(-1, kVar + 6).PopZ(VMType::Variable);
    store(a, 9);                                                          // kVar + 4 stays 5
    a.PushD(8).Conv(VMType::Double, VMType::Variable).PopV(-1, kVar + 7);   // a real over the text
    a.PushV(-1, kVar + 4).PushV(-1, kVar + 5).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Run(a).real, 9.0 + 5.0);
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(SelfVar(self, kVar + 7), 8.0);
    const ScriptValue* held = self->PeekSlot(6);
    ASSERT_TRUE(held && held->Is(ValueKind::String) && held->str != nullptr);
    EXPECT_STREQ(held->str->text, "held");
    EXPECT_EQ(held->str->refCount, 2) << "the constant table's record, held by it and by kVar + 6 alone";
}

// A variable of self stepped by an int constant (push.v self.n, push.i, add.i.v or sub.i.v,
// pop.v.v self.n), the loop's group, against the same instructions kept apart by a push and drop
// of an int between the first two: the same variable after it, bit for bit, and the same reports,
// whatever the variable held.
TEST_F(VMVariablesTest, ASelfVariableSteppedByAConstantIsWhatTheInstructionsMakeOfIt)
{
    struct Case {
        const char* name;
        ScriptValue before;
        uint32_t opcode;
    };
    ScriptValue flagged = ScriptValue::MakeReal(5);
    flagged.flags = ValueFlag::Configurable;
    const Case cases[] = {
        {"a real stepped up", ScriptValue::MakeReal(5), VMOp::Add},
        {"a real stepped down", ScriptValue::MakeReal(-0.0), VMOp::Sub},
        {"a real with flags", flagged, VMOp::Add},
        {"a 64-bit integer", ScriptValue::MakeInt64(int64_t(1) << 60), VMOp::Add},
        {"a bool", ScriptValue::MakeBool(true), VMOp::Sub},
        {"an unset variable", ScriptValue::MakeUnset(), VMOp::Add},
    };
    constexpr int32_t kStep = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptValue after[2];
        std::vector<std::string> reports[2];
        for (int apart = 0; apart < 2; ++apart) {
            BeginAnotherPass();   // an unset variable's read ends the game
            errors.Clear();
            *self->GetSlot(kVar + 3 - kVMScriptVariableBase) = c.before;
            Asm a;
            a.PushV(-1, kVar + 3);
            if (apart == 1)
                a.PushShort(0).PopZ(VMType::Int);
            a.PushShort(kStep).Op(c.opcode, VMType::Int, VMType::Variable).PopV(-1, kVar + 3).Exit();
            Run(a).Release();
            after[apart] = *self->GetSlot(kVar + 3 - kVMScriptVariableBase);
            reports[apart] = errors.Texts();
        }
        EXPECT_EQ(std::memcmp(&after[0], &after[1], sizeof(ScriptValue)), 0)
            << after[0].kindWord << " " << after[0].flags << " " << after[0].real << " against " << after[1].kindWord
            << " " << after[1].flags << " " << after[1].real;
        EXPECT_EQ(reports[0], reports[1]);
        if (c.before.Is(ValueKind::Real)) {
            EXPECT_EQ(after[0].real, c.before.real + (c.opcode == VMOp::Sub ? -kStep : kStep));
        }
    }
}

TEST_F(VMVariablesTest, InstanceCodeFromTheStackWithTheIdBias)
{
    // The instance code popped from the stack (bit 29 clear); bit 30 adds 100000 to it.
    Asm a;
    a.PushD(4).Conv(VMType::Double, VMType::Variable).PushI(2);
    a.PopV(0, kVar + 3, VMType::Variable, kVMVarNoArrayIndex | kVMVarInstanceIdBias);
    InstanceIdMap.Insert(other->id, other);
    Run(a);
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_EQ(SelfVar(other, kVar + 3), 4.0);
    InstanceIdMap.Delete(other->id);
}

// Instance codes near the ends of the int range with the bias: the sum wraps to a code that names
// no instance, for reads and writes alike, and the run reports it with the code the sum stands for.
TEST_F(VMVariablesTest, TheIdBiasOnTheLargestInstanceCodesNamesNoInstance)
{
    struct Case {
        int32_t code;
        bool read;
        const char* text;
    };
    const Case cases[] = {
        {INT32_MAX, true, "Unable to find any instance for object index '2147583647'"},
        {INT32_MAX - kFirstInstanceId + 1, true, "Unable to find any instance for object index '2147483648'"},
        {INT32_MAX, false, "Variable references invalid object (2147583647)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.read ? " read" : " written"));
        BeginAnotherPass();
        errors.Clear();
        Asm a;
        if (c.read) {
            a.PushI(c.code);
            a.Word(VM_Word(VMOp::Push, VMType::Variable, 0, 0, kVMOperandBit | kVMOneTypeBit))
                .Word(static_cast<uint32_t>(kVar) | kVMVarNoArrayIndex | kVMVarInstanceIdBias);
            a.PopZ(VMType::Variable);
        } else {
            a.PushD(4).Conv(VMType::Double, VMType::Variable).PushI(c.code);
            a.PopV(0, kVar, VMType::Variable, kVMVarNoArrayIndex | kVMVarInstanceIdBias);
        }
        Run(a).Release();
        ASSERT_FALSE(errors.Texts().empty());
        EXPECT_NE(errors.Texts()[0].find(c.text), std::string::npos) << errors.Texts()[0];
    }
}

TEST_F(VMVariablesTest, MixedScopeReadsALocalButWritesSelf)
{
    // -8 reads the local when it holds a value, but writes go to self (the id is not declared
    // global): the two directions differ.
    Asm a;
    a.PushD(5).Conv(VMType::Double, VMType::Variable).PopV(-7, kVar);
    a.PushD(9).Conv(VMType::Double, VMType::Variable).PopV(-1, kVar);
    a.PushD(7).Conv(VMType::Double, VMType::Variable).PopV(-8, kVar);
    a.PushV(-8, kVar).Ret();
    EXPECT_EQ(Run(a).real, 5.0);
    EXPECT_EQ(SelfVar(self, kVar), 7.0);

    // -6 reads self for an undeclared id.
    Asm b;
    b.PushD(9).Conv(VMType::Double, VMType::Variable).PopV(-6, kVar + 4);
    b.PushV(-6, kVar + 4).PushV(-6, kVar + 4).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    EXPECT_EQ(Run(b).real, 18.0);
    EXPECT_TRUE(errors.Texts().empty());

    // A local slot that was never set still reads: -8 gives its unset value, not self's variable.
    Asm c;
    c.PushD(9).Conv(VMType::Double, VMType::Variable).PopV(-1, kVar + 1);
    c.PushV(-8, kVar + 1).Ret();
    Run(c).Release();
    EXPECT_TRUE(errors.Has("not set before reading it.")) << errors.Texts().size();
}

TEST_F(VMVariablesTest, Int64StoresDependOnTheForm)
{
    // pop.v.l (the value below the reference) keeps an int64; pop.i.l (the value on top) stores
    // its real.
    Asm a;
    a.PushL(1ll << 40).PopV(-5, kVar, VMType::Long);
    a.PushL(3).PopTop(-5, kVar + 1, VMType::Long);
    Run(a);
    const ScriptValue* kept = GlobalVar_Object()->GetSlot(0);
    EXPECT_TRUE(kept->Is(ValueKind::Int64));
    EXPECT_EQ(kept->i64, 1ll << 40);
    const ScriptValue* real = GlobalVar_Object()->GetSlot(1);
    EXPECT_TRUE(real->Is(ValueKind::Real));
    EXPECT_EQ(real->real, 3.0);
}

TEST_F(VMVariablesTest, StringStoreTakesOverTheElementsCount)
{
    Asm a;
    a.PushS(String("held")).PopTop(-5, kVar, VMType::String);
    Run(a);
    const ScriptValue* held = GlobalVar_Object()->GetSlot(0);
    ASSERT_TRUE(held->Is(ValueKind::String));
    EXPECT_STREQ(held->str->text, "held");
}

TEST_F(VMVariablesTest, ArrayElementsAndTheIndexError)
{
    // global[3] := 8 through a popped index, read back; index -1 reports the range message.
    Asm a;
    a.PushD(8).Conv(VMType::Double, VMType::Variable).PushI(3).PopV(-5, kVar, VMType::Variable, kVMVarInstanceInWord);
    a.PushI(3).PushV(-5, kVar, kVMVarInstanceInWord).Ret();
    EXPECT_EQ(Run(a).real, 8.0);
    EXPECT_TRUE(errors.Texts().empty());

    Asm b;
    b.PushI(-1).PushV(-5, kVar, kVMVarInstanceInWord).Ret();
    const ScriptValue result = Run(b);
    EXPECT_TRUE(result.Is(ValueKind::Real));
    EXPECT_EQ(result.real, 0.0);
    EXPECT_TRUE(errors.Has("Push :: Execution Error - Variable Index [0,-1] out of range")) << errors.Texts().size();
}

TEST_F(VMVariablesTest, ErrorsOfReadsAndWrites)
{
    struct Case {
        const char* name;
        std::function<void(Asm&)> code;
        std::vector<std::string> texts;   // in order
    };
    const std::vector<Case> cases = {
        {"pop into all", [](Asm& a) { a.PushD(1).Conv(VMType::Double, VMType::Variable).PopV(-3, kVar); },
         {"Pop :: Execution Error - Variable references invalid object (-3)."}},
        {"pop into noone", [](Asm& a) { a.PushD(1).Conv(VMType::Double, VMType::Variable).PopV(-4, kVar); },
         {"Variable references invalid object (-4)."}},
        {"push from noone", [](Asm& a) { a.PushV(-4, kVar).PopZ(VMType::Variable); },
         {"not set before reading it.", value_test::kSecondEnd}},   // the read's own error ends the game
        {"unset self variable", [](Asm& a) { a.PushV(-1, kVar + 9).PopZ(VMType::Variable); },
         {"not set before reading it."}},
        {"unset local", [](Asm& a) { a.PushLocal(kVar + 2).PopZ(VMType::Variable); },
         {"local variable "}},
        {"unset global", [](Asm& a) { a.PushGlobal(kVar + 7).PopZ(VMType::Variable); },
         {"global variable "}},
        {"built-in index out of range", [](Asm& a) { a.PushBuiltin(BuiltinVariable_Count()).PopZ(VMType::Variable); },
         {"DoPushBuiltin :: variable index is out of range " + std::to_string(BuiltinVariable_Count()) + " max is " +
          std::to_string(BuiltinVariable_Count())}},
        {"malformed pop", [](Asm& a) { a.Word(VM_Word(VMOp::Pop, VMType::Double, VMType::Double, 0)); },
         {"Pop :: Execution Error - Instruction malformed"}},
        {"pop of a float value", [](Asm& a) { a.PushF(1).PopV(-5, kVar, VMType::Float); },
         {"Pop :: Execution Engine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: the error ends the game
        errors.Clear();
        Asm a;
        c.code(a);
        Run(a).Release();
        ASSERT_GE(errors.Texts().size(), c.texts.size());
        size_t at = 0;
        for (const std::string& text : c.texts) {
            while (at < errors.Texts().size() && errors.Texts()[at].find(text) == std::string::npos) ++at;
            EXPECT_LT(at, errors.Texts().size()) << "missing in order: " << text;
            ++at;
        }
    }
}

// A built-in variable of self read and written as an instance's code does (push.v self.NAME,
// pop.v.v self.NAME): what the row's getter gives, what its setter is handed, a text value given
// back after the store, and the messages of a read that fails or leaves nothing and of a store
// that is refused or has no setter, in the order the handlers give them.
TEST_F(VMVariablesTest, BuiltinVariablesOfSelfGoThroughTheirRows)
{
    static double s_stored = 0;
    static ScriptValue s_seen;
    const BuiltinVariableGetter readsX = [](CInstance* instance, int32_t, ScriptValue* out) {
        out->SetReal(instance != nullptr ? instance->x : -1.0);
        return true;
    };
    const BuiltinVariableSetter keeps = [](CInstance* instance, int32_t, const ScriptValue* value) {
        if (instance == nullptr)
            return false;
        s_seen.Assign(*value);
        s_stored = value->Is(ValueKind::Real) ? value->real : -1.0;
        instance->x = static_cast<float>(s_stored);
        return true;
    };
    const int32_t plain = RegisterBuiltinVariable("vm_test_plain", readsX, keeps);
    const int32_t refusing = RegisterBuiltinVariable(
        "vm_test_refusing", [](CInstance*, int32_t, ScriptValue*) { return false; },
        [](CInstance*, int32_t, const ScriptValue*) { return false; });
    const int32_t leavesNothing =
        RegisterBuiltinVariable("vm_test_leaves_nothing", [](CInstance*, int32_t, ScriptValue*) { return true; }, nullptr);
    const int32_t readOnly = RegisterBuiltinVariable("vm_test_read_only", readsX, nullptr);

    struct Case {
        const char* name;
        std::function<void(Asm&)> code;
        double result;                    // the run's real result, or NaN for none looked at
        double stored;                    // what the setter was last handed
        std::vector<std::string> texts;   // the messages, in order
    };
    const double none = std::nan("");
    const std::vector<Case> cases = {
        {"read", [&](Asm& a) { a.PushV(-1, plain).Ret(); }, 12.5, 0, {}},
        {"write then read back",
         [&](Asm& a) { a.PushD(7).Conv(VMType::Double, VMType::Variable).PopV(-1, plain).PushV(-1, plain).Ret(); }, 7, 7,
         {}},
        {"a text written is given back",
         [&](Asm& a) {
             a.PushS(String("te")).Conv(VMType::String, VMType::Variable).PushS(String("xt")).Conv(VMType::String, VMType::Variable);
             a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-1, plain);
         },
         none, -1, {}},
        {"a refused read", [&](Asm& a) { a.PushV(-1, refusing).PopZ(VMType::Variable); }, none, 0,
         {"vm_test_refusing(1, -2147483648) not set before reading it.", value_test::kSecondEnd}},   // then the refusal
        {"a read that leaves nothing", [&](Asm& a) { a.PushV(-1, leavesNothing).PopZ(VMType::Variable); }, none, 0,
         {"not set before reading it."}},
        {"a refused write",
         [&](Asm& a) { a.PushD(1).Conv(VMType::Double, VMType::Variable).PopV(-1, refusing); }, none, 0,
         {"Pop :: Execution Error - Variable set failed vm_test_refusing - read only variable?"}},
        {"a write without a setter",
         [&](Asm& a) { a.PushD(1).Conv(VMType::Double, VMType::Variable).PopV(-1, readOnly); }, none, 0,
         {"Pop :: Execution Error - Variable set failed vm_test_read_only - read only variable?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: an error ends the game
        errors.Clear();
        s_stored = 0;
        self->x = 12.5f;
        Asm a;
        c.code(a);
        const ScriptValue result = Run(a);
        if (!std::isnan(c.result)) {
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, c.result);
        }
        EXPECT_EQ(s_stored, c.stored);
        ASSERT_EQ(errors.Texts().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_NE(errors.Texts()[i].find(c.texts[i]), std::string::npos) << errors.Texts()[i];
        EXPECT_EQ(s_seen.Is(ValueKind::String), c.stored == -1) << "the setter was handed the text";
        if (s_seen.Is(ValueKind::String)) {
            // The count the setter took is the joined text's last: the stack's copy was given back.
            EXPECT_EQ(s_seen.str->refCount, 1);
            EXPECT_STREQ(s_seen.str->text, "text");
        }
        s_seen.Release();
        s_seen = ScriptValue::MakeUndefined();
    }
}

TEST_F(VMVariablesTest, ObjectModelScopesTakeTheirObjectOperands)
{
    // Scope -9 takes one object value off the stack and -10 two (object and key), on a push and on
    // a pop alike; the marker below them is what the run returns.
    for (int32_t scope : {VMInstance::ObjectProperty, VMInstance::ObjectKeyed}) {
        SCOPED_TRACE(scope);
        const int32_t operands = scope == VMInstance::ObjectKeyed ? 2 : 1;
        Asm push;
        push.PushD(7).Conv(VMType::Double, VMType::Variable);
        for (int32_t i = 0; i < operands; ++i) push.PushD(1).Conv(VMType::Double, VMType::Variable);
        push.PushV(scope, kVar).PopZ(VMType::Variable).Ret();
        Asm pop;
        pop.PushD(7).Conv(VMType::Double, VMType::Variable).PushD(2).Conv(VMType::Double, VMType::Variable);
        for (int32_t i = 0; i < operands; ++i) pop.PushD(1).Conv(VMType::Double, VMType::Variable);
        pop.PopV(scope, kVar).Ret();
        EXPECT_EQ(Run(push).real, 7.0);
        EXPECT_EQ(Run(pop).real, 7.0);
    }
}

TEST_F(VMVariablesTest, DeletingLocals)
{
    // A deletion through -7 answers whether the local was undefined.
    Asm undefinedLocal;
    undefinedLocal.PushV(-5, kVar + 5).PopV(-7, kVar);   // copy an undefined global into the local
    undefinedLocal.PopV(-7, kVar, VMType::Delete).Ret();
    ScriptValue undefinedGlobal = ScriptValue::MakeUndefined();
    GlobalVar_Set(kVar + 5, NoArrayIndex, &undefinedGlobal);
    const ScriptValue first = Run(undefinedLocal);
    EXPECT_TRUE(first.Is(ValueKind::Bool));
    EXPECT_EQ(first.real, 1.0);

    Asm valuedLocal;
    valuedLocal.PushD(2).Conv(VMType::Double, VMType::Variable).PopV(-7, kVar);
    valuedLocal.Word(VM_Word(VMOp::Pop, VMType::Variable, VMType::Delete, static_cast<uint16_t>(-7), kVMOperandBit))
        .Word(static_cast<uint32_t>(kVar) | kVMVarInstanceInWord | kVMVarNoArrayIndex);
    valuedLocal.Ret();
    const ScriptValue second = Run(valuedLocal);
    EXPECT_TRUE(second.Is(ValueKind::Bool));
    EXPECT_EQ(second.real, 0.0);
}

// A built-in variable whose getter runs code of its own before it refuses: the errors of the inner
// run are the inner run's, and the outer read reports only its own refusal, whatever faults the
// inner run met in between. The inner run's errors are caught, as in code the debugger runs: an
// error not caught would end the game, and the outer read's report would never be made. In
// object-model mode the refused read's first error is its own (no "not set before reading it").
TEST_F(VMVariablesTest, ANestedRunInsideAGetterLeavesTheOuterReadItsOwnError)
{
    static std::function<void()> s_inner;
    static std::string s_innerText;
    BuiltinVariable_FreeAll();
    const int32_t row = RegisterBuiltinVariable("runs_code", [](CInstance*, int32_t, ScriptValue*) {
        s_inner();
        return false;
    }, nullptr);

    struct Case {
        const char* name;
        std::function<void(Asm&)> inner;
        const char* innerText;   // what the inner run reports, once
    };
    const std::vector<Case> cases = {
        {"inner read from no instance", [](Asm& a) { a.PushV(-4, kVar).PopZ(VMType::Variable); },
         "Unable to find any instance for object index"},
        {"inner index out of range", [](Asm& a) { a.PushI(-1).PushV(-5, kVar, kVMVarInstanceInWord).PopZ(VMType::Variable); },
         "Variable Index [0,-1] out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: the outer read's error ends the game
        CoreSettings_Get().objectModelMode = true;
        const ScriptValue element = ScriptValue::MakeReal(1);
        ASSERT_TRUE(GlobalVar_Set(kVar, 0, &element));  // global[0]: an array the inner run indexes
        errors.Clear();
        Asm inner;
        c.inner(inner);
        inner.Exit();
        const int32_t innerEntry = Add(inner);
        s_innerText.clear();
        s_inner = [this, innerEntry] {
            VM_SetErrorsCaught(true);
            Run(innerEntry).Release();
            if (VM_PendingErrorText() != nullptr)
                s_innerText = VM_PendingErrorText()->text;
            VM_SetPendingErrorText(nullptr);
            VM_SetErrorPending(false);
            VM_SetErrorsCaught(false);
        };
        Asm outer;
        outer.PushV(-1, row).Exit();   // the failed read's unset result stays: discarding it would throw
        Run(outer).Release();

        EXPECT_NE(s_innerText.find(c.innerText), std::string::npos) << s_innerText;
        ASSERT_EQ(errors.Texts().size(), 1u);
        EXPECT_NE(errors.Texts().back().find("Push :: Execution Error - Variable Get 100001."), std::string::npos)
            << errors.Texts().back();
    }
    s_inner = nullptr;
    BuiltinVariable_FreeAll();
}

// Elements of local arrays at indices the code works out, as a compiler lays them out: the packed
// index of a[r, c] (the row times 32000 plus the column, int arithmetic) read and written, the int
// arithmetic itself, and a local summing elements at a computed index. Each program runs as the
// dispatch loop takes it and with its instructions kept apart (a push and drop of an int after its
// first push), which must give the same result and the same reports.
constexpr int32_t kRow = 100000;      // local slot 0
constexpr int32_t kColumn = 100001;   // local slot 1
constexpr int32_t kArray = 100002;    // local slot 2
constexpr int32_t kSum = 100003;      // local slot 3
constexpr int32_t kRowStride = 32000;

class VMComputedIndexTest : public VMFixture {
protected:
    static void StoreReal(Asm& a, int32_t local, double value)
    {
        a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    }
    // One half of the packed index: the local, stepped by `step` when it is not 0, made an int.
    // Kept apart, a push and drop of an int follows the local's push.
    static void IndexPart(Asm& a, int32_t local, int16_t step, bool apart)
    {
        a.PushLocal(local);
        if (apart)
            a.PushShort(0).PopZ(VMType::Int);
        if (step != 0)
            a.PushShort(step < 0 ? static_cast<int16_t>(-step) : step)
                .Op(step < 0 ? VMOp::Sub : VMOp::Add, VMType::Int, VMType::Variable);
        a.Conv(VMType::Variable, VMType::Int);
    }
    // The packed index of a[row + dr, column + dc], as an int on the stack.
    static void PackedIndex(Asm& a, int16_t dr, int16_t dc, bool apart)
    {
        IndexPart(a, kRow, dr, apart);
        a.PushI(kRowStride).Op(VMOp::Mul, VMType::Int, VMType::Int);
        IndexPart(a, kColumn, dc, false);
        a.Op(VMOp::Add, VMType::Int, VMType::Int);
    }
    static void PushElement(Asm& a) { a.PushV(-7, kArray, kVMVarInstanceInWord); }
    static void PopElement(Asm& a) { a.PopV(-7, kArray, VMType::Variable, kVMVarInstanceInWord); }
    // a[0, 0..2] = 1, 2, 3 and a[1, 0..2] = 10, 20, 30, by the handlers (constant indices).
    static void FillTwoRows(Asm& a)
    {
        const double values[2][3] = {{1, 2, 3}, {10, 20, 30}};
        for (int32_t r = 0; r < 2; ++r)
            for (int32_t c = 0; c < 3; ++c)
            {
                a.PushD(values[r][c]).Conv(VMType::Double, VMType::Variable).PushI(r * kRowStride + c);
                PopElement(a);
            }
    }

    // sum = 0.5, then sum = sum + a[i - 1] for each i given, as a compiler lays it out; the sum
    // left on top.
    static void SumAtIndexLessOne(Asm& a, std::initializer_list<double> indices, bool apart)
    {
        StoreReal(a, kSum, 0.5);
        for (const double i : indices) {
            StoreReal(a, kRow, i);
            a.PushLocal(kSum);
            if (apart)
                a.PushShort(0).PopZ(VMType::Int);
            a.PushLocal(kRow).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable).Conv(VMType::Variable, VMType::Int);
            PushElement(a);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kSum);
        }
        a.PushLocal(kSum);
    }
    // a[row + dr, column + dc] = value at the group's packed index, then that element read back
    // at a constant index, by its handler.
    static std::function<void(Asm&, bool)> WriteThenRead(double row, double column, int16_t dr, int16_t dc, double value)
    {
        return [=](Asm& a, bool apart) {
            FillTwoRows(a);
            StoreReal(a, kRow, row);
            StoreReal(a, kColumn, column);
            a.PushD(value).Conv(VMType::Double, VMType::Variable);
            PackedIndex(a, dr, dc, apart);
            PopElement(a);
            a.PushI(static_cast<int32_t>(row + dr) * kRowStride + static_cast<int32_t>(column + dc));
            PushElement(a);
        };
    }

    struct Outcome {
        ScriptValue result;
        std::vector<std::string> reports;
    };
    Outcome RunApartOrNot(const std::function<void(Asm&, bool)>& build, bool apart)
    {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        Asm a;
        build(a, apart);
        a.Ret();
        Outcome outcome{Run(a), errors.Texts()};
        return outcome;
    }
};

TEST_F(VMComputedIndexTest, ElementsAtComputedIndicesAreWhatTheirInstructionsGiveOneByOne)
{
    struct Case {
        const char* name;
        std::function<void(Asm&, bool)> build;   // leaves the result on top
        double expected;                         // the result's real, or NaN where it is not one
    };
    const uint32_t text = String("row");   // what the text cases store
    const std::vector<Case> cases = {
        {"a[r, c] read",
         [](Asm& a, bool apart) {
             FillTwoRows(a);
             StoreReal(a, kRow, 1);
             StoreReal(a, kColumn, 2);
             PackedIndex(a, 0, 0, apart);
             PushElement(a);
         },
         30},
        {"a[r - 1, c + 1] read, the local truncated",
         [](Asm& a, bool apart) {
             FillTwoRows(a);
             StoreReal(a, kRow, 1.75);
             StoreReal(a, kColumn, 0.5);
             PackedIndex(a, -1, 1, apart);
             PushElement(a);
         },
         2},
        {"a[r, c + 1] written, then read by its handler", WriteThenRead(1, 1, 0, 1, 99), 99},
        {"a[r + 1, c] written one past the rows there are", WriteThenRead(1, 0, 1, 0, 5), 5},
        {"a[r, c] read past its row", [](Asm& a, bool apart) {
             FillTwoRows(a);
             StoreReal(a, kRow, 0);
             StoreReal(a, kColumn, 7);
             PackedIndex(a, 0, 0, apart);
             PushElement(a);
         },
         std::nan("")},
        {"a[r, c] with a text for the row", [text](Asm& a, bool apart) {
             FillTwoRows(a);
             a.PushS(text).Conv(VMType::String, VMType::Variable).PopV(-7, kRow);
             StoreReal(a, kColumn, 1);
             PackedIndex(a, 0, 0, apart);
             PushElement(a);
         },
         std::nan("")},
        {"the int arithmetic wraps", [](Asm& a, bool) {
             a.PushI(70000).PushI(70000).Op(VMOp::Mul, VMType::Int, VMType::Int);
             a.PushI(INT32_MAX).Op(VMOp::Add, VMType::Int, VMType::Int);
             a.PushI(-5).Op(VMOp::Sub, VMType::Int, VMType::Int).Conv(VMType::Int, VMType::Variable);
         },
         double(int32_t(uint32_t(70000) * 70000u + uint32_t(INT32_MAX) + 5u))},
        {"a sum of elements at i - 1", [](Asm& a, bool apart) {
             FillTwoRows(a);
             SumAtIndexLessOne(a, {1, 2, 3}, apart);
         },
         6.5},
        {"a sum of a text element", [text](Asm& a, bool apart) {
             a.PushS(text).Conv(VMType::String, VMType::Variable).PushI(0);
             PopElement(a);
             SumAtIndexLessOne(a, {1}, apart);
         },
         std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome together = RunApartOrNot(c.build, false);
        Outcome apart = RunApartOrNot(c.build, true);
        EXPECT_EQ(together.result.Kind(), apart.result.Kind());
        if (together.result.Is(ValueKind::Real) && apart.result.Is(ValueKind::Real)) {
            EXPECT_EQ(std::memcmp(&together.result.real, &apart.result.real, sizeof(double)), 0)
                << together.result.real << " against " << apart.result.real;
        }
        if (!std::isnan(c.expected)) {
            ASSERT_TRUE(together.result.Is(ValueKind::Real));
            EXPECT_EQ(together.result.real, c.expected);
        }
        EXPECT_EQ(together.reports, apart.reports);
        together.result.Release();
        apart.result.Release();
    }
}

}  // namespace
