// The ds_list_* built-ins as scripts call them.
#include "ds_list_map_support.h"

namespace {

// Gives each test one empty list, made through the built-in itself, so a script-side index and the
// pooled object can be checked against each other.
class DsListBuiltinsTest : public DsListMapTest {
protected:
    void SetUp() override
    {
        // The base set-up registers the built-ins that Call looks up by name, so it has to run
        // before the list can be created.
        DsListMapTest::SetUp();
        list = Call("ds_list_create", {});
    }
    // The index ds_list_create answered. It is the first list of the test, which is why tests also
    // reach it as listPool.Get(0).
    Held list;
};

TEST_F(DsListBuiltinsTest, AddAppendsEveryValueInOrder)
{
    Call("ds_list_add", {list, Text("a"), Text("b"), Text("c")});
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {list}), 3));
    EXPECT_TRUE(IsReal(*Call("ds_list_empty", {list}), 0));
    const char* expected[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextOf(*Call("ds_list_find_value", {list, Real(i)})), expected[i]);
    EXPECT_FALSE(Reported());
}

TEST_F(DsListBuiltinsTest, FindValueOutsideTheListIsUndefined)
{
    Call("ds_list_add", {list, Real(10), Real(11)});
    EXPECT_EQ(Call("ds_list_find_value", {list, Real(-1)})->kindWord, ValueKind::Undefined);
    EXPECT_EQ(Call("ds_list_find_value", {list, Real(2)})->kindWord, ValueKind::Undefined);
    // The fraction is dropped, not rounded: 1.7 reads position 1 and finds 11, while rounding to 2
    // would fall outside the two values.
    EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(1.7)}), 11));
    EXPECT_TRUE(IsReal(*Call("ds_list_find_index", {list, Real(11)}), 1));
    EXPECT_FALSE(Reported());
}

TEST_F(DsListBuiltinsTest, MarkAsMapHidesTheMarkAndMakesTheListOwnTheMap)
{
    // The maps take indices 0 to 4, so the real 4 added below names the last one and map 3 stays
    // as an unrelated neighbour.
    for (int i = 0; i < 5; ++i)
        Call("ds_map_create", {});
    Call("ds_list_add", {list, Real(4)});
    const Held marked = Call("ds_list_mark_as_map", {list, Real(0)});
    EXPECT_EQ(marked->kindWord, ValueKind::Real);
    EXPECT_EQ(marked->real, 4);
    EXPECT_EQ(Call("ds_list_find_value", {list, Real(0)})->kindWord, ValueKind::Real);
    // The built-ins answer a plain real, so the mark can be seen only by looking at the stored
    // slot through the pool.
    EXPECT_TRUE(DS_IsMarked(*DataStructures_Get().listPool.Get(0)->GetItem(0)));

    // Position 3 is past the single value: marking there answers undefined and, unlike a set, does
    // not lengthen the list.
    EXPECT_EQ(Call("ds_list_mark_as_list", {list, Real(3)})->kindWord, ValueKind::Undefined);
    EXPECT_EQ(DataStructures_Get().listPool.Get(0)->GetLength(), 1);

    // Destroying the list takes the marked map 4 with it. Map 3 was never in the list and
    // survives, and the next map created reuses the freed index 4.
    Call("ds_list_destroy", {list});
    EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(4), Real(DsKind::Map)}), 0));
    EXPECT_TRUE(IsReal(*Call("ds_exists", {Real(3), Real(DsKind::Map)}), 1));
    EXPECT_TRUE(IsReal(*Call("ds_map_create", {}), 4));
}

TEST_F(DsListBuiltinsTest, SetPostAnswersTheOldSlotAndSetPreTheNewValue)
{
    Call("ds_list_add", {list, Real(1), Real(2)});
    // Setting position 5 of a two-value list lengthens it to 6, and the answer is what slot 5 held
    // before the write.
    const Held post = Call("ds_list_set_post", {list, Real(5), Text("x")});
    EXPECT_TRUE(IsReal(*post, 0));  // a slot never used holds the real 0
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {list}), 6));
    EXPECT_EQ(TextOf(*Call("ds_list_set_post", {list, Real(5), Text("y")})), "x");
    EXPECT_EQ(Call("ds_list_set_post", {list, Real(-1), Text("z")})->kindWord, ValueKind::Undefined);

    EXPECT_EQ(TextOf(*Call("ds_list_set_pre", {list, Real(5), Text("w")})), "w");
    // The new value comes back even when the position is refused: "v" is answered, yet slot 5
    // still reads "w" afterwards.
    EXPECT_EQ(TextOf(*Call("ds_list_set_pre", {list, Real(-1), Text("v")})), "v");
    EXPECT_EQ(TextOf(*Call("ds_list_find_value", {list, Real(5)})), "w");
    EXPECT_EQ(Call("ds_list_set", {list, Real(0), Real(9)})->kindWord, ValueKind::Undefined);
    EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(0)}), 9));
}

