// Comparison and the arithmetic routines over every kind of operand, with their type errors.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/value_compare.h"
#include "core/value_elements.h"
#include "core/value_memory.h"
#include "core/value_operators.h"
#include "core/value_text.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// Checks how two script values compare and what the four arithmetic operations give for mixed
// kinds, including the runtime errors they raise. Most tests are tables: small makers build the
// operands, a routine runs, and ExpectOutcome compares messages, kind and content. Rows with
// strings or arrays own their records, so a second loop releases them after the checks. Messages
// gather in a shared list, so a loop that expects errors starts a new pass and clears the list for
// each row. With a value on the left, its kind decides the result; with a plain number on the
// left, the result is a real.
class ValueOperatorsTest : public value_test::ValueTest {};

// Makes a string value with a record of its own, so whoever takes the result must release it or
// hand it to a Held.
ScriptValue Str(const char* text)
{
    ScriptValue v = ScriptValue::MakeUndefined();
    ScriptValue_InitString(v, text);
    return v;
}

// This maker and the three after it keep their content in the value itself, so there is no record
// to release.
ScriptValue Real(double d) { return ScriptValue::MakeReal(d); }
ScriptValue I32(int32_t i) { return ScriptValue::MakeInt32(i); }
ScriptValue I64(int64_t i) { return ScriptValue::MakeInt64(i); }
ScriptValue Bool(bool b) { return ScriptValue::MakeBool(b); }
// A bool that arithmetic has pushed past 0 and 1.
ScriptValue BoolHolding(double d)
{
    // A bool keeps its number in the real field, which can hold more than MakeBool accepts: true +
    // 1 gives a bool holding 2.
    ScriptValue v = ScriptValue::MakeBool(false);
    v.real = d;
    return v;
}

// Sets the kind and a raw payload by hand and makes no record. With the default null payload, a
// String is one without a record.
ScriptValue OfKind(uint32_t kind, void* payload = nullptr)
{
    ScriptValue v = ScriptValue::MakeUndefined();
    v.kindWord = kind;
    v.pointer = payload;
    return v;
}

// A one-row array holding 1.
ScriptValue ArrayOfOne()
{
    ScriptValue a = ScriptValue::MakeUndefined();
    // Writing element 0 turns the undefined value into an array and creates its record, which the
    // caller then owns.
    ScriptValue_ElementForWrite(a, 0)->SetReal(1);
    return a;
}

// Gives the printed form of a value, for kinds whose content is not one plain number. An unset
// value raises an error on this path, so ExpectOutcome does not send it here.
std::string TextOf(const ScriptValue& v)
{
    size_t capacity = 0;
    char* buffer = nullptr;
    char* cursor = nullptr;
    // Starts the buffer with an empty text, so it is terminated and can be copied even if the
    // value appends nothing.
    TextBuffer_Append(cursor, buffer, capacity, "");
    ScriptValue_AppendText(cursor, buffer, capacity, v);
    std::string text = buffer;
    Code_Main_Free(buffer);
    return text;
}

// ---- Comparison ----

