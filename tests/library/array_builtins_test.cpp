/*
 * Calls the array built-ins by name on small script arrays and checks the answers, the arrays
 * afterwards and the messages raised. Getters and length queries mostly go through CallReal or
 * Call with argument lists, while the setters go through CallWith with pointers to the test's own
 * values, so a write shows up in the test's array. Results are kept in Held while they are
 * inspected. A fatal error is recorded as a message, so a test that raises several starts another
 * pass and clears the messages between them.
 */
#include "math_library_support.h"

namespace mathlib_test {
namespace {

class ArrayBuiltins : public MathLibraryTest {};

TEST_F(ArrayBuiltins, LengthsAndHeight)
{
    ArrayVariable a({{1, 2, 3}, {4}});
    EXPECT_EQ(CallReal("array_length_1d", {Arg::Of(a.v)}), 3);
    // The second argument picks the row: row 1 is {4}, so its length is 1, while rows 2 and -1 do
    // not exist and give 0 without an error.
    EXPECT_EQ(CallReal("array_length_2d", {Arg::Of(a.v), 1}), 1);
    EXPECT_EQ(CallReal("array_length_2d", {Arg::Of(a.v), 2}), 0);
    EXPECT_EQ(CallReal("array_length_2d", {Arg::Of(a.v), -1}), 0);
    EXPECT_EQ(CallReal("array_height_2d", {Arg::Of(a.v)}), 2);
    EXPECT_EQ(CallReal("array_height_2d", {Arg::Of(a.v), 0}), 0) << "only with exactly one argument";
    EXPECT_EQ(CallReal("array_height_2d", {}), 0) << "nor with none";
    EXPECT_EQ(CallReal("array_length_1d", {5}), 0);
    EXPECT_EQ(CallReal("array_height_2d", {"x"}), 0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArrayBuiltins, GetReadsPackedIndicesAndFailsFatallyOutside)
{
    ArrayVariable a({{10, 11, 12}, {20, 21}});
    EXPECT_EQ(CallReal("array_get", {Arg::Of(a.v), 2}), 12);
    // A packed index is row * 32000 + column, so 32001 is 1 * 32000 + 1.
    EXPECT_EQ(CallReal("array_get", {Arg::Of(a.v), 32001}), 21) << "row 1, column 1";
    EXPECT_TRUE(Raised().empty());

    // Index 10 stays in row 0, and the range in the message is the row count, 2, then the length
    // of that row, 3.
    EXPECT_EQ(CallReal("array_get", {Arg::Of(a.v), 10}), 0);
    EXPECT_EQ(OnlyMessage(), "array_get :: Index [0,10] out of range [2,3]");
    BeginAnotherPass();   // each error ends the game
    RaisedMessages().clear();
    // 96000 is 3 * 32000 + 0; row 3 does not exist, so the message gives its length as -1 rather
    // than 0.
    CallReal("array_get", {Arg::Of(a.v), 96000});
    EXPECT_EQ(OnlyMessage(), "array_get :: Index [3,0] out of range [2,-1]");
    BeginAnotherPass();
    RaisedMessages().clear();
    // The packed value that means "no index" is an index like any other here.
    CallReal("array_get", {Arg::Of(a.v), Arg::Of(ScriptValue::MakeInt32(INT32_MIN))});
    EXPECT_EQ(Raised().size(), 1u);

    // Indexing a number answers undefined, whereas the length and height queries answer 0 for one.
    Held notArray(Call("array_get", {5, 0}));
    EXPECT_TRUE(notArray->Is(ValueKind::Undefined));
}

TEST_F(ArrayBuiltins, GetOutsideARowOfLengthThree)
{
    ArrayVariable a({{1, 2, 3}});
    CallReal("array_get", {Arg::Of(a.v), 10});
    EXPECT_EQ(OnlyMessage(), "array_get :: Index [0,10] out of range [1,3]");
}

TEST_F(ArrayBuiltins, SetWritesIntoTheCallersArray)
{
    ArrayVariable a({{1, 2}});
    Arg index(5), value(1);
    ScriptValue* arguments[] = {&a.v, &index.v, &value.v};
    Held none(CallWith("array_set", {arguments[0], arguments[1], arguments[2]}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
    // Writing column 5 of a two-element row grows it to 6, and the gap at columns 2 to 4 is filled
    // with real zeros.
    ASSERT_EQ(a.Length(0), 6);
    for (int c = 2; c <= 4; ++c) {
        EXPECT_TRUE(a.At(0, c).Is(ValueKind::Real));
        EXPECT_EQ(a.At(0, c).real, 0);
    }
    EXPECT_EQ(a.At(0, 5).real, 1);
    EXPECT_EQ(a.v.arr->refCount, 1) << "no copy was made";

    Arg text("t");
    // The pre form answers the value just stored; the post form, tested next, answers what was
    // there before.
    Held stored(CallWith("array_set_pre", {&a.v, &index.v, &text.v}));
    EXPECT_EQ(TextOf(*stored), "t");
    EXPECT_EQ(TextOf(a.At(0, 5)), "t");
}

TEST_F(ArrayBuiltins, SetPostAnswersThePreviousElement)
{
    ArrayVariable a({{1, 2}});
    Arg i1(1), i9(9), v(4);
    Held previous(CallWith("array_set_post", {&a.v, &i1.v, &v.v}));
    EXPECT_EQ(previous->real, 2);
    EXPECT_EQ(a.At(0, 1).real, 4);
    // Column 9 lies past the two elements, so the previous value is given as real 0 and the row
    // grows to 10.
    Held missing(CallWith("array_set_post", {&a.v, &i9.v, &v.v}));
    EXPECT_TRUE(missing->Is(ValueKind::Real));
    EXPECT_EQ(missing->real, 0);
    EXPECT_EQ(a.Length(0), 10);
    EXPECT_TRUE(Raised().empty()) << "a missing element is no error here";

    Arg notArray(3);
    Held nothing(CallWith("array_set_post", {&notArray.v, &i1.v, &v.v}));
    EXPECT_EQ(OnlyMessage(), "trying to index a variable which is not an array");
    EXPECT_EQ(notArray.v.real, 3);
}

TEST_F(ArrayBuiltins, SetChecksItsArgumentsFatally)
{
    ArrayVariable a({{1}});
    struct Case {
        const char* name;
        bool array;
        int count;
        const char* message;
    };
    // The array check comes before the count check: a non-array with four arguments, or no
    // arguments at all, is reported as argument 0. The pre and post forms report under the plain
    // setter's name, with the 2D one in lower case.
    const Case cases[] = {
        {"array_set", false, 3, "array_set :: argument 0 is not an array"},
        {"array_set", true, 2, "array_set :: takes 3 arguments"},
        {"array_set", false, 4, "array_set :: argument 0 is not an array"},
        {"array_set_pre", true, 4, "array_set :: takes 3 arguments"},
        {"array_set_2D", false, 4, "array_set_2d :: argument 0 is not an array"},
        {"array_set_2D", true, 3, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D_pre", true, 5, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D_post", false, 4, "array_set_2d :: argument 0 is not an array"},
        {"array_set", false, 0, "array_set :: argument 0 is not an array"},
    };
    Arg real(0), zero(0);
    for (const Case& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        RaisedMessages().clear();
        std::vector<ScriptValue*> arguments;
        // Every argument after the first is the same zero, so a call that got through would
        // overwrite the 1 at row 0, column 0, which the checks after the loop would catch.
        for (int i = 0; i < c.count; ++i)
            arguments.push_back(i == 0 ? (c.array ? &a.v : &real.v) : &zero.v);
        Held result(CallWith(c.name, arguments));
        EXPECT_EQ(OnlyMessage(), c.message) << c.name << " with " << c.count;
    }
    EXPECT_EQ(a.Length(0), 1);
    EXPECT_EQ(a.At(0, 0).real, 1) << "nothing was written";
}

TEST_F(ArrayBuiltins, TwoDimensionalForms)
{
    ArrayVariable a({{1, 2}, {3}});
    Arg row(1), column(4), value("x");
    Held none(CallWith("array_set_2D", {&a.v, &row.v, &column.v, &value.v}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
    ASSERT_EQ(a.Length(1), 5);
    EXPECT_EQ(TextOf(a.At(1, 4)), "x");

    Held got(CallWith("array_get_2D", {&a.v, &row.v, &column.v}));
    EXPECT_EQ(TextOf(*got), "x");
    Arg far(7);
    // Row 7 does not exist, yet this form quietly gives 0 where array_get raises a fatal error.
    Held outside(CallWith("array_get_2D", {&a.v, &far.v, &column.v}));
    EXPECT_TRUE(outside->Is(ValueKind::Real));
    EXPECT_EQ(outside->real, 0);
    EXPECT_TRUE(Raised().empty()) << "no error outside";
    Held wrongCount(CallWith("array_get_2D", {&a.v, &row.v}));
    EXPECT_TRUE(wrongCount->Is(ValueKind::Undefined));

    Arg y("y");
    Held pre(CallWith("array_set_2D_pre", {&a.v, &row.v, &column.v, &y.v}));
    EXPECT_EQ(TextOf(*pre), "y");
    Arg z(9);
    Held post(CallWith("array_set_2D_post", {&a.v, &row.v, &column.v, &z.v}));
    EXPECT_EQ(TextOf(*post), "y");
    EXPECT_EQ(a.At(1, 4).real, 9);
    // Reading row 7 added no rows, and the writes to row 1 only lengthened that row.
    EXPECT_EQ(a.Rows(), 2);
}

TEST_F(ArrayBuiltins, ANegativeIndexWritesNothing)
{
    ArrayVariable a({{1}});
    Arg index(-1), value(5);
    Held none(CallWith("array_set", {&a.v, &index.v, &value.v}));
    // An index of -1 neither grows the row nor touches its one element.
    EXPECT_EQ(a.Length(0), 1);
    EXPECT_EQ(a.At(0, 0).real, 1);
}

}  // namespace
}  // namespace mathlib_test
