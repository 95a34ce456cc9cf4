// Real arithmetic of every operator (add, sub, mul, /, div, mod) with a real, int or double right
// operand, in each shape the dispatch loop runs inline (a variable and its constant, a local and a
// pushed constant, the same stored to a local, two variables), and the in-place append of a
// constant to a text one local alone holds: each must give the general path's value, bit for bit,
// and its divide-by-zero report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/counted_array.h"
#include "core/memory_manager.h"
#include "core/value_string.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_handlers.h"

using namespace vm_test;

namespace {

constexpr int32_t kLeft = 100000;    // local slot 0
constexpr int32_t kRight = 100001;   // local slot 1
constexpr int32_t kOut = 100002;     // local slot 2

uint64_t BlocksInUse()
{
    uint64_t blocks = MemoryManager::Stats().heapBlocks;
    for (size_t c = 0; c < 5; ++c) blocks += MemoryManager::PoolStats(c).used;
    return blocks;
}

// One run of a table case: the code's value as text, the errors it reported, and whether the loop
// chose the group under test somewhere in it.
struct GroupedRun {
    std::string value;
    std::vector<std::string> errors;
    bool grouped = false;
};

bool UsesForm(const VMBuffer& buffer, uint8_t form)
{
    for (int32_t i = 0; i < buffer.instructionCount; ++i)
        if (buffer.instructions[i].form == form) return true;
    return false;
}

// A run through the loop's group against the same code one instruction at a time: the group was
// chosen, the value and errors agree, and the case's own error (or, if given, value) came out.
void ExpectAsOneByOne(const GroupedRun& grouped, const GroupedRun& oneByOne, const char* error,
                      const std::string* expected)
{
    EXPECT_TRUE(grouped.grouped);
    EXPECT_EQ(grouped.value, oneByOne.value);
    EXPECT_EQ(grouped.errors, oneByOne.errors);
    if (error) {
        ASSERT_EQ(grouped.errors.size(), 1u);
        EXPECT_NE(grouped.errors[0].find(error), std::string::npos) << grouped.errors[0];
    } else if (expected) {
        EXPECT_TRUE(grouped.errors.empty()) << grouped.errors[0];
        EXPECT_EQ(grouped.value, *expected);
    }
}

// Every case of a table built, then run through the loop's group and one instruction at a time,
// against ExpectAsOneByOne; a case's `expected` text is null where only the two runs are compared.
template <typename Cases, typename Build, typename Run>
void ExpectEveryCaseAsOneByOne(const Cases& cases, Build build, Run run)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        build(a, c);
        const GroupedRun grouped = run(a, c, false);
        const GroupedRun oneByOne = run(a, c, true);
        const std::string expected = c.expected ? c.expected : "";
        ExpectAsOneByOne(grouped, oneByOne, c.error, c.expected ? &expected : nullptr);
    }
}

// What the general path gives for two reals; false where it reports a divisor of zero.
bool Expected(uint32_t opcode, double l, double r, double& out)
{
    switch (opcode) {
    case VMOp::Add: out = l + r; return true;
    case VMOp::Sub: out = l - r; return true;
    case VMOp::Mul: out = l * r; return true;
    case VMOp::Div: out = l / r; return true;
    case VMOp::Rem:
        if (std::trunc(r) == 0)
            return false;
        out = static_cast<double>(static_cast<int64_t>(l) / static_cast<int64_t>(r));
        return true;
    default:
        if (std::fabs(r) < 1e-10)
            return false;
        out = std::fmod(l, r);
        return true;
    }
}

const char* ZeroText(uint32_t opcode) { return opcode == VMOp::Rem ? "DoRem :: Divide by zero" : "DoMod :: Divide by zero"; }

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// How the right operand is written.
enum class Right { Short, Int, Double, Variable };