TEST_F(ValueOperatorsTest, CompareFollowsTheKindPairTable)
{
    // Neighbours in one array have a defined address order: cells[0] lies below cells[1].
    int cells[2] = {0, 0};
    int object = 0;
    // The kinds of both sides choose the rule. Real 2.7 equals int64 2 because the real is
    // truncated, but exceeds int32 2 because both become floats; as a float, 16777217 rounds to
    // 16777216. The sum 0.1 + 0.2 misses 0.3 by about 5.6e-17, within an epsilon of 1e-10 but not
    // of 0. Null, unset and object pairs give 1 even for the same content, and pointers order
    // backwards: the lower address gives 1. Swapping the sides does not always flip the sign, as
    // the NaN rows show.
    const struct {
        ScriptValue left, right;
        double epsilon;
        int expected;
        const char* label;
    } cases[] = {
        {Real(0.1 + 0.2), Real(0.3), 1e-10, 0, "reals within epsilon"},
        {Real(0.1 + 0.2), Real(0.3), 0, 1, "epsilon 0"},
        {Real(1), Real(2), 1e-10, -1, "real order"},
        {Real(std::nan("")), Real(1), 1e-10, 1, "NaN difference"},
        {Real(1), Real(std::nan("")), 1e-10, 1, "NaN difference, right"},
        {Bool(true), Real(1), 1e-10, 0, "bool against real"},
        {Real(0.5), Bool(true), 1e-10, -1, "real against bool"},
        {Real(2.7), I64(2), 1e-10, 0, "real truncated against int64"},
        {I64(3), Real(2.7), 1e-10, 1, "int64 against truncated real"},
        {Real(2.7), I32(2), 1e-10, 1, "real against int32 in floats"},
        {I32(2), Real(2.7), 1e-10, -1, "int32 against real in floats"},
        {Real(16777217.0), I32(16777216), 1e-10, 0, "both rounded to float"},
        {Bool(true), I32(1), 1e-10, 0, "bool against int32"},
        {I32(0), Bool(true), 1e-10, -1, "int32 against bool"},
        {Bool(true), I64(2), 1e-10, -1, "bool against int64"},
        {I64(1), Bool(true), 1e-10, 0, "int64 against bool"},
        {I32(-1), I32(1), 1e-10, -1, "int32 pair"},
        {I32(5), I64(5), 1e-10, 0, "int32 against int64"},
        {I64(1LL << 40), I32(5), 1e-10, 1, "int64 against int32"},
        {I64(-1), I64(-1), 1e-10, 0, "int64 pair"},
        {OfKind(ValueKind::Undefined), OfKind(ValueKind::Undefined), 1e-10, 0, "undefined pair"},
        {OfKind(ValueKind::Null), OfKind(ValueKind::Null), 1e-10, 1, "null pair"},
        {OfKind(ValueKind::Object, &object), OfKind(ValueKind::Object, &object), 1e-10, 1, "same object"},
        {OfKind(ValueKind::Unset), OfKind(ValueKind::Unset), 1e-10, 1, "unset pair"},
        {ScriptValue::MakePointer(&cells[0]), ScriptValue::MakePointer(&cells[1]), 1e-10, 1, "lower pointer"},
        {ScriptValue::MakePointer(&cells[1]), ScriptValue::MakePointer(&cells[0]), 1e-10, -1, "higher pointer"},
        {ScriptValue::MakePointer(&cells[0]), ScriptValue::MakePointer(&cells[0]), 1e-10, 0, "same pointer"},
        {Str("abc"), Str("abd"), 1e-10, -1, "string order"},
        {Str("abd"), Str("abc"), 1e-10, 1, "string order, reversed"},
        {Str("same"), Str("same"), 1e-10, 0, "equal strings"},
        {Str("\xC3\xA9"), Str("z"), 1e-10, 1, "bytes compare unsigned"},
        {OfKind(ValueKind::String), Str(""), 1e-10, 1, "string without record"},
        {Str(""), OfKind(ValueKind::String), 1e-10, 1, "string without record, right"},
        {Str("1"), Real(1), 1e-10, 1, "string against real"},
        {Real(1), Str("1"), 1e-10, -1, "real against string"},
        {Real(1), OfKind(ValueKind::Undefined), 1e-10, -1, "real against undefined"},
        {OfKind(ValueKind::Undefined), Real(1), 1e-10, 1, "undefined against real"},
        {Real(0), OfKind(ValueKind::Unset), 1e-10, -1, "real against unset"},
        {Bool(false), Str("x"), 1e-10, 1, "bool against string"},
        {I32(1), Str("1"), 1e-10, 1, "int32 against string"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScriptValue_Compare(c.left, c.right, c.epsilon), c.expected) << c.label;
    // The rows are const, so Release works on copies that carry the same records.
    for (const auto& c : cases) {
        ScriptValue l = c.left, r = c.right;
        l.Release();
        r.Release();
    }
    // Kinds that do not match get an order, not an error.
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ValueOperatorsTest, TwoValuesHoldingTheSameArrayAreNotEqual)
{
    Held a(ArrayOfOne());
    Held b;
    // Assign makes b share the record of a, yet the answer is still 1: arrays are not compared by
    // identity.
    b->Assign(*a);
    EXPECT_EQ(ScriptValue_Compare(*a, *b, CoreSettings_Get().mathEpsilon), 1);
    // The default epsilon is the one the table above passes in all but its epsilon 0 row.
    EXPECT_EQ(CoreSettings_Get().mathEpsilon, 1e-10);
}

// ---- Arithmetic ----

struct Outcome {
    ScriptValue value;                  // expected kind and content
    std::vector<std::string> messages;  // expected runtime errors, in order
};

// Messages are compared before the content, so an error raised while a value is turned into text
// cannot mix with those of the routine.
void ExpectOutcome(const ScriptValue& got, const Outcome& want, const std::string& label)
{
    EXPECT_EQ(value_test::RaisedMessages(), want.messages) << label;
    EXPECT_EQ(got.Kind(), want.value.Kind()) << label;
    // The expected kind picks the field to read; a differing kind has already been reported by the
    // line above.
    switch (want.value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Bool:
        // 0 / 0 expects NaN, which never compares equal, so it needs its own test.
        if (std::isnan(want.value.real))
            EXPECT_TRUE(std::isnan(got.real)) << label;
        else
            EXPECT_EQ(got.real, want.value.real) << label;
        break;
    case ValueKind::Int32:
        EXPECT_EQ(got.i32, want.value.i32) << label;
        break;
    case ValueKind::Int64:
        EXPECT_EQ(got.i64, want.value.i64) << label;
        break;
    // Unset has no content to compare, and asking for its text would raise an error.
    case ValueKind::Unset:
        break;
    default:
        // Strings, arrays and undefined are compared as text, so an equal copy passes as well as a
        // shared record.
        EXPECT_EQ(TextOf(got), TextOf(want.value)) << label;
        break;
    }
}

using Routine = std::function<ScriptValue&(ScriptValue&, const ScriptValue&, const ScriptValue&)>;

TEST_F(ValueOperatorsTest, ValueValueRoutinesFollowTheTargetKind)
{
    const Routine add = ScriptValue_Add_VV, sub = ScriptValue_Sub_VV, mul = ScriptValue_Mul_VV, div = ScriptValue_Div_VV;
    // The right operand is read in the kind of the left one: int32 1 + "41" gives int32 42.
    // Integers wrap on overflow. Adding a number to a string changes nothing and raises nothing,
    // while an undefined or array target raises an error and comes back as it was. Division by
    // zero keeps an int32 target but follows floating-point rules for reals, giving infinity or
    // NaN. INT32_MIN / -1 has no int32 result and wraps back to INT32_MIN.
    const struct {
        const char* label;
        Routine routine;
        ScriptValue left, right;
        Outcome outcome;
    } cases[] = {
        {"real + real", add, Real(1.5), Real(2), {Real(3.5), {}}},
        {"real + string reads the text", add, Real(1), Str("2x"), {Real(3), {}}},
        {"real + int64", add, Real(0.5), I64(2), {Real(2.5), {}}},
        {"real + undefined", add, Real(1), OfKind(ValueKind::Undefined), {Real(1), {}}},
        {"real + array reads [0][0]", add, Real(1), ArrayOfOne(), {Real(2), {}}},
        {"real + unset", add, Real(1), OfKind(ValueKind::Unset), {Real(1), {"REAL argument is unset"}}},
        {"real + null", add, Real(1), OfKind(ValueKind::Null), {Real(1), {"REAL argument incorrect type 12"}}},
        {"bool + real stays a bool", add, Bool(true), Real(1), {BoolHolding(2), {}}},
        {"int32 + real truncates", add, I32(5), Real(2.9), {I32(7), {}}},
        {"int32 + int32 wraps", add, I32(INT32_MAX), I32(1), {I32(INT32_MIN), {}}},
        {"int32 + string", add, I32(1), Str("41"), {I32(42), {}}},
        {"int64 + int32", add, I64(1LL << 40), I32(-1), {I64((1LL << 40) - 1), {}}},
        {"int64 + int64 wraps", add, I64(INT64_MAX), I64(1), {I64(INT64_MIN), {}}},
        {"string + string", add, Str("ab"), Str("cd"), {Str("abcd"), {}}},
        {"string + string without text", add, Str("ab"), OfKind(ValueKind::String), {Str("ab"), {}}},
        {"string + real adds no text", add, Str("a"), Real(1), {Str("a"), {}}},
        {"string + int32 adds no text", add, Str("a"), I32(7), {Str("a"), {}}},
        {"string + undefined adds no text", add, Str("a"), OfKind(ValueKind::Undefined), {Str("a"), {}}},
        {"undefined + real", add, OfKind(ValueKind::Undefined), Real(1),
         {OfKind(ValueKind::Undefined), {"invalid type for += lhs=undefined (type=5), rhs=1 (type=0)"}}},
        {"array + real", add, ArrayOfOne(), Real(2),
         {ArrayOfOne(), {"invalid type for += lhs={ { 1 },  } (type=2), rhs=2 (type=0)"}}},
        {"unset + real", add, OfKind(ValueKind::Unset), Real(1),
         {OfKind(ValueKind::Unset),
          {"STRING argument is unset", value_test::kSecondEnd}}},   // the text of the unset, then the operator's error
        {"real - real", sub, Real(1), Real(0.25), {Real(0.75), {}}},
        {"int32 - int32 wraps", sub, I32(INT32_MIN), I32(1), {I32(INT32_MAX), {}}},
        {"string - real", sub, Str("s"), Real(2),
         {Str("s"), {"invalid type for -= lhs=s (type=1), rhs=2 (type=0)"}}},
        {"real * real", mul, Real(3), Real(0.5), {Real(1.5), {}}},
        {"int64 * int64", mul, I64(1LL << 31), I64(1LL << 31), {I64(1LL << 62), {}}},
        {"string * real", mul, Str("s"), Real(2),
         {Str("s"), {"invalid type for *= lhs=s (type=1), rhs=2 (type=0)"}}},
        {"bool * real", mul, Bool(true), Real(0), {Bool(false), {}}},
        {"real / 0", div, Real(1), Real(0), {Real(HUGE_VAL), {}}},
        {"0 / 0", div, Real(0), Real(0), {Real(std::nan("")), {}}},
        {"int32 / int32 truncates", div, I32(-7), I32(2), {I32(-3), {}}},
        {"int32 / 0 keeps the target", div, I32(7), I32(0), {I32(7), {}}},
        {"int32 min / -1 wraps", div, I32(INT32_MIN), I32(-1), {I32(INT32_MIN), {}}},
        {"int64 / int64", div, I64(7), I64(2), {I64(3), {}}},
        {"int64 min / -1 wraps", div, I64(INT64_MIN), I64(-1), {I64(INT64_MIN), {}}},
        {"string / string", div, Str("a"), Str("b"),
         {Str("a"), {"invalid type for /= lhs=a (type=1), rhs=b (type=1)"}}},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        // Without this the row would also see the messages of the rows before it.
        value_test::RaisedMessages().clear();
        ScriptValue result;
        c.routine(result, c.left, c.right);
        ExpectOutcome(result, c.outcome, c.label);
        // Gives back only what the result holds, which can be a share of the left operand's
        // record; the row still needs its own reference for the loop below.
        result.Release();
    }
    // A row owns up to three records: those of both operands and of the expected value.
    for (const auto& c : cases) {
        ScriptValue l = c.left, r = c.right, o = c.outcome.value;
        l.Release();
        r.Release();
        o.Release();
    }
}

TEST_F(ValueOperatorsTest, ValueNumberRoutines)
{
    using VD = std::function<ScriptValue&(ScriptValue&, const ScriptValue&)>;
    // The lambdas fix the number, so routines taking different number types fit one signature.
    // Their return type is spelled out because a lambda would otherwise return a copy, not the
    // reference VD promises. For integer targets the number is truncated before the arithmetic:
    // int32 3 * 2.5 gives 6, not 7, and int64 10 + -1.5 gives 9, not 8. Addition differs from the
    // value-value form: a string target raises an error here, while arrays and undefined values
    // pass through without one.
    const struct {
        const char* label;
        VD routine;
        ScriptValue left;
        Outcome outcome;
    } cases[] = {
        {"real + I", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VI(r, l, 2); },
         Real(0.5), {Real(2.5), {}}},
        {"bool + I keeps bool", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VI(r, l, 1); },
         Bool(true), {BoolHolding(2), {}}},
        {"int32 + D truncates", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VD(r, l, 2.9); },
         I32(1), {I32(3), {}}},
        {"int32 + D huge", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VD(r, l, 1e20); },
         I32(0), {I32(INT32_MIN), {}}},
        {"int64 + F", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VF(r, l, -1.5f); },
         I64(10), {I64(9), {}}},
        {"string + I", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VI(r, l, 1); },
         Str("a"), {Str("a"), {"unable to add a number to string"}}},
        {"array + I passes through", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VI(r, l, 1); },
         ArrayOfOne(), {ArrayOfOne(), {}}},
        {"undefined + D passes through", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Add_VD(r, l, 1); },
         OfKind(ValueKind::Undefined), {OfKind(ValueKind::Undefined), {}}},
        {"int32 - I", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Sub_VI(r, l, 2); },
         I32(5), {I32(3), {}}},
        {"real - F", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Sub_VF(r, l, 0.5f); },
         Real(2), {Real(1.5), {}}},
        {"string - D", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Sub_VD(r, l, 1); },
         Str("s"), {Str("s"), {"invalid type for -= lhs=s (type=1), rhs=1 (type=0)"}}},
        {"int32 * D truncates the number", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Mul_VD(r, l, 2.5); },
         I32(3), {I32(6), {}}},
        {"real * I", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Mul_VI(r, l, -2); },
         Real(1.25), {Real(-2.5), {}}},
        {"real / D", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Div_VD(r, l, 4); },
         Real(1), {Real(0.25), {}}},
        {"unset / D", [](ScriptValue& r, const ScriptValue& l) -> ScriptValue& { return ScriptValue_Div_VD(r, l, 4); },
         OfKind(ValueKind::Unset),
         {OfKind(ValueKind::Unset), {"STRING argument is unset", value_test::kSecondEnd}}},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        value_test::RaisedMessages().clear();
        ScriptValue result;
        c.routine(result, c.left);
        ExpectOutcome(result, c.outcome, c.label);
        result.Release();
    }
    // A row owns its left operand and its expected value; the number inside the lambda needs no
    // release.
    for (const auto& c : cases) {
        ScriptValue l = c.left, o = c.outcome.value;
        l.Release();
        o.Release();
    }
}

