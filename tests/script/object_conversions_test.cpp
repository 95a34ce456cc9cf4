// Conversions and comparison operators of the object model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "object_runtime_test_support.h"
#include "script/object/conversions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"
#include "script/object/operators.h"

using namespace object_test;

namespace {

class ObjectConversions : public ::testing::Test {
protected:
    vm_test::ErrorLog errors;
    ObjectModelScope scope;
};

double NumberOfText(const char* text)
{
    ScriptValue value = Text(text);
    ScriptValue number = ScriptValue::MakeUndefined();
    EXPECT_EQ(JS_ToNumber(number, value), JSResult::Done);
    value.Release();
    return number.real;
}

TEST_F(ObjectConversions, TextToNumber)
{
    const double inf = INFINITY;
    const std::pair<const char*, double> cases[] = {
        {" 12 ", 12},     {"", 0},        {"   ", 0},          {"0x1F", 31},      {"0xFFFFFFFF", -1},
        {"Infinity", inf}, {"-Infinity", -inf}, {"+Infinity", inf}, {"1e3", 1000}, {"\xE3\x80\x80" "7", 7},
        {"-2.5", -2.5},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(NumberOfText(text), expected) << text;
    for (const char* text : {"0x", "5X1", "Infinityx", "12abc", "abc"}) {
        const double n = NumberOfText(text);
        uint64_t bits;
        std::memcpy(&bits, &n, 8);
        EXPECT_EQ(bits, 0x7FFFFFFFFFFFFFFFull) << text;
    }
}

TEST_F(ObjectConversions, OtherKindsToNumber)
{
    ScriptValue out = ScriptValue::MakeReal(5);
    JS_ToNumber(out, ScriptValue::MakeUndefined());
    EXPECT_TRUE(std::isnan(out.real));
    JS_ToNumber(out, ScriptValue::MakeNull());
    EXPECT_EQ(out.real, 0.0);
    JS_ToNumber(out, ScriptValue::MakeBool(true));
    EXPECT_EQ(out.real, 1.0);
    JS_ToNumber(out, ScriptValue::MakeInt64(1234567890123LL));
    EXPECT_EQ(out.real, 1234567890123.0);
    out = ScriptValue::MakeReal(5);
    JS_ToNumber(out, ScriptValue::MakePointer(nullptr));   // left as it was
    EXPECT_EQ(out.real, 5.0);
}

std::string NumberText(double value)
{
    char text[64];
    JS_NumberText(value, text);
    return text;
}

TEST_F(ObjectConversions, NumberText)
{
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},       {1e21, "1e+21"},          {1e20, "100000000000000000000"},
        {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"},   {-0.0, "0"},
        {1.23456e21, "1234560000000000000000"},        {123.456, "123.456"},
        {-42, "-42"},       {NAN, "NaN"},              {-INFINITY, "-Infinity"},
        {1e-7, "1e-7"},     {0.1 + 0.2, "0.30000000000000004"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(NumberText(value), expected) << value;
}

TEST_F(ObjectConversions, ToStringOfKinds)
{
    const std::pair<ScriptValue, const char*> cases[] = {
        {ScriptValue::MakeUndefined(), "undefined"}, {ScriptValue::MakeNull(), "null"},
        {ScriptValue::MakeBool(false), "false"},      {ScriptValue::MakeInt32(-7), "-7"},
        {ScriptValue::MakePointer(nullptr), "[[unknown]]"},
    };
    for (const auto& [value, expected] : cases) {
        ScriptValue out = ScriptValue::MakeUnset();
        EXPECT_EQ(JS_ToString(out, value), JSResult::Done);
        EXPECT_EQ(TextOf(out), expected);
    }
}

TEST_F(ObjectConversions, IntegerConversions)
{
    const struct {
        double in;
        double int32, uint32, integer;
    } cases[] = {
        {2147483648.0, -2147483648.0, 2147483648.0, 2147483648.0},
        {4294967295.0, -1, 4294967295.0, 4294967295.0},
        {-1.9, -1, 4294967295.0, -1},
        {-1, -1, 4294967295.0, -1},
        {NAN, 0, 0, 0},
        {INFINITY, 0, 0, INFINITY},
        // Past the 64-bit range the truncation gives the most negative 64-bit integer, whose low
        // 32 bits are 0.
        {1e20, 0, 0, 1e20},
        {-1e19, 0, 0, -1e19},
        {9.2e18, -1650982912.0, 2643984384.0, 9.2e18},   // inside it: the low 32 bits
    };
    for (const auto& c : cases) {
        ScriptValue out = ScriptValue::MakeUndefined();
        JS_ToInt32(out, ScriptValue::MakeReal(c.in));
        EXPECT_EQ(out.real, c.int32) << c.in;
        JS_ToUint32(out, ScriptValue::MakeReal(c.in));
        EXPECT_EQ(out.real, c.uint32) << c.in;
        EXPECT_EQ(JS_ToInteger(ScriptValue::MakeReal(c.in)), c.integer) << c.in;
    }
}

TEST_F(ObjectConversions, ToBoolean)
{
    ScriptValue empty = Text("");
    ScriptValue full = Text("0");
    EXPECT_FALSE(JS_ToBoolean(empty));
    EXPECT_TRUE(JS_ToBoolean(full));
    EXPECT_FALSE(JS_ToBoolean(ScriptValue::MakeReal(NAN)));
    EXPECT_FALSE(JS_ToBoolean(ScriptValue::MakeNull()));
    EXPECT_TRUE(JS_ToBoolean(ObjectValue(JS_NewOrdinaryObject())));
    EXPECT_TRUE(errors.Texts().empty());
    EXPECT_FALSE(JS_ToBoolean(ScriptValue::MakePointer(nullptr)));
    EXPECT_TRUE(errors.Has("unhandled type (3) for JS_ToBoolean"));
    empty.Release();
    full.Release();
}

// A method that answers a number: the object's "valueOf".
void ValueOfSeven(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(7); }
void ToStringWord(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetString(result, "word");
}

QMObjectBase* ObjectWith(const char* method, BuiltinHandler handler)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyObject(method, JS_NewCppFunction(handler, 0, false), 6);
    return object;
}

TEST_F(ObjectConversions, PrimitiveOfObjectsFollowsTheHint)
{
    QMObjectBase* both = ObjectWith("valueOf", ValueOfSeven);
    both->SetPropertyObject("toString", JS_NewCppFunction(ToStringWord, 0, false), 6);
    ScriptValue out = ScriptValue::MakeUnset();
    EXPECT_EQ(F_JS_ToPrimitive(out, ObjectValue(both), 0), JSResult::Done);
    EXPECT_EQ(out.real, 7.0);
    EXPECT_EQ(F_JS_ToPrimitive(out, ObjectValue(both), 1), JSResult::Done);
    EXPECT_EQ(TextOf(out), "word");
    both->SetPropertyString("[[Class]]", "Date", 0);
    EXPECT_EQ(F_JS_ToPrimitive(out, ObjectValue(both), -1), JSResult::Done);
    EXPECT_EQ(TextOf(out), "word");
    // Neither method (not even the Object prototype's): the conversion fails.
    QMObjectBase* bare = JS_NewOrdinaryObject();
    bare->SetPropertyNull("[[Prototype]]", 0);
    EXPECT_EQ(F_JS_ToPrimitive(out, ObjectValue(bare), 0), JSResult::Failed);
    ScriptValue number = ScriptValue::MakeUndefined();
    EXPECT_EQ(JS_ToNumber(number, ObjectValue(both)), JSResult::Done);
    EXPECT_EQ(number.real, 7.0);
}

TEST_F(ObjectConversions, ToObjectWrapsPrimitives)
{
    ScriptValue out = ScriptValue::MakeUndefined();
    ASSERT_EQ(F_JS_ToObject(out, ScriptValue::MakeReal(3)), JSResult::Done);
    EXPECT_STREQ(JS_ClassOf(out.object), "Number");
    ScriptValue primitive = ScriptValue::MakeUnset();
    JS_GetProperty(out.object, primitive, "[[PrimitiveValue]]");
    EXPECT_EQ(primitive.real, 3.0);
    EXPECT_EQ(F_JS_ToObject(out, ScriptValue::MakeNull()), JSResult::Failed);
    EXPECT_EQ(F_JS_ToObject(out, ScriptValue::MakePointer(nullptr)), JSResult::Failed);
    EXPECT_TRUE(errors.Has("unhandled type (3) for F_JS_ToObject"));
}

double Equal(const ScriptValue& x, const ScriptValue& y)
{
    double payload = -1;
    EXPECT_EQ(JS_Equals(payload, x, y), JSResult::Done);
    return payload;
}

TEST_F(ObjectConversions, LooseEquality)
{
    ScriptValue one = Text("1");
    ScriptValue a = Text("a");
    ScriptValue object = ObjectValue(ObjectWith("valueOf", ValueOfSeven));
    const struct {
        ScriptValue x, y;
        double expected;
    } cases[] = {
        {ScriptValue::MakeNull(), ScriptValue::MakeUndefined(), 1},
        {one, ScriptValue::MakeReal(1), 1},
        {ScriptValue::MakeReal(1), one, 1},
        {ScriptValue::MakeBool(true), ScriptValue::MakeReal(1), 1},
        {object, ScriptValue::MakeReal(7), 1},
        {ScriptValue::MakeReal(8), object, 0},
        {ScriptValue::MakeReal(NAN), ScriptValue::MakeReal(NAN), 0},
        {a, one, 0},
        {ScriptValue::MakeNull(), ScriptValue::MakeReal(0), 0},
        {object, object, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Equal(c.x, c.y), c.expected) << c.x.Kind() << " == " << c.y.Kind();
    EXPECT_TRUE(JS_StrictEquals(one, one));
    EXPECT_FALSE(JS_StrictEquals(one, ScriptValue::MakeReal(1)));
    EXPECT_TRUE(JS_StrictEquals(ScriptValue::MakeReal(0.0), ScriptValue::MakeReal(-0.0)));
    EXPECT_FALSE(JS_StrictEquals(ScriptValue::MakeInt32(1), ScriptValue::MakeInt32(1)));
    one.Release();
    a.Release();
}

TEST_F(ObjectConversions, LooseEqualityThatCannotConvertRaisesTypeError)
{
    ScriptValue text = Text("x");
    double payload = 0;
    // No handler catches it here: the raise ends in the runtime error.
    QMObjectBase* bare = JS_NewOrdinaryObject();
    bare->SetPropertyNull("[[Prototype]]", 0);
    EXPECT_EQ(JS_Equals(payload, text, ObjectValue(bare)), JSResult::Failed);
    EXPECT_TRUE(errors.Has("Unable to find a handler for exception"));
    ASSERT_TRUE(JSRuntime_Get().pendingException.Is(ValueKind::Object));
    ScriptValue message = ScriptValue::MakeUnset();
    JS_Get(JSRuntime_Get().pendingException.object, message, "message");
    EXPECT_EQ(TextOf(message), "Failed to convert right-hand-side of == to a primitive.");
    JS_Get(JSRuntime_Get().pendingException.object, message, "name");
    EXPECT_EQ(TextOf(message), "TypeError");
    text.Release();
}

// x < y as real 1, 0, or -1 for undefined.
double Less(const ScriptValue& x, const ScriptValue& y)
{
    ScriptValue result = ScriptValue::MakeUnset();
    EXPECT_EQ(JS_LessThan(result, x, y, true), JSResult::Done);
    return result.Is(ValueKind::Undefined) ? -1 : result.real;
}

TEST_F(ObjectConversions, LessThan)
{
    ScriptValue a = Text("a"), ab = Text("ab"), empty = Text(""), b = Text("b"), ten = Text("10"), nine = Text("9");
    const struct {
        ScriptValue x, y;
        double expected;
    } cases[] = {
        {a, ab, 1},   {ab, a, 0},     {empty, empty, 0},  {a, b, 1},   {ten, nine, 1},
        {ScriptValue::MakeReal(1), ScriptValue::MakeReal(NAN), -1},
        {ScriptValue::MakeReal(-INFINITY), ScriptValue::MakeReal(-1e308), 1},
        {ScriptValue::MakeReal(2), nine, 1},
        {ScriptValue::MakeReal(0.0), ScriptValue::MakeReal(-0.0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Less(c.x, c.y), c.expected);
    for (ScriptValue* v : {&a, &ab, &empty, &b, &ten, &nine}) v->Release();
}

}  // namespace
