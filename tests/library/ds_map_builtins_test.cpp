// The ds_map_* built-ins as scripts call them.
#include "ds_list_map_support.h"

namespace {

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
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Text("k"), Real(2)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("k")}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_replace", {map, Text("k"), Real(3)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("k")}), 3));
    EXPECT_TRUE(IsReal(*Call("ds_map_replace", {map, Text("n"), Real(4)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_map_exists", {map, Text("n")}), 1));
    Call("ds_map_delete", {map, Text("n")});
    EXPECT_TRUE(IsReal(*Call("ds_map_exists", {map, Text("n")}), 0));
    EXPECT_EQ(Call("ds_map_find_value", {map, Text("n")})->kindWord, ValueKind::Undefined);

    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Real(1), Real(0)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_add", {map, Real(1.000000001), Real(0)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {map}), 3));
    EXPECT_FALSE(Reported());
}

TEST_F(DsMapBuiltinsTest, AddListWantsAPlainRealNamingALiveList)
{
    const Held list = Call("ds_list_create", {});
    const Held cases[] = {Text("0"), Real(5)};
    for (const Held& value : cases) {
        ForgetErrors();
        EXPECT_TRUE(IsReal(*Call("ds_map_add_list", {map, Text("l"), value}), 0));
        EXPECT_TRUE(Reported("Invalid list index for value"));
    }
    ForgetErrors();
    EXPECT_TRUE(IsReal(*Call("ds_map_add_list", {map, Text("l"), list}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("l")}), 0));
    EXPECT_EQ(Call("ds_map_find_value", {map, Text("l")})->kindWord, ValueKind::Real);

    Call("ds_map_destroy", {map});
    EXPECT_TRUE(IsReal(*Call("ds_exists", {list, Real(DsKind::List)}), 0));
    EXPECT_FALSE(Reported());
}

TEST_F(DsMapBuiltinsTest, MapFormsWantALiveMapIndex)
{
    const Held inner = Call("ds_map_create", {});
    Call("ds_list_create", {});
    const Held lonelyList = Call("ds_list_create", {});
    EXPECT_TRUE(IsReal(*Call("ds_map_replace_map", {map, Text("m"), Real(7)}), 0));
    EXPECT_TRUE(Reported("Invalid map index for value"));
    ForgetErrors();
    EXPECT_TRUE(IsReal(*Call("ds_map_replace_map", {map, Text("m"), inner}), 0));  // added, not replaced
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("m")}), 1));
    EXPECT_TRUE(DS_IsMarked(DataStructures_Get().mapPool.Get(0)->Find(*Text("m"))->value));
    EXPECT_TRUE(IsReal(*Call("ds_map_add_map", {map, Text("m"), inner}), 0));  // the key exists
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
    EXPECT_TRUE(IsReal(*Call("ds_map_set_pre", {map, Text("a"), Real(3)}), 3));
    EXPECT_TRUE(IsReal(*Call("ds_map_find_value", {map, Text("a")}), 3));

    Call("ds_map_destroy", {map});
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
    for (const char* key : keys)
        Call("ds_map_add", {map, Text(key), Text(key)});
    int visited = 0;
    Held key = Call("ds_map_find_first", {map});
    Held last;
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
    Call("ds_map_copy", {copy, other});
    EXPECT_TRUE(IsReal(*Call("ds_map_size", {copy}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_empty", {copy}), 0));
    EXPECT_FALSE(Reported());
}

}  // namespace