TEST_F(ValueOperatorsTest, NumberValueRoutinesAlwaysGiveAReal)
{
    using DV = std::function<ScriptValue&(ScriptValue&, const ScriptValue&)>;
    // The value on the right is converted to a real first: "2" counts as 2, an array as its first
    // element and undefined as 0. A kind that cannot be converted raises the conversion's own
    // message, which names no operator, and counts as 0, so 1 + unset gives 1.
    const struct {
        const char* label;
        DV routine;
        ScriptValue right;
        Outcome outcome;
    } cases[] = {
        {"1 + \"2\"", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Add_IV(r, 1, v); },
         Str("2"), {Real(3), {}}},
        {"0.5 + int32", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Add_DV(r, 0.5, v); },
         I32(2), {Real(2.5), {}}},
        {"F + int64", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Add_FV(r, 0.25f, v); },
         I64(4), {Real(4.25), {}}},
        {"10 - bool", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Sub_IV(r, 10, v); },
         Bool(true), {Real(9), {}}},
        {"D - array", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Sub_DV(r, 3, v); },
         ArrayOfOne(), {Real(2), {}}},
        {"I * undefined", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Mul_IV(r, 2, v); },
         OfKind(ValueKind::Undefined), {Real(0), {}}},
        {"D * real", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Mul_DV(r, 2, v); },
         Real(-1.5), {Real(-3), {}}},
        {"D / 0", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Div_DV(r, -1, v); },
         Real(0), {Real(-HUGE_VAL), {}}},
        {"I + unset", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Add_IV(r, 1, v); },
         OfKind(ValueKind::Unset), {Real(1), {"REAL argument is unset"}}},
        {"I + pointer", [](ScriptValue& r, const ScriptValue& v) -> ScriptValue& { return ScriptValue_Add_IV(r, 1, v); },
         ScriptValue::MakePointer(nullptr), {Real(1), {"REAL argument incorrect type 3"}}},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        value_test::RaisedMessages().clear();
        ScriptValue result;
        c.routine(result, c.right);
        ExpectOutcome(result, c.outcome, c.label);
        result.Release();
    }
    // Only the right operands are released: the expected values are reals and hold no record.
    for (const auto& c : cases) {
        ScriptValue r = c.right;
        r.Release();
    }
}

