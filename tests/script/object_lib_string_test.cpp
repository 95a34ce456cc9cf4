// String objects and the String prototype's methods.
#include <gtest/gtest.h>

#include "object_lib_test_support.h"
#include "script/object/lib/string_builtins.h"

using namespace object_lib_test;

namespace {

// Drives String objects and the prototype's methods by name, so a case passes through the wrapping
// of the primitive, the property lookup and the native call. The helpers build the text, hand it
// to Method and compare the answer as UTF-8 bytes or as a number. Indexes and lengths count UTF-16
// units although texts are held as UTF-8, which the non-ASCII cases pin down. Errors stay pending
// in the runtime state until Raised reads and clears them.
class StringLib : public ObjectLibTest {
protected:
    // Method releases the arguments but not the this value, so self is released here; Str releases
    // the result once its text is taken.
    static std::string On(const char* text, const char* method, std::vector<ScriptValue> arguments = {})
    {
        ScriptValue self = Text(text);
        std::string answer = Str(Method(self, method, std::move(arguments)));
        self.Release();
        return answer;
    }
    // The kind check does not stop the test, so a non-number is reported and its real field is
    // still returned.
    static double NumberOn(const char* text, const char* method, std::vector<ScriptValue> arguments = {})
    {
        ScriptValue self = Text(text);
        ScriptValue answer = Method(self, method, std::move(arguments));
        self.Release();
        EXPECT_TRUE(answer.Is(ValueKind::Real));
        return answer.real;
    }
    static ScriptValue R(double value) { return ScriptValue::MakeReal(value); }
};

const char kSmiley[] = "a\xF0\x9F\x98\x80";   // a, then U+1F600 (two UTF-16 units)

TEST_F(StringLib, StringObjects)
{
    ScriptValue object = New("String", {Text("abc")});
    EXPECT_EQ(JS_ClassOf(object.object), std::string("String"));
    EXPECT_EQ(Get(object, "length").real, 3);
    EXPECT_EQ(Str(Get(object, "1")), "b");
    // Get starts from Unset, so Undefined shows that the lookup itself answered for an index past
    // the end.
    EXPECT_TRUE(Get(object, "7").Is(ValueKind::Undefined));
    ScriptValue names = Static("Object", "keys", {object});
    std::string listed = Elements(names);
    for (const char* name : {"0", "1", "2"}) EXPECT_NE(listed.find(name), std::string::npos) << listed;
    EXPECT_EQ(Str(Method(object, "toString")), "abc");
    EXPECT_EQ(Str(Method(object, "valueOf")), "abc");
    // The prototype is an object already, so it reaches toString unwrapped and is refused as a
    // this value.
    Method(ObjectValue(JSRuntime_Get().stringPrototype), "toString");
    EXPECT_EQ(Raised(), "TypeError: NoMessage");

    ScriptValue smiley = New("String", {Text(kSmiley)});
    EXPECT_EQ(Get(smiley, "length").real, 3);
    EXPECT_EQ(Str(New("String")), "");
    EXPECT_EQ(Str(Call("String", {R(12)})), "12");
    EXPECT_EQ(Str(Call("String")), "");
}

TEST_F(StringLib, CharacterAccess)
{
    EXPECT_EQ(On("abc", "charAt", {R(5)}), "");
    EXPECT_EQ(On("abc", "charAt", {R(-1)}), "");
    EXPECT_EQ(On("abc", "charAt", {R(1)}), "b");
    // Out of range gives 0 here, not the NaN of standard JavaScript.
    EXPECT_EQ(NumberOn("abc", "charCodeAt", {R(5)}), 0);
    // 0x1F600 - 0x10000 = 0xF600: its top ten bits, 0x3D, give 0xD83D at index 1, and its low ten,
    // 0x200, give 0xDE00 at index 2.
    EXPECT_EQ(NumberOn(kSmiley, "charCodeAt", {R(2)}), 0xDE00);
    EXPECT_EQ(NumberOn(kSmiley, "charCodeAt", {R(1)}), 0xD83D);
    // A lone high surrogate is written as itself.
    EXPECT_EQ(On(kSmiley, "charAt", {R(1)}), "\xED\xA0\xBD");
}

TEST_F(StringLib, Searching)
{
    // A start past the end is clamped: "" from 10 in "abc" answers 3. For lastIndexOf the start
    // limits where a match may begin, so "b" from 3 skips the one at 4 and answers 1; from -1 not
    // even index 0 matches.
    const struct {
        const char* text;
        const char* method;
        std::vector<ScriptValue> arguments;
        double expected;
    } cases[] = {
        {"abc", "indexOf", {Text(""), R(10)}, 3},
        {"abcabc", "indexOf", {Text("c")}, 2},
        {"abcabc", "indexOf", {Text("c"), R(3)}, 5},
        {"abc", "indexOf", {Text("d")}, -1},
        {"abcabc", "lastIndexOf", {Text("b")}, 4},
        {"abcabc", "lastIndexOf", {Text("b"), R(3)}, 1},
        {"abc", "lastIndexOf", {Text("a"), R(-1)}, -1},
        {"ab", "lastIndexOf", {Text("abc")}, -1},
        {kSmiley, "indexOf", {Text("\xF0\x9F\x98\x80")}, 1},
    };
    for (const auto& c : cases) {
        // The call releases its arguments, so it gets copies with their own references; the
        // table's values must last until the loop below.
        std::vector<ScriptValue> arguments;
        for (const ScriptValue& value : c.arguments) {
            ScriptValue copy = ScriptValue::MakeUndefined();
            copy.InitCopy(value);
            arguments.push_back(copy);
        }
        EXPECT_EQ(NumberOn(c.text, c.method, std::move(arguments)), c.expected) << c.text << " " << c.method;
    }
    // The elements are const here, so a plain copy of the value is what drops the table's
    // reference.
    for (const auto& c : cases)
        for (ScriptValue value : c.arguments) value.Release();
    EXPECT_EQ(NumberOn("b", "localeCompare", {Text("a")}), 1);
    EXPECT_EQ(NumberOn("a", "localeCompare", {Text("\xC3\xA9")}), -1);
    EXPECT_EQ(NumberOn("a", "localeCompare", {Text("a")}), 0);
}

TEST_F(StringLib, Substrings)
{
    // -2 counts from the end: 5 - 2 = 3, and an undefined end means the length.
    EXPECT_EQ(On("abcde", "slice", {R(-2), ScriptValue::MakeUndefined()}), "de");
    EXPECT_EQ(On("abcde", "slice", {R(1), R(-1)}), "bcd");
    EXPECT_EQ(On("abcde", "slice", {R(3), R(1)}), "");
    // Unlike slice, substring swaps reversed bounds: (4, 1) becomes (1, 4). Negative ones become
    // 0.
    EXPECT_EQ(On("abcde", "substring", {R(4), R(1)}), "bcd");
    EXPECT_EQ(On("abcde", "substring", {R(-3), R(2)}), "ab");
    EXPECT_EQ(On(kSmiley, "substring", {R(1)}), "\xF0\x9F\x98\x80");
    EXPECT_EQ(On("ab", "concat", {Text("c"), R(1)}), "abc1");
}

TEST_F(StringLib, CaseAndTrim)
{
    // The literals are split because a hex escape would take the following e or E as another
    // digit.
    EXPECT_EQ(On("Stra\xC3\x9F" "e", "toUpperCase"), "STRA\xC3\x9F" "E") << "sharp s has no single-letter capital";
    EXPECT_EQ(On("\xC4\xB0", "toLowerCase"), "i");
    EXPECT_EQ(On("\xC3\x84pfel", "toLowerCase"), "\xC3\xA4pfel");
    // The vertical tab stays, while the space and the line separator U+2028 are trimmed.
    EXPECT_EQ(On("\vab \xE2\x80\xA8", "trim"), "\vab");
    EXPECT_EQ(On(" \t\xC2\xA0 ", "trim"), "");
    EXPECT_EQ(On("", "trim"), "");
    EXPECT_EQ(On("  a b  ", "trim"), "a b");
    On("a", "toLocaleUpperCase");
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
    On("a", "match", {Text("a")});
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
}

// A native callback captures nothing, so the offset comes back through this variable; -1 means
// none was passed.
double ReplaceOffset = -1;
void Replacer(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ReplaceOffset = count > 1 ? arguments[1].real : -1;
    ScriptValue_SetString(result, "L");
}

TEST_F(StringLib, Replace)
{
    // For "ab" in "xaby" the text before is "x" and the text after is "y", so "$`" gives x+x+y.
    // "$1" has no group to name and stays literal, as does a trailing "$". Only the first match is
    // replaced.
    const struct {
        const char* text;
        const char* search;
        const char* with;
        const char* expected;
    } cases[] = {
        {"xaby", "ab", "[$&]", "x[ab]y"}, {"xaby", "ab", "$$", "x$y"},  {"xaby", "ab", "$`", "xxy"},
        {"xaby", "ab", "$'", "xyy"},      {"xaby", "ab", "$1", "x$1y"}, {"xaby", "ab", "z$", "xz$y"},
        {"xabyab", "ab", "-", "x-yab"},   {"xy", "ab", "-", "xy"},
    };
    for (const auto& c : cases) EXPECT_EQ(On(c.text, "replace", {Text(c.search), Text(c.with)}), c.expected) << c.with;
    ScriptValue replacer = ObjectValue(JS_NewCppFunction(Replacer, 0, false));
    EXPECT_EQ(On("h\xC3\xA9llo", "replace", {Text("l"), replacer}), "h\xC3\xA9Llo");
    // h takes one byte and é two, so the first l is at byte 3, though at UTF-16 index 2.
    EXPECT_EQ(ReplaceOffset, 3) << "the byte offset of the match";
}

TEST_F(StringLib, Split)
{
    // Elements joins with '|', so an empty piece shows as nothing between bars. An empty array and
    // an array of one empty text both read "".
    auto split = [this](const char* text, std::vector<ScriptValue> arguments) {
        ScriptValue self = Text(text);
        std::string answer = Elements(Method(self, "split", std::move(arguments)));
        self.Release();
        return answer;
    };
    EXPECT_EQ(split("a,,b", {Text(",")}), "a||b");
    EXPECT_EQ(split("a,,b", {Text(","), R(2)}), "a|");
    EXPECT_EQ(split("a,,b", {Text(","), R(0)}), "");
    EXPECT_EQ(split("", {Text("")}), "");
    EXPECT_EQ(split("", {Text(",")}), "");
    EXPECT_EQ(split("abc", {Text("")}), "a|b|c");
    EXPECT_EQ(split("abc", {}), "abc");
    EXPECT_EQ(split("a--b", {Text("--")}), "a|b");
}

TEST_F(StringLib, FromCharCode)
{
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(0xD83D), R(0xDE00)})), "\xF0\x9F\x98\x80");
    // A zero unit ends the text, so the 66 after it is lost.
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(65), R(0), R(66)})), "A");
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(0xD83D), R(65)})), "A") << "a high unit before no low unit is dropped";
    // 65 + 65536 keeps 65 in its low 16 bits, and the text "66" is converted to a number first.
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(65 + 65536), Text("66")})), "AB");
    // A unit is the low 16 bits of the 64-bit truncation: 9200000000000001024 ends in 0x0400; past
    // the 64-bit range the truncation's low bits are 0, which ends the text.
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(9.200000000000001e18)})), "\xD0\x80");
    EXPECT_EQ(Str(Static("String", "fromCharCode", {R(1e19), R(65)})), "");
}

}  // namespace
