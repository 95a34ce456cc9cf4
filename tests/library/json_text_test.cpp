// JSON text and the data structures: the encoded layout, nesting both ways, the bare-value and
// damaged-text rules of json_decode, and structures that mark each other.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "builtin_call_fixture.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_native.h"
#include "library/ds_nested.h"
#include "library/json_text.h"
#include "core/value_nesting.h"

namespace {

using namespace ds_test;

// Runs json_encode and json_decode as a script would call them and compares the outcome with the
// structures in the shared pools. Text goes in through Decode, which answers a map index; MapAt
// and Member look inside that map, and Encode turns an index back into text. A nested structure is
// stored as a real holding its index, with a mark bit in kindWord, so the tests follow nesting by
// checking the mark and looking the index up in the map or list pool.
class JsonTextTest : public BuiltinCallTest {
protected:
    void SetUp() override
    {
        BuiltinCallTest::SetUp();
        int32_t id = -1;
        // The lookup guards the registration, so a test that finds json_encode already present
        // does not register the built-ins a second time.
        if (!Code_Function_IdFromName("json_encode", id)) Json_RegisterBuiltins();
    }

    // The result must be a string even when the index names no map, so Encode(99) has to answer
    // empty text and not undefined.
    static std::string Encode(int32_t map)
    {
        Held result(Call("json_encode", {Real(map)}));
        EXPECT_TRUE(result->Is(ValueKind::String));
        return TextOf(*result);
    }
    // Answers the index of the new map, or -1 when the text is refused. Callers check for a
    // negative answer before MapAt or Member, because those need a live index.
    static int32_t Decode(const char* text)
    {
        Held argument(text);
        return int32_t(CallReal("json_decode", {*argument}));
    }
    // The index must name a live map: the pool gives a null pointer for a destroyed one, and it is
    // dereferenced here without a check.
    static CDS_Map& MapAt(int32_t index) { return *DataStructures_Get().mapPool.Get(index); }
    // The answer points into the map's own pair, so it must not be used once the map is destroyed.
    // A missing key gives nullptr, which is how a skipped member is told from a stored one.
    static const ScriptValue* Member(int32_t map, const char* key)
    {
        Held name(key);
        const DsMapPair* pair = MapAt(map).Find(*name);
        return pair != nullptr ? &pair->value : nullptr;
    }
    // The mark is or-ed in beside the kind bits, so the value stays a real whose number is the
    // index. Maps and lists have separate pools, so the same number can name one of each and only
    // the mark tells which is meant.
    static ScriptValue MarkedIndex(int32_t index, uint32_t mark)
    {
        ScriptValue value = Real(index);
        value.kindWord |= mark;
        return value;
    }
};

TEST_F(JsonTextTest, EncodedLayout)
{
    const int32_t empty = DsMap_Create();
    EXPECT_EQ(Encode(empty), "{ }");

    const int32_t one = DsMap_Create();
    DsMap_AddReal(one, "a", 1);
    EXPECT_EQ(Encode(one), "{ \"a\": 1.000000 }");

    const int32_t list = DsList_Create();
    CDS_List& items = *DataStructures_Get().listPool.Get(list);
    items.Add(Real(1));
    items.Add(Real(2));
    const int32_t nested = DsMap_Create();
    // With the list mark the encoder writes the list's items; the same real without a mark would
    // come out as a plain number.
    MapAt(nested).Add(*Held("v"), MarkedIndex(list, kDsListMark));
    EXPECT_EQ(Encode(nested), "{ \"v\": [ 1.000000, 2.000000 ] }");
    EXPECT_EQ(Encode(99), "") << "an index naming no map gives the empty string";
    EXPECT_TRUE(Raised().empty());
}

TEST_F(JsonTextTest, ValuesOfEveryKind)
{
    // Reals get six decimals and integers none. An int64 keeps only its low 32 bits, so
    // 0x100000005 is written as 5. Undefined becomes an empty object while null stays null.
    // Infinities use a number too large for a double, and NaN loses its sign. Index 40 names no
    // structure here, so either mark gives null.
    const struct {
        ScriptValue value;
        const char* text;
    } cases[] = {
        {Real(-2.5), "-2.500000"},
        {ScriptValue::MakeInt32(-7), "-7"},
        {ScriptValue::MakeInt64(INT64_C(0x100000005)), "5"},
        {ScriptValue::MakeBool(true), "true"},
        {ScriptValue::MakeBool(false), "false"},
        {ScriptValue::MakeUndefined(), "{ }"},
        {ScriptValue::MakeNull(), "null"},
        {Real(HUGE_VAL), "1e999"},
        {Real(-HUGE_VAL), "-1e999"},
        {Real(std::nan("")), "NaN"},
        {Real(-std::nan("")), "NaN"},
        {MarkedIndex(40, kDsMapMark), "null"},
        {MarkedIndex(40, kDsListMark), "null"},
    };
    for (const auto& c : cases) {
        json_object* json = Json_FromValue(c.value);
        EXPECT_EQ(Json_Text(json), c.text);
        // The test owns the reference Json_FromValue gave it and drops it only after the text has
        // been compared.
        json_object_put(json);
    }
    Held text("q\"\\/\b\t\n\r\x01\x1f\f end");
    json_object* json = Json_FromValue(*text);
    EXPECT_EQ(Json_Text(json), "\"q\\\"\\\\\\/\\b\\t\\n\\r\\u0001\\u001f\\u000c end\"");
    json_object_put(json);
}

// The real 2.7 and the string "2" are different keys in the map, but both give the member name
// "2". The object can hold that name once, so the value 5 takes the place of 1.
TEST_F(JsonTextTest, RealKeysAreTruncatedAndALaterSameNameReplaces)
{
    const int32_t map = DsMap_Create();
    MapAt(map).Add(Real(2.7), Real(1));
    EXPECT_EQ(Encode(map), "{ \"2\": 1.000000 }");
    MapAt(map).Add(*Held("2"), Real(5));
    EXPECT_EQ(Encode(map), "{ \"2\": 5.000000 }");
}

TEST_F(JsonTextTest, DecodingBuildsNestedListsAndMapsAndSkipsNull)
{
    const int32_t map = Decode("{ \"x\": [1, {\"y\": true}], \"z\": null, \"s\": \"t\" }");
    ASSERT_GE(map, 0);
    EXPECT_EQ(Member(map, "z"), nullptr);
    EXPECT_STREQ(ScriptValue_GetText(*Member(map, "s")), "t");
    const ScriptValue* x = Member(map, "x");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->kindWord & kDsListMark);
    // The marked real is the index in the list pool; the list's second item leads on to the inner
    // map in the same way.
    const CDS_List& list = *DataStructures_Get().listPool.Get(int32_t(x->real));
    ASSERT_EQ(list.GetLength(), 2);
    EXPECT_EQ(list.GetItem(0)->real, 1);
    ASSERT_TRUE(list.GetItem(1)->kindWord & kDsMapMark);
    // Kept as a plain number because x and list refer into structures that the Destroy below takes
    // away.
    const int32_t inner = int32_t(list.GetItem(1)->real);
    EXPECT_EQ(Member(inner, "y")->real, 1);
    EXPECT_TRUE(Member(inner, "y")->Is(ValueKind::Real)) << "booleans decode as reals";
    // Destroying the outer map takes the nested structures with it.
    DataStructures_Get().mapPool.Destroy(map);
    DS_FinishDestroying();
    // The inner map hangs two levels down, map to list to map, so its absence shows that
    // destruction follows marks through lists as well.
    EXPECT_EQ(DataStructures_Get().mapPool.Get(inner), nullptr);
}

