// The ds_map_* built-ins as scripts call them.
#include "ds_list_map_support.h"

namespace {

// The base set-up runs first, then one map is made through the built-in itself and its index is
// kept in `map` for the test to pass on. Some tests read that map straight from the pool at index
// 0, so a map created before it would break them.
class DsMapBuiltinsTest : public DsListMapTest {
protected:
    void SetUp() override
    {
        DsListMapTest::SetUp();
        map = Call("ds_map_create", {});
    }
    Held map;
};

TEST_F(DsMapBuiltinsTest, AddKeepsTheFirstValueAndReplaceChangesIt)
{
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Text("k"), Real(1)}), 1));
    // A second add under an existing key answers 0 and leaves the value at 1.
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Text("k"), Real(2)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("k")}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_replace", {map, Text("k"), Real(3)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("k")}), 3));
    // Replace of a missing key answers 0 but still adds the entry, which is why "n" exists on the
    // next check.
    EXPECT_TRUE(IsReal(*Call("ds_map_replace", {map, Text("n"), Real(4)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_map_exists", {map, Text("n")}), 1));
    Call("ds_map_delete", {map, Text("n")});
    EXPECT_TRUE(IsReal(*Call("ds_map_exists", {map, Text("n")}), 0));
    EXPECT_EQ(Call("ds_map_find_value", {map, Text("n")})->kindWord, ValueKind::Undefined);

    // Reals a billionth apart make two separate keys. With "n" deleted, the size is "k" plus these
    // two, 3.
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Real(1), Real(0)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Real(1.000000001), Real(0)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {map}), 3));
    EXPECT_FALSE(Reported());
}

TEST_F(DsMapBuiltinsTest, AddListWantsAPlainRealNamingALiveList)
{
    const Held list = Call("ds_list_create", {});
    // The text "0" spells the live list's index but is refused for being a text; the real 5 names
    // no list, as only one was made.
    const Held cases[] = {Text("0"), Real(5)};
    for (const Held& value : cases) {
        // Clearing first means the error checked below must come from this round's call.
        ForgetErrors();
        EXPECT_TRUE(IsReal(*Call("ds_map_add_list", {map, Text("l"), value}), 0));
        EXPECT_TRUE(Reported("Invalid list index for value"));
    }
    ForgetErrors();
    EXPECT_TRUE(IsReal(*Call("ds_map_add_list", {map, Text("l"), list}), 1));
    // The value reads back as the list's index, 0, and as a plain real kind.
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("l")}), 0));
    EXPECT_EQ(Call("ds_map_find_value", {map, Text("l")})->kindWord, ValueKind::Real);

    // A list added this way belongs to the map, so destroying the map destroys the list too.
    Call("ds_map_destroy", {map});
    EXPECT_TRUE(IsReal(*Call("ds_exists", {list, Real(DsKind::List)}), 0));
    EXPECT_FALSE(Reported());
}