// Positions from the list's limit on store nothing: they would overflow the length or ask for
// gigabytes.
TEST_F(DsListBuiltinsTest, SettersRefusePositionsAtOrAboveTheLimitAndLeaveTheListAlone)
{
    // The limit itself is the first position refused. The last entry is the largest int32_t, where
    // a length of position + 1 would no longer fit.
    const double refused[] = {kDsListPositionLimit, kDsListPositionLimit + 1.0, 2147483632.0, 2147483647.0};
    for (const char* setter : {"ds_list_set", "ds_list_set_pre", "ds_list_set_post"}) {
        Call("ds_list_clear", {list});
        Call("ds_list_add", {list, Real(1), Real(2)});
        for (double position : refused) {
            const Held answer = Call(setter, {list, Real(position), Text("x")});
            // The refusal shows in the answer of ds_list_set_post alone: ds_list_set answers
            // undefined even when it stores, and ds_list_set_pre hands back the new value either
            // way.
            if (std::string(setter) == "ds_list_set_post") {
                EXPECT_EQ(answer->kindWord, ValueKind::Undefined) << position;
            }
            EXPECT_TRUE(IsReal(*Call("ds_list_size", {list}), 2)) << setter << " " << position;
            // Adding two values allocates 16 slots. An unchanged capacity shows that a refused
            // position did not grow the storage either, which the length alone would not tell.
            EXPECT_EQ(DataStructures_Get().listPool.Get(0)->GetCapacity(), 16) << setter << " " << position;
        }
        EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(1)}), 2)) << setter;
    }
    EXPECT_FALSE(Reported());
}

// A list ds_list_add has grown past the limit is set anywhere within its length; past its end the
// limit still holds.
TEST_F(DsListBuiltinsTest, AListGrownPastTheLimitIsSetWithinItsLength)
{
    // One below the limit is the highest position accepted past the end. It makes the length
    // exactly the limit, and the two adds then bring it to the limit + 2.
    Call("ds_list_set", {list, Real(kDsListPositionLimit - 1), Real(1)});
    Call("ds_list_add", {list, Real(2), Real(3)});
    ASSERT_TRUE(IsReal(*Call("ds_list_size", {list}), kDsListPositionLimit + 2.0));
    const struct {
        double position;
        bool stored;
    } cases[] = {{kDsListPositionLimit, true}, {kDsListPositionLimit + 1.0, true}, {kDsListPositionLimit + 2.0, false},
                 {2147483647.0, false}};
    for (const char* setter : {"ds_list_set", "ds_list_set_pre", "ds_list_set_post"}) {
        for (const auto& c : cases) {
            // The added half ties each value to its position, so a write that landed in the
            // neighbouring slot would be noticed.
            const double marked = c.position + 0.5;
            Call(setter, {list, Real(c.position), Real(marked)});
            EXPECT_TRUE(IsReal(*Call("ds_list_size", {list}), kDsListPositionLimit + 2.0)) << setter << " " << c.position;
            if (c.stored) {
                EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(c.position)}), marked)) << setter << " " << c.position;
            }
        }
    }
    EXPECT_FALSE(Reported());
}

TEST_F(DsListBuiltinsTest, WriteAndReadThroughTheBuiltins)
{
    Call("ds_list_add", {list, Real(1), Text("two")});
    const Held text = Call("ds_list_write", {list});
    ASSERT_EQ(text->kindWord, ValueKind::String);
    const Held other = Call("ds_list_create", {});
    Call("ds_list_read", {other, text});
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {other}), 2));
    EXPECT_EQ(TextOf(*Call("ds_list_find_value", {other, Real(1)})), "two");

    // A text argument that is not a string leaves the list untouched and reports nothing.
    Call("ds_list_read", {other, Real(302)});
    // A successful read clears the list before filling it, so a size still at 2 shows the argument
    // was turned down before that clear.
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {other}), 2));
    EXPECT_FALSE(Reported());
}

TEST_F(DsListBuiltinsTest, EditingSortingAndCopying)
{
    // The steps give 3 1 2, then 5 3 1 2 after the insert, 5 4 1 2 after the replace and 5 4 2
    // after the delete. Sorting with 0.4, taken as false, keeps that order, where ascending would
    // give 2 4 5.
    Call("ds_list_add", {list, Real(3), Real(1), Real(2)});
    Call("ds_list_insert", {list, Real(0), Real(5)});
    Call("ds_list_replace", {list, Real(1), Real(4)});
    Call("ds_list_delete", {list, Real(2)});
    Call("ds_list_sort", {list, Real(0.4)});  // false: descending
    const double descending[] = {5, 4, 2};
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(IsReal(*Call("ds_list_find_value", {list, Real(i)}), descending[i])) << i;

    const Held copy = Call("ds_list_create", {});
    Call("ds_list_copy", {copy, list});
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {copy}), 3));
    // No list has index 9, so the missing index is reported and the destination keeps its three
    // values. The error is then forgotten so that the last check covers just the calls after it.
    Call("ds_list_copy", {copy, Real(9)});
    EXPECT_TRUE(Reported());
    ForgetErrors();
    Call("ds_list_clear", {list});
    EXPECT_TRUE(IsReal(*Call("ds_list_empty", {list}), 1));
    // The copy has slots of its own, so clearing the source does not empty it.
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {copy}), 3));
    Call("ds_list_shuffle", {copy});
    EXPECT_TRUE(IsReal(*Call("ds_list_size", {copy}), 3));
    EXPECT_FALSE(Reported());
}

}  // namespace
