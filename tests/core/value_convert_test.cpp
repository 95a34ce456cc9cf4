// The four value conversions of compiled code.
#include <gtest/gtest.h>

#include <cmath>

#include "core/counted_array.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// Pins down how a script value turns into a real, a pointer, an int64 and an int32. Plain numbers
// go through ExpectConversions, which runs the four conversions on one value; the later tests
// treat out-of-range reals, string prefixes, pointers, error messages and arrays. A conversion can
// change its argument, because reading an array may add a missing first element, so the array
// tests also look at the record behind the value. An unsuitable kind raises a message and the
// conversion still answers 0.
class ValueConvertTest : public value_test::ValueTest {};

struct Expected {
    double real;
    uintptr_t pointer;
    int64_t i64;
    int32_t i32;
};

// Takes v by value because the conversions need a modifiable address and the callers pass
// temporaries.
void ExpectConversions(ScriptValue v, const Expected& e, const char* label)
{
    EXPECT_EQ(ScriptValue_ToReal(&v), e.real) << label;
    EXPECT_EQ(ScriptValue_ToPointer(&v), e.pointer) << label;
    EXPECT_EQ(ScriptValue_ToInt64(&v), e.i64) << label;
    EXPECT_EQ(ScriptValue_ToInt32(&v), e.i32) << label;
}