class VMInlineArithmeticTest : public VMFixture {
protected:
    // A result as the arithmetic tables compare it: a real to its last bit, an int64, a text.
    static std::string DescribeResult(ScriptValue& result)
    {
        char text[64];
        if (result.Is(ValueKind::Real)) {
            std::snprintf(text, sizeof text, "real %.17g", result.real);
            return std::string(text);
        }
        if (result.Is(ValueKind::Int64))
            return "int64 " + std::to_string(result.i64);
        if (result.Is(ValueKind::String))
            return TextOf(result);
        return "<kind " + std::to_string(result.Kind()) + ">";
    }

public:
    static void StoreReal(Asm& a, int32_t local, double value)
    {
        a.PushD(value).Conv(VMType::Double, VMType::Variable).PopV(-7, local);
    }
    static uint32_t RightType(Right right)
    {
        return right == Right::Double ? VMType::Double : right == Right::Variable ? VMType::Variable : VMType::Int;
    }
    static void PushRight(Asm& a, Right right, double r)
    {
        switch (right) {
        case Right::Short: a.PushShort(static_cast<int16_t>(r)); break;
        case Right::Int: a.PushI(static_cast<int32_t>(r)); break;
        case Right::Double: a.PushD(r); break;
        case Right::Variable: a.PushLocal(kRight); break;
        }
    }
    // The code run in a frame of five locals, with the loop's forms or with every instruction through
    // its handler: its value, its reports, and whether the loop chose the form.
    GroupedRun RunInFiveLocals(const Asm& a, uint8_t form, bool oneByOne)
    {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        constexpr int32_t kLocals = 5;
        CCode code(Add(a, kLocals), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        GroupedRun outcome;
        outcome.value = DescribeResult(result);
        result.Release();
        outcome.errors = errors.Texts();
        outcome.grouped = UsesForm(*code.bytecode, form);
        return outcome;
    }
};

TEST_F(VMInlineArithmeticTest, EveryOperatorAndShapeGivesTheGeneralValueOrItsReport)
{
    struct Shape {
        const char* name;
        // Leaves the result on top; the locals hold l and r.
        std::function<void(Asm&, uint32_t, Right, double, double)> build;
    };
    const std::vector<Shape> shapes = {
        {"a variable below its constant",
         [](Asm& a, uint32_t op, Right right, [[maybe_unused]] double l, double r) {
             a.PushD(l).Conv(VMType::Double, VMType::Variable);   // not a local's push
             PushRight(a, right, r);
             a.Op(op, RightType(right), VMType::Variable);
         }},
        {"a local and a pushed right operand",
         [](Asm& a, uint32_t op, Right right, [[maybe_unused]] double l, double r) {
             a.PushLocal(kLeft);
             PushRight(a, right, r);
             a.Op(op, RightType(right), VMType::Variable);
         }},
        {"the same stored to a local",
         [](Asm& a, uint32_t op, Right right, [[maybe_unused]] double l, double r) {
             a.PushLocal(kLeft);
             PushRight(a, right, r);
             a.Op(op, RightType(right), VMType::Variable).PopV(-7, kOut).PushLocal(kOut);
         }},
        {"entered at the operator by a branch",
         [](Asm& a, uint32_t op, Right right, [[maybe_unused]] double l, double r) {
             a.PushLocal(kLeft);
             PushRight(a, right, r);
             const int32_t skip = a.BranchLater(VMOp::Branch);
             a.PushLocal(kLeft);
             PushRight(a, right, r);
             a.Patch(skip, a.Here());
             a.Op(op, RightType(right), VMType::Variable).PopV(-7, kOut).PushLocal(kOut);
         }},
    };
    struct Operands {
        double l, r;
    };
    // Whole and fractional, signed, a remainder of zero from a negative dividend, dividends at the
    // ends of 32 bits and beyond 2^53, and divisors that truncate to zero or are zero.
    const std::vector<Operands> operands = {{7.5, 2},    {-7.5, 2},  {7, -3},    {-6, 3},  {1e17 + 8, 7},
                                            {2.5, 0.25}, {-9, 0.5},  {5, 0},     {0, -4},  {4503599627370497.0, 2},
                                            {-2147483648.0, -1},     {2147483647, -2}};
    const uint32_t ops[] = {VMOp::Add, VMOp::Sub, VMOp::Mul, VMOp::Div, VMOp::Rem, VMOp::Mod};
    int checked = 0;
    for (const Shape& shape : shapes) {
        for (const Right right : {Right::Short, Right::Int, Right::Double, Right::Variable}) {
            for (const Operands& o : operands) {
                if (right != Right::Double && right != Right::Variable && std::trunc(o.r) != o.r)
                    continue;
                for (const uint32_t op : ops) {
                    SCOPED_TRACE(std::string(shape.name) + ", right kind " + std::to_string(int(right)) + ", op " +
                                 std::to_string(op) + ", " + std::to_string(o.l) + " and " + std::to_string(o.r));
                    Asm a;
                    StoreReal(a, kLeft, o.l);
                    StoreReal(a, kRight, o.r);
                    shape.build(a, op, right, o.l, o.r);
                    a.Ret();
                    BeginAnotherPass();   // a pass for each case: a division by zero ends the game
                    errors.Clear();
                    ScriptValue result = Run(a);
                    double expected = 0;
                    const bool computes = Expected(op, o.l, o.r, expected);
                    ASSERT_TRUE(result.Is(ValueKind::Real)) << result.Kind();
                    if (computes) {
                        EXPECT_TRUE(SameBits(result.real, expected)) << result.real << " against " << expected;
                        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
                    } else {
                        EXPECT_EQ(result.real, 0.0);
                        ASSERT_EQ(errors.Texts().size(), 1u);
                        EXPECT_NE(errors.Texts()[0].find(ZeroText(op)), std::string::npos) << errors.Texts()[0];
                    }
                    result.Release();
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 600);
}

// A left operand that is not a real leaves the inline shapes to the handler: its value and report.
TEST_F(VMInlineArithmeticTest, ALeftOperandOtherThanARealTakesTheGeneralPath)
{
    {
        Asm a;
        a.PushL(9).Conv(VMType::Long, VMType::Variable).PopV(-7, kLeft);
        a.PushLocal(kLeft).PushShort(4).Op(VMOp::Mod, VMType::Int, VMType::Variable).Ret();
        ScriptValue result = Run(a);
        ASSERT_TRUE(result.Is(ValueKind::Int64));
        EXPECT_EQ(result.i64, 1);
    }
    {
        Asm a;
        a.PushS(String("7")).Conv(VMType::String, VMType::Variable).PopV(-7, kLeft);
        a.PushLocal(kLeft).PushD(2).Op(VMOp::Div, VMType::Double, VMType::Variable).Ret();
        errors.Clear();
        ScriptValue result = Run(a);
        ASSERT_EQ(errors.Texts().size(), 1u);
        EXPECT_NE(errors.Texts()[0].find("DoDiv :: Execution Engine - Cannot operate on string type"), std::string::npos)
            << errors.Texts()[0];
        result.Release();
    }
}

// An int constant made a variable (a constant argument): a real of the same value, from a short
// push and a full one, at the ends of their ranges; the first as a branch's target too, where the
// conversion runs alone.
TEST_F(VMInlineArithmeticTest, AnIntConstantMadeAVariableIsARealOfItsValue)
{
    for (const int32_t value : {0, 1, -1, 32767, -32768, 65536, 2147483647, -2147483647 - 1}) {
        for (const bool intoTheMiddle : {false, true}) {
            SCOPED_TRACE(std::to_string(value) + (intoTheMiddle ? ", the conversion a branch's target" : ""));
            Asm a;
            if (value >= -32768 && value <= 32767)
                a.PushShort(static_cast<int16_t>(value));
            else
                a.PushI(value);
            if (intoTheMiddle) {
                const int32_t jump = a.BranchLater(VMOp::Branch);
                a.Patch(jump, a.Here());
            }
            a.Conv(VMType::Int, VMType::Variable).Ret();
            const ScriptValue result = Run(a);
            ASSERT_TRUE(result.Is(ValueKind::Real));
            EXPECT_EQ(result.real, static_cast<double>(value));
        }
    }
}

// Elements of a local array written and read by index (conv.v.i of a real index), the values
// discarded by popz.v: the values, the copy a shared array takes before a write, rows that grow,
// and the index errors, as the handlers give them.
class VMLocalArrayTest : public VMInlineArithmeticTest {
public:
    static constexpr uint32_t kElement = kVMVarInstanceInWord;   // an index on the stack
    // The index as an int: from a local (the shape of a loop over an array) or a pushed real.
    static void PushIndex(Asm& a, double index, bool fromLocal)
    {
        if (fromLocal) {
            StoreReal(a, kOut, index);
            a.PushLocal(kOut);
        } else {
            a.PushD(index).Conv(VMType::Double, VMType::Variable);
        }
        a.Conv(VMType::Variable, VMType::Int);
    }
    // a[index] = value, both reals.
    static void Write(Asm& a, int32_t local, double index, double value, bool fromLocal = false)
    {
        a.PushD(value).Conv(VMType::Double, VMType::Variable);
        PushIndex(a, index, fromLocal);
        a.PopV(-7, local, VMType::Variable, kElement);
    }
    static void Read(Asm& a, int32_t local, double index, bool fromLocal = false)
    {
        PushIndex(a, index, fromLocal);
        a.PushV(-7, local, kElement);
    }
};

TEST_F(VMLocalArrayTest, ElementsWrittenAndReadByIndexKeepTheirValuesAndCopies)
{
    Asm a;
    for (int i = 0; i < 40; ++i) Write(a, kLeft, i, i * 1.5, i % 2 == 0);   // each one past the end
    a.PushLocal(kLeft).PopV(-7, kRight);                             // kRight shares kLeft's array
    Write(a, kRight, 3, 99);                                         // kRight takes its own copy
    Write(a, kRight, 4, 50);                                         // and then writes its own
    Write(a, kLeft, ArrayIndex_Pack(2, 1), 7);                       // a new row: the handler
    const std::vector<std::pair<int32_t, int32_t>> reads = {
        {kLeft, 3}, {kRight, 3}, {kLeft, 39}, {kLeft, ArrayIndex_Pack(2, 1)}, {kLeft, ArrayIndex_Pack(2, 0)},
        {kRight, 4}, {kLeft, 4}};
    Read(a, reads[0].first, reads[0].second);
    for (size_t i = 1; i < reads.size(); ++i) {
        Read(a, reads[i].first, reads[i].second, i % 2 == 0);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    }
    Read(a, kRight, 5);
    a.PopZ(VMType::Variable);
    a.Ret();
    // A first run prepares the code; the second must give back every block it takes.
    CCode code(Add(a), 0);
    ScriptValue warm = ScriptValue::MakeUndefined();
    VM_Execute(code, self, other, &warm, nullptr, 0, nullptr, nullptr);
    warm.Release();
    const uint64_t blocksBefore = BlocksInUse();
    errors.Clear();
    ScriptValue result = ScriptValue::MakeUndefined();
    VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
    ASSERT_TRUE(result.Is(ValueKind::Real));
    // a[3] b[3] a[39] a[2,1] a[2,0] (a grown row reads 0) b[4] a[4]
    EXPECT_EQ(result.real, 4.5 + 99 + 39 * 1.5 + 7 + 0 + 50 + 6);
    EXPECT_EQ(BlocksInUse(), blocksBefore);
    EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
}

TEST_F(VMLocalArrayTest, IndicesOutsideTheArrayAndUnsetElementsAreReportedByTheHandlers)
{
    struct Case {
        const char* name;
        std::function<void(Asm&)> build;   // leaves one variable on top
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a read past the row's end",
         [](Asm& a) {
             Write(a, kLeft, 0, 1);
             Read(a, kLeft, 1);
         },
         "Push :: Execution Error - Variable Index [0,1]"},
        {"a read past the row's end by a local index",
         [](Asm& a) {
             Write(a, kLeft, 0, 1, true);
             Read(a, kLeft, 1, true);
         },
         "Push :: Execution Error - Variable Index [0,1]"},
        {"an element read by a local index that holds a string",
         [](Asm& a) {
             Write(a, kLeft, 0, 1);
             a.PushS(0).Conv(VMType::String, VMType::Variable).PopV(-7, kOut);
             a.PushLocal(kOut).Conv(VMType::Variable, VMType::Int).PushV(-7, kLeft, kElement);
         },
         nullptr},
        {"a read of a negative index",
         [](Asm& a) {
             Write(a, kLeft, 0, 1);
             Read(a, kLeft, -1);
         },
         "Push :: Execution Error - Variable Index"},
        {"a read of a local that is not an array",
         [](Asm& a) {
             StoreReal(a, kLeft, 4);
             Read(a, kLeft, 0);
         },
         "trying to index a variable which is not an array"},
        {"a write of a negative index leaves the array as it was",
         [](Asm& a) {
             Write(a, kLeft, 0, 1);
             Write(a, kLeft, -2, 5);
             Read(a, kLeft, 0);
         },
         nullptr},
        {"a conv of a string index",
         [](Asm& a) {
             Write(a, kLeft, 0, 1);
             a.PushS(0).Conv(VMType::String, VMType::Variable).Conv(VMType::Variable, VMType::Int);
             a.PushV(-7, kLeft, kElement);
         },
         nullptr},
    };
    String("0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        c.build(a);
        a.Ret();
        BeginAnotherPass();   // a pass for each case: an error ends the game
        errors.Clear();
        ScriptValue result = Run(a);
        if (c.error) {
            ASSERT_EQ(errors.Texts().size(), 1u);
            EXPECT_NE(errors.Texts()[0].find(c.error), std::string::npos) << errors.Texts()[0];
        } else {
            EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
            EXPECT_EQ(result.real, 1.0);
        }
        result.Release();
    }
}

// The element at an index the code computes (arithmetic of a variable and a local or an int
// constant, then conv.v.i), which one group reads at once: the value for each operator, the
// truncation toward zero, a text element's copy, and where the group leaves the read to the
// handlers, their reports. Each run as the instructions one by one give it too (every instruction
// through its handler).
TEST_F(VMLocalArrayTest, ElementsAtAComputedIndexAreReadAsTheInstructionsOneByOneReadThem)
{
    struct Case {
        const char* name;
        double left;   // NaN: the left operand is a text
        Right right;
        double r;
        uint32_t opcode;
        double expected;   // NaN: the text element; unused where an error is expected
        const char* error;
    };
    constexpr double kText = std::nan("");
    const std::vector<Case> cases = {
        {"a local less a local", 7, Right::Variable, 3, VMOp::Sub, 4 * 1.5, nullptr},
        {"a local plus a local", 2, Right::Variable, 6, VMOp::Add, 8 * 1.5, nullptr},
        {"a local plus a constant", 2, Right::Short, 5, VMOp::Add, 7 * 1.5, nullptr},
        {"a local less a full-width constant", 9, Right::Int, 1, VMOp::Sub, 8 * 1.5, nullptr},
        {"a fraction truncated", 3.75, Right::Variable, 1.5, VMOp::Add, 5 * 1.5, nullptr},
        {"a small negative truncated toward zero", 0.25, Right::Variable, 0.75, VMOp::Sub, 0, nullptr},
        {"a text element", 12, Right::Short, 2, VMOp::Sub, kText, nullptr},
        {"a local mod a constant", 23, Right::Short, 10, VMOp::Mod, 3 * 1.5, nullptr},
        {"a fraction mod a constant", 9.5, Right::Short, 4, VMOp::Mod, 1 * 1.5, nullptr},
        {"a local mod a local", 17, Right::Variable, 7, VMOp::Mod, 3 * 1.5, nullptr},
        {"a local times a constant", 3, Right::Short, 2, VMOp::Mul, 6 * 1.5, nullptr},
        {"a local over a local", 9, Right::Variable, 2, VMOp::Div, 4 * 1.5, nullptr},
        {"a local div a constant", 19, Right::Int, 2, VMOp::Rem, 9 * 1.5, nullptr},
        {"a mod by zero", 5, Right::Short, 0, VMOp::Mod, 0, "DoMod :: Divide by zero"},
        {"a div by a local zero", 5, Right::Variable, 0, VMOp::Rem, 0, "DoRem :: Divide by zero"},
        {"past the row's end", 9, Right::Short, 2, VMOp::Add, 0, "Push :: Execution Error - Variable Index [0,11]"},
        {"a negative index", 1, Right::Variable, 3, VMOp::Sub, 0, "Push :: Execution Error - Variable Index"},
        {"a text on the left", kText, Right::Short, 1, VMOp::Add, 0, "DoAdd :: Execution Error"},
    };
    const uint32_t ten = String("ten");
    const auto build = [ten](Asm& a, const Case& c) {
        for (int i = 0; i < 10; ++i) Write(a, kLeft, i, i * 1.5);
        a.PushS(ten).Conv(VMType::String, VMType::Variable);
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PopV(-7, kLeft, VMType::Variable, kElement);
        if (std::isnan(c.left))
            a.PushS(ten).Conv(VMType::String, VMType::Variable).PopV(-7, kOut);
        else
            StoreReal(a, kOut, c.left);
        if (c.right == Right::Variable)
            StoreReal(a, kRight, c.r);
        a.PushLocal(kOut);
        PushRight(a, c.right, c.r);
        a.Op(c.opcode, RightType(c.right), VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PushV(-7, kLeft, kElement).Ret();
    };
    const auto run = [this](const Asm& a, bool oneByOne) {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        CCode code(Add(a), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        GroupedRun outcome;
        outcome.value = result.Is(ValueKind::Real) ? std::to_string(result.real) : TextOf(result);
        result.Release();
        outcome.errors = errors.Texts();
        outcome.grouped = UsesForm(*code.bytecode, VMForm::ComputedIndexElement);
        return outcome;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        build(a, c);
        const GroupedRun grouped = run(a, false);
        const GroupedRun oneByOne = run(a, true);
        const std::string expected = std::isnan(c.expected) ? std::string("ten") : std::to_string(c.expected);
        ExpectAsOneByOne(grouped, oneByOne, c.error, &expected);
    }
}

// What an array holds, row by row: reals by their shortest text, texts quoted.
std::string ArrayText(const ScriptValue& value)
{
    if (!value.Is(ValueKind::Array) || value.arr == nullptr)
        return "<not an array>";
    std::string text;
    for (int32_t row = 0; row < value.arr->rowCount; ++row) {
        text += "[";
        const CountedArrayRow& r = value.arr->rows[row];
        for (int32_t column = 0; column < r.length; ++column) {
            const ScriptValue& element = r.values[column];
            if (element.Is(ValueKind::Real)) {
                char number[32];
                std::snprintf(number, sizeof number, "%.17g", element.real);
                text += number;
            } else if (element.Is(ValueKind::String)) {
                text += std::string("'") + ScriptValue_GetText(element) + "'";
            } else {
                text += "<kind " + std::to_string(element.Kind()) + ">";
            }
            text += column + 1 < r.length ? " " : "";
        }
        text += "]";
    }
    return text;
}

// An element at a computed index (j - gap, as a sort's inner loop reads it) taken at once by what
// follows it: compared with a local and branched on (a[j - gap] > t), or stored over an element at
// a local's index (a[j] = a[j - gap]). Each case runs with the loop's forms and again with every
// instruction through its handler: the same answer or array, the same reports, and the group
// chosen. The array holds i * 1.5 at 0 to 9, a text at 10, and a second row of three.
TEST_F(VMLocalArrayTest, AnElementAtAComputedIndexComparedOrStoredIsWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kShared = 100003;   // local slot 3: the destination of a store, or the bound
    constexpr int32_t kTarget = 100004;   // local slot 4: the index a store writes at
    constexpr double kText = std::nan("");
    enum class Taker { Compare, Store };
    struct Case {
        const char* name;
        Taker taker;
        double j;          // the index is j - gap
        double gap;
        double bound;      // compare: the local's value (NaN: a text); store: the index written
        uint32_t kind;     // compare: the kind; store: unused
        uint32_t branch;   // compare: bt or bf; store: 1 when the destination shares the source's array
        bool returnShared; // store: the destination's array is the result, else the source's
        const char* expected;   // the answer ("jumps" / "goes on") or the array's text
        const char* error;
    };
    const double second = ArrayIndex_Pack(1, 0);
    const std::vector<Case> cases = {
        {"greater, on false, goes on", Taker::Compare, 7, 3, 5.5, VMCompare::Greater, VMOp::BranchFalse, false, "goes on", nullptr},
        {"greater, on false, jumps", Taker::Compare, 7, 3, 6.5, VMCompare::Greater, VMOp::BranchFalse, false, "jumps", nullptr},
        {"greater, on true, jumps", Taker::Compare, 7, 3, 5.5, VMCompare::Greater, VMOp::BranchTrue, false, "jumps", nullptr},
        {"less, on false", Taker::Compare, 2, 1, 3, VMCompare::Less, VMOp::BranchFalse, false, "goes on", nullptr},
        {"less or equal at equal", Taker::Compare, 4, 2, 3, VMCompare::LessEqual, VMOp::BranchTrue, false, "jumps", nullptr},
        {"greater or equal below", Taker::Compare, 4, 2, 3.25, VMCompare::GreaterEqual, VMOp::BranchTrue, false, "goes on", nullptr},
        {"equal within the tolerance", Taker::Compare, 4, 2, 3 + 1e-12, VMCompare::Equal, VMOp::BranchTrue, false, "jumps", nullptr},
        {"not equal", Taker::Compare, 4, 2, 3, VMCompare::NotEqual, VMOp::BranchFalse, false, "jumps", nullptr},
        {"an element in the second row", Taker::Compare, second + 2, 1, 100.5, VMCompare::Greater, VMOp::BranchTrue, false, "jumps", nullptr},
        {"a text element against a real", Taker::Compare, 12, 2, 1, VMCompare::Equal, VMOp::BranchTrue, false, nullptr, nullptr},
        {"a real element against a text", Taker::Compare, 4, 2, kText, VMCompare::Equal, VMOp::BranchTrue, false, nullptr, nullptr},
        {"compare past the row's end", Taker::Compare, 13, 1, 1, VMCompare::Greater, VMOp::BranchFalse, false, nullptr,
         "Push :: Execution Error - Variable Index [0,12]"},
        {"compare at a negative index", Taker::Compare, 1, 3, 1, VMCompare::Greater, VMOp::BranchFalse, false, nullptr,
         "Push :: Execution Error - Variable Index"},
        {"a store within the row", Taker::Store, 7, 3, 9, 0, 0, false, "[0 1.5 3 4.5 6 7.5 9 10.5 12 6 'ten'][100 101 102]", nullptr},
        {"a store onto itself", Taker::Store, 5, 0, 5, 0, 0, false, "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store one past the row's end", Taker::Store, 3, 1, 11, 0, 0, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten' 3][100 101 102]", nullptr},
        {"a store from the second row to the first", Taker::Store, second + 3, 1, 0, 0, 0, false,
         "[102 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store of the text element", Taker::Store, 11, 1, 0, 0, 0, false,
         "['ten' 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store over the text element", Taker::Store, 3, 1, 10, 0, 0, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 3][100 101 102]", nullptr},
        {"a store at a fraction truncated", Taker::Store, 3, 1, 4.75, 0, 0, false,
         "[0 1.5 3 4.5 3 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store to a shared array leaves the source as it was", Taker::Store, 3, 1, 0, 0, 1, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store to a shared array writes the destination's own copy", Taker::Store, 3, 1, 0, 0, 1, true,
         "[3 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a store read past the row's end", Taker::Store, 14, 1, 0, 0, 0, false, nullptr,
         "Push :: Execution Error - Variable Index [0,13]"},
        {"a store at a negative index leaves the array as it was", Taker::Store, 3, 1, -1, 0, 0, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
    };
    const uint32_t ten = String("ten");
    const uint32_t goesOn = String("goes on");
    const uint32_t jumps = String("jumps");
    const auto build = [ten, goesOn, jumps, second](Asm& a, const Case& c) {
        for (int i = 0; i < 10; ++i) Write(a, kLeft, i, i * 1.5);
        a.PushS(ten).Conv(VMType::String, VMType::Variable);
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PopV(-7, kLeft, VMType::Variable, kElement);
        for (int i = 0; i < 3; ++i) Write(a, kLeft, second + i, 100 + i);
        StoreReal(a, kOut, c.j);
        StoreReal(a, kRight, c.gap);
        const auto computedElement = [&a] {
            a.PushLocal(kOut).PushLocal(kRight).Op(VMOp::Sub, VMType::Variable, VMType::Variable);
            a.Conv(VMType::Variable, VMType::Int).PushV(-7, kLeft, kElement);
        };
        if (c.taker == Taker::Compare) {
            if (std::isnan(c.bound))
                a.PushS(ten).Conv(VMType::String, VMType::Variable).PopV(-7, kShared);
            else
                StoreReal(a, kShared, c.bound);
            computedElement();
            a.PushLocal(kShared).Set(VMType::Variable, VMType::Variable, c.kind);
            const int32_t jump = a.BranchLater(c.branch);
            a.PushS(goesOn).Conv(VMType::String, VMType::Variable).Ret();
            a.Patch(jump, a.Here());
            a.PushS(jumps).Conv(VMType::String, VMType::Variable).Ret();
            return;
        }
        const int32_t destination = c.branch != 0 ? kShared : kLeft;
        if (c.branch != 0)
            a.PushLocal(kLeft).PopV(-7, kShared);
        StoreReal(a, kTarget, c.bound);
        computedElement();
        a.PushLocal(kTarget).Conv(VMType::Variable, VMType::Int).PopV(-7, destination, VMType::Variable, kElement);
        a.PushLocal(c.returnShared ? kShared : kLeft).Ret();
    };
    const auto run = [this](const Asm& a, const Case& c, bool oneByOne) {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        constexpr int32_t kLocals = 5;
        CCode code(Add(a, kLocals), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        GroupedRun outcome;
        if (result.Is(ValueKind::Array))
            outcome.value = ArrayText(result);
        else if (result.Is(ValueKind::String))
            outcome.value = TextOf(result);
        else
            outcome.value = "<kind " + std::to_string(result.Kind()) + ">";
        result.Release();
        outcome.errors = errors.Texts();
        const uint8_t form = c.taker == Taker::Compare ? VMForm::ComputedIndexCompareBranch : VMForm::ComputedIndexElementCopy;
        outcome.grouped = UsesForm(*code.bytecode, form);
        return outcome;
    };
    ExpectEveryCaseAsOneByOne(cases, build, run);
}

// An element at a computed index stored to a local (k = keys[r mod n], a ring of map keys): one
// group reads the element, its index a remainder taken as an int where the counter is whole, and
// the store that follows gives the local's old text its count back. Each case runs with the loop's
// forms and again with every instruction through its handler: the same value, the same reports,
// the group chosen, and every block given back. The array holds i * 1.5 at 0 to 9, a constant text
// at 10, a text it alone holds at 11, and a second row of three.
TEST_F(VMLocalArrayTest, AnElementAtAComputedIndexStoredToALocalIsWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kDestination = 100003;   // local slot 3
    constexpr int32_t kCounter = 100004;       // local slot 4: a loop's counter
    constexpr int32_t kBeyond = 100009;        // a slot past the frame's five cells
    constexpr int32_t kLoopPasses = 30;
    // What the left operand or the destination holds before the group runs.
    enum class Fill { Real, Text, OwnText, Int64, Unset, Array, SameText };
    struct Case {
        const char* name;
        Fill left;
        double l;
        Right right;
        double r;
        uint32_t opcode;
        Fill destination;     // what the destination local holds first (Unset: never stored)
        int32_t destinationId;
        bool loop;            // the group runs kLoopPasses times with the counter as its left operand
        const char* expected; // the destination's value as the run returns it; null: only the paths compared
        const char* error;
    };
    const double second = ArrayIndex_Pack(1, 0);
    const std::vector<Case> cases = {
        {"a text key over a real", Fill::Real, 22, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination, false, "ten", nullptr},
        {"a text key over a text the local alone holds", Fill::Real, 23, Right::Short, 12, VMOp::Mod, Fill::OwnText,
         kDestination, false, "eleven", nullptr},
        {"a text key over the same text", Fill::Real, 34, Right::Short, 12, VMOp::Mod, Fill::SameText, kDestination, false,
         "ten", nullptr},
        {"a text key over a shared text", Fill::Real, 11, Right::Int, 100000, VMOp::Mod, Fill::Text, kDestination, false,
         "eleven", nullptr},
        {"a real over a text the local alone holds", Fill::Real, 15, Right::Short, 12, VMOp::Mod, Fill::OwnText, kDestination,
         false, "4.500000", nullptr},
        {"a real over a local never stored", Fill::Real, 5, Right::Int, 100000, VMOp::Mod, Fill::Unset, kDestination, false,
         "7.500000", nullptr},
        {"a zero remainder of a negative", Fill::Real, -24, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination, false,
         "0.000000", nullptr},
        {"a fraction mod a constant", Fill::Real, 9.5, Right::Short, 4, VMOp::Mod, Fill::Text, kDestination, false,
         "1.500000", nullptr},
        {"a counter at 2^31 mod a constant", Fill::Real, 2147483648.0, Right::Short, 12, VMOp::Mod, Fill::Text, kDestination,
         false, "12.000000", nullptr},
        {"a negative fraction mod a constant", Fill::Real, -0.75, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination, false,
         "0.000000", nullptr},
        {"a fraction just under a multiple", Fill::Real, 23.999, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination,
         false, "eleven", nullptr},
        {"a negative fraction past the row's start", Fill::Real, -13.5, Right::Short, 12, VMOp::Mod, Fill::Real,
         kDestination, false, nullptr, "Push :: Execution Error - Variable Index"},
        {"a local plus a constant", Fill::Real, 7, Right::Short, 3, VMOp::Add, Fill::OwnText, kDestination, false, "ten",
         nullptr},
        {"a local less a local", Fill::Real, 13, Right::Variable, 2, VMOp::Sub, Fill::Text, kDestination, false, "eleven",
         nullptr},
        {"an element in the second row", Fill::Real, second, Right::Short, 2, VMOp::Add, Fill::Text, kDestination, false,
         "102.000000", nullptr},
        {"a mod by zero", Fill::Real, 5, Right::Short, 0, VMOp::Mod, Fill::Text, kDestination, false, nullptr,
         "DoMod :: Divide by zero"},
        {"a negative remainder", Fill::Real, -13, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination, false, nullptr,
         "Push :: Execution Error - Variable Index"},
        {"past the row's end", Fill::Real, 13, Right::Short, 100, VMOp::Mod, Fill::Text, kDestination, false, nullptr,
         "Push :: Execution Error - Variable Index [0,13]"},
        {"an int64 on the left", Fill::Int64, 22, Right::Short, 12, VMOp::Mod, Fill::Text, kDestination, false, "ten", nullptr},
        {"a text on the left", Fill::Text, 0, Right::Short, 12, VMOp::Mod, Fill::Real, kDestination, false, nullptr,
         "DoMod :: Execution Engine - Cannot operate on string type"},
        {"an array in the destination", Fill::Real, 22, Right::Short, 12, VMOp::Mod, Fill::Array, kDestination, false, "ten",
         nullptr},
        {"the array itself as the destination", Fill::Real, 23, Right::Short, 12, VMOp::Mod, Fill::Unset, kLeft, false,
         "eleven", nullptr},
        {"the index's own local as the destination", Fill::Real, 22, Right::Short, 12, VMOp::Mod, Fill::Real, kOut, false,
         "ten", nullptr},
        {"a slot past the frame's cells", Fill::Real, 22, Right::Short, 12, VMOp::Mod, Fill::Unset, kBeyond, false, nullptr,
         "Variable index 9 is out of range"},
        {"a ring read in a loop", Fill::Real, 0, Right::Short, 12, VMOp::Mod, Fill::OwnText, kDestination, true, "eleven",
         nullptr},
    };
    const uint32_t ten = String("ten");
    const uint32_t ele = String("ele");
    const uint32_t ven = String("ven");
    const uint32_t old = String("old");
    const auto joined = [](Asm& a, uint32_t left, uint32_t right) {
        a.PushS(left).Conv(VMType::String, VMType::Variable).PushS(right).Conv(VMType::String, VMType::Variable);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable);
    };
    const auto build = [&](Asm& a, const Case& c) {
        for (int i = 0; i < 10; ++i) Write(a, kLeft, i, i * 1.5);
        a.PushS(ten).Conv(VMType::String, VMType::Variable);
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PopV(-7, kLeft, VMType::Variable, kElement);
        joined(a, ele, ven);
        a.PushD(11).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PopV(-7, kLeft, VMType::Variable, kElement);
        for (int i = 0; i < 3; ++i) Write(a, kLeft, second + i, 100 + i);
        switch (c.destination) {
        case Fill::Real: StoreReal(a, c.destinationId, 1); break;
        case Fill::Text: a.PushS(old).Conv(VMType::String, VMType::Variable).PopV(-7, c.destinationId); break;
        case Fill::OwnText: joined(a, ele, old); a.PopV(-7, c.destinationId); break;
        case Fill::Array: Write(a, c.destinationId, 0, 5); break;
        case Fill::SameText: Read(a, kLeft, 10); a.PopV(-7, c.destinationId); break;
        default: break;
        }
        switch (c.left) {
        case Fill::Real: StoreReal(a, kOut, c.l); break;
        case Fill::Text: a.PushS(ten).Conv(VMType::String, VMType::Variable).PopV(-7, kOut); break;
        case Fill::Int64: a.PushL(static_cast<int64_t>(c.l)).Conv(VMType::Long, VMType::Variable).PopV(-7, kOut); break;
        default: break;
        }
        if (c.right == Right::Variable)
            StoreReal(a, kRight, c.r);
        const int32_t left = c.loop ? kCounter : kOut;
        int32_t loop = 0;
        int32_t exit = 0;
        if (c.loop) {
            StoreReal(a, kCounter, 0);
            loop = a.Here();
            a.PushLocal(kCounter).PushI(kLoopPasses).Set(VMType::Int, VMType::Variable, VMCompare::Less);
            exit = a.BranchLater(VMOp::BranchFalse);
        }
        a.PushLocal(left);
        PushRight(a, c.right, c.r);
        a.Op(c.opcode, RightType(c.right), VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PushV(-7, kLeft, kElement).PopV(-7, c.destinationId);
        if (c.loop) {
            // The last pass reads at 29 mod 12 = 5; one more read at 23 mod 12 = 11 ends on a text.
            a.PushLocal(kCounter).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kCounter);
            a.Branch(VMOp::Branch, loop);
            a.Patch(exit, a.Here());
            StoreReal(a, kCounter, 23);
            a.PushLocal(kCounter).PushShort(12).Op(VMOp::Mod, VMType::Int, VMType::Variable).Conv(VMType::Variable, VMType::Int);
            a.PushV(-7, kLeft, kElement).PopV(-7, c.destinationId);
        }
        // A slot the store cannot reach is not read back: its one report is the store's.
        a.PushLocal(c.destinationId == kBeyond ? kOut : c.destinationId).Ret();
    };
    const auto run = [this](const Asm& a, const Case& c, bool oneByOne) {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        constexpr int32_t kLocals = 5;
        CCode code(Add(a, kLocals), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        GroupedRun outcome;
        // Where no error ends the game, a first run prepares the code and the second must give back
        // every block it takes.
        uint64_t blocksBefore = 0;
        if (!c.error) {
            ScriptValue warm = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &warm, nullptr, 0, nullptr, nullptr);
            warm.Release();
            blocksBefore = vm_test::BlocksInUse();
        }
        ScriptValue result = ScriptValue::MakeUndefined();
        VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
        outcome.value = result.Is(ValueKind::Real) ? std::to_string(result.real) : TextOf(result);
        result.Release();
        if (!c.error) {
            EXPECT_EQ(vm_test::BlocksInUse(), blocksBefore) << (oneByOne ? "one by one" : "grouped");
        }
        outcome.errors = errors.Texts();
        outcome.grouped = UsesForm(*code.bytecode, VMForm::ComputedIndexElement);
        return outcome;
    };
    ExpectEveryCaseAsOneByOne(cases, build, run);
}

// An array whose owner gave it up while another local held it has no owner: the next write through
// that local, which alone holds it, claims it as the handler's write does, so a write through it
// after a copy is made is seen through the copy as well. With the index from a local and from the
// stack, each run with the loop's forms and with every instruction through its handler.
TEST_F(VMLocalArrayTest, AWriteClaimsAnArrayLeftWithoutOwnerAsTheHandlersWriteDoes)
{
    constexpr int32_t kCopy = 100003;   // local slot 3
    for (const bool fromLocal : {true, false}) {
        SCOPED_TRACE(fromLocal ? "index from a local" : "index from the stack");
        Asm a;
        for (int i = 0; i < 3; ++i) Write(a, kLeft, i, i + 1);
        a.PushLocal(kLeft).PopV(-7, kRight);
        StoreReal(a, kLeft, 0);
        Write(a, kRight, 1, 5, fromLocal);
        a.PushLocal(kRight).PopV(-7, kCopy);
        Write(a, kRight, 2, 7, fromLocal);
        a.PushLocal(kCopy).Ret();
        std::vector<std::string> texts;
        for (const bool oneByOne : {false, true}) {
            CCode code(Add(a), 0);
            if (oneByOne)
                UseHandlersOnly(*code.bytecode);
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            texts.push_back(ArrayText(result));
            result.Release();
        }
        EXPECT_EQ(texts[0], texts[1]);
        EXPECT_EQ(texts[0], "[1 5 7]");
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts()[0];
    }
}

class VMAppendTest : public VMInlineArithmeticTest {
public:
    // A text the run makes (so the local alone holds it), stored in `local`.
    void StoreJoined(Asm& a, int32_t local, const std::string& left, const std::string& right)
    {
        a.PushS(String(left)).Conv(VMType::String, VMType::Variable);
        a.PushS(String(right)).Conv(VMType::String, VMType::Variable);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, local);
    }
    static void Append(Asm& a, int32_t local, uint32_t constant)
    {
        a.PushLocal(local).PushS(constant).Op(VMOp::Add, VMType::String, VMType::Variable).PopV(-7, local);
    }
};

TEST_F(VMAppendTest, AppendsToATextALocalAloneHoldsGiveTheJoinedTextAndLeakNothing)
{
    const uint32_t piece = String("ab");
    const uint32_t euro = String("\xE2\x82\xAC");
    Asm a;
    StoreJoined(a, kLeft, "x", "y");
    for (int i = 0; i < 40; ++i) Append(a, kLeft, i % 4 == 3 ? euro : piece);
    a.PushLocal(kLeft).Ret();
    std::string expected = "xy";
    for (int i = 0; i < 40; ++i) expected += i % 4 == 3 ? "\xE2\x82\xAC" : "ab";
    CCode code(Add(a), 0);
    ScriptValue warm = ScriptValue::MakeUndefined();
    VM_Execute(code, self, other, &warm, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(TextOf(warm), expected);
    const uint64_t blocksBefore = BlocksInUse();
    ScriptValue result = ScriptValue::MakeUndefined();
    VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
    ASSERT_TRUE(result.Is(ValueKind::String));
    EXPECT_EQ(result.str->length, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(TextOf(result), expected);
    EXPECT_EQ(BlocksInUse(), blocksBefore);
    EXPECT_TRUE(errors.Texts().empty());
}

// A text another variable shares, or a constant's own record, is never written: the append makes
// a new text and the other holder keeps what it had.
TEST_F(VMAppendTest, ASharedTextIsNotWrittenByAnAppend)
{
    const uint32_t piece = String("++");
    const uint32_t start = String("start");
    {
        Asm a;
        StoreJoined(a, kLeft, "sha", "red");
        a.PushLocal(kLeft).PopV(-7, kRight);   // both locals hold one text
        Append(a, kLeft, piece);
        a.PushLocal(kRight).PushS(String("|")).Op(VMOp::Add, VMType::String, VMType::Variable);
        a.PushLocal(kLeft).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        EXPECT_EQ(TextOf(Run(a)), "shared|shared++");
    }
    {
        Asm a;
        a.PushS(start).Conv(VMType::String, VMType::Variable).PopV(-7, kLeft);
        Append(a, kLeft, piece);
        Append(a, kLeft, piece);
        a.PushS(start).Conv(VMType::String, VMType::Variable).PushLocal(kLeft);
        a.Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
        EXPECT_EQ(TextOf(Run(a)), "startstart++++");
    }
    {
        // A local that holds a real: the handler's string report.
        Asm a;
        StoreReal(a, kLeft, 3);
        Append(a, kLeft, piece);
        a.PushLocal(kLeft).Ret();
        errors.Clear();
        ScriptValue result = Run(a);
        EXPECT_EQ(errors.Texts().size(), 1u);
        result.Release();
    }
}

}  // namespace

// Two locals' arithmetic whose result stays pushed (x * y added to what follows), a local compared
// with an int constant and branched on, and a loop's way back onto that compare: each case run with
// the loop's forms and again with every instruction through its handler must give the same answer
// and the same reports, and the loop's forms must have chosen the group.
TEST_F(VMInlineArithmeticTest, TwoLocalsArithmeticAndALocalAgainstAConstantAreWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kUnstored = 100003;   // local slot 3, never stored
    constexpr int32_t kBeyond = 100009;     // a slot past the frame's five cells
    enum class Shape { Arithmetic, Compare, Loop };
    // How a local is filled before the group runs.
    enum class Fill { Real, Text, Int64, Unset };
    struct Case {
        const char* name;
        Shape shape;
        Fill left;
        double l;            // arithmetic and compare: the left local; loop: the step
        Fill right;          // arithmetic: the right local; loop: the counter's start
        double r;            // arithmetic: the right local; compare: the constant; loop: the start
        uint32_t op;         // arithmetic: the opcode; compare and loop: the compare kind
        uint32_t branch;     // compare: bt or bf
        int32_t leftSlot;    // the left local's id
        const char* expected;   // the answer as Describe gives it; null where only the paths are compared
        const char* error;
    };
    const std::vector<Case> cases = {
        {"add", Shape::Arithmetic, Fill::Real, 7.5, Fill::Real, 2, VMOp::Add, 0, kLeft, "real 9.75", nullptr},
        {"sub", Shape::Arithmetic, Fill::Real, 7.5, Fill::Real, 2, VMOp::Sub, 0, kLeft, "real 5.75", nullptr},
        {"mul", Shape::Arithmetic, Fill::Real, -3, Fill::Real, 0.5, VMOp::Mul, 0, kLeft, "real -1.25", nullptr},
        {"div", Shape::Arithmetic, Fill::Real, 1, Fill::Real, 4, VMOp::Div, 0, kLeft, "real 0.5", nullptr},
        {"rem", Shape::Arithmetic, Fill::Real, -7.5, Fill::Real, 2, VMOp::Rem, 0, kLeft, "real -2.75", nullptr},
        {"mod", Shape::Arithmetic, Fill::Real, -7.5, Fill::Real, 2, VMOp::Mod, 0, kLeft, "real -1.25", nullptr},
        {"mod by zero", Shape::Arithmetic, Fill::Real, 5, Fill::Real, 0, VMOp::Mod, 0, kLeft, nullptr,
         "DoMod :: Divide by zero"},
        {"rem by a fraction truncated to zero", Shape::Arithmetic, Fill::Real, 5, Fill::Real, 0.5, VMOp::Rem, 0, kLeft,
         nullptr, "DoRem :: Divide by zero"},
        {"the same local twice", Shape::Arithmetic, Fill::Real, 3, Fill::Real, 3, VMOp::Mul, 0, kRight, "real 9.25", nullptr},
        {"a text on the left", Shape::Arithmetic, Fill::Text, 0, Fill::Real, 2, VMOp::Mul, 0, kLeft, nullptr, nullptr},
        {"a text on the right", Shape::Arithmetic, Fill::Real, 2, Fill::Text, 0, VMOp::Add, 0, kLeft, nullptr, nullptr},
        {"an int64 on the left", Shape::Arithmetic, Fill::Int64, 9, Fill::Real, 4, VMOp::Mul, 0, kLeft, nullptr, nullptr},
        {"an int64 on the right", Shape::Arithmetic, Fill::Real, 9, Fill::Int64, 4, VMOp::Sub, 0, kLeft, nullptr, nullptr},
        {"a local never stored", Shape::Arithmetic, Fill::Unset, 0, Fill::Real, 4, VMOp::Add, 0, kUnstored, nullptr, nullptr},
        {"a slot past the frame's cells", Shape::Arithmetic, Fill::Real, 6, Fill::Real, 4, VMOp::Mul, 0, kBeyond,
         nullptr, nullptr},
        {"less, on false, goes on", Shape::Compare, Fill::Real, 99, Fill::Real, 100, VMCompare::Less, VMOp::BranchFalse, kLeft,
         "goes on", nullptr},
        {"less, on false, jumps", Shape::Compare, Fill::Real, 100, Fill::Real, 100, VMCompare::Less, VMOp::BranchFalse, kLeft,
         "jumps", nullptr},
        {"less, on true", Shape::Compare, Fill::Real, -1, Fill::Real, 0, VMCompare::Less, VMOp::BranchTrue, kLeft, "jumps",
         nullptr},
        {"greater", Shape::Compare, Fill::Real, 7.5, Fill::Real, 7, VMCompare::Greater, VMOp::BranchTrue, kLeft, "jumps", nullptr},
        {"less or equal at equal", Shape::Compare, Fill::Real, 5, Fill::Real, 5, VMCompare::LessEqual, VMOp::BranchFalse, kLeft,
         "goes on", nullptr},
        {"greater or equal below", Shape::Compare, Fill::Real, 4.5, Fill::Real, 5, VMCompare::GreaterEqual, VMOp::BranchTrue,
         kLeft, "goes on", nullptr},
        {"equal within the tolerance", Shape::Compare, Fill::Real, 3 + 1e-12, Fill::Real, 3, VMCompare::Equal, VMOp::BranchTrue,
         kLeft, "jumps", nullptr},
        {"not equal", Shape::Compare, Fill::Real, 3.5, Fill::Real, 3, VMCompare::NotEqual, VMOp::BranchFalse, kLeft, "goes on",
         nullptr},
        {"a full-word constant", Shape::Compare, Fill::Real, 99999, Fill::Real, 100000, VMCompare::Less, VMOp::BranchFalse,
         kLeft, "goes on", nullptr},
        {"a text against the constant", Shape::Compare, Fill::Text, 0, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         nullptr, nullptr},
        {"an int64 against the constant", Shape::Compare, Fill::Int64, 2, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse,
         kLeft, nullptr, nullptr},
        {"a local never stored against the constant", Shape::Compare, Fill::Unset, 0, Fill::Real, 3, VMCompare::Less,
         VMOp::BranchFalse, kUnstored, nullptr, nullptr},
        {"a compared slot past the frame's cells", Shape::Compare, Fill::Real, 2, Fill::Real, 3, VMCompare::Less,
         VMOp::BranchFalse, kBeyond, nullptr, nullptr},
        {"a loop counted up to its bound", Shape::Loop, Fill::Real, 1, Fill::Real, 0, VMCompare::Less, 0, kLeft,
         "real 100", nullptr},
        {"a loop by halves", Shape::Loop, Fill::Real, 0.5, Fill::Real, 0, VMCompare::LessEqual, 0, kLeft, "real 100.5",
         nullptr},
        {"a loop that never runs its body", Shape::Loop, Fill::Real, 1, Fill::Real, 200, VMCompare::Less, 0, kLeft,
         "real 200", nullptr},
        {"a loop long enough to pump messages", Shape::Loop, Fill::Real, 1, Fill::Real, -70000, VMCompare::Less, 0, kLeft,
         "real 100", nullptr},
        {"a loop whose counter becomes an int64", Shape::Loop, Fill::Int64, 1, Fill::Real, 0, VMCompare::Less, 0, kLeft, nullptr,
         nullptr},
        {"a loop whose counter starts as an int64", Shape::Loop, Fill::Real, 1, Fill::Int64, 0, VMCompare::Less, 0, kLeft,
         nullptr, nullptr},
    };
    const uint32_t seven = String("7");
    const uint32_t goesOn = String("goes on");
    const uint32_t jumps = String("jumps");
    const auto fill = [seven](Asm& a, int32_t local, Fill how, double value) {
        switch (how) {
        case Fill::Real: StoreReal(a, local, value); break;
        case Fill::Text: a.PushS(seven).Conv(VMType::String, VMType::Variable).PopV(-7, local); break;
        case Fill::Int64: a.PushL(static_cast<int64_t>(value)).Conv(VMType::Long, VMType::Variable).PopV(-7, local); break;
        case Fill::Unset: break;
        }
    };
    const auto pushConstant = [](Asm& a, double value) {
        if (value >= -32768 && value <= 32767)
            a.PushShort(static_cast<int16_t>(value));
        else
            a.PushI(static_cast<int32_t>(value));
    };
    const auto build = [&](Asm& a, const Case& c) {
        if (c.shape == Shape::Arithmetic) {
            fill(a, c.leftSlot, c.left, c.l);
            fill(a, kRight, c.right, c.r);
            StoreReal(a, kOut, 0.25);
            // The result stays pushed: the next push is of another local, then the add that takes both.
            a.PushLocal(c.leftSlot).PushLocal(kRight).Op(c.op, VMType::Variable, VMType::Variable);
            a.PushLocal(kOut).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
            return;
        }
        if (c.shape == Shape::Compare) {
            fill(a, c.leftSlot, c.left, c.l);
            a.PushLocal(c.leftSlot);
            pushConstant(a, c.r);
            a.Set(VMType::Int, VMType::Variable, c.op);
            const int32_t jump = a.BranchLater(c.branch);
            a.PushS(goesOn).Conv(VMType::String, VMType::Variable).Ret();
            a.Patch(jump, a.Here());
            a.PushS(jumps).Conv(VMType::String, VMType::Variable).Ret();
            return;
        }
        // for (i = start; i <op> 100; i += step) {}, then i.
        fill(a, kLeft, c.left, c.l);   // the step
        fill(a, kOut, c.right, c.r);   // the counter
        const int32_t top = a.Here();
        a.PushLocal(kOut);
        pushConstant(a, 100);
        a.Set(VMType::Int, VMType::Variable, c.op);
        const int32_t done = a.BranchLater(VMOp::BranchFalse);
        a.PushLocal(kOut).PushLocal(kLeft).Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, kOut);
        a.Branch(VMOp::Branch, top);
        a.Patch(done, a.Here());
        a.PushLocal(kOut).Ret();
    };
    const auto run = [&](const Asm& a, const Case& c, bool oneByOne) {
        const uint8_t form = c.shape == Shape::Arithmetic ? VMForm::LocalsArithmetic
                             : c.shape == Shape::Compare  ? VMForm::LocalCompareBranchConstant
                                                          : VMForm::BranchToLocalCompare;
        return RunInFiveLocals(a, form, oneByOne);
    };
    ExpectEveryCaseAsOneByOne(cases, build, run);
}

// A local and an int constant through their arithmetic, stored back to the same local (a counter's
// i = i + 1) or to another: each case run with the loop's forms and again with every instruction
// through its handler must give the same value, bit for bit, and the same reports, and the loop
// must have chosen the case's form (a step in place only for an add or a sub stored to its own
// local).
TEST_F(VMInlineArithmeticTest, ALocalSteppedByAConstantIsWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kUnstored = 100003;   // local slot 3, never stored
    constexpr int32_t kOne = 100004;        // local slot 4: what the loop's own counter steps by
    constexpr int32_t kBeyond = 100009;     // a slot past the frame's five cells
    enum class Fill { Real, Text, Int64, Unset };
    struct Case {
        const char* name;
        Fill fill;
        double start;
        uint32_t op;
        int32_t constant;
        int32_t slot;        // the local stepped
        int32_t storedTo;    // the local the result is stored to
        uint8_t form;        // the form the loop must choose
        int32_t loops;       // how many times the step runs (a loop back to it past the first)
        const char* expected;
        const char* error;
    };
    constexpr uint8_t kStep = VMForm::LocalConstantStep;
    constexpr uint8_t kStore = VMForm::LocalConstantArithmeticStore;
    const std::vector<Case> cases = {
        {"add", Fill::Real, 7.5, VMOp::Add, 2, kLeft, kLeft, kStep, 1, "real 9.5", nullptr},
        {"sub", Fill::Real, 7.5, VMOp::Sub, 2, kLeft, kLeft, kStep, 1, "real 5.5", nullptr},
        {"a negative constant subtracted", Fill::Real, 1, VMOp::Sub, -3, kLeft, kLeft, kStep, 1, "real 4", nullptr},
        {"a full-word constant", Fill::Real, 0.5, VMOp::Add, 100000, kLeft, kLeft, kStep, 1, "real 100000.5", nullptr},
        {"-0 plus 0 is +0", Fill::Real, -0.0, VMOp::Add, 0, kLeft, kLeft, kStep, 1, "real 0", nullptr},
        {"-0 minus 0 stays -0", Fill::Real, -0.0, VMOp::Sub, 0, kLeft, kLeft, kStep, 1, "real -0", nullptr},
        {"+0 minus 0 stays +0", Fill::Real, 0.0, VMOp::Sub, 0, kLeft, kLeft, kStep, 1, "real 0", nullptr},
        {"rounded past 2^53", Fill::Real, 9007199254740992.0, VMOp::Add, 1, kLeft, kLeft, kStep, 1,
         "real 9007199254740992", nullptr},
        {"a counter stepped in a loop", Fill::Real, 0, VMOp::Add, 1, kLeft, kLeft, kStep, 1000, "real 1000", nullptr},
        {"a counter stepped down in a loop", Fill::Real, 0, VMOp::Sub, 3, kLeft, kLeft, kStep, 700, "real -2100", nullptr},
        {"a text stepped", Fill::Text, 0, VMOp::Add, 1, kLeft, kLeft, kStep, 1, nullptr, nullptr},
        {"an int64 stepped", Fill::Int64, 9, VMOp::Sub, 4, kLeft, kLeft, kStep, 1, "int64 5", nullptr},
        {"a local never stored", Fill::Unset, 0, VMOp::Add, 1, kUnstored, kUnstored, kStep, 1, nullptr, nullptr},
        {"a slot past the frame's cells", Fill::Real, 6, VMOp::Add, 1, kBeyond, kBeyond, kStep, 1, nullptr, nullptr},
        {"a mul stays a store", Fill::Real, 7.5, VMOp::Mul, 2, kLeft, kLeft, kStore, 1, "real 15", nullptr},
        {"a mod stays a store", Fill::Real, -7.5, VMOp::Mod, 2, kLeft, kLeft, kStore, 1, "real -1.5", nullptr},
        {"an add stored to another local", Fill::Real, 7.5, VMOp::Add, 2, kLeft, kOut, kStore, 1, "real 9.5", nullptr},
    };
    const uint32_t seven = String("7");
    const auto build = [&](Asm& a, const Case& c) {
        switch (c.fill) {
        case Fill::Real: StoreReal(a, c.slot, c.start); break;
        case Fill::Text: a.PushS(seven).Conv(VMType::String, VMType::Variable).PopV(-7, c.slot); break;
        case Fill::Int64: a.PushL(static_cast<int64_t>(c.start)).Conv(VMType::Long, VMType::Variable).PopV(-7, c.slot); break;
        case Fill::Unset: break;
        }
        // for (n = loops; n > 0; n -= 1) step, the loop's own counter in kRight counted by locals.
        StoreReal(a, kRight, c.loops);
        StoreReal(a, kOne, 1);
        const int32_t top = a.Here();
        a.PushLocal(c.slot);
        if (c.constant >= -32768 && c.constant <= 32767)
            a.PushShort(static_cast<int16_t>(c.constant));
        else
            a.PushI(c.constant);
        a.Op(c.op, VMType::Int, VMType::Variable).PopV(-7, c.storedTo);
        a.PushLocal(kRight).PushLocal(kOne).Op(VMOp::Sub, VMType::Variable, VMType::Variable).PopV(-7, kRight);
        a.PushLocal(kRight).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::Greater);
        a.Branch(VMOp::BranchTrue, top);
        a.PushLocal(c.storedTo).Ret();
    };
    const auto run = [&](const Asm& a, const Case& c, bool oneByOne) { return RunInFiveLocals(a, c.form, oneByOne); };
    ExpectEveryCaseAsOneByOne(cases, build, run);
}

// A value just computed, then two locals' arithmetic, the arithmetic of the value with that result
// and its store to a local (v = ds_grid_get(g, x, y) + x * y): each case run with the loop's forms
// and again with every instruction through its handler must give the same stored value and the
// same reports, give back every block it took, and the loop's forms must have chosen the group.
TEST_F(VMInlineArithmeticTest, AValueCombinedWithTwoLocalsArithmeticAndStoredIsWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kBelow = 100003;      // local slot 3: the value pushed before the group
    constexpr int32_t kUnstored = 100004;   // local slot 4, never stored
    constexpr int32_t kBeyond = 100009;     // a slot past the frame's five cells
    constexpr double kUnder = 1000;
    // How a local is filled before the group runs (a made text: one the run joins, its own block).
    enum class Fill { Real, Text, MadeText, Int64, Unset };
    struct Operand {
        int32_t local;
        Fill fill;
        double value;
    };
    struct Case {
        const char* name;
        Operand below;        // pushed first: the left operand of the outer arithmetic
        Operand left;         // the inner arithmetic's operands
        Operand right;
        uint32_t inner;
        uint32_t outer;
        int32_t target;       // the local stored to
        Fill targetHolds;     // what the target holds before the store (when it is not an operand)
        const char* expected; // the stored value as described; null where only the paths are compared
        const char* error;
    };
    const Operand below{kBelow, Fill::Real, 2.5};
    const std::vector<Case> cases = {
        {"a cell plus a product", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, "real 1014.5", nullptr},
        {"less a sum", {kBelow, Fill::Real, 10}, {kLeft, Fill::Real, 1.5}, {kRight, Fill::Real, 2}, VMOp::Add, VMOp::Sub,
         kOut, Fill::Real, "real 1006.5", nullptr},
        {"times a difference", {kBelow, Fill::Real, -2}, {kLeft, Fill::Real, 1}, {kRight, Fill::Real, 4.5}, VMOp::Sub,
         VMOp::Mul, kOut, Fill::Real, "real 1007", nullptr},
        {"over a product", {kBelow, Fill::Real, 9}, {kLeft, Fill::Real, 2}, {kRight, Fill::Real, 8}, VMOp::Mul, VMOp::Div,
         kOut, Fill::Real, "real 1000.5625", nullptr},
        {"mod of a quotient", {kBelow, Fill::Real, -7.5}, {kLeft, Fill::Real, 4}, {kRight, Fill::Real, 2}, VMOp::Div,
         VMOp::Mod, kOut, Fill::Real, "real 998.5", nullptr},
        {"rem of a remainder", {kBelow, Fill::Real, 17}, {kLeft, Fill::Real, 11}, {kRight, Fill::Real, 6}, VMOp::Mod,
         VMOp::Rem, kOut, Fill::Real, "real 1003", nullptr},
        {"the inner divisor zero", below, {kLeft, Fill::Real, 5}, {kRight, Fill::Real, 0}, VMOp::Mod, VMOp::Add, kOut,
         Fill::Real, nullptr, "DoMod :: Divide by zero"},
        {"the outer divisor zero", below, {kLeft, Fill::Real, 5}, {kRight, Fill::Real, 0}, VMOp::Mul, VMOp::Rem, kOut,
         Fill::Real, nullptr, "DoRem :: Divide by zero"},
        {"the store to the left local", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Sub, kLeft,
         Fill::Real, "real 990.5", nullptr},
        {"the value below is the left local", {kLeft, Fill::Real, 3}, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4},
         VMOp::Mul, VMOp::Sub, kLeft, Fill::Real, "real 991", nullptr},
        {"the same local twice", below, {kRight, Fill::Real, 1.5}, {kRight, Fill::Real, 1.5}, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, "real 1004.75", nullptr},
        {"a target never stored", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add, kUnstored,
         Fill::Unset, "real 1014.5", nullptr},
        {"a target that holds a made text", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add,
         kOut, Fill::MadeText, "real 1014.5", nullptr},
        {"a text below", {kBelow, Fill::Text, 0}, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add,
         kOut, Fill::Real, nullptr, nullptr},
        {"an int64 below", {kBelow, Fill::Int64, 6}, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add,
         kOut, Fill::Real, nullptr, nullptr},
        {"a text on the left", below, {kLeft, Fill::Text, 0}, {kRight, Fill::Real, 4}, VMOp::Add, VMOp::Add, kOut,
         Fill::Real, nullptr, nullptr},
        {"an int64 on the right", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Int64, 4}, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, nullptr, nullptr},
        {"a left local never stored", below, {kUnstored, Fill::Unset, 0}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add,
         kOut, Fill::Real, nullptr, nullptr},
        {"a right slot past the frame's cells", below, {kLeft, Fill::Real, 3}, {kBeyond, Fill::Real, 4}, VMOp::Mul,
         VMOp::Add, kOut, Fill::Real, nullptr, nullptr},
        {"a target past the frame's cells", below, {kLeft, Fill::Real, 3}, {kRight, Fill::Real, 4}, VMOp::Mul, VMOp::Add,
         kBeyond, Fill::Unset, nullptr, nullptr},
    };
    const uint32_t seven = String("7");
    const uint32_t ab = String("ab");
    const uint32_t cd = String("cd");
    const auto fill = [seven, ab, cd](Asm& a, const Operand& o) {
        switch (o.fill) {
        case Fill::Real: StoreReal(a, o.local, o.value); break;
        case Fill::Text: a.PushS(seven).Conv(VMType::String, VMType::Variable).PopV(-7, o.local); break;
        case Fill::MadeText:
            a.PushS(ab).Conv(VMType::String, VMType::Variable).PushS(cd).Conv(VMType::String, VMType::Variable);
            a.Op(VMOp::Add, VMType::Variable, VMType::Variable).PopV(-7, o.local);
            break;
        case Fill::Int64: a.PushL(static_cast<int64_t>(o.value)).Conv(VMType::Long, VMType::Variable).PopV(-7, o.local); break;
        case Fill::Unset: break;
        }
    };
    const auto build = [&](Asm& a, const Case& c) {
        fill(a, c.below);
        fill(a, c.left);
        fill(a, c.right);
        const bool operand = c.target == c.below.local || c.target == c.left.local || c.target == c.right.local;
        if (!operand)
            fill(a, {c.target, c.targetHolds, 0.25});
        // A value under the group's own, added to the stored one afterwards: the group takes the
        // value below from the stack and no more.
        a.PushD(kUnder).Conv(VMType::Double, VMType::Variable);
        a.PushLocal(c.below.local);
        a.PushLocal(c.left.local).PushLocal(c.right.local).Op(c.inner, VMType::Variable, VMType::Variable);
        a.Op(c.outer, VMType::Variable, VMType::Variable).PopV(-7, c.target);
        a.PushLocal(c.target).Op(VMOp::Add, VMType::Variable, VMType::Variable).Ret();
    };
    const auto run = [&](const Asm& a, bool oneByOne, uint64_t& blocksLeft) {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        constexpr int32_t kLocals = 5;
        GroupedRun outcome;
        CCode code(Add(a, kLocals), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        uint64_t blocksBefore = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {   // the first run prepares the code and fills the run's caches
                errors.PassBegun();
                errors.Clear();
                blocksBefore = vm_test::BlocksInUse();
            }
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            outcome.value = DescribeResult(result);
            result.Release();
        }
        blocksLeft = vm_test::BlocksInUse() - blocksBefore;
        outcome.grouped = UsesForm(*code.bytecode, VMForm::StackLocalsArithmeticStore);
        outcome.errors = errors.Texts();
        return outcome;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asm a;
        build(a, c);
        uint64_t groupedBlocks = 0, oneByOneBlocks = 0;
        const GroupedRun grouped = run(a, false, groupedBlocks);
        const GroupedRun oneByOne = run(a, true, oneByOneBlocks);
        const std::string expected = c.expected ? c.expected : "";
        ExpectAsOneByOne(grouped, oneByOne, c.error, c.expected ? &expected : nullptr);
        EXPECT_EQ(groupedBlocks, 0u) << "every text is given back";
        EXPECT_EQ(oneByOneBlocks, 0u);
    }
}

// What the general path's values of every kind look like to the group tables below: a local filled
// with a real, an int32 or an int64, a text the run made (the local its only holder), undefined, an
// array, or left unset.
class VMLocalGroupTest : public VMLocalArrayTest {
public:
    enum class Fill { Real, Int32, Int64, Text, Undefined, Array, Unset };
    void SetUp() override
    {
        VMLocalArrayTest::SetUp();
        m_makeInt32 = RegisterBuiltin("vm_test_group_int32", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                ScriptValue*) {
            result.Release();
            result.i64 = 0;
            result.i32 = 6;
            result.flags = 0;
            result.kindWord = ValueKind::Int32;
        }, 0);
        m_makeUndefined = RegisterBuiltin("vm_test_group_undefined", [](ScriptValue& result, CInstance*, CInstance*,
                                                                        int32_t, ScriptValue*) { result.SetUndefined(); }, 0);
        m_makeArray = RegisterBuiltin("vm_test_group_array", [](ScriptValue& result, CInstance*, CInstance*, int32_t,
                                                                ScriptValue*) {
            result.Release();
            result.i64 = 0;
            result.arr = CountedArray_Create(&result);
            result.flags = 0;
            result.kindWord = ValueKind::Array;
        }, 0);
    }
    void FillLocal(Asm& a, int32_t local, Fill how, double value)
    {
        switch (how) {
        case Fill::Real: StoreReal(a, local, value); return;
        case Fill::Int32: a.Call(m_makeInt32, 0); break;
        case Fill::Int64: a.PushL(static_cast<int64_t>(value)).Conv(VMType::Long, VMType::Variable); break;
        case Fill::Text: PushMadeText(a, "t", "x"); break;
        case Fill::Undefined: a.Call(m_makeUndefined, 0); break;
        case Fill::Array: a.Call(m_makeArray, 0); break;
        case Fill::Unset: return;
        }
        a.PopV(-7, local);
    }
    // Runs code of `locals` locals twice, with the loop's forms or every instruction through its
    // handler: the second run's value as DescribeResult (or ArrayText) gives it, its reports,
    // whether `form` was chosen, and the blocks it did not give back.
    GroupedRun RunTwice(const Asm& a, bool oneByOne, uint8_t form, uint64_t& blocksLeft, int32_t locals)
    {
        BeginAnotherPass();   // a pass for each run: an error ends the game
        errors.Clear();
        GroupedRun outcome;
        CCode code(Add(a, locals), 0);
        if (oneByOne)
            UseHandlersOnly(*code.bytecode);
        uint64_t blocksBefore = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {   // the first run prepares the code and fills the run's caches
                errors.PassBegun();
                errors.Clear();
                blocksBefore = vm_test::BlocksInUse();
            }
            ScriptValue result = ScriptValue::MakeUndefined();
            VM_Execute(code, self, other, &result, nullptr, 0, nullptr, nullptr);
            outcome.value = result.Is(ValueKind::Array) ? ArrayText(result) : DescribeResult(result);
            result.Release();
        }
        blocksLeft = vm_test::BlocksInUse() - blocksBefore;
        outcome.grouped = UsesForm(*code.bytecode, form);
        outcome.errors = errors.Texts();
        return outcome;
    }
    // Every case against ExpectAsOneByOne, each run giving back every block it takes.
    template <typename Cases, typename Build, typename FormOf>
    void ExpectEveryCaseTwiceAsOneByOne(const Cases& cases, Build build, FormOf formOf, int32_t locals = 5)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Asm a;
            build(a, c);
            uint64_t groupedBlocks = 0, oneByOneBlocks = 0;
            const GroupedRun grouped = RunTwice(a, false, formOf(c), groupedBlocks, locals);
            const GroupedRun oneByOne = RunTwice(a, true, formOf(c), oneByOneBlocks, locals);
            const std::string expected = c.expected ? c.expected : "";
            ExpectAsOneByOne(grouped, oneByOne, c.error, c.expected ? &expected : nullptr);
            EXPECT_EQ(groupedBlocks, 0u) << "every block is given back";
            EXPECT_EQ(oneByOneBlocks, 0u);
        }
    }

