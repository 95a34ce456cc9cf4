// Arithmetic, logic and conversion instructions over their operand-type pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "script/bytecode/interpreter_state.h"

using namespace vm_test;

namespace {

using Emit = std::function<void(Asm&, VMFixture&)>;

constexpr uint32_t kD = VMType::Double, kF = VMType::Float, kI = VMType::Int, kL = VMType::Long, kB = VMType::Bool,
                   kV = VMType::Variable, kS = VMType::String, kDS = VMType::DebugString;

// These emitters only keep a value. The push is written when a test calls them, left operand
// before right, so the right operand ends up on top of the stack.
Emit D(double v) { return [v](Asm& a, VMFixture&) { a.PushD(v); }; }
Emit F(float v) { return [v](Asm& a, VMFixture&) { a.PushF(v); }; }
Emit I(int32_t v) { return [v](Asm& a, VMFixture&) { a.PushI(v); }; }
Emit L(int64_t v) { return [v](Asm& a, VMFixture&) { a.PushL(v); }; }
Emit B(bool v) { return [v](Asm& a, VMFixture&) { a.PushB(v); }; }

// `kind` selects which of the other fields is compared, unless `error` is filled: then only the
// error text counts and no result is looked at.
struct Expect {
    uint32_t kind;
    double real = 0;
    int64_t integer = 0;
    std::string text;
    std::string error;   // a runtime error whose text contains this
};
Expect Real(double v) { return Expect{ValueKind::Real, v, 0, "", ""}; }
Expect Int32(int32_t v) { return Expect{ValueKind::Int32, 0, v, "", ""}; }
Expect Int64(int64_t v) { return Expect{ValueKind::Int64, 0, v, "", ""}; }
// A bool's truth is kept in `real` as 1.0 or 0.0, because the tests read a bool result through
// ScriptValue::real.
Expect Bool(bool v) { return Expect{ValueKind::Bool, v ? 1.0 : 0.0, 0, "", ""}; }
Expect Text(const std::string& t) { return Expect{ValueKind::String, 0, 0, t, ""}; }
// The text must not be empty: an empty `error` means that the case expects a result. A part of the
// message is enough, as in "illegal pointer use".
Expect Error(const std::string& e) { return Expect{ValueKind::Unset, 0, 0, "", e}; }

// One binary instruction with its operands and outcome. Operands are listed left then right, but
// their types right then left, the order Op takes. "add real + int64" therefore has D(0.5), L(2)
// followed by kL, kD.
struct Case {
    const char* name;
    Emit left;
    Emit right;
    uint32_t opcode;
    uint32_t rightType;
    uint32_t leftType;
    // Passed on to the instruction unchanged. The logical shr case sets 0x8000 here; the other
    // cases leave it 0.
    uint32_t immediate;
    uint32_t resultType;   // the result element's type (5 when it is a variable)
    Expect expect;
};

class VMArithmeticTest : public VMFixture {
protected:
    // A string element.
    Emit S(const std::string& text)
    {
        // String() is called when the case is emitted, after Check has begun its pass, and not
        // while the table is being built.
        return [this, text](Asm& a, VMFixture&) { a.PushS(String(text)); };
    }
    // A variable holding `value`, read from a global slot.
    Emit V(ScriptValue value)
    {
        // The lambda is mutable because GlobalVar_Set is given the address of its own copy of the
        // value, which would otherwise be const.
        return [value](Asm& a, VMFixture&) mutable {
            // One counter serves every emitter V makes, so two variable operands of a case get
            // neighbouring slots. Both slots are filled before the run starts; if the operands
            // shared one, both would read the value set last.
            static int32_t next = 0;
            const int32_t id = kVMScriptVariableBase + (next++ % kGlobalSlots);
            // The slot is filled while the code is being written. The run itself only reads it.
            GlobalVar_Set(id, NoArrayIndex, &value);
            a.PushGlobal(id);
        };
    }
    Emit SV(const std::string& text)
    {
        // A string variable is made on the stack by conv and uses no global slot.
        return [this, text](Asm& a, VMFixture&) { a.PushS(String(text)).Conv(VMType::String, VMType::Variable); };
    }