TEST_F(ValueConvertTest, NumbersByKind)
{
    // Reals truncate toward zero, and the pointer form keeps the low 32 bits without sign
    // extension: -2.9 becomes -2, then 0xFFFFFFFE.
    ExpectConversions(ScriptValue::MakeReal(2.9), {2.9, 2, 2, 2}, "2.9");
    ExpectConversions(ScriptValue::MakeReal(-2.9), {-2.9, 0xFFFFFFFEu, -2, -2}, "-2.9");
    ExpectConversions(ScriptValue::MakeBool(true), {1, 1, 1, 1}, "true");
    ExpectConversions(ScriptValue::MakeInt32(-5), {-5, 0xFFFFFFFBu, -5, -5}, "int32 -5");
    // Too wide for 32 bits: 0x123456789 loses its top digit as int32 and as pointer, while the
    // real keeps the full 4886718345.
    ExpectConversions(ScriptValue::MakeInt64(0x123456789LL), {4886718345.0, 0x23456789u, 0x123456789LL, 0x23456789},
                      "int64");
    ExpectConversions(ScriptValue::MakeUndefined(), {0, 0, 0, 0}, "undefined");
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ValueConvertTest, RealsOutsideTheTargetRangeGiveTheMostNegativeValue)
{
    // The last two are the nearest whole numbers outside int32, one above INT32_MAX and one below
    // INT32_MIN.
    const double cases[] = {3e9, -3e9, 1e20, -1e20, HUGE_VAL, -HUGE_VAL, std::nan(""), 2147483648.0, -2147483649.0};
    for (double d : cases) {
        Held v(ScriptValue::MakeReal(d));
        EXPECT_EQ(ScriptValue_ToInt32(&v.v), INT32_MIN) << d;
        EXPECT_EQ(Real_TruncateToInt32(d), INT32_MIN) << d;
    }
    // 3e9 overflows int32 but fits int64, and its low 32 bits still hold 3000000000 for the
    // pointer.
    Held big(ScriptValue::MakeReal(3e9));
    EXPECT_EQ(ScriptValue_ToInt64(&big.v), 3000000000LL);
    EXPECT_EQ(ScriptValue_ToPointer(&big.v), 3000000000u);
    Held huge(ScriptValue::MakeReal(1e20));
    EXPECT_EQ(ScriptValue_ToInt64(&huge.v), INT64_MIN);
    EXPECT_EQ(ScriptValue_ToPointer(&huge.v), 0u);  // low 32 bits of the most negative int64
    // The fraction does not count against the range: -2147483648.9 truncates to -2147483648, which
    // fits.
    EXPECT_EQ(Real_TruncateToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(Real_TruncateToInt32(2147483647.9), INT32_MAX);
    EXPECT_EQ(Real_TruncateToInt32(-2147483648.0), INT32_MIN);
    EXPECT_EQ(Real_TruncateToInt32(-0.9), 0);
    EXPECT_EQ(Real_TruncateToInt32(-7.5), -7);
    // -2^63 is exact as a double and in range, so INT64_MIN is the true result here, not the
    // out-of-range answer.
    EXPECT_EQ(Real_TruncateToInt64(-9223372036854775808.0), INT64_MIN);
}

TEST_F(ValueConvertTest, StringsReadTheLongestPrefix)
{
    Held s("12abc");
    EXPECT_EQ(ScriptValue_ToInt32(&s.v), 12);
    EXPECT_EQ(ScriptValue_ToReal(&s.v), 12.0);
    EXPECT_EQ(ScriptValue_ToInt64(&s.v), 12);
    EXPECT_EQ(ScriptValue_ToPointer(&s.v), 0x12abcu);  // read as hexadecimal
    Held real(" -2.5e1z");
    EXPECT_EQ(ScriptValue_ToReal(&real.v), -25.0);
    // The integer reading stops at the point and gives -2; it does not truncate the real reading,
    // which is -25.
    EXPECT_EQ(ScriptValue_ToInt32(&real.v), -2);
    Held wide("123456789ABCDEF");
    // All fifteen digits are hexadecimal, and the low 32 bits of the number are kept.
    EXPECT_EQ(ScriptValue_ToPointer(&wide.v), 0x89ABCDEFu);
    Held none;
    // A string set from a null text reads as zero and raises nothing, unlike an unset value.
    ScriptValue_SetString(*none, nullptr);
    EXPECT_EQ(ScriptValue_ToReal(&none.v), 0.0);
    EXPECT_EQ(ScriptValue_ToInt32(&none.v), 0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ValueConvertTest, APointerValueGivesTheWholePointer)
{
    int target = 0;
    Held p(ScriptValue::MakePointer(&target));
    // Unlike numbers and strings, a pointer is not cut to 32 bits here; only the int32 conversion
    // shortens it. The real conversion has no reading for it and raises the error, with 3 as the
    // kind number.
    EXPECT_EQ(ScriptValue_ToPointer(&p.v), reinterpret_cast<uintptr_t>(&target));
    EXPECT_EQ(ScriptValue_ToInt64(&p.v), static_cast<int64_t>(reinterpret_cast<uintptr_t>(&target)));
    EXPECT_EQ(ScriptValue_ToInt32(&p.v), static_cast<int32_t>(reinterpret_cast<uintptr_t>(&target)));
    EXPECT_EQ(ScriptValue_ToReal(&p.v), 0.0);
    EXPECT_EQ(OnlyMessage(), "REAL argument incorrect type 3");
}

TEST_F(ValueConvertTest, UnsetAndUnsuitableKindsRaiseTheirMessages)
{
    ScriptValue unset = ScriptValue::MakeUnset();
    ScriptValue null = ScriptValue::MakeNull();
    ScriptValue object = ScriptValue::MakeUndefined();
    object.kindWord = ValueKind::Object;
    const struct {
        ScriptValue* value;
        int conversion;  // 0 real, 1 pointer, 2 int64, 3 int32
        const char* message;
    } cases[] = {
        {&unset, 0, "REAL argument is unset"},          {&unset, 1, "PTR argument is unset"},
        {&unset, 2, "I64 argument is unset"},           {&unset, 3, "I32 argument is unset"},
        {&null, 0, "REAL argument incorrect type 12"},  {&null, 1, "PTR argument incorrect type 12"},
        {&object, 2, "I64 argument incorrect type 6"},  {&object, 3, "I32 argument incorrect type 6"},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        value_test::RaisedMessages().clear();
        // Starts at -1, so the 0 checked below has to come from the conversion.
        double result = -1;
        switch (c.conversion) {
        case 0: result = ScriptValue_ToReal(c.value); break;
        case 1: result = static_cast<double>(ScriptValue_ToPointer(c.value)); break;
        case 2: result = static_cast<double>(ScriptValue_ToInt64(c.value)); break;
        default: result = ScriptValue_ToInt32(c.value); break;
        }
        EXPECT_EQ(result, 0.0) << c.message;
        EXPECT_EQ(OnlyMessage(), c.message);
    }
}

TEST_F(ValueConvertTest, AnEmptyArrayConvertsAsRealZeroAndGainsThatElement)
{
    Held a;
    a->kindWord = ValueKind::Array;
    a->arr = nullptr;
    EXPECT_EQ(ScriptValue_ToReal(&a.v), 0.0);
    // To read a first element the conversion made the record, a row and a real in it, and left
    // them in the value.
    ASSERT_NE(a->arr, nullptr);
    EXPECT_EQ(a->arr->rowCount, 1);
    EXPECT_EQ(a->arr->rows[0].length, 1);
    EXPECT_TRUE(a->arr->rows[0].values[0].Is(ValueKind::Real));
}

TEST_F(ValueConvertTest, NestedArraysConvertThroughTheirFirstElements)
{
    Held inner;
    ScriptValue_ElementForWrite(*inner, 0)->SetInt32(42);
    Held outer;
    ScriptValue_WriteIndexed(*outer, *inner, 0);
    // The conversion follows element 0 of outer into inner, and element 0 of inner to 42.
    EXPECT_EQ(ScriptValue_ToInt32(&outer.v), 42);
    EXPECT_EQ(ScriptValue_ToReal(&outer.v), 42.0);
}

TEST_F(ValueConvertTest, ConvertingASharedArrayGivesTheConvertedValueAPrivateCopy)
{
    Held owner;
    Held shared;
    owner->kindWord = ValueKind::Array;
    owner->arr = CountedArray_Create(&owner.v);  // an array with no element yet
    // Both values now point at one record. The conversion adds the missing first element, so
    // shared has to get its own record first.
    shared->Assign(*owner);
    EXPECT_EQ(ScriptValue_ToReal(&shared.v), 0.0);
    EXPECT_NE(shared->arr, owner->arr);
    EXPECT_EQ(owner->arr->rowCount, 0);  // the owner's record is untouched
}

TEST_F(ValueConvertTest, AnArrayWhoseFirstElementLeadsBackToItselfConvertsAsZero)
{
    Held a;
    ScriptValue_WriteIndexed(*a, *a, 0);  // a[0] holds a's own record
    CountedArray* record = a->arr;
    // Stops the test unless the cycle exists, since the zeros below would otherwise prove nothing.
    ASSERT_EQ(record->rows[0].values[0].arr, record);
    EXPECT_EQ(ScriptValue_ToReal(&a.v), 0.0);
    EXPECT_EQ(ScriptValue_ToInt32(&a.v), 0);
    EXPECT_EQ(a->arr, record);
    // One reference from a and one from its own element: the conversions kept none.
    EXPECT_EQ(record->refCount, 2);
    a->arr->rows[0].values[0].SetReal(0);  // break the cycle so that the record is freed
}

}  // namespace