TEST_F(JsonTextTest, BareValuesGoUnderTheKeyDefault)
{
    // A root that is an array is still answered as a map, with the marked list as its one value;
    // the blanks around the text do not matter.
    const int32_t array = Decode("  [1, 2]  ");
    const ScriptValue* listValue = Member(array, "default");
    ASSERT_NE(listValue, nullptr);
    ASSERT_TRUE(listValue->kindWord & kDsListMark);
    EXPECT_EQ(DataStructures_Get().listPool.Get(int32_t(listValue->real))->GetLength(), 2);

    // Text that does not parse is stored whole as a string, even when it looks like the start of
    // an object or an array.
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {{"hello", "hello"}, {"{ bad }", "{ bad }"}, {"[1,", "[1,"}, {"", ""}};
    for (const auto& c : cases) {
        const int32_t map = Decode(c.text);
        ASSERT_GE(map, 0) << c.text;
        EXPECT_STREQ(ScriptValue_GetText(*Member(map, "default")), c.stored) << c.text;
    }
    // A number argument is turned into text first, so the map holds the string "3.00" and not the
    // real 3.
    const int32_t number = int32_t(CallReal("json_decode", {Real(3)}));
    EXPECT_STREQ(ScriptValue_GetText(*Member(number, "default")), "3.00");
}