    // Builds left, right and the instruction, then takes one of two paths. An expected error drops
    // the element and looks only at the error list. An expected value is turned into a variable,
    // returned from the run and compared by kind, so that an int32 result that became an int64
    // would not pass unnoticed.
    void Check(const Case& c)
    {
        SCOPED_TRACE(c.name);
        BeginAnotherPass();   // a pass for each case: an error ends the game
        errors.Clear();
        Asm a;
        c.left(a, *this);
        c.right(a, *this);
        a.Op(c.opcode, c.rightType, c.leftType, c.immediate);
        if (!c.expect.error.empty()) {
            // The instruction still counts as leaving an element of its result type when it fails,
            // so that element is dropped by type. "add string + real" names kD for this reason: a
            // pop of another type would not fit the stack check made before code runs.
            a.Word(VM_Word(VMOp::PopNull, c.resultType, 0, 0));
            Run(a).Release();
            // With no error raised the list is empty, so the message must not index it blindly.
            EXPECT_TRUE(errors.Has(c.expect.error)) << (errors.Texts().empty() ? "no error" : errors.Texts()[0]);
            return;
        }
        // Convert the result element to a variable: int32 and bool elements read as an int32
        // variable and a bool variable through a global store, the rest through conv.
        if (c.resultType == VMType::Int || c.resultType == VMType::Bool) {
            // The last slot serves as a way station: the element is stored there, then read back
            // as a variable and returned. An operand that happened to use the same slot is already
            // on the stack by then.
            a.PopTop(-5, kVMScriptVariableBase + kGlobalSlots - 1, c.resultType).PushGlobal(kVMScriptVariableBase + kGlobalSlots - 1).Ret();
        } else {
            RetAs(a, c.resultType);
        }
        ScriptValue result = Run(a);
        // The streamed text is evaluated only when the expectation fails, and then the list has a
        // first entry.
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        const Expect& e = c.expect;
        switch (e.kind) {
        case ValueKind::Real:
            EXPECT_TRUE(result.Is(ValueKind::Real)) << result.Kind();
            // NaN is unequal to itself, so it needs its own test.
            if (std::isnan(e.real))
                EXPECT_TRUE(std::isnan(result.real));
            else
                EXPECT_EQ(result.real, e.real);
            break;
        case ValueKind::Int32:
            // Through the global store an int32 element becomes a real.
            if (c.resultType == VMType::Int) {
                // "add int32 wraps" arrives here as the real -2147483648. A double holds every
                // int32 exactly, so nothing is lost in the comparison.
                EXPECT_TRUE(result.Is(ValueKind::Real));
                EXPECT_EQ(result.real, double(e.integer));
            } else {
                // Reached when the result is already a variable, as in "add int32 vars keep
                // int32": it is returned without the global store and must still be an int32.
                EXPECT_TRUE(result.Is(ValueKind::Int32)) << result.Kind();
                EXPECT_EQ(result.i32, e.integer);
            }
            break;
        case ValueKind::Int64:
            EXPECT_TRUE(result.Is(ValueKind::Int64)) << result.Kind();
            // Compared as integers, so that a result such as 2^40 - 1 is checked in full.
            EXPECT_EQ(result.i64, e.integer);
            break;
        case ValueKind::Bool:
            EXPECT_TRUE(result.Is(ValueKind::Bool)) << result.Kind();
            EXPECT_EQ(result.real, e.real);
            break;
        case ValueKind::String:
            EXPECT_EQ(TextOf(result), e.text);
            break;
        // Error cases carry the kind Unset but have returned above, so they do not come this far.
        default:
            break;
        }
        // A string result holds a handle, and the fixture counts handles, so the result has to be
        // given back.
        result.Release();
    }
};

// The element left on the stack follows the operand types: int64 with int32 gives int64, real with
// int64 gives real, and a variable on either side gives a variable. Repeating a string works only
// with the count on the left; the string on the left is an error.
TEST_F(VMArithmeticTest, TypedPairs)
{
    // Rem gives the whole quotient and mod the remainder: -7 rem 2 is -3, -7 mod 3 is -1. A real
    // divisor of 0.5 is refused by rem as zero. Bit operations drop fractions first: 12.7 and 10
    // becomes 12 & 10 = 8. An int32 shift uses the low five bits of its count, so 33 shifts by 1,
    // while an int64 shifted left by 64 gives 0. The logical shr of -8 by 28 keeps the top four
    // bits, 15. The real shr turns -8 into -4 and reads that pattern as unsigned, 2^64 - 4.
    const std::vector<Case> cases = {
        {"add int32 var + real var", V(ScriptValue::MakeInt32(3)), V(ScriptValue::MakeReal(0.25)), VMOp::Add, kV, kV, 0, kV, Real(3.25)},
        {"add int32 vars keep int32", V(ScriptValue::MakeInt32(3)), V(ScriptValue::MakeInt32(4)), VMOp::Add, kV, kV, 0, kV, Int32(7)},
        {"add int32 wraps", I(INT32_MAX), I(1), VMOp::Add, kI, kI, 0, kI, Int32(INT32_MIN)},
        {"add int64 + int32", L(1ll << 40), I(-1), VMOp::Add, kI, kL, 0, kL, Int64((1ll << 40) - 1)},
        {"add real + int64", D(0.5), L(2), VMOp::Add, kL, kD, 0, kD, Real(2.5)},
        {"add strings", S("ab"), S("cd"), VMOp::Add, kS, kS, 0, kS, Text("abcd")},
        {"add string vars", SV("x"), SV("yz"), VMOp::Add, kV, kV, 0, kV, Text("xyz")},
        {"add string + real", S("a"), D(1), VMOp::Add, kD, kS, 0, kD, Error("DoAdd :: Execution Error")},
        {"add undefined var", V(ScriptValue::MakeUndefined()), D(1), VMOp::Add, kD, kV, 0, kV, Error("DoAdd :2: undefined value")},
        {"add right pointer var", D(1), V(ScriptValue::MakePointer(nullptr)), VMOp::Add, kV, kD, 0, kV, Error("DoAdd :1: illegal pointer use")},
        {"add float", F(1), F(2), VMOp::Add, kF, kF, 0, kD, Error("DoAdd :: Execution Error")},
        {"sub int32", I(2), I(5), VMOp::Sub, kI, kI, 0, kI, Int32(-3)},
        {"sub string", D(1), S("a"), VMOp::Sub, kS, kD, 0, kD, Error("DoSub :: Execution Engine - Cannot operate on string type")},
        {"mul real by string", D(3), S("ab"), VMOp::Mul, kS, kD, 0, kS, Text("ababab")},
        {"mul int32 by string", I(2), S("xy"), VMOp::Mul, kS, kI, 0, kS, Text("xyxy")},
        {"mul negative count", D(-1), S("ab"), VMOp::Mul, kS, kD, 0, kS, Text("")},
        {"mul once", D(1), S("abc"), VMOp::Mul, kS, kD, 0, kS, Text("abc")},
        {"mul one letter eight times", I(8), S("z"), VMOp::Mul, kS, kI, 0, kS, Text("zzzzzzzz")},
        {"mul past a power of two", D(5), S("abc"), VMOp::Mul, kS, kD, 0, kS, Text("abcabcabcabcabc")},
        {"mul one short of a power of two", I(7), S("xy"), VMOp::Mul, kS, kI, 0, kS, Text("xyxyxyxyxyxyxy")},
        {"mul empty text", D(9), S(""), VMOp::Mul, kS, kD, 0, kS, Text("")},
        {"mul string by real", S("ab"), D(3), VMOp::Mul, kD, kS, 0, kD, Error("DoMul :: Execution Error")},
        {"mul left array var", V(ScriptValue::MakePointer(nullptr)), D(1), VMOp::Mul, kD, kV, 0, kV, Error("illegal pointer use")},
        {"div int32", I(7), I(2), VMOp::Div, kI, kI, 0, kI, Int32(3)},
        {"div real", D(7), D(2), VMOp::Div, kD, kD, 0, kD, Real(3.5)},
        {"div real by zero", D(1), D(0), VMOp::Div, kD, kD, 0, kD, Real(INFINITY)},
        {"div int32 by zero", I(1), I(0), VMOp::Div, kI, kI, 0, kI, Error("DoDiv :: Divide by zero")},
        {"div int64 by zero", L(1), I(0), VMOp::Div, kI, kL, 0, kL, Error("DoDiv :: Divide by zero")},
        {"div most negative by -1", I(INT32_MIN), I(-1), VMOp::Div, kI, kI, 0, kI, Int32(INT32_MIN)},
        {"div right string var", D(1), SV("a"), VMOp::Div, kV, kD, 0, kV, Error("DoDiv :1: Execution Engine - Cannot operate on string type")},
        {"rem reals", D(7.9), D(2.5), VMOp::Rem, kD, kD, 0, kD, Real(3)},
        {"rem real divisor below 1", D(7), D(0.5), VMOp::Rem, kD, kD, 0, kD, Error("DoRem :: Divide by zero")},
        {"rem int32", I(-7), I(2), VMOp::Rem, kI, kI, 0, kI, Int32(-3)},
        {"rem int64 most negative by -1", L(INT64_MIN), L(-1), VMOp::Rem, kL, kL, 0, kL, Int64(INT64_MIN)},
        {"mod reals", D(-7), D(3), VMOp::Mod, kD, kD, 0, kD, Real(-1)},
        {"mod tiny divisor", D(1), D(1e-11), VMOp::Mod, kD, kD, 0, kD, Error("DoMod :: Divide by zero")},
        {"mod int32", I(-7), I(3), VMOp::Mod, kI, kI, 0, kI, Int32(-1)},
        {"mod int32 by zero", I(1), I(0), VMOp::Mod, kI, kI, 0, kI, Error("DoMod :: Divide by zero")},
        {"mod int32 most negative by -1", I(INT32_MIN), I(-1), VMOp::Mod, kI, kI, 0, kI, Int32(0)},
        {"and reals", D(12.7), D(10), VMOp::And, kD, kD, 0, kD, Real(8)},
        {"or int32", I(12), I(3), VMOp::Or, kI, kI, 0, kI, Int32(15)},
        {"xor int64", L(6), L(3), VMOp::Xor, kL, kL, 0, kL, Int64(5)},
        {"and bools", B(true), B(true), VMOp::And, kB, kB, 0, kB, Bool(true)},
        {"or bools", B(false), B(true), VMOp::Or, kB, kB, 0, kB, Bool(true)},
        {"xor bools", B(true), B(true), VMOp::Xor, kB, kB, 0, kB, Bool(false)},
        {"and real with bool", D(3), B(true), VMOp::And, kB, kD, 0, kD, Real(1)},
        {"xor real with bool", D(3), B(true), VMOp::Xor, kB, kD, 0, kD, Error("DoXor :: Execution Error")},
        {"or string element on the left", S("a"), I(1), VMOp::Or, kI, kS, 0, kI, Error("DoOr :2: Execution Engine - Cannot operate on string type")},
        {"shl int64 by 64", L(1), L(64), VMOp::Shl, kL, kL, 0, kL, Int64(0)},
        {"shl real", D(3), D(4), VMOp::Shl, kD, kD, 0, kD, Real(48)},
        {"shl int32 count low five bits", I(1), I(33), VMOp::Shl, kI, kI, 0, kI, Int32(2)},
        {"shr int32", I(-8), I(1), VMOp::Shr, kI, kI, 0, kI, Int32(-4)},
        {"shr int32 logical", I(-8), I(28), VMOp::Shr, kI, kI, 0x8000, kI, Int32(15)},
        {"shr real gives the unsigned pattern", D(-8), D(1), VMOp::Shr, kD, kD, 0, kD, Real(18446744073709551612.0)},
        {"shr int64 by 64 fills with the sign", L(-5), L(64), VMOp::Shr, kL, kL, 0, kL, Int64(-1)},
        {"shl string", D(1), S("a"), VMOp::Shl, kS, kD, 0, kD, Error("DoShl :: Execution Engine - Cannot operate on string type")},
    };
    for (const Case& c : cases) Check(c);
}

// mod of two reals gives what fmod gives, to the bit (the sign of a zero included), for whole
// numbers of either sign, near and past the largest a double holds exactly, and fractions.
TEST_F(VMArithmeticTest, RealModMatchesFmodToTheBit)
{
    // Above this value doubles no longer hold odd whole numbers, so the pairs use big - 1 and big
    // + 2 but not big + 1.
    const double big = 9007199254740992.0;   // 2^53
    // The remainder takes the sign of the left number: -7 mod 3 is -1, 7 mod -3 is 1, and -6 mod 3
    // is a negative zero. In pairs such as 2 and 7 the left number is the smaller and comes back
    // unchanged.
    const double pairs[][2] = {
        {7, 3},        {-7, 3},      {7, -3},       {-7, -3},     {6, 3},          {-6, 3},
        {-0.0, 5},     {0, -5},      {2, 7},        {-2, 7},      {big - 1, 10},   {-(big - 1), 7},
        {big, 7},      {big + 2, 3}, {1e300, 7},    {7, 1e300},   {7.5, 2},        {-7.5, 2},
        {7, 2.5},      {1e18, 1e17 + 3}, {5, big + 2}, {123456789, -1000}, {0.5, 0.25},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0]) + " mod " + std::to_string(pair[1]));
        // No pair raises an error, so clearing the list is enough here and no new pass is begun
        // for each pair.
        errors.Clear();
        Asm a;
        a.PushD(pair[0]);
        a.PushD(pair[1]);
        a.Op(VMOp::Mod, kD, kD, 0);
        RetAs(a, kD);
        ScriptValue result = Run(a);
        EXPECT_TRUE(errors.Texts().empty());
        // `real` is compared bit by bit below, which has meaning only for a result of this kind.
        ASSERT_TRUE(result.Is(ValueKind::Real));
        const double expected = std::fmod(pair[0], pair[1]);
        uint64_t got, want;
        // 0.0 and -0.0 are equal under ==, so the bit patterns are compared instead. A plain 0 for
        // -6 mod 3 would fail here.
        std::memcpy(&got, &result.real, sizeof got);
        std::memcpy(&want, &expected, sizeof want);
        EXPECT_EQ(got, want) << result.real << " against " << expected;
        result.Release();
    }
}