private:
    int32_t m_makeInt32 = -1;
    int32_t m_makeUndefined = -1;
    int32_t m_makeArray = -1;
};

// Two locals and a constant through two arithmetic instructions, stored to a local: a + i * 3 (the
// constant taken by the second local, the first taking that result) and x * 0.5 + i (the constant
// taken by the first, that result taking the second), with an int constant (short or full) or a
// double one. Each case runs with the loop's forms and with every instruction through its handler:
// the same stored value, the same reports, every block given back, and the group chosen. A case
// entered in the middle runs its group once from a branch onto its second (or fourth) instruction,
// a value pushed first, then once from its start.
TEST_F(VMLocalGroupTest, TwoLocalsAndAConstantThroughTwoOperationsStoredAreWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kCount = 100003;    // local slot 3: the rounds of a case entered in the middle
    constexpr int32_t kBeyond = 100009;   // a slot past the frame's five cells
    enum class Shape { ConstantSecond, ConstantFirst };
    enum class Constant { Short, Word, Double };
    struct Operand {
        Fill fill;
        double value;
    };
    struct Case {
        const char* name;
        Shape shape;
        Constant constantKind;
        double constant;
        Operand first;        // kLeft
        Operand second;       // kRight
        uint32_t op1;         // the constant's arithmetic
        uint32_t op2;         // the other
        int32_t target;
        Fill targetHolds;     // what the target holds first, when it is no operand
        int32_t entry;        // 0: the group from its start only; else the instruction a first round enters at
        const char* expected;
        const char* error;
    };
    const Operand r3{Fill::Real, 3};
    const Operand r4{Fill::Real, 4};
    using S = Shape;
    using K = Constant;
    const std::vector<Case> cases = {
        {"a + i * 3", S::ConstantSecond, K::Short, 3, {Fill::Real, 10}, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         "real 22", nullptr},
        {"c + i mod 7", S::ConstantSecond, K::Short, 7, {Fill::Real, 1}, {Fill::Real, 23}, VMOp::Mod, VMOp::Add, kOut,
         Fill::Real, 0, "real 3", nullptr},
        {"a negative counter mod 7", S::ConstantSecond, K::Short, 7, {Fill::Real, 0.5}, {Fill::Real, -21}, VMOp::Mod,
         VMOp::Mul, kOut, Fill::Real, 0, "real -0", nullptr},
        {"d - i / 4.0", S::ConstantSecond, K::Double, 4, {Fill::Real, 1}, {Fill::Real, 2}, VMOp::Div, VMOp::Sub, kOut,
         Fill::Real, 0, "real 0.5", nullptr},
        {"d - (i - 7) of a full-word constant", S::ConstantSecond, K::Word, 100000, {Fill::Real, 1}, {Fill::Real, 2},
         VMOp::Sub, VMOp::Sub, kOut, Fill::Real, 0, "real 99999", nullptr},
        {"a remainder by rem", S::ConstantSecond, K::Short, 5, {Fill::Real, 0.5}, {Fill::Real, -17}, VMOp::Rem, VMOp::Mul,
         kOut, Fill::Real, 0, "real -1.5", nullptr},
        {"a product past the largest real", S::ConstantSecond, K::Short, 10, {Fill::Real, 1e308}, {Fill::Real, 1e308},
         VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0, "real inf", nullptr},
        {"a division by a product of zero", S::ConstantSecond, K::Short, 0, {Fill::Real, 1}, {Fill::Real, 5}, VMOp::Mul,
         VMOp::Div, kOut, Fill::Real, 0, "real inf", nullptr},
        {"the constant's mod by zero", S::ConstantSecond, K::Short, 0, {Fill::Real, 1}, {Fill::Real, 5}, VMOp::Mod,
         VMOp::Add, kOut, Fill::Real, 0, nullptr, "DoMod :: Divide by zero"},
        {"the second mod by a product of zero", S::ConstantSecond, K::Short, 0, {Fill::Real, 1}, {Fill::Real, 5}, VMOp::Mul,
         VMOp::Mod, kOut, Fill::Real, 0, nullptr, "DoMod :: Divide by zero"},
        {"rem by a double truncated to zero", S::ConstantSecond, K::Double, 0.5, {Fill::Real, 1}, {Fill::Real, 5},
         VMOp::Rem, VMOp::Add, kOut, Fill::Real, 0, nullptr, "DoRem :: Divide by zero"},
        {"stored to the first local", S::ConstantSecond, K::Short, 3, {Fill::Real, 10}, r4, VMOp::Mul, VMOp::Add, kLeft,
         Fill::Real, 0, "real 22", nullptr},
        {"stored to the second local", S::ConstantSecond, K::Short, 3, {Fill::Real, 10}, r4, VMOp::Mul, VMOp::Sub, kRight,
         Fill::Real, 0, "real -2", nullptr},
        {"a target that holds a made text", S::ConstantSecond, K::Short, 3, r3, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Text,
         0, "real 15", nullptr},
        {"a target that holds an array", S::ConstantSecond, K::Short, 3, r3, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Array,
         0, "real 15", nullptr},
        {"a target past the frame's cells", S::ConstantSecond, K::Short, 3, r3, r4, VMOp::Mul, VMOp::Add, kBeyond,
         Fill::Unset, 0, nullptr, nullptr},
        {"a text first", S::ConstantSecond, K::Short, 3, {Fill::Text, 0}, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"a text second", S::ConstantSecond, K::Short, 3, r3, {Fill::Text, 0}, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"an int32 first", S::ConstantSecond, K::Short, 3, {Fill::Int32, 0}, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"an int32 second", S::ConstantSecond, K::Double, 2, r3, {Fill::Int32, 0}, VMOp::Div, VMOp::Add, kOut, Fill::Real,
         0, nullptr, nullptr},
        {"an int64 first", S::ConstantSecond, K::Short, 3, {Fill::Int64, 9}, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"an int64 second", S::ConstantSecond, K::Short, 3, r3, {Fill::Int64, 9}, VMOp::Mod, VMOp::Sub, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"undefined first", S::ConstantSecond, K::Short, 3, {Fill::Undefined, 0}, r4, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"an array second", S::ConstantSecond, K::Short, 3, r3, {Fill::Array, 0}, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0,
         nullptr, nullptr},
        {"a first local never stored", S::ConstantSecond, K::Short, 3, {Fill::Unset, 0}, r4, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"entered in the middle", S::ConstantSecond, K::Short, 3, {Fill::Real, 10}, r4, VMOp::Mul, VMOp::Add, kLeft,
         Fill::Real, 1, "real 124", nullptr},
        {"i * 2 - x", S::ConstantFirst, K::Short, 2, {Fill::Real, 5}, r3, VMOp::Mul, VMOp::Sub, kOut, Fill::Real, 0,
         "real 7", nullptr},
        {"x * 0.5 + i", S::ConstantFirst, K::Double, 0.5, r3, r4, VMOp::Mul, VMOp::Add, kOut, Fill::Real, 0, "real 5.5",
         nullptr},
        {"x mod 4 of a full-word constant, times i", S::ConstantFirst, K::Word, 40000, {Fill::Real, 40003}, r4, VMOp::Mod,
         VMOp::Mul, kOut, Fill::Real, 0, "real 12", nullptr},
        {"a first mod by zero", S::ConstantFirst, K::Short, 0, r3, r4, VMOp::Mod, VMOp::Add, kOut, Fill::Real, 0, nullptr,
         "DoMod :: Divide by zero"},
        {"a then mod by a local zero", S::ConstantFirst, K::Double, 2, r3, {Fill::Real, 0}, VMOp::Mul, VMOp::Mod, kOut,
         Fill::Real, 0, nullptr, "DoMod :: Divide by zero"},
        {"a then rem by a local zero", S::ConstantFirst, K::Short, 2, r3, {Fill::Real, 0}, VMOp::Add, VMOp::Rem, kOut,
         Fill::Real, 0, nullptr, "DoRem :: Divide by zero"},
        {"a text taken after", S::ConstantFirst, K::Short, 2, r3, {Fill::Text, 0}, VMOp::Mul, VMOp::Add, kOut, Fill::Real,
         0, nullptr, nullptr},
        {"an int64 taking the constant", S::ConstantFirst, K::Double, 2.5, {Fill::Int64, 9}, r4, VMOp::Mul, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"an int32 taken after", S::ConstantFirst, K::Short, 2, r3, {Fill::Int32, 0}, VMOp::Sub, VMOp::Mul, kOut, Fill::Real,
         0, nullptr, nullptr},
        {"an array taking the constant", S::ConstantFirst, K::Short, 2, {Fill::Array, 0}, r4, VMOp::Add, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"undefined taken after", S::ConstantFirst, K::Short, 2, r3, {Fill::Undefined, 0}, VMOp::Add, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"a second local never stored", S::ConstantFirst, K::Short, 2, r3, {Fill::Unset, 0}, VMOp::Add, VMOp::Add, kOut,
         Fill::Real, 0, nullptr, nullptr},
        {"a first round entered at the constant", S::ConstantFirst, K::Short, 2, r3, r4, VMOp::Mul, VMOp::Add, kLeft,
         Fill::Real, 1, "real 412", nullptr},
        {"a first round entered at the second local", S::ConstantFirst, K::Double, 2, r3, r4, VMOp::Mul, VMOp::Add, kLeft,
         Fill::Real, 3, "real 212", nullptr},
    };
    const auto build = [&](Asm& a, const Case& c) {
        FillLocal(a, kLeft, c.first.fill, c.first.value);
        FillLocal(a, kRight, c.second.fill, c.second.value);
        if (c.target != kLeft && c.target != kRight)
            FillLocal(a, c.target, c.targetHolds, 0.25);
        const uint32_t constantType = c.constantKind == Constant::Double ? VMType::Double : VMType::Int;
        const auto pushConstant = [&] {
            if (c.constantKind == Constant::Short)
                a.PushShort(static_cast<int16_t>(c.constant));
            else if (c.constantKind == Constant::Word)
                a.PushI(static_cast<int32_t>(c.constant));
            else
                a.PushD(c.constant);
        };
        // A case entered in the middle: a first round from a branch onto the group's instruction
        // `entry` with 100 pushed, then a second from the group's start.
        int32_t toEntry = -1;
        if (c.entry != 0) {
            StoreReal(a, kCount, 1);
            a.PushD(100).Conv(VMType::Double, VMType::Variable);
            toEntry = a.BranchLater(VMOp::Branch);
        }
        const int32_t top = a.Here();
        std::vector<int32_t> starts;
        starts.push_back(a.Here());
        a.PushLocal(kLeft);
        starts.push_back(a.Here());
        if (c.shape == Shape::ConstantSecond) {
            a.PushLocal(kRight);
            pushConstant();
            a.Op(c.op1, constantType, VMType::Variable).Op(c.op2, VMType::Variable, VMType::Variable);
        } else {
            pushConstant();
            a.Op(c.op1, constantType, VMType::Variable);
            starts.push_back(a.Here());
            starts.push_back(a.Here());
            a.PushLocal(kRight).Op(c.op2, VMType::Variable, VMType::Variable);
        }
        a.PopV(-7, c.target);
        if (c.entry != 0) {
            a.Patch(toEntry, starts[static_cast<size_t>(c.entry)]);
            a.PushLocal(kCount).PushShort(1).Op(VMOp::Sub, VMType::Int, VMType::Variable).PopV(-7, kCount);
            a.PushLocal(kCount).PushShort(0).Set(VMType::Int, VMType::Variable, VMCompare::GreaterEqual);
            a.Branch(VMOp::BranchTrue, top);
        }
        a.PushLocal(c.target).Ret();
    };
    const auto formOf = [](const Case& c) {
        const bool constantInt = c.constantKind != Constant::Double;
        if (c.shape == Shape::ConstantSecond)
            return constantInt ? VMForm::LocalsIntArithmeticStore : VMForm::LocalsDoubleArithmeticStore;
        return constantInt ? VMForm::LocalIntThenLocalStore : VMForm::LocalDoubleThenLocalStore;
    };
    ExpectEveryCaseTwiceAsOneByOne(cases, build, formOf);
}

