// Comparison, dup and the moves of pop; strings on the stack as handles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/global_variables.h"
#include "core/core_settings.h"
#include "core/counted_array.h"
#include "core/value_compare.h"
#include "core/value_elements.h"
#include "script/bytecode/vm_string_handles.h"

using namespace vm_test;

namespace {

// Checks how the interpreter compares, copies, reorders and drops stack elements. The tests up to
// the last build a short instruction sequence, run it as a new code entry, and look at the
// returned value, the global slots it stored into or the recorded error texts; the last one calls
// the string handle functions directly. Comparison tests end through RunBool, which makes the bool
// on top the run's result. The fixture's teardown expects no live string handle, so a string
// element that is lost or kept too long fails the test that made it.
class VMStackTest : public VMFixture {
protected:
    // Runs `a` (which leaves a 4-byte bool on top) and answers that bool.
    bool RunBool(Asm& a)
    {
        // Ret returns a variable by default, so the bare bool is converted first. Both words are
        // appended to the caller's `a`, which therefore no longer ends at its comparison.
        a.Conv(VMType::Bool, VMType::Variable).Ret();
        const ScriptValue result = Run(a);
        EXPECT_TRUE(result.Is(ValueKind::Bool));
        // A bool result carries its truth in `real`, as 0 or not 0.
        return result.real != 0;
    }
};

TEST_F(VMStackTest, RealEqualityUsesTheEpsilon)
{
    // As doubles, 0.1 + 0.2 is 0.30000000000000004, about 5.6e-17 above 0.3: equal under the
    // normal epsilon, unequal once it is 0.
    Asm a;
    a.PushD(0.1).PushD(0.2).Op(VMOp::Add, VMType::Double, VMType::Double).PushD(0.3);
    a.Set(VMType::Double, VMType::Double, VMCompare::Equal);
    // Copied before RunBool appends to `a`, so that both runs execute the same words and differ
    // only in the epsilon.
    Asm exact = a;
    EXPECT_TRUE(RunBool(a));
    // The epsilon is a global setting that outlives this test's code, so it is put back. The
    // EXPECT in between does not leave the function on failure, so the restore is still reached.
    const double saved = CoreSettings_Get().mathEpsilon;
    CoreSettings_Get().mathEpsilon = 0;
    EXPECT_FALSE(RunBool(exact));
    CoreSettings_Get().mathEpsilon = saved;
}

TEST_F(VMStackTest, TypedComparisons)
{
    struct Case {
        const char* name;
        std::function<void(Asm&)> operands;   // left, then right
        // Right before left, the order Asm::Set takes them in, although the operands are pushed
        // left first.
        uint32_t rightType, leftType, kind;
        bool expected;
    };
    using namespace VMCompare;
    const uint32_t D = VMType::Double, I = VMType::Int, S = VMType::String, V = VMType::Variable, L = VMType::Long;
    const uint32_t empty = String(""), abc = String("abc"), abd = String("abd");
    // The wide integer cases rule out comparing by subtraction: -2000000000 - 2000000000 is
    // -4000000000, which wraps in 32 bits to 294967296 and would look greater. The int64 against
    // int32 case rules out narrowing, since the low 32 bits of 1 << 40 are 0, which is not above
    // 5. NaN differs from C++, where NAN != 1 is true: here NotEqual answers false as well.
    const std::vector<Case> cases = {
        {"int32 far apart: less", [](Asm& a) { a.PushI(-2000000000).PushI(2000000000); }, I, I, Less, true},
        {"int32 far apart: greater", [](Asm& a) { a.PushI(2000000000).PushI(-2000000000); }, I, I, Greater, true},
        {"int64 least below one", [](Asm& a) { a.PushL(INT64_MIN).PushL(1); }, L, L, Less, true},
        {"int64 greatest above minus one", [](Asm& a) { a.PushL(INT64_MAX).PushL(-1); }, L, L, Greater, true},
        {"int64 greatest not below minus one", [](Asm& a) { a.PushL(INT64_MAX).PushL(-1); }, L, L, LessEqual, false},
        {"int32 less", [](Asm& a) { a.PushI(-2).PushI(3); }, I, I, Less, true},
        {"int64 pair", [](Asm& a) { a.PushL(1ll << 40).PushI(5); }, I, L, Greater, true},
        {"real le within epsilon", [](Asm& a) { a.PushD(1 + 1e-12).PushD(1); }, D, D, LessEqual, true},
        {"string with real: not equal", [abc](Asm& a) { a.PushS(abc).PushD(1); }, D, S, NotEqual, true},
        {"string with real: equal", [abc](Asm& a) { a.PushS(abc).PushD(1); }, D, S, Equal, false},
        {"string order", [abc, abd](Asm& a) { a.PushS(abc).PushS(abd); }, S, S, Less, true},
        {"string equal", [abc](Asm& a) { a.PushS(abc).PushS(abc); }, S, S, Equal, true},
        {"string var with element", [abc](Asm& a) { a.PushS(abc).Conv(VMType::String, VMType::Variable).PushS(abc); }, S, V, Equal, true},
        {"empty string ge", [empty, abc](Asm& a) { a.PushS(empty).PushS(abc); }, S, S, GreaterEqual, false},
        {"nan is never equal or unequal", [](Asm& a) { a.PushD(NAN).PushD(1); }, D, D, NotEqual, false},
        {"bool with real", [](Asm& a) { a.PushB(true).PushD(1); }, D, VMType::Bool, Equal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        c.operands(a);
        a.Set(c.rightType, c.leftType, c.kind);
        EXPECT_EQ(RunBool(a), c.expected);
    }
    // Mixed types, such as a string beside a real, must give an answer and not raise an error.
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMStackTest, NullStringEqualsTheEmptyString)
{
    // A debugger string entry that is null pushes the null string.
    host.debugStrings = {nullptr, ""};
    Asm a;
    // The operand is an index into host.debugStrings: 0 gives the null entry, 1 the empty text.
    // Both arrive as string elements, which is why the comparison below is typed String on both
    // sides.
    a.Word(VM_Word(VMOp::Push, VMType::DebugString, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(0);
    a.Word(VM_Word(VMOp::Push, VMType::DebugString, 0, 0, kVMOperandBit | kVMOneTypeBit)).Word(1);
    a.Set(VMType::String, VMType::String, VMCompare::Equal);
    EXPECT_TRUE(RunBool(a));
}

TEST_F(VMStackTest, ArraysCompareByIdentity)
{
    const int32_t g0 = kVMScriptVariableBase, g1 = kVMScriptVariableBase + 1;
    ScriptValue element = ScriptValue::MakeReal(1);
    ScriptValue array = ScriptValue::MakeUndefined();
    // Writing an index into an undefined value turns it into an array.
    ScriptValue_WriteIndexed(array, element, 0);
    GlobalVar_Set(g0, NoArrayIndex, &array);
    GlobalVar_Set(g1, NoArrayIndex, &array);
    // Gives up the test's own reference; both globals still refer to the one array.
    array.Release();
    Asm same;
    same.PushGlobal(g0).PushGlobal(g0).Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
    EXPECT_TRUE(RunBool(same));
    // A global written into gets its own copy: a different array with the same contents.
    ScriptValue two = ScriptValue::MakeReal(2);
    GlobalVar_Set(g1, ArrayIndex_Pack(0, 1), &two);
    Asm different;
    different.PushGlobal(g0).PushGlobal(g1).Set(VMType::Variable, VMType::Variable, VMCompare::Equal);
    EXPECT_FALSE(RunBool(different));
}

// Beside a number, a pointer variable compares as its payload: pointer_null equals 0 and lies below
// 1; pointer_invalid equals -1.
TEST_F(VMStackTest, PointersBesideNumbersCompareAsTheirPayload)
{
    const int32_t g = kVMScriptVariableBase;
    const uint32_t D = VMType::Double, I = VMType::Int, V = VMType::Variable;
    struct Case {
        void* pointer;
        std::function<void(Asm&)> right;
        uint32_t rightType, kind;
        bool expected;
    };
    using namespace VMCompare;
    // A bool on the right counts as 0 or 1, so a null pointer is below true and payload 1 equals
    // it.
    const std::vector<Case> cases = {
        {nullptr, [](Asm& a) { a.PushD(0); }, D, Equal, true},
        {nullptr, [](Asm& a) { a.PushD(0); }, D, NotEqual, false},
        {nullptr, [](Asm& a) { a.PushD(1); }, D, Less, true},
        {nullptr, [](Asm& a) { a.PushI(0); }, I, Equal, true},
        {reinterpret_cast<void*>(intptr_t{-1}), [](Asm& a) { a.PushD(-1); }, D, Equal, true},
        {reinterpret_cast<void*>(intptr_t{-1}), [](Asm& a) { a.PushI(-1); }, I, GreaterEqual, true},
        {nullptr, [](Asm& a) { a.PushB(false); }, VMType::Bool, LessEqual, true},
        {nullptr, [](Asm& a) { a.PushB(true); }, VMType::Bool, Less, true},
        {reinterpret_cast<void*>(intptr_t{1}), [](Asm& a) { a.PushB(true); }, VMType::Bool, Equal, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(reinterpret_cast<intptr_t>(c.pointer)) + " kind " + std::to_string(c.kind));
        const ScriptValue pointer = ScriptValue::MakePointer(c.pointer);
        GlobalVar_Set(g, NoArrayIndex, &pointer);
        Asm a;
        // The pointer goes first and is the left operand, so Less reads as pointer < number.
        a.PushGlobal(g);
        c.right(a);
        a.Set(c.rightType, V, c.kind);
        EXPECT_EQ(RunBool(a), c.expected);
    }
    EXPECT_TRUE(errors.Texts().empty());
}

TEST_F(VMStackTest, MalformedVariableInAComparison)
{
    // In object-model mode a read that finds nothing pushes the unset value without an error of
    // its own: the comparison is the first to meet it.
    CoreSettings_Get().objectModelMode = true;
    Asm a;
    a.PushD(1).PushV(-14, kVMScriptVariableBase).Set(VMType::Variable, VMType::Double, VMCompare::Equal);
    // A recorded error returns to its handler and the run goes on, so the comparison must still
    // leave a bool here to be taken off.
    a.PopZ(VMType::Bool);
    Run(a);
    EXPECT_TRUE(errors.Has("DoSet :1: Malformed variable"));
    // Exactly one text shows that the push itself reported nothing.
    EXPECT_EQ(errors.Texts().size(), 1u);
}

TEST_F(VMStackTest, DupCopiesTopElementsInOrder)
{
    // 1, 2 on the stack (2 on top); dup.v 1 copies both: 1, 2, 1, 2. Stored from the top down.
    const int32_t g = kVMScriptVariableBase;
    Asm a;
    a.PushD(1).Conv(VMType::Double, VMType::Variable).PushD(2).Conv(VMType::Double, VMType::Variable);
    a.Dup(VMType::Variable, 1);
    // Each pop takes the current top, so slot 0 receives the last element copied: 1, 2, 1, 2 is
    // stored as 2, 1, 2, 1.
    for (int32_t i = 0; i < 4; ++i) a.PopV(-5, g + i);
    Run(a);
    const double expected[4] = {2, 1, 2, 1};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(GlobalVar_Object()->GetSlot(i)->real, expected[i]) << i;

    // With bit 15, the element two places below the top: 3, 2, 1 -> copy of 3.
    Asm b;
    // Only that one element is copied; the three originals are still below it when the run
    // returns.
    b.PushD(3).PushD(2).PushD(1).Dup(VMType::Double, 0x8000 | 2);
    RetAs(b, VMType::Double);
    EXPECT_EQ(Run(b).real, 3.0);

    // dup.i 1: int elements copied in order; the top pair becomes (7, 9) again.
    Asm c;
    // The stack is 7, 9, 7, 9. The copied pair gives 7 - 9 = -2, stored in global slot 0, and the
    // original pair then gives -2 as the result. A pair copied in reverse would give 2.
    c.PushI(7).PushI(9).Dup(VMType::Int, 1).Op(VMOp::Sub, VMType::Int, VMType::Int);
    c.PopTop(-5, kVMScriptVariableBase, VMType::Int).Op(VMOp::Sub, VMType::Int, VMType::Int);
    RetAs(c, VMType::Int);
    EXPECT_EQ(Run(c).real, -2.0);
    EXPECT_EQ(GlobalVar_Object()->GetSlot(0)->real, -2.0);
}

TEST_F(VMStackTest, DupOfStringsGivesEachCopyItsOwnHandle)
{
    Asm a;
    // Add uses up both elements, so each copy must be releasable without the other. The text
    // doubles twice, from "ab" to "abab" to "abababab"; the second dup copies a string the run
    // made itself.
    a.PushS(String("ab")).Dup(VMType::String, 0).Op(VMOp::Add, VMType::String, VMType::String);
    a.Dup(VMType::String, 0).Op(VMOp::Add, VMType::String, VMType::String);
    RetAs(a, VMType::String);
    EXPECT_EQ(TextOf(Run(a)), "abababab");
}

TEST_F(VMStackTest, ExchangeMovesTheTopValueBelowTheNextTwo)
{
    // 1, 2, 3 (3 on top); e = 1, f = 2: 3, 1, 2 with 2 on top. Then 2 - 1 on top, and that minus 3.
    Asm a;
    for (double v : {1.0, 2.0, 3.0}) a.PushD(v).Conv(VMType::Double, VMType::Variable);
    // The immediate is 0x0112: the exchange bit, e in bits 4 and up, f in the low bits. Without
    // the move the result would be 1 - (2 - 3) = 2.
    a.Dup(VMType::Variable, 0x0100 | (1 << 4) | 2);
    a.Op(VMOp::Sub, VMType::Variable, VMType::Variable);   // 1 - 2 (left below) = -1
    a.Op(VMOp::Sub, VMType::Variable, VMType::Variable);   // 3 - (-1) = 4
    a.Ret();
    EXPECT_EQ(Run(a).real, 4.0);

    Asm bad;
    // The exchange is refused for doubles, and the two popz then clear the operands.
    bad.PushD(1).PushD(2).Dup(VMType::Double, 0x0100 | 0x11).PopZ(VMType::Double).PopZ(VMType::Double);
    Run(bad);
    EXPECT_TRUE(errors.Has("Argument type 0 currently unhandled by DoDup swap mode"));
}

TEST_F(VMStackTest, PopMovesAnElementDown)
{
    // 1, 2, 4 as ints (4 on top); move the top below the next int (n = 1 word): 1, 4, 2 with 2
    // on top. Then 4 - 2 = 2 and 1 - 2 = -1 (without the move: 2 - 4 = -2, 1 + 2 = 3).
    Asm a;
    a.PushI(1).PushI(2).PushI(4);
    // With Immediate as its first type, pop has no variable operand word and stores nothing; it
    // only reorders the stack.
    a.Word(VM_Word(VMOp::Pop, VMType::Immediate, VMType::Int, 0x0001));
    a.Op(VMOp::Sub, VMType::Int, VMType::Int).Op(VMOp::Sub, VMType::Int, VMType::Int);
    RetAs(a, VMType::Int);
    EXPECT_EQ(Run(a).real, -1.0);
}

TEST_F(VMStackTest, PopzOfADebuggerStringKeepsTheStack)
{
    Asm a;
    // This popz takes nothing off. If it dropped an element, the 5 would be gone before RetAs
    // converts it.
    a.PushD(5).Word(VM_Word(VMOp::PopNull, VMType::DebugString, 0, 0));
    RetAs(a, VMType::Double);
    EXPECT_EQ(Run(a).real, 5.0);
}

TEST_F(VMStackTest, StaleStringHandleReadsAsNull)
{
    const uint32_t handle = VMString_Adopt(new CountedString("x"));
    VMString_Release(handle);
    EXPECT_EQ(VMString_Get(handle), nullptr);
    const uint32_t reused = VMString_Adopt(new CountedString("y"));
    // If the old number were handed out again, a leftover copy of it would read, and could
    // release, the new string.
    EXPECT_NE(reused, handle);
    EXPECT_EQ(VMString_Get(handle), nullptr);
    EXPECT_STREQ(VMString_Text(reused), "y");
    VMString_Release(handle);   // a stale handle frees nothing
    EXPECT_STREQ(VMString_Text(reused), "y");
    // Needed for the teardown's count of live handles to reach 0.
    VMString_Release(reused);
}

}  // namespace