TEST_F(DsMapBuiltinsTest, MapFormsWantALiveMapIndex)
{
    const Held inner = Call("ds_map_create", {});
    // This list only takes up list index 0, so that lonelyList gets 1, the same number as inner.
    // Only the kind then tells the two apart when the map is cleared below.
    Call("ds_list_create", {});
    const Held lonelyList = Call("ds_list_create", {});
    EXPECT_TRUE(IsReal(*Call("ds_map_replace_map", {map, Text("m"), Real(7)}), 0));
    EXPECT_TRUE(Reported("Invalid map index for value"));
    ForgetErrors();
    EXPECT_TRUE(IsReal(*Call("ds_map_replace_map", {map, Text("m"), inner}), 0));  // added, not replaced
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("m")}), 1));
    // The mark lies on the stored value, so it is read from the pool's entry.
    EXPECT_TRUE(DS_IsMarked(DataStructures_Get().mapPool.Get(0)->Find(*Text("m"))->value));
    EXPECT_TRUE(IsReal(*Call("ds_map_add_map", {map, Text("m"), inner}), 0));  // the key exists
    // The key now exists, so the answer is 1, and the map lets go of inner and owns lonelyList
    // instead.
    EXPECT_TRUE(IsReal(*Call("ds_map_replace_list", {map, Text("m"), lonelyList}), 1));
    EXPECT_FALSE(Reported());

    Call("ds_map_clear", {map});
    EXPECT_TRUE(IsReal(*Call("ds_exists", {lonelyList, Real(DsKind::List)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_exists", {inner, Real(DsKind::Map)}), 1));  // replaced, so no longer owned
}

TEST_F(DsMapBuiltinsTest, SetFormsAndTheirResults)
{
    EXPECT_EQ(Call("ds_map_set", {map, Text("a"), Real(1)})->kindWord, ValueKind::Undefined);
    EXPECT_TRUE(IsReal(*Call("ds_map_set_post", {map, Text("a"), Real(2)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_set_post", {map, Text("b"), Real(5)}), 5));
    // Despite its name, the answer is the new value 3, not the 2 that was stored before.
    EXPECT_TRUE(IsReal(*Call("ds_map_set_pre", {map, Text("a"), Real(3)}), 3));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("a")}), 3));

    Call("ds_map_destroy", {map});
    // `map` still holds the destroyed map's index. The set form reports an error yet answers the
    // value it was given, while ds_map_add below answers 0.
    EXPECT_TRUE(IsReal(*Call("ds_map_set_pre", {map, Text("a"), Real(4)}), 4));
    EXPECT_TRUE(Reported());
    ForgetErrors();
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Text("a"), Real(4)}), 0));
    EXPECT_TRUE(Reported());
}

TEST_F(DsMapBuiltinsTest, WalkingAMapKeyByKey)
{
    EXPECT_EQ(Call("ds_map_find_first", {map})->kindWord, ValueKind::Undefined);
    const char* keys[] = {"one", "two", "three", "four", "five"};
    // Each key is stored as its own value, so the walk can check every pair without knowing the
    // order.
    for (const char* key : keys)
        Call("ds_map_add", {map, Text(key), Text(key)});
    int visited = 0;
    Held key = Call("ds_map_find_first", {map});
    Held last;
    // The bound of 10 ends the loop if the walk should go round in circles; five keys need only
    // five steps.
    while (key->kindWord != ValueKind::Undefined && visited < 10) {
        EXPECT_EQ(TextOf(*Call("ds_map_find_value", {map, key})), TextOf(*key));
        ++visited;
        last = key;
        key = Call("ds_map_find_next", {map, key});
    }
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(TextOf(*Call("ds_map_find_last", {map})), TextOf(*last));
    EXPECT_EQ(Call("ds_map_find_previous", {map, Call("ds_map_find_first", {map})})->kindWord, ValueKind::Undefined);
}

TEST_F(DsMapBuiltinsTest, CreateWithABucketCount)
{
    const Held small = Call("ds_map_create", {Real(16)});
    EXPECT_EQ(DataStructures_Get().mapPool.Get(static_cast<int32_t>(small->real))->BucketCount(), 16);
    // A count of 0 falls back to the default, the same as passing no count.
    const Held fallback = Call("ds_map_create", {Real(0)});
    EXPECT_EQ(DataStructures_Get().mapPool.Get(static_cast<int32_t>(fallback->real))->BucketCount(), kDsMapDefaultBuckets);
    EXPECT_EQ(DataStructures_Get().mapPool.Get(0)->BucketCount(), kDsMapDefaultBuckets);
}

TEST_F(DsMapBuiltinsTest, WriteReadAndCopy)
{
    Call("ds_map_add", {map, Text("k"), Text("v")});
    const Held text = Call("ds_map_write", {map});
    const Held other = Call("ds_map_create", {});
    Call("ds_map_read", {other, text});
    EXPECT_EQ(TextOf(*Call("ds_map_find_value", {other, Text("k")})), "v");
    const Held copy = Call("ds_map_create", {});
    // The destination comes first and the source second.
    Call("ds_map_copy", {copy, other});
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {copy}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_empty", {copy}), 0));
    EXPECT_FALSE(Reported());
}

}  // namespace