TEST_F(JsonTextTest, TextThatEvenWrappedDoesNotParseGivesMinusOne)
{
    // The quote inside the text ends the wrapping string early, so the second attempt fails too
    // and no map is answered.
    EXPECT_EQ(Decode("say \"hi"), -1);
    EXPECT_EQ(Decode("{ \"a\": \"unbalanced }"), -1);
    // Called directly, the parser does no wrapping: "[1]" is refused here although json_decode
    // accepts an array root. The second argument -1 asks for a new map.
    EXPECT_EQ(DsMap_FromJSONText("[1]", -1), -1) << "a root that is not an object";
    EXPECT_EQ(DsMap_FromJSONText(nullptr, -1), -1);
}

TEST_F(JsonTextTest, EncodeDecodeRoundTrip)
{
    // The slash is escaped when encoded and must be read back as a bare slash for the two texts to
    // agree.
    const int32_t source = Decode("{ \"name\": \"a/b\", \"n\": 0.5, \"l\": [ \"x\", [ 3 ] ], \"m\": { \"k\": -1 } }");
    const std::string text = Encode(source);
    const int32_t again = DsMap_FromJSONText(text.c_str(), -1);
    ASSERT_GE(again, 0) << text;
    EXPECT_EQ(Encode(again), text);
    const int32_t into = DsMap_Create();
    // Here -1 does not mean failure: the member has been added to the given map, as the next line
    // shows. Only a call that asks for a new map answers an index.
    EXPECT_EQ(DsMap_FromJSONText("{ \"extra\": 1 }", into), -1) << "adding to an existing map answers -1";
    EXPECT_EQ(Encode(into), "{ \"extra\": 1.000000 }");
}

// Values JSON cannot spell keep their member and come back the same through encode and decode,
// in a map, in a list and from a decoded 1e999.
TEST_F(JsonTextTest, InfinitiesAndNaNSurviveARoundTrip)
{
    // 1e999 overflows a double and so parses as infinity. NaN is added to the map and the list by
    // hand below, leaving the list as infinity, NaN, minus infinity.
    const int32_t source = Decode("{ \"big\": 1e999, \"small\": -1e999, \"l\": [ 1e999 ] }");
    ASSERT_GE(source, 0);
    MapAt(source).Add(*Held("nan"), Real(std::nan("")));
    const int32_t list = int32_t(Member(source, "l")->real);
    DataStructures_Get().listPool.Get(list)->Add(Real(std::nan("")));
    DataStructures_Get().listPool.Get(list)->Add(Real(-HUGE_VAL));

    const std::string text = Encode(source);
    const int32_t again = Decode(text.c_str());
    ASSERT_GE(again, 0) << text;
    ASSERT_NE(Member(again, "big"), nullptr) << text;
    ASSERT_NE(Member(again, "small"), nullptr) << text;
    ASSERT_NE(Member(again, "nan"), nullptr) << text;
    EXPECT_EQ(Member(again, "big")->real, HUGE_VAL);
    EXPECT_EQ(Member(again, "small")->real, -HUGE_VAL);
    EXPECT_TRUE(std::isnan(Member(again, "nan")->real));
    const CDS_List& items = *DataStructures_Get().listPool.Get(int32_t(Member(again, "l")->real));
    ASSERT_EQ(items.GetLength(), 3) << text;
    EXPECT_EQ(items.GetItem(0)->real, HUGE_VAL);
    EXPECT_TRUE(std::isnan(items.GetItem(1)->real));
    EXPECT_EQ(items.GetItem(2)->real, -HUGE_VAL);
    EXPECT_EQ(Encode(again), text);
}

// A structure met again while it is still being written is replaced by null, which keeps the
// encoder from running round the circle. Map a is met again inside b and directly under "self", so
// both places show null.
TEST_F(JsonTextTest, StructuresThatMarkEachOtherEndTheirText)
{
    const int32_t a = DsMap_Create();
    const int32_t b = DsMap_Create();
    MapAt(a).Add(*Held("b"), MarkedIndex(b, kDsMapMark));
    MapAt(b).Add(*Held("a"), MarkedIndex(a, kDsMapMark));
    MapAt(a).Add(*Held("self"), MarkedIndex(a, kDsMapMark));
    const std::string text = Encode(a);
    EXPECT_NE(text.find("\"b\": { \"a\": null }"), std::string::npos) << text;
    EXPECT_NE(text.find("\"self\": null"), std::string::npos) << text;
}