TEST_F(ValueOperatorsTest, ArrayOperandsAreReadWithoutBeingChanged)
{
    Held empty;
    empty->kindWord = ValueKind::Array;
    empty->arr = CountedArray_Create(&empty.v);
    ScriptValue result;
    ScriptValue_Add_DV(result, 1, *empty);
    EXPECT_EQ(result.real, 1.0);
    // The missing element read as 0 and was not added, unlike ScriptValue_ToReal, which gives an
    // empty array its first element.
    EXPECT_EQ(empty->arr->rowCount, 0);
    // The operator keeps no reference to the array either.
    EXPECT_EQ(empty->arr->refCount, 1);
}

TEST_F(ValueOperatorsTest, AddAssignInPlace)
{
    Held s("ab");
    // Target and source are the same value, so the old text has to be read before its record is
    // changed or given up. The count of 1 below shows that no extra reference is left behind.
    s->AddAssign(*s);
    EXPECT_EQ(TextOf(*s), "abab");
    EXPECT_EQ(s->str->refCount, 1);
    Held shared;
    // Puts a second reference on the record of s, the condition the next append has to respect.
    shared->Assign(*s);
    s->AddAssign(*shared);  // a shared record is never changed: a new one is made
    EXPECT_EQ(TextOf(*s), "abababab");
    EXPECT_EQ(TextOf(*shared), "abab");
    Held i(I32(2));
    // The target stays an int32, so 2 + 3.7 gives 5.
    i->AddAssign(Real(3.7));
    EXPECT_EQ(i->i32, 5);
}

