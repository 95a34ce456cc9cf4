// The script-object runtime's JSON object, with the value converters json_encode and json_decode use.
#include <gtest/gtest.h>

#include "library/json_text.h"
#include "script/object/lib/json_regexp.h"
#include "script/object_lib_test_support.h"

using namespace object_lib_test;

namespace {

class JsonLib : public ObjectLibTest {
protected:
    // parse and stringify reach the value converters through this hook, so it is set before a test
    // body runs and cleared again before the base class tears the runtime down.
    void SetUp() override { JS_JsonConverters.Install(&Json_ObjectRuntimeConverters()); }
    void TearDown() override
    {
        JS_JsonConverters.Install(nullptr);
        ObjectLibTest::TearDown();
    }
    static ScriptValue Parse(const char* text) { return Static("JSON", "parse", {Text(text)}); }
    static std::string Stringify(ScriptValue value) { return Str(Static("JSON", "stringify", {value})); }
};

// Nested objects stay objects, while the array and the null both read back as the number 0 and
// true reads as 1.
TEST_F(JsonLib, ParseMakesNestedObjects)
{
    ScriptValue object = Parse(R"({"a": 1, "b": [1, 2], "c": null, "d": true, "e": {"f": "text"}, "g": 2.5})");
    ASSERT_TRUE(object.Is(ValueKind::Object));
    EXPECT_EQ(Get(object, "a").real, 1);
    EXPECT_EQ(Get(object, "b").real, 0);
    EXPECT_EQ(Get(object, "c").real, 0);
    ScriptValue d = Get(object, "d");
    EXPECT_TRUE(d.Is(ValueKind::Real)) << "a JSON boolean becomes a number";
    EXPECT_EQ(d.real, 1);
    ScriptValue e = Get(object, "e");
    ASSERT_TRUE(e.Is(ValueKind::Object));
    EXPECT_EQ(Str(Get(e, "f")), "text");
    EXPECT_EQ(Get(object, "g").real, 2.5);
    // Parsed members get flags 7, the same value the stringify tests give to the properties they
    // expect to see written.
    EXPECT_EQ(JSLib_OwnNamed(object.object, "a")->flags, 7u);
    // With a repeated key the later value replaces the earlier one.
    ScriptValue twice = Parse(R"({"k": 1, "k": 2})");
    EXPECT_EQ(Get(twice, "k").real, 2);
}

TEST_F(JsonLib, DamagedTextRaisesSyntaxError)
{
    // Positions count from 0: in "{} x" the x is at 3, and in the fourth text the closing brace
    // that stands where a value belongs is at 6. Text that ends too early gets the general message
    // without a position.
    const struct {
        const char* text;
        const char* raised;
    } cases[] = {
        {"{} x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
        {"{", "SyntaxError: JSON.parse - error parsing input data"},
        {"", "SyntaxError: JSON.parse - error parsing input data"},
        {"{\"a\": }", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 6 of input"},
        {"{\"a\": 1,", "SyntaxError: JSON.parse - error parsing input data"},
    };
    for (const auto& c : cases) {
        ScriptValue result = Parse(c.text);
        EXPECT_EQ(Raised(), c.raised) << c.text;
        EXPECT_TRUE(result.Is(ValueKind::Undefined)) << c.text;
    }
    // Deep nesting past the tokener's limit is refused, not recursed into.
    std::string deep(10000, '[');
    // Just the error's kind is compared, so the wording for this case stays free.
    Parse(deep.c_str());
    EXPECT_NE(Raised().find("SyntaxError"), std::string::npos);
}

// Reals are written with six decimals, a nested object as null and an undefined member as "{ }".
TEST_F(JsonLib, StringifyWritesOneLevel)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyReal("a", 1.5, 7);
    ScriptValue hi = Text("hi");
    object->SetPropertyValue("b", hi, 7);
    // The test gives up its own hold before stringify runs, so the text must survive through the
    // object's hold alone.
    hi.Release();
    object->SetPropertyObject("c", JS_NewOrdinaryObject(), 7);
    object->SetPropertyValue("d", ScriptValue::MakeUndefined(), 7);
    // Flags 6 differ from 7 in the lowest bit, and a property without that bit is left out of the
    // text.
    object->SetPropertyReal("hidden", 1, 6);
    const std::string text = Stringify(ObjectValue(object));
    // Members are searched one by one, so their order in the text is not fixed by this test.
    for (const char* member : {"\"a\": 1.500000", "\"b\": \"hi\"", "\"c\": null", "\"d\": { }"})
        EXPECT_NE(text.find(member), std::string::npos) << member << " in " << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.substr(text.size() - 2), " }");
    EXPECT_EQ(Stringify(ObjectValue(JS_NewOrdinaryObject())), "{ }");
    // A value that is not an object gives the same text as an empty object.
    EXPECT_EQ(Stringify(ScriptValue::MakeReal(3)), "{ }");
}

int g_getterCalls = 0;
// Returns 99, a value found nowhere else in the test, and counts its calls, so a getter run by
// mistake shows up in the count.
void CountedGetter(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++g_getterCalls;
    result.SetReal(99);
}

// An accessor is written as the object it is stored as (null), its getter not called; a plain
// property beside it is written by value.
TEST_F(JsonLib, StringifyWritesAccessorsWithoutCallingThem)
{
    QMObjectBase* descriptor = JS_NewOrdinaryObject();
    descriptor->SetPropertyObject("get", JS_NewCppFunction(CountedGetter, 0, false), 7);
    descriptor->SetPropertyBool("enumerable", true, 7);
    ScriptValue object = ObjectValue(JS_NewOrdinaryObject());
    object.object->SetPropertyReal("plain", 2, 7);
    Static("Object", "defineProperty", {object, Text("reading"), ObjectValue(descriptor)});
    ASSERT_EQ(Raised(), "");
    // Cleared after defineProperty, so that the count covers stringify alone.
    g_getterCalls = 0;
    const std::string text = Stringify(object);
    EXPECT_NE(text.find("\"reading\": null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"plain\": 2.000000"), std::string::npos) << text;
    EXPECT_EQ(g_getterCalls, 0);
    // Must come after the count check, because this read does run the getter.
    EXPECT_EQ(Get(object, "reading").real, 99) << "the accessor is still there";
}

}  // namespace
