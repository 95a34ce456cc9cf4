// Structures nested a hundred thousand deep, lists marked inside lists and arrays inside arrays:
// JSON text, the text records and destroying them take no native stack per level, or stop at
// kMaxValueNesting.
#include <json-c/json.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/deep_values.h"
#include "core/memory_manager.h"
#include "core/value_nesting.h"
#include "ds_list_map_support.h"
#include "library/ds_native.h"
#include "library/ds_nested.h"
#include "library/json_text.h"
#include "library/library_pass.h"

namespace {

constexpr int32_t kDeep = 100000;

class DeepStructuresTest : public DsListMapTest {
protected:
    // Lists 0 .. depth-1, each holding the next marked as a list; the last holds the real 7.
    static int32_t ListChain(int32_t depth)
    {
        // With depth 3 in an empty pool, list 0 holds a marked 1, list 1 a marked 2 and list 2 the
        // real 7. The loop links each new list into the one before, so building needs no recursion
        // either.
        int32_t first = -1, previous = -1;
        for (int32_t level = 0; level < depth; ++level) {
            const int32_t index = DataStructures_Get().listPool.Add(new CDS_List());
            if (previous >= 0) {
                ScriptValue marked = ScriptValue::MakeReal(index);
                // The value stays the real index; the mark alone makes it a nested list instead of
                // a plain number.
                marked.kindWord |= kDsListMark;
                DataStructures_Get().listPool.Get(previous)->Add(marked);
            } else {
                first = index;
            }
            previous = index;
        }
        DataStructures_Get().listPool.Get(previous)->Add(ScriptValue::MakeReal(7));
        return first;
    }
    static std::string JsonOf(const ScriptValue& value)
    {
        json_object* json = Json_FromValue(value);
        // The text is in its own string before the put gives up the object it was made from.
        std::string text = Json_Text(json);
        json_object_put(json);
        return text;
    }
};

TEST_F(DeepStructuresTest, JsonOfADeepListChainStopsAtTheBound)
{
    ScriptValue top = ScriptValue::MakeReal(ListChain(kDeep));
    top.kindWord |= kDsListMark;
    const std::string text = JsonOf(top);
    // One bracket opens per list written, so the count is the number of levels reached.
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), kMaxValueNesting);
    // The innermost list written shows null where the next list would stand, and the 7 at the far
    // end is never reached.
    EXPECT_NE(text.find("[ null ]"), std::string::npos);
    EXPECT_EQ(text.find('7'), std::string::npos);

    // Within the bound everything is written.
    LibraryPass_Begin();
    // Exactly at the bound: the last list still counts as a level, so its 7 is written.
    ScriptValue shallow = ScriptValue::MakeReal(ListChain(kMaxValueNesting));
    shallow.kindWord |= kDsListMark;
    const std::string whole = JsonOf(shallow);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '['), kMaxValueNesting);
    EXPECT_NE(whole.find("[ 7.000000 ]"), std::string::npos);
}

TEST_F(DeepStructuresTest, JsonOfADeepArrayInAMapStopsAtTheBound)
{
    ScriptValue chain = ScriptValue::MakeReal(0);
    deep_values::MakeArrayChain(chain, kDeep);
    const int32_t map = DsMap_Create();
    DataStructures_Get().mapPool.Get(map)->Add(*Text("deep"), chain);
    // The map keeps the chain alive from here on.
    chain.Release();
    std::string text;
    ASSERT_TRUE(DsMap_ToJSONText(map, text));
    // The map opens with a brace, which uses up one level without adding a bracket.
    EXPECT_EQ(std::count(text.begin(), text.end(), '['), kMaxValueNesting - 1) << "the map is the first level";
    EXPECT_EQ(text.find('7'), std::string::npos);
}

TEST_F(DeepStructuresTest, ADeepListChainIsDestroyedWithoutRecursion)
{
    const int32_t first = ListChain(kDeep);
    EXPECT_TRUE(DataStructures_Get().listPool.Destroy(first));
    DS_FinishDestroying();
    // Samples the second, a middle and the last list; this relies on the pool having given the
    // chain consecutive indices.
    for (const int32_t index : {first + 1, first + kDeep / 2, first + kDeep - 1})
        EXPECT_FALSE(DataStructures_Get().listPool.IsLive(index));
}

TEST_F(DeepStructuresTest, TheTextRecordOfADeepArrayReadsBackCutAtTheBound)
{
    ScriptValue chain = ScriptValue::MakeReal(0);
    deep_values::MakeArrayChain(chain, kDeep);
    CDS_List list;
    list.Add(chain);
    chain.Release();
    char* text = list.WriteToString();
    ASSERT_NE(text, nullptr);
    CDS_List copy;
    // Reading succeeds even though the nesting is cut: the bound is no error.
    EXPECT_TRUE(copy.ReadFromString(text, false));
    MemFree(text);
    int32_t depth = 0;
    // Follows the first value of each first row; testing rowCount first keeps the step off an
    // empty array's rows.
    for (const ScriptValue* at = copy.GetItem(0); at->Is(ValueKind::Array) && at->arr->rowCount > 0;
         at = &at->arr->rows[0].values[0])
        ++depth;
    // Counting starts at the list's item, so the list itself takes no level here, unlike the map
    // above.
    EXPECT_EQ(depth, kMaxValueNesting);
}

}  // namespace