// One operand and one instruction. For conv, `type` is the source and `target` the type it
// becomes; neg and not use `type` alone.
struct UnaryCase {
    const char* name;
    Emit operand;
    uint32_t opcode;
    uint32_t type;
    uint32_t target;    // conv: the target type; others: the operand's type
    uint32_t immediate;
    Expect expect;
};

TEST_F(VMArithmeticTest, ConversionsNegationAndNot)
{
    // A real counts as true only above 0.5: 0.5 gives false, 0.51 true. Only the lower-case text
    // "true" converts to true. Text to number reads the leading number and ignores the rest, so "
    // -1.5e2xyz" gives -150 and "abc" gives 0. Real to int32 cuts toward zero (-2.9 to -2), and
    // int64 to int32 keeps the low 32 bits, so 2^32 + 5 gives 5. Negating INT32_MIN wraps back to
    // itself. Not of the real 5 flips the bits of the whole number, giving -6.
    const std::vector<UnaryCase> cases = {
        {"conv real 0.5 to bool", D(0.5), VMOp::Conv, kD, kB, 0, Bool(false)},
        {"conv real 0.51 to bool", D(0.51), VMOp::Conv, kD, kB, 0, Bool(true)},
        {"conv string true to bool", S("true"), VMOp::Conv, kS, kB, 0, Bool(true)},
        {"conv string True to bool", S("True"), VMOp::Conv, kS, kB, 0, Bool(false)},
        {"conv float to real", F(2.75f), VMOp::Conv, kF, kD, 0, Real(2.75)},
        {"conv real to int32 truncates", D(-2.9), VMOp::Conv, kD, kI, 0, Int32(-2)},
        {"conv int64 to int32 low bits", L((1ll << 32) + 5), VMOp::Conv, kL, kI, 0, Int32(5)},
        {"conv int64 to var keeps int64", L(1ll << 40), VMOp::Conv, kL, kV, 0, Int64(1ll << 40)},
        {"conv bool to var", B(true), VMOp::Conv, kB, kV, 0, Bool(true)},
        {"conv real to string", D(0.1), VMOp::Conv, kD, kS, 0, Text("0.1")},
        {"conv int32 to string", I(-12), VMOp::Conv, kI, kS, 0, Text("-12")},
        {"conv int64 to string", L(1ll << 40), VMOp::Conv, kL, kS, 0, Text("1099511627776")},
        {"conv bool to string", B(false), VMOp::Conv, kB, kS, 0, Text("false")},
        {"conv string to real", S("  -1.5e2xyz"), VMOp::Conv, kS, kD, 0, Real(-150)},
        {"conv string without digits", S("abc"), VMOp::Conv, kS, kD, 0, Real(0)},
        {"conv string to int32", S("42.9"), VMOp::Conv, kS, kI, 0, Int32(42)},
        {"conv string var to bool", SV("true"), VMOp::Conv, kV, kB, 0, Bool(true)},
        {"conv real var to string", V(ScriptValue::MakeReal(2)), VMOp::Conv, kV, kS, 0, Text("2")},
        {"conv pointer var", V(ScriptValue::MakePointer(nullptr)), VMOp::Conv, kV, kD, 0, Error("DoConv :1: illegal pointer use")},
        {"conv to debugger string", D(1), VMOp::Conv, kD, kDS, 0, Error("DoConv :: Execution Error")},
        {"neg real", D(2), VMOp::Neg, kD, kD, 0, Real(-2)},
        {"neg int32", I(INT32_MIN), VMOp::Neg, kI, kI, 0, Int32(INT32_MIN)},
        {"neg int32 var stays int32", V(ScriptValue::MakeInt32(5)), VMOp::Neg, kV, kV, 0, Int32(-5)},
        {"neg string", S("a"), VMOp::Neg, kS, kS, 0, Error("DoNeg :: Execution Engine - Cannot operate on string type")},
        {"neg string var", SV("a"), VMOp::Neg, kV, kV, 0, Error("DoNeg :1: Execution Engine - Cannot operate on string type")},
        {"not bool", B(true), VMOp::Not, kB, kB, 0, Bool(false)},
        {"not real", D(5), VMOp::Not, kD, kD, 0, Real(-6)},
        {"not int64", L(0), VMOp::Not, kL, kL, 0, Int64(-1)},
        {"not array var", V(ScriptValue::MakePointer(nullptr)), VMOp::Not, kV, kV, 0, Error("DoNot :: Malformed variable")},
    };
    for (const UnaryCase& u : cases) {
        SCOPED_TRACE(u.name);
        BeginAnotherPass();   // a pass for each case: an error ends the game
        errors.Clear();
        Asm a;
        u.operand(a, *this);
        // Conv leaves an element of its target type; neg and not leave one of the type they took.
        const uint32_t resultType = u.opcode == VMOp::Conv ? u.target : u.type;
        if (u.opcode == VMOp::Conv)
            a.Conv(u.type, u.target);
        else
            a.Op(u.opcode, u.type, 0, u.immediate);
        if (!u.expect.error.empty()) {
            // A conversion to a type without elements leaves its source; any other leaves its result.
            const bool refused = u.opcode == VMOp::Conv && u.target > VMType::String;
            a.Word(VM_Word(VMOp::PopNull, refused ? u.type : resultType, 0, 0));
            Run(a).Release();
            EXPECT_TRUE(errors.Has(u.expect.error)) << (errors.Texts().empty() ? "no error" : errors.Texts()[0]);
            continue;
        }
        Case c{u.name, nullptr, nullptr, 0, 0, 0, 0, resultType, u.expect};
        // Int and bool elements take the same detour through the last global slot as in Check,
        // with the same effect: an int32 comes back as a real.
        if (resultType == VMType::Int || resultType == VMType::Bool)
            a.PopTop(-5, kVMScriptVariableBase + kGlobalSlots - 1, resultType).PushGlobal(kVMScriptVariableBase + kGlobalSlots - 1).Ret();
        else
            RetAs(a, resultType);
        ScriptValue result = Run(a);
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
        const Expect& e = u.expect;
        if (e.kind == ValueKind::String) {
            EXPECT_EQ(TextOf(result), e.text);
        } else if (e.kind == ValueKind::Int32 && resultType == VMType::Int) {
            EXPECT_TRUE(result.Is(ValueKind::Real));
            // "conv real to int32 truncates" is seen here as the real -2.
            EXPECT_EQ(result.real, double(e.integer));
        } else if (e.kind == ValueKind::Int32) {
            // Only a variable result gets here, as in "neg int32 var stays int32", where the kind
            // itself is part of what is tested.
            EXPECT_TRUE(result.Is(ValueKind::Int32));
            EXPECT_EQ(result.i32, e.integer);
        } else if (e.kind == ValueKind::Int64) {
            EXPECT_TRUE(result.Is(ValueKind::Int64));
            EXPECT_EQ(result.i64, e.integer);
        } else {
            // Reals and bools share this branch, since both keep their value in `real`; the kind
            // tells them apart.
            EXPECT_EQ(result.Kind(), e.kind);
            EXPECT_EQ(result.real, e.real);
        }
        result.Release();
    }
}