TEST_F(JsonTextTest, NestingBeyondTheParsersDepthIsRefused)
{
    // Builds depth objects around the number 1: nested(2) is {"a":{"a":1}}.
    const auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        text += "1";
        for (int i = 0; i < depth; ++i) text += "}";
        return text;
    };
    // The text holds quotes, so wrapping it as a bare value cannot rescue it and the answer is -1.
    EXPECT_EQ(Decode(nested(5000).c_str()), -1);
    const int32_t map = Decode(nested(20).c_str());
    ASSERT_GE(map, 0);
    const std::string text = Encode(map);
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 20) << text;
    EXPECT_NE(text.find("{ \"a\": 1.000000 }"), std::string::npos) << text;
}

// Maps nested `depth` deep (each under "a" in the one above, the innermost holding "v": 1).
int32_t NestedMaps(int depth)
{
    const int32_t root = DsMap_Create();
    int32_t last = root;
    // Starts at 1 because the root is the first level: depth 1 adds no inner map and the root
    // itself holds "v".
    for (int i = 1; i < depth; ++i) {
        const int32_t inner = DsMap_Create();
        ScriptValue marked = Real(inner);
        marked.kindWord |= kDsMapMark;
        DataStructures_Get().mapPool.Get(last)->Add(*Held("a"), marked);
        last = inner;
    }
    DataStructures_Get().mapPool.Get(last)->Add(*Held("v"), Real(1));
    return root;
}

// Whatever depth the encoder writes (it stops at kMaxValueNesting structures, writing null below),
// the decoder reads back to the same text.
TEST_F(JsonTextTest, EveryDepthTheEncoderWritesDecodesBack)
{
    // json-c's tokener defaults to a depth of 32, so 33 shows that decoding goes deeper than that
    // default. The last two depths lie at the encoder's bound and one past it.
    for (const int depth : {1, 32, 33, kMaxValueNesting, kMaxValueNesting + 1}) {
        const int32_t map = NestedMaps(depth);
        const std::string text = Encode(map);
        EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::min(depth, kMaxValueNesting)) << depth;
        // The number sits in the innermost map, so it appears only when no level was cut off.
        EXPECT_EQ(text.find("1.000000") != std::string::npos, depth <= kMaxValueNesting) << depth;
        const int32_t again = Decode(text.c_str());
        ASSERT_GE(again, 0) << depth;
        // Past the bound the innermost map written holds "a": null, which decodes to no member.
        std::string expected = text;
        // 13 is the length of the text searched for, so exactly that object is swapped for an
        // empty one.
        if (const size_t cut = expected.find("{ \"a\": null }"); cut != std::string::npos) expected.replace(cut, 13, "{ }");
        EXPECT_EQ(expected.find("null"), std::string::npos) << depth;
        EXPECT_EQ(Encode(again), expected) << depth;
        DataStructures_Get().mapPool.Destroy(map);
        DataStructures_Get().mapPool.Destroy(again);
    }
}

}  // namespace

// A member whose name an earlier key already gave is written where the later key stands in the
// map's order: the earlier member leaves the object and the later one is added at its end.
TEST_F(JsonTextTest, ALaterSameNameMemberIsWrittenInTheLaterKeysPlace)
{
    const int32_t map = DsMap_Create();
    MapAt(map).Add(Real(2.7), Real(1));
    MapAt(map).Add(*Held("a"), Real(0));
    MapAt(map).Add(*Held("2"), Real(5));
    std::vector<std::string> order;
    for (const DsMapPair* pair = MapAt(map).FindFirst(); pair != nullptr; pair = MapAt(map).FindNext(pair->key)) {
        const char* text = ScriptValue_GetText(pair->key);
        order.push_back(text != nullptr ? text : "2.7");
        // Ends the walk after the three keys added, so a FindNext that never answered nullptr
        // could not loop forever.
        if (order.size() == 3) break;
    }
    // The expected text depends on "a" standing between the two keys that share a name; in another
    // order the test would not show which place the member takes.
    ASSERT_EQ(order, (std::vector<std::string>{"2.7", "a", "2"})) << "the fixture needs this walk order";
    EXPECT_EQ(Encode(map), "{ \"a\": 0.000000, \"2\": 5.000000 }");
}