// A value moved between locals and elements of a local array: v = a[i], j = i and a[j] = v, each
// one group. Each case runs with the loop's forms and with every instruction through its handler:
// the same value or array, the same reports, every block given back, and the group chosen. The
// array holds i * 1.5 at 0 to 9, a constant text at 10, and a second row of three.
TEST_F(VMLocalGroupTest, AValueMovedBetweenLocalsAndElementsIsWhatTheInstructionsOneByOneMove)
{
    constexpr int32_t kShared = 100003;   // local slot 3: a second holder of the array
    constexpr int32_t kTarget = 100004;   // local slot 4
    constexpr int32_t kBeyond = 100009;   // a slot past the frame's five cells
    enum class Move { ElementToLocal, LocalToLocal, LocalToElement };
    struct Case {
        const char* name;
        Move move;
        Fill value;          // what kRight holds: the moved local (LocalToLocal, LocalToElement)
        Fill index;          // what kOut holds, the index (a real of `at`, or another kind)
        double at;
        int32_t target;      // the local written (ElementToLocal, LocalToLocal)
        Fill targetHolds;    // what the target holds first, when it is no operand
        bool shared;         // LocalToElement: kShared holds the array too
        const char* expected;
        const char* error;
    };
    const double second = ArrayIndex_Pack(1, 0);
    const char* const unchanged = "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]";
    using M = Move;
    const std::vector<Case> cases = {
        {"v = a[i]", M::ElementToLocal, Fill::Real, Fill::Real, 3, kTarget, Fill::Real, false, "real 4.5", nullptr},
        {"v = a[i] in the second row", M::ElementToLocal, Fill::Real, Fill::Real, second + 2, kTarget, Fill::Real, false,
         "real 102", nullptr},
        {"v = a[i] at a fraction truncated", M::ElementToLocal, Fill::Real, Fill::Real, 4.75, kTarget, Fill::Real, false,
         "real 6", nullptr},
        {"v = a[i] of a text element", M::ElementToLocal, Fill::Real, Fill::Real, 10, kTarget, Fill::Real, false, "ten",
         nullptr},
        {"v = a[i] over a made text", M::ElementToLocal, Fill::Real, Fill::Real, 2, kTarget, Fill::Text, false, "real 3",
         nullptr},
        {"v = a[i] over an array", M::ElementToLocal, Fill::Real, Fill::Real, 2, kTarget, Fill::Array, false, "real 3",
         nullptr},
        {"i = a[i]", M::ElementToLocal, Fill::Real, Fill::Real, 9, kOut, Fill::Real, false, "real 13.5", nullptr},
        {"a = a[i]", M::ElementToLocal, Fill::Real, Fill::Real, 9, kLeft, Fill::Real, false, "real 13.5", nullptr},
        {"v = a[i] into a slot past the frame's cells", M::ElementToLocal, Fill::Real, Fill::Real, 1, kBeyond, Fill::Unset,
         false, nullptr, nullptr},
        {"v = a[i] past the row's end", M::ElementToLocal, Fill::Real, Fill::Real, 11, kTarget, Fill::Real, false, nullptr,
         "Push :: Execution Error - Variable Index [0,11]"},
        {"v = a[i] at a negative index", M::ElementToLocal, Fill::Real, Fill::Real, -1, kTarget, Fill::Real, false, nullptr,
         "Push :: Execution Error - Variable Index"},
        {"v = a[i] by a text index", M::ElementToLocal, Fill::Real, Fill::Text, 0, kTarget, Fill::Real, false, nullptr,
         nullptr},
        {"v = a[i] by an int64 index", M::ElementToLocal, Fill::Real, Fill::Int64, 2, kTarget, Fill::Real, false, nullptr,
         nullptr},
        {"v = a[i] by an undefined index", M::ElementToLocal, Fill::Real, Fill::Undefined, 0, kTarget, Fill::Real, false,
         nullptr, nullptr},
        {"v = a[i] by an index never stored", M::ElementToLocal, Fill::Real, Fill::Unset, 0, kTarget, Fill::Real, false,
         nullptr, nullptr},
        {"j = i of a real", M::LocalToLocal, Fill::Real, Fill::Real, 0, kTarget, Fill::Real, false, "real 2.5", nullptr},
        {"j = i over a made text", M::LocalToLocal, Fill::Real, Fill::Real, 0, kTarget, Fill::Text, false, "real 2.5",
         nullptr},
        {"j = i onto itself", M::LocalToLocal, Fill::Real, Fill::Real, 0, kRight, Fill::Real, false, "real 2.5", nullptr},
        {"j = i of an int32", M::LocalToLocal, Fill::Int32, Fill::Real, 0, kTarget, Fill::Real, false, nullptr, nullptr},
        {"j = i of an int64", M::LocalToLocal, Fill::Int64, Fill::Real, 0, kTarget, Fill::Real, false, "int64 2", nullptr},
        {"j = i of a made text", M::LocalToLocal, Fill::Text, Fill::Real, 0, kTarget, Fill::Real, false, "tx", nullptr},
        {"j = i of undefined", M::LocalToLocal, Fill::Undefined, Fill::Real, 0, kTarget, Fill::Real, false, nullptr,
         nullptr},
        {"j = i of an array", M::LocalToLocal, Fill::Array, Fill::Real, 0, kTarget, Fill::Real, false, "", nullptr},
        {"j = i of a local never stored", M::LocalToLocal, Fill::Unset, Fill::Real, 0, kTarget, Fill::Real, false, nullptr,
         nullptr},
        {"j = i into a slot past the frame's cells", M::LocalToLocal, Fill::Real, Fill::Real, 0, kBeyond, Fill::Unset,
         false, nullptr, nullptr},
        {"a[j] = v", M::LocalToElement, Fill::Real, Fill::Real, 3, 0, Fill::Real, false,
         "[0 1.5 3 2.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a[j] = v over the text element", M::LocalToElement, Fill::Real, Fill::Real, 10, 0, Fill::Real, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 2.5][100 101 102]", nullptr},
        {"a[j] = v one past the row's end", M::LocalToElement, Fill::Real, Fill::Real, 11, 0, Fill::Real, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten' 2.5][100 101 102]", nullptr},
        {"a[j] = v far past the row's end", M::LocalToElement, Fill::Real, Fill::Real, 14, 0, Fill::Real, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten' 0 0 0 2.5][100 101 102]", nullptr},
        {"a[j] = v in the second row", M::LocalToElement, Fill::Real, Fill::Real, second + 1, 0, Fill::Real, false,
         "[0 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 2.5 102]", nullptr},
        {"a[j] = v at a fraction truncated", M::LocalToElement, Fill::Real, Fill::Real, 1.5, 0, Fill::Real, false,
         "[0 2.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a[j] = v at a negative index", M::LocalToElement, Fill::Real, Fill::Real, -1, 0, Fill::Real, false, unchanged,
         nullptr},
        {"a[j] = v of a shared array writes its own copy", M::LocalToElement, Fill::Real, Fill::Real, 0, 0, Fill::Real, true,
         "[2.5 1.5 3 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a[j] = v of a made text", M::LocalToElement, Fill::Text, Fill::Real, 2, 0, Fill::Real, false,
         "[0 1.5 'tx' 4.5 6 7.5 9 10.5 12 13.5 'ten'][100 101 102]", nullptr},
        {"a[j] = v of an int64", M::LocalToElement, Fill::Int64, Fill::Real, 2, 0, Fill::Real, false, nullptr, nullptr},
        {"a[j] = v of an int32", M::LocalToElement, Fill::Int32, Fill::Real, 2, 0, Fill::Real, false, nullptr, nullptr},
        {"a[j] = v of undefined", M::LocalToElement, Fill::Undefined, Fill::Real, 2, 0, Fill::Real, false, nullptr, nullptr},
        {"a[j] = v of an array", M::LocalToElement, Fill::Array, Fill::Real, 2, 0, Fill::Real, false, nullptr, nullptr},
        {"a[j] = v of a local never stored", M::LocalToElement, Fill::Unset, Fill::Real, 2, 0, Fill::Real, false, nullptr,
         nullptr},
        {"a[j] = v by a text index", M::LocalToElement, Fill::Real, Fill::Text, 0, 0, Fill::Real, false, nullptr, nullptr},
        {"a[j] = v by an int64 index", M::LocalToElement, Fill::Real, Fill::Int64, 3, 0, Fill::Real, false, nullptr,
         nullptr},
    };
    const uint32_t ten = String("ten");
    const auto build = [&](Asm& a, const Case& c) {
        for (int i = 0; i < 10; ++i) Write(a, kLeft, i, i * 1.5);
        a.PushS(ten).Conv(VMType::String, VMType::Variable);
        a.PushD(10).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
        a.PopV(-7, kLeft, VMType::Variable, kElement);
        for (int i = 0; i < 3; ++i) Write(a, kLeft, second + i, 100 + i);
        FillLocal(a, kRight, c.value, 2.5);
        FillLocal(a, kOut, c.index, c.at);
        const bool operand = c.target == kLeft || c.target == kRight || c.target == kOut;
        if (c.move != Move::LocalToElement && !operand)
            FillLocal(a, c.target, c.targetHolds, 0.25);
        if (c.shared)
            a.PushLocal(kLeft).PopV(-7, kShared);
        switch (c.move) {
        case Move::ElementToLocal:
            a.PushLocal(kOut).Conv(VMType::Variable, VMType::Int).PushV(-7, kLeft, kElement).PopV(-7, c.target);
            a.PushLocal(c.target).Ret();
            return;
        case Move::LocalToLocal:
            a.PushLocal(kRight).PopV(-7, c.target).PushLocal(c.target).Ret();
            return;
        case Move::LocalToElement:
            a.PushLocal(kRight).PushLocal(kOut).Conv(VMType::Variable, VMType::Int);
            a.PopV(-7, c.shared ? kShared : kLeft, VMType::Variable, kElement);
            a.PushLocal(c.shared ? kShared : kLeft).Ret();
            return;
        }
    };
    const auto formOf = [](const Case& c) {
        return c.move == Move::ElementToLocal ? VMForm::ElementByLocalToLocal
               : c.move == Move::LocalToLocal ? VMForm::LocalToLocal
                                              : VMForm::LocalToElementByLocal;
    };
    ExpectEveryCaseTwiceAsOneByOne(cases, build, formOf);
}

// Two locals compared and branched on (a loop's j >= gap), and a loop's way back onto that compare:
// each case runs with the loop's forms and with every instruction through its handler: the same
// answer, the same reports, every block given back, and the group chosen.
TEST_F(VMLocalGroupTest, TwoLocalsComparedAndBranchedOnAreWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kBeyond = 100009;   // a slot past the frame's five cells
    enum class Shape { Compare, Loop };
    struct Case {
        const char* name;
        Shape shape;
        Fill left;        // compare: kLeft; loop: the counter, kOut
        double l;
        Fill right;       // compare: kRight; loop: the bound, kRight (the step is 1)
        double r;
        uint32_t kind;
        uint32_t branch;  // compare: bt or bf
        int32_t leftSlot;
        const char* expected;
        const char* error;
    };
    const double nan = std::nan("");
    using S = Shape;
    const std::vector<Case> cases = {
        {"less, on false, goes on", S::Compare, Fill::Real, 2, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         "goes on", nullptr},
        {"less, on false, jumps", S::Compare, Fill::Real, 3, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         "jumps", nullptr},
        {"greater or equal, on false", S::Compare, Fill::Real, 3, Fill::Real, 3, VMCompare::GreaterEqual, VMOp::BranchFalse,
         kLeft, "goes on", nullptr},
        {"greater or equal below, on true", S::Compare, Fill::Real, 2.5, Fill::Real, 3, VMCompare::GreaterEqual,
         VMOp::BranchTrue, kLeft, "goes on", nullptr},
        {"greater, on true", S::Compare, Fill::Real, 4, Fill::Real, 3, VMCompare::Greater, VMOp::BranchTrue, kLeft, "jumps",
         nullptr},
        {"less or equal", S::Compare, Fill::Real, 3, Fill::Real, 3, VMCompare::LessEqual, VMOp::BranchTrue, kLeft, "jumps",
         nullptr},
        {"equal within the tolerance", S::Compare, Fill::Real, 3 + 1e-12, Fill::Real, 3, VMCompare::Equal, VMOp::BranchTrue,
         kLeft, "jumps", nullptr},
        {"not equal", S::Compare, Fill::Real, 3.5, Fill::Real, 3, VMCompare::NotEqual, VMOp::BranchTrue, kLeft, "jumps",
         nullptr},
        {"a NaN, less on false", S::Compare, Fill::Real, nan, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         "jumps", nullptr},
        {"a NaN, not equal on true", S::Compare, Fill::Real, 3, Fill::Real, nan, VMCompare::NotEqual, VMOp::BranchTrue,
         kLeft, "goes on", nullptr},
        {"the same local twice", S::Compare, Fill::Real, 3, Fill::Real, 3, VMCompare::Equal, VMOp::BranchTrue, kRight,
         "jumps", nullptr},
        {"a text on the left", S::Compare, Fill::Text, 0, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft, nullptr,
         nullptr},
        {"two texts", S::Compare, Fill::Text, 0, Fill::Text, 0, VMCompare::Equal, VMOp::BranchTrue, kLeft, nullptr, nullptr},
        {"an int64 on the right", S::Compare, Fill::Real, 2, Fill::Int64, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         nullptr, nullptr},
        {"an int32 on the left", S::Compare, Fill::Int32, 0, Fill::Real, 3, VMCompare::Greater, VMOp::BranchTrue, kLeft,
         nullptr, nullptr},
        {"undefined on the right", S::Compare, Fill::Real, 2, Fill::Undefined, 0, VMCompare::Equal, VMOp::BranchTrue, kLeft,
         nullptr, nullptr},
        {"an array on the left", S::Compare, Fill::Array, 0, Fill::Real, 3, VMCompare::Equal, VMOp::BranchFalse, kLeft,
         nullptr, nullptr},
        {"a local never stored", S::Compare, Fill::Unset, 0, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse, kLeft,
         nullptr, nullptr},
        {"a slot past the frame's cells", S::Compare, Fill::Real, 2, Fill::Real, 3, VMCompare::Less, VMOp::BranchFalse,
         kBeyond, nullptr, nullptr},
        {"a loop counted up to its bound", S::Loop, Fill::Real, 0, Fill::Real, 100, VMCompare::Less, 0, kOut, "real 100",
         nullptr},
        {"a loop up to and at its bound", S::Loop, Fill::Real, 0.5, Fill::Real, 100, VMCompare::LessEqual, 0, kOut,
         "real 100.5", nullptr},
        {"a loop that never runs its body", S::Loop, Fill::Real, 200, Fill::Real, 100, VMCompare::Less, 0, kOut, "real 200",
         nullptr},
        {"a loop long enough to pump messages", S::Loop, Fill::Real, -70000, Fill::Real, 100, VMCompare::Less, 0, kOut,
         "real 100", nullptr},
        {"a loop to a text bound", S::Loop, Fill::Real, 0, Fill::Text, 0, VMCompare::Less, 0, kOut, nullptr, nullptr},
        {"a loop whose counter starts as an int64", S::Loop, Fill::Int64, 0, Fill::Real, 100, VMCompare::Less, 0, kOut,
         nullptr, nullptr},
        {"a loop to an int32 bound", S::Loop, Fill::Real, 0, Fill::Int32, 0, VMCompare::Less, 0, kOut, nullptr, nullptr},
    };
    const uint32_t goesOn = String("goes on");
    const uint32_t jumps = String("jumps");
    const auto build = [&](Asm& a, const Case& c) {
        if (c.shape == Shape::Compare) {
            FillLocal(a, c.leftSlot, c.left, c.l);
            if (c.leftSlot != kRight)
                FillLocal(a, kRight, c.right, c.r);
            a.PushLocal(c.leftSlot).PushLocal(kRight).Set(VMType::Variable, VMType::Variable, c.kind);
            const int32_t jump = a.BranchLater(c.branch);
            a.PushS(goesOn).Conv(VMType::String, VMType::Variable).Ret();
            a.Patch(jump, a.Here());
            a.PushS(jumps).Conv(VMType::String, VMType::Variable).Ret();
            return;
        }
        // for (i = start; i <kind> bound; i += 1) {}, then i.
        FillLocal(a, kOut, c.left, c.l);
        FillLocal(a, kRight, c.right, c.r);
        const int32_t top = a.Here();
        a.PushLocal(kOut).PushLocal(kRight).Set(VMType::Variable, VMType::Variable, c.kind);
        const int32_t done = a.BranchLater(VMOp::BranchFalse);
        a.PushLocal(kOut).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kOut);
        a.Branch(VMOp::Branch, top);
        a.Patch(done, a.Here());
        a.PushLocal(kOut).Ret();
    };
    const auto formOf = [](const Case& c) {
        return c.shape == Shape::Compare ? VMForm::LocalsCompareBranch : VMForm::BranchToLocalsCompare;
    };
    ExpectEveryCaseTwiceAsOneByOne(cases, build, formOf);
}

// An insertion pass over a local array by a gap, as a shell sort's inner loops write it: while
// j >= gap and a[j - gap] > v, a[j] = a[j - gap] and j -= gap; then a[j] = v. The element compared
// is the one the loop's group then copies. Each case runs with the loop's forms and with every
// instruction through its handler: the same array, the same reports, every block given back, and
// the compare-then-copy group chosen.
TEST_F(VMLocalGroupTest, AnInsertionPassOverALocalArrayIsWhatTheInstructionsOneByOneGive)
{
    constexpr int32_t kValue = 100003;   // local slot 3: v
    constexpr int32_t kJ = 100004;       // local slot 4: j
    constexpr double kText = -1e300;     // stands for a text element
    constexpr double kInt64 = -2e300;    // stands for an int64 element
    struct Case {
        const char* name;
        std::vector<double> values;
        double gap;
        bool shared;         // the array made by a second local (kShared), which owns it
        bool returnShared;   // the second local's array is the result
        const char* expected;
        const char* error;
    };
    const double nan = std::nan("");
    const std::vector<Case> cases = {
        {"descending reals by one", {5, 4.5, 3, 2, 1, 0.5, -1}, 1, false, false, "[-1 0.5 1 2 3 4.5 5]", nullptr},
        {"mixed reals by three", {9, 1, 8, 2, 7, 3, 6, 4, 5, 0}, 3, false, false, "[0 1 3 2 4 5 6 7 8 9]", nullptr},
        {"equal reals keep their places", {2, 1, 2 + 1e-12, 1}, 1, false, false, "[1 1 2 2.0000000000010001]", nullptr},
        {"a NaN among reals", {3, nan, 1, 2}, 1, false, false, nullptr, nullptr},
        {"a text among reals", {3, kText, 1, 2}, 1, false, false, nullptr, nullptr},
        {"an int64 among reals", {3, 2, kInt64, 1}, 1, false, false, nullptr, nullptr},
        {"a shared array sorts its own copy", {3, 2, 1}, 1, true, false, "[1 2 3]", nullptr},
        {"a shared array leaves the other holder's as it was", {3, 2, 1}, 1, true, true, "[3 2 1]", nullptr},
    };
    constexpr int32_t kShared = 100005;   // local slot 5: a second holder of the array
    constexpr int32_t kLocals = 6;
    const uint32_t text = String("t");
    const auto build = [&](Asm& a, const Case& c) {
        for (size_t k = 0; k < c.values.size(); ++k) {
            const double value = c.values[k];
            if (value == kText)
                a.PushS(text).Conv(VMType::String, VMType::Variable);
            else if (value == kInt64)
                a.PushL(7).Conv(VMType::Long, VMType::Variable);
            else
                a.PushD(value).Conv(VMType::Double, VMType::Variable);
            a.PushD(static_cast<double>(k)).Conv(VMType::Double, VMType::Variable).Conv(VMType::Variable, VMType::Int);
            a.PopV(-7, c.shared ? kShared : kLeft, VMType::Variable, kElement);
        }
        // Shared: the array the second local made and owns, which the sorted local only holds.
        if (c.shared)
            a.PushLocal(kShared).PopV(-7, kLeft);
        StoreReal(a, kRight, c.gap);           // gap
        a.PushLocal(kRight).PopV(-7, kOut);   // i = gap
        const auto computedElement = [&a] {
            a.PushLocal(kJ).PushLocal(kRight).Op(VMOp::Sub, VMType::Variable, VMType::Variable);
            a.Conv(VMType::Variable, VMType::Int).PushV(-7, kLeft, kElement);
        };
        const int32_t pass = a.Here();
        a.PushLocal(kOut).PushShort(static_cast<int16_t>(c.values.size())).Set(VMType::Int, VMType::Variable, VMCompare::Less);
        const int32_t done = a.BranchLater(VMOp::BranchFalse);
        a.PushLocal(kOut).Conv(VMType::Variable, VMType::Int).PushV(-7, kLeft, kElement).PopV(-7, kValue);
        a.PushLocal(kOut).PopV(-7, kJ);
        const int32_t inner = a.Here();
        a.PushLocal(kJ).PushLocal(kRight).Set(VMType::Variable, VMType::Variable, VMCompare::GreaterEqual);
        const int32_t place1 = a.BranchLater(VMOp::BranchFalse);
        computedElement();
        a.PushLocal(kValue).Set(VMType::Variable, VMType::Variable, VMCompare::Greater);
        const int32_t place2 = a.BranchLater(VMOp::BranchFalse);
        computedElement();
        a.PushLocal(kJ).Conv(VMType::Variable, VMType::Int).PopV(-7, kLeft, VMType::Variable, kElement);
        a.PushLocal(kJ).PushLocal(kRight).Op(VMOp::Sub, VMType::Variable, VMType::Variable).PopV(-7, kJ);
        a.Branch(VMOp::Branch, inner);
        a.Patch(place1, a.Here());
        a.Patch(place2, a.Here());
        a.PushLocal(kValue).PushLocal(kJ).Conv(VMType::Variable, VMType::Int).PopV(-7, kLeft, VMType::Variable, kElement);
        a.PushLocal(kOut).PushShort(1).Op(VMOp::Add, VMType::Int, VMType::Variable).PopV(-7, kOut);
        a.Branch(VMOp::Branch, pass);
        a.Patch(done, a.Here());
        a.PushLocal(c.returnShared ? kShared : kLeft).Ret();
    };
    ExpectEveryCaseTwiceAsOneByOne(cases, build, [](const Case&) { return VMForm::ComputedIndexCompareThenCopy; }, kLocals);
}