TEST_F(VMArithmeticTest, StringAdditionReleasesBothOperands)
{
    // Strings made at run time (a conversion) are freed once the sum is released: no handle and
    // no record outlives the run (the fixture counts handles).
    Asm a;
    // The left text "12" comes from conv during the run and the right one from String()
    // beforehand, so the addition meets a string of each origin.
    a.PushD(12).Conv(VMType::Double, VMType::String).PushS(String("!")).Op(VMOp::Add, VMType::String, VMType::String);
    RetAs(a, VMType::String);
    EXPECT_EQ(TextOf(Run(a)), "12!");
}

// A bound on the texts a repeat or a join makes: a result up to it is made, a longer one is the
// empty text, and no bound (0) leaves the record's own limit.
TEST_F(VMArithmeticTest, TextsPastTheBudgetsLongestTextAreEmpty)
{
    // The left text is "gel" in all cases, three letters, so a repeat makes 3 * times letters.
    struct Case {
        int64_t longest;
        uint32_t opcode;
        int32_t times;        // mul: the count; add: unused
        const char* right;    // add: the text joined to "gel"
        std::string text;
    };
    // Each bound is tried on both sides: 3 * 3 = 9 letters fit a bound of 9 and 4 * 3 = 12 do not;
    // "gelshape" has 8 letters, which fit 8 but not 7.
    const Case cases[] = {
        {9, VMOp::Mul, 3, "", "gelgelgel"},       {9, VMOp::Mul, 4, "", ""},
        {8, VMOp::Add, 0, "shape", "gelshape"},   {7, VMOp::Add, 0, "shape", ""},
        {0, VMOp::Mul, 4, "", "gelgelgelgel"},    {0, VMOp::Add, 0, "shape", "gelshape"},
    };
    // The budget is shared with other runs, so its old value is kept and put back after the loop.
    // The loop uses EXPECT and not ASSERT, so a failing case still reaches that line.
    const int64_t saved = VM_Budget().longestText;
    for (const Case& c : cases) {
        SCOPED_TRACE("longest " + std::to_string(c.longest) + (c.opcode == VMOp::Mul ? ", repeat " : ", join ") +
                     std::to_string(c.times));
        VM_Budget().longestText = c.longest;
        Asm a;
        // The count goes on the left and the text on the right, the only order in which mul
        // repeats a string.
        if (c.opcode == VMOp::Mul)
            a.PushI(c.times).PushS(String("gel")).Op(VMOp::Mul, VMType::String, VMType::Int);
        else
            a.PushS(String("gel")).PushS(String(c.right)).Op(VMOp::Add, VMType::String, VMType::String);
        RetAs(a, VMType::String);
        EXPECT_EQ(TextOf(Run(a)), c.text);
    }
    VM_Budget().longestText = saved;
    // A text past the bound becomes empty without raising an error. The list is not cleared
    // between cases, so this one check covers them all.
    EXPECT_TRUE(errors.Texts().empty());
}

}  // namespace