TEST_F(ValueOperatorsTest, PostfixOperators)
{
    // The operator returns the value in before and leaves the one in after in the variable.
    // Integers wrap, and a bool can fall to -1 and stay a bool. For strings and undefined both
    // equal the starting value, and the message names that value on both sides.
    const struct {
        const char* label;
        bool increment;
        ScriptValue value;
        ScriptValue before, after;
        const char* message;
    } cases[] = {
        {"int32 max ++ wraps", true, I32(INT32_MAX), I32(INT32_MAX), I32(INT32_MIN), nullptr},
        {"int32 --", false, I32(0), I32(0), I32(-1), nullptr},
        {"real ++", true, Real(1.5), Real(1.5), Real(2.5), nullptr},
        {"bool -- stays a bool", false, Bool(false), Bool(false), BoolHolding(-1), nullptr},
        {"int64 ++", true, I64(INT64_MAX), I64(INT64_MAX), I64(INT64_MIN), nullptr},
        {"string ++", true, Str("s"), Str("s"), Str("s"), "invalid type for ++ lhs=s (type=1), rhs=s (type=1)"},
        {"undefined --", false, OfKind(ValueKind::Undefined), OfKind(ValueKind::Undefined),
         OfKind(ValueKind::Undefined), "invalid type for -- lhs=undefined (type=5), rhs=undefined (type=5)"},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        value_test::RaisedMessages().clear();
        // The operators change their target, so they work on a copy of the const row. v is not
        // released here: its record still belongs to the row, and the last loop gives it back.
        ScriptValue v = c.value;
        ScriptValue result;
        if (c.increment)
            v.PostIncrement(result);
        else
            v.PostDecrement(result);
        std::vector<std::string> messages;
        // A null message means that no error is expected.
        if (c.message != nullptr)
            messages.push_back(c.message);
        ExpectOutcome(result, {c.before, messages}, c.label);
        // The error was checked together with the result, so the list is emptied before the
        // variable is compared against an outcome without messages.
        value_test::RaisedMessages().clear();
        ExpectOutcome(v, {c.after, {}}, c.label);
        result.Release();
    }
    // Start, before and after are made separately, so a string row has three records to release.
    for (const auto& c : cases) {
        ScriptValue a = c.value, b = c.before, d = c.after;
        a.Release();
        b.Release();
        d.Release();
    }
}

TEST_F(ValueOperatorsTest, PostIncrementOfAStringSharesItsRecord)
{
    Held s("s");
    Held result;
    s->PostIncrement(*result);
    // The result takes a reference to the record instead of copying the text, and the failed
    // increment leaves s with that same record: two holders, hence the count of 2.
    EXPECT_EQ(result->str, s->str);
    EXPECT_EQ(s->str->refCount, 2);
}

}  // namespace