namespace {

// ds_map_find_value and ds_map_set of a text key kept in a variable (the entry's very record, the
// quick road), with texts and reals as values and as what the result held before: every text's
// count goes up once for each holder it gains and down once for each it loses.
TEST_F(DsMapBuiltinsTest, HeldTextKeysHandTheirValuesOverWithExactCounts)
{
    // The handlers themselves, called as the interpreter calls them: the arguments where they lie
    // and the result as it stands.
    const BuiltinHandler find = HandlerOfBuiltin("ds_map_find_value");
    const BuiltinHandler set = HandlerOfBuiltin("ds_map_set");
    ASSERT_NE(find, nullptr);
    ASSERT_NE(set, nullptr);
    const Held key = Text("key");
    // These two handles live through all the cases, so each record has a base count of 1.
    const Held stored = Text("stored");
    const Held earlier = Text("earlier");
    const auto count = [](const Held& text) { return text->str->refCount; };
    struct Case {
        bool textValue;
        bool resultHeldText;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        const Held value = c.textValue ? stored : Real(5);
        // Raw values are counted by hand: every InitCopy of a text here is matched by a Release
        // further down.
        ScriptValue setArgs[3];
        setArgs[0].InitCopy(*map);
        setArgs[1].InitCopy(*key);
        setArgs[2].InitCopy(*value);
        ScriptValue ignored = ScriptValue::MakeUndefined();
        // Twice: the second set finds the entry by the very record and replaces a value by itself.
        for (int round = 0; round < 2; ++round)
            set(ignored, nullptr, nullptr, 3, setArgs);
        // For a text value this is 4: stored, value, the set's argument and the map's entry. For a
        // real it is 1.
        const int32_t storedBefore = count(stored);
        ScriptValue findArgs[2];
        findArgs[0].InitCopy(*map);
        findArgs[1].InitCopy(*key);
        ScriptValue result = ScriptValue::MakeUndefined();
        if (c.resultHeldText)
            result.InitCopy(*earlier);
        // Taken after the result got its copy, so it is 2 when the result held the text, and the
        // find must bring it back to 1.
        const int32_t earlierBefore = count(earlier);
        find(result, nullptr, nullptr, 2, findArgs);
        if (c.textValue) {
            // The same record is handed over, not a new one with equal text.
            EXPECT_EQ(result.str, stored->str) << c.resultHeldText;
            EXPECT_EQ(count(stored), storedBefore + 1) << c.resultHeldText;
        } else {
            EXPECT_TRUE(IsReal(result, 5)) << c.resultHeldText;
            EXPECT_EQ(count(stored), storedBefore) << c.resultHeldText;
        }
        EXPECT_EQ(count(earlier), earlierBefore - (c.resultHeldText ? 1 : 0)) << c.textValue;
        result.Release();
        for (ScriptValue& a : findArgs) a.Release();
        // The map holds the text value once however often it was set (beside stored, value and
        // the set's argument); a real set over it lets go.
        EXPECT_EQ(count(stored), c.textValue ? 4 : 1) << c.resultHeldText;
        // The argument's count goes first (4 to 3), since the assignment below overwrites the
        // value. The real set then drops the map's count, leaving 2: stored and value. The next
        // case thus starts with a real under the key.
        setArgs[2].Release();
        setArgs[2] = ScriptValue::MakeReal(1);
        set(ignored, nullptr, nullptr, 3, setArgs);
        EXPECT_EQ(count(stored), c.textValue ? 2 : 1) << c.resultHeldText;
        for (ScriptValue& a : setArgs) a.Release();
        ignored.Release();
    }
}

}  // namespace
