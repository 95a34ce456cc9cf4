// Array records: element reads and writes, packed indices, copy on write, ArrayIndexError,
// growth and release of nested arrays.
#include <gtest/gtest.h>

#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// RealAt and the tests below read back through ElementForRead, so a read that goes wrong also
// leaves a message for the test to find.
class ArrayTest : public value_test::ValueTest {};

double RealAt(ScriptValue& array, int32_t packed)
{
    const ScriptValue& element = array.ElementForRead(packed);
    EXPECT_TRUE(element.Is(ValueKind::Real));
    return element.real;
}

TEST(ArrayIndex, PackedIndexUnpacksByTruncatingDivision)
{
    // A row spans 32000 columns. C++ division truncates toward zero and the remainder takes the
    // sign of the dividend, so -31999 stays in row 0 with column -31999, and -32000 is the first
    // index of row -1. For NoArrayIndex, -67108 * 32000 is -2147456000, which leaves -27648.
    const struct {
        int32_t packed, row, column;
    } cases[] = {
        {0, 0, 0}, {5, 0, 5}, {32000, 1, 0}, {32001, 1, 1}, {-1, 0, -1}, {-31999, 0, -31999},
        {-32000, -1, 0}, {-32001, -1, -1}, {NoArrayIndex, -67108, -27648},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArrayIndex_Row(c.packed), c.row) << c.packed;
        EXPECT_EQ(ArrayIndex_Column(c.packed), c.column) << c.packed;
    }
    EXPECT_EQ(ArrayIndex_Pack(2, 7), 64007);
    // The marker is the lowest int32_t and unpacks to a row and column like any other number, so
    // code has to compare against it before unpacking.
    EXPECT_EQ(NoArrayIndex, static_cast<int32_t>(0x80000000u));
}

TEST_F(ArrayTest, WritingElementFiveOfAnEmptyValueMakesRowZeroOfSixRealZeros)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 5)->SetReal(9);
    ASSERT_TRUE(a->Is(ValueKind::Array));
    EXPECT_EQ(a->arr->rowCount, 1);
    // The length is the highest written column plus one. Columns 0 to 4 were not written and must
    // read as real zeros.
    EXPECT_EQ(a->arr->rows[0].length, 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RealAt(*a, i), 0.0);
    EXPECT_EQ(RealAt(*a, 5), 9.0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArrayTest, WritingOneZeroMakesAnEmptyRowZeroAndReadingZeroZeroFails)
{
    Held a;
    Held one(ScriptValue::MakeReal(1));
    ScriptValue_WriteIndexed(*a, *one, ArrayIndex_Pack(1, 0));
    // Index (1, 0) packs to 32000. Rows are made up to the one written, so row 0 comes into being
    // with no elements.
    ASSERT_EQ(a->arr->rowCount, 2);
    EXPECT_EQ(a->arr->rows[0].length, 0);
    EXPECT_EQ(a->arr->rows[1].length, 1);

    // The 7 has to be replaced: a failed read still writes its output, as a real 0.
    Held out(ScriptValue::MakeReal(7));
    const AccessResult read = ScriptValue_ReadIndexed(*out, *a, ArrayIndex_Pack(0, 0));
    EXPECT_TRUE(out->Is(ValueKind::Real));
    EXPECT_EQ(out->real, 0.0);
    EXPECT_TRUE(read.Is(AccessFault::IndexOutOfRange));
    EXPECT_EQ(read.index.row, 0);
    EXPECT_EQ(read.index.column, 0);
    // The fault carries the bounds it was checked against, so a message can be built without
    // looking at the array again.
    EXPECT_EQ(read.index.rowCount, 2);
    EXPECT_EQ(read.index.rowLength, 0);
    EXPECT_TRUE(Raised().empty());  // the caller reports it
}

TEST_F(ArrayTest, FailedIndexedReadsAnswerTheIndexFault)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 2)->SetReal(1);  // one row of three
    Held noRecord;
    // An array value without a record is built by hand. It must read as an array of no rows.
    noRecord->kindWord = ValueKind::Array;
    noRecord->arr = nullptr;
    const struct {
        ScriptValue* source;
        int32_t packed;
        // A rowLength of -1 means that the row itself is missing. Packed -1 is row 0, column -1,
        // so the row is found and its length 3 is given; packed -32000 is row -1, so there is no
        // length to give.
        int32_t row, column, rowCount, rowLength;
    } cases[] = {
        {&a.v, -1, 0, -1, 1, 3},
        {&a.v, 3, 0, 3, 1, 3},
        {&a.v, ArrayIndex_Pack(4, 0), 4, 0, 1, -1},
        {&a.v, -32000, -1, 0, 1, -1},
        {&noRecord.v, 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        Held out(ScriptValue::MakeInt32(5));
        const AccessResult read = ScriptValue_ReadIndexed(*out, *c.source, c.packed);
        EXPECT_TRUE(out->Is(ValueKind::Real));
        EXPECT_EQ(out->real, 0.0);
        EXPECT_TRUE(read.Is(AccessFault::IndexOutOfRange)) << c.packed;
        EXPECT_EQ(read.index.row, c.row) << c.packed;
        EXPECT_EQ(read.index.column, c.column) << c.packed;
        EXPECT_EQ(read.index.rowCount, c.rowCount) << c.packed;
        EXPECT_EQ(read.index.rowLength, c.rowLength) << c.packed;
    }
}

TEST_F(ArrayTest, ReadIndexedCopiesTheElementOrTheWholeValue)
{
    Held a;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, ArrayIndex_Pack(1, 2)), "x");
    Held out;
    EXPECT_TRUE(ScriptValue_ReadIndexed(*out, *a, ArrayIndex_Pack(1, 2)));
    EXPECT_STREQ(ScriptValue_GetText(*out), "x");
    // The read shares the string record: one count for the element, one for out.
    EXPECT_EQ(out->str->refCount, 2);
    EXPECT_TRUE(ScriptValue_ReadIndexed(*out, *a, NoArrayIndex));
    EXPECT_EQ(out->arr, a->arr);
    // Without an index the whole value is copied, which shares the array record between a and out.
    EXPECT_EQ(a->arr->refCount, 2);
}

TEST_F(ArrayTest, CopyThenWriteThroughTheCopyLeavesTheOriginalAlone)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(5);
    CountedArray* original = a->arr;
    Held b;
    b->Assign(*a);
    ASSERT_EQ(original->refCount, 2);

    // b is not the owner and the record has two holders, so the write must clone it before
    // changing anything.
    ScriptValue_ElementForWrite(*b, 0)->SetReal(1);
    EXPECT_NE(b->arr, original);
    EXPECT_EQ(original->refCount, 1);
    EXPECT_EQ(RealAt(*a, 0), 5.0);
    EXPECT_EQ(RealAt(*b, 0), 1.0);
    // The clone belongs to the value that was written through, so later writes through b need no
    // further copy.
    EXPECT_EQ(b->arr->owner, &b.v);
}

TEST_F(ArrayTest, WriteThroughTheOwnerChangesTheSharedRecordInPlace)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(5);
    Held b;
    b->Assign(*a);
    // The count is 2 here as well, but a is the owner, and ownership decides: no clone is made and
    // b sees the new element.
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    EXPECT_EQ(a->arr, b->arr);
    EXPECT_EQ(RealAt(*b, 0), 1.0);
}

TEST_F(ArrayTest, IndexedWriteThroughACopyAlsoCopiesFirst)
{
    Held a;
    Held five(ScriptValue::MakeReal(5));
    ScriptValue_WriteIndexed(*a, *five, 0);
    Held b;
    // With NoArrayIndex the write replaces the whole of b, which then shares a's record without
    // owning it.
    ScriptValue_WriteIndexed(*b, *a, NoArrayIndex);
    Held one(ScriptValue::MakeReal(1));
    ScriptValue_WriteIndexed(*b, *one, 0);
    EXPECT_EQ(RealAt(*a, 0), 5.0);
    EXPECT_EQ(RealAt(*b, 0), 1.0);
    // The clone made for b gave back its count on the first record.
    EXPECT_EQ(a->arr->refCount, 1);
}

TEST_F(ArrayTest, AfterTheOwnerIsReleasedTheOnlyHolderWritesInPlace)
{
    Held b;
    CountedArray* record = nullptr;
    {
        Held a;
        ScriptValue_ElementForWrite(*a, 0)->SetReal(5);
        record = a->arr;
        b->Assign(*a);
    }
    // Releasing a drops its count and must clear the owner too, or the record would keep the
    // address of a value that is gone.
    ASSERT_EQ(record->refCount, 1);
    EXPECT_EQ(record->owner, nullptr);
    ScriptValue_ElementForWrite(*b, 1)->SetReal(2);
    EXPECT_EQ(b->arr, record);
}

TEST_F(ArrayTest, AnIndexedWriteClaimsAnUnownedRecordForTheArrayNotTheSource)
{
    Held b;
    {
        Held a;
        ScriptValue_ElementForWrite(*a, 0)->SetReal(5);
        b->Assign(*a);
    }
    Held source(ScriptValue::MakeReal(3));
    // The record has no owner at this point. The value written into has to become the owner, not
    // the value being stored.
    ScriptValue_WriteIndexed(*b, *source, 1);
    EXPECT_EQ(b->arr->owner, &b.v);
    // b now owns it: a later copy shares the record and b still writes in place.
    Held c;
    c->Assign(*b);
    CountedArray* shared = b->arr;
    // The count is now 2. Had source been taken for the owner, this write would clone the record
    // and the two checks below would fail.
    ScriptValue_WriteIndexed(*b, *source, 2);
    EXPECT_EQ(b->arr, shared);
    EXPECT_EQ(c->arr, shared);
}

TEST_F(ArrayTest, IndexedWriteIntoAStringTurnsItIntoAnArray)
{
    Held v("text");
    Held x(ScriptValue::MakeReal(4));
    ScriptValue_WriteIndexed(*v, *x, 2);
    ASSERT_TRUE(v->Is(ValueKind::Array));
    // Flags left from the string must not survive into the array value.
    EXPECT_EQ(v->flags, 0u);
    EXPECT_EQ(RealAt(*v, 2), 4.0);
}

TEST_F(ArrayTest, NegativeIndicesStoreNothing)
{
    Held a;
    Held x(ScriptValue::MakeReal(4));
    const AccessResult written = ScriptValue_WriteIndexed(*a, *x, -1);
    ASSERT_TRUE(a->Is(ValueKind::Array));
    // Packed -1 is row 0, column -1: the row is valid and gets made before the column is refused.
    EXPECT_EQ(a->arr->rowCount, 1);  // row 0 exists, nothing in it
    EXPECT_EQ(a->arr->rows[0].length, 0);
    EXPECT_TRUE(written.Is(AccessFault::IndexOutOfRange));
    EXPECT_EQ(written.index.column, -1);

    // Compiled code writing a[-1] gets a cell whose content goes nowhere.
    ScriptValue* discard = ScriptValue_ElementForWrite(*a, -5);
    // Callers write through the pointer without testing it, so a refused index must still give a
    // cell.
    ASSERT_NE(discard, nullptr);
    ScriptValue_SetString(*discard, "lost");
    EXPECT_EQ(a->arr->rows[0].length, 0);
    ScriptValue_ElementForWrite(*a, -32000)->SetReal(1);  // row -1
    EXPECT_EQ(a->arr->rowCount, 1);
}

TEST_F(ArrayTest, ElementForReadOfAStringReportsAndYieldsTheStringItself)
{
    Held s("abc");
    const ScriptValue& read = s->ElementForRead(0);
    // The same object comes back, not a copy, even though the misuse is reported.
    EXPECT_EQ(&read, &s.v);
    EXPECT_EQ(OnlyMessage(), "trying to index variable that is not an array");
}

TEST_F(ArrayTest, ElementForReadOutOfRangeReportsRowAndColumn)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 2)->SetReal(1);
    const struct {
        int32_t packed;
        // A bad row is reported alone, while a bad column is reported as row,column. Packed 3
        // therefore reads "0,3" against the row length 3.
        const char* message;
    } cases[] = {
        {ArrayIndex_Pack(1, 0), "first index out of bounds request 1 maximum size is 1"},
        {-32000, "first index out of bounds request -1 maximum size is 1"},
        {3, "second index out of bounds request 0,3 maximum size is 3"},
        {-1, "second index out of bounds request 0,-1 maximum size is 3"},
    };
    for (const auto& c : cases) {
        BeginAnotherPass();   // a pass for each case: the error ends the game
        value_test::RaisedMessages().clear();
        const ScriptValue& read = a->ElementForRead(c.packed);
        EXPECT_EQ(OnlyMessage(), c.message);
        EXPECT_TRUE(read.Is(ValueKind::Real));
        EXPECT_EQ(read.real, 0.0);
    }
}

TEST_F(ArrayTest, ReadIndexedOfANonArrayWithAnIndexReportsAndReadsTheWholeValue)
{
    Held s("abc");
    Held out;
    // The result counts as a success although a message is raised; indexing something that is no
    // array is not an index fault.
    EXPECT_TRUE(ScriptValue_ReadIndexed(*out, *s, 4));
    EXPECT_STREQ(ScriptValue_GetText(*out), "abc");
    EXPECT_EQ(OnlyMessage(), "trying to index a variable which is not an array");
    value_test::RaisedMessages().clear();
    EXPECT_TRUE(ScriptValue_ReadIndexed(*out, *s, NoArrayIndex));
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ArrayTest, ReleasingTheLastHolderOfNestedArraysFreesEverything)
{
    const uint64_t blocksBefore = value_test::BlocksInUse();
    // Plain values are used instead of Held, because their releases must happen before the block
    // count is compared.
    ScriptValue inner = ScriptValue::MakeUndefined();
    ScriptValue_InitString(*ScriptValue_ElementForWrite(inner, 1), "deep");
    CountedArray* innerRecord = inner.arr;
    ScriptValue outer = ScriptValue::MakeUndefined();
    for (int i = 0; i < 4; ++i)
        ScriptValue_WriteIndexed(outer, inner, ArrayIndex_Pack(i, i));
    // One count is held by inner and one by each of the four elements (0,0), (1,1), (2,2) and
    // (3,3).
    EXPECT_EQ(innerRecord->refCount, 5);
    ScriptValue copy = ScriptValue::MakeUndefined();
    copy.Assign(outer);
    ScriptValue_ElementForWrite(copy, 0)->SetReal(0);  // the copy clones: nested counts rise
    // The clone adds four counts to the five, and overwriting its element (0,0) gives one back: 5
    // + 4 - 1 = 8.
    EXPECT_EQ(innerRecord->refCount, 8);
    copy.Release();
    inner.Release();
    // Releasing copy drops the three elements it still had and releasing inner drops one more: 8 -
    // 3 - 1 = 4.
    EXPECT_EQ(innerRecord->refCount, 4);
    outer.Release();
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore);
}

TEST_F(ArrayTest, AppendsOneAtATimeGrowLengthExactlyAndKeepElements)
{
    Held a;
    // Index 31999 is the last column of row 0; 32000 would start row 1.
    for (int i = 0; i < 32000; ++i) {
        ScriptValue_ElementForWrite(*a, i)->SetReal(i);
        ASSERT_EQ(a->arr->rows[0].length, i + 1);
    }
    // Capacity may run ahead of the length, but the length must not show it.
    EXPECT_GE(a->arr->rows[0].capacity, 32000);
    EXPECT_EQ(RealAt(*a, 31999), 31999.0);
    EXPECT_EQ(RealAt(*a, 12345), 12345.0);
}

TEST_F(ArrayTest, NestedArrayOwnersFollowTheirElementWhenTheRowMoves)
{
    // An element that owns a nested array stays its owner after the row's block moves, so that a
    // write through the element is not taken for a write through a stranger.
    Held outer;
    ScriptValue* element = ScriptValue_ElementForWrite(*outer, 0);
    ScriptValue_ElementForWrite(*element, 0)->SetReal(1);  // element 0 owns a new record
    CountedArray* nested = element->arr;
    for (int i = 1; i < 1000; ++i)
        ScriptValue_ElementForWrite(*outer, i)->SetReal(i);
    // The element is fetched again, since the pointer taken before the appends may refer to the
    // old block.
    ScriptValue& moved = outer->arr->rows[0].values[0];
    EXPECT_EQ(nested->owner, &moved);
    // The alias raises the count to 2, so only a correct owner keeps the next write in place.
    Held alias;
    alias->Assign(moved);
    ScriptValue_ElementForWrite(moved, 0)->SetReal(2);  // the owner writes in place
    EXPECT_EQ(moved.arr, nested);
    EXPECT_EQ(alias->ElementForRead(0).real, 2.0);
}

TEST_F(ArrayTest, StoringAnElementOfTheSameArrayWhileItsRowGrowsIsSafe)
{
    Held a;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, 0), "first");
    const ScriptValue& source = a->arr->rows[0].values[0];
    Array_SetValue(*a, source, 5000);  // the row's block moves while source points into it
    EXPECT_STREQ(ScriptValue_GetText(a->ElementForRead(5000)), "first");
    // Elements 0 and 5000 share one string record.
    EXPECT_EQ(a->arr->rows[0].values[0].str->refCount, 2);
}

TEST_F(ArrayTest, CloneCopiesEveryElementWithItsCounts)
{
    Held a;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, ArrayIndex_Pack(0, 1)), "s");
    ScriptValue_ElementForWrite(*a, ArrayIndex_Pack(2, 0))->SetInt64(1LL << 40);
    Held holder;
    CountedArray* clone = CountedArray_Clone(a->arr, &holder.v);
    // Handing the clone to holder lets its single count be given back when holder goes.
    holder->kindWord = ValueKind::Array;
    holder->arr = clone;
    EXPECT_EQ(clone->refCount, 1);
    EXPECT_EQ(clone->owner, &holder.v);
    ASSERT_EQ(clone->rowCount, 3);
    EXPECT_EQ(clone->rows[1].length, 0);
    // The clone is shallow for counted content: the string record is shared and its count raised.
    EXPECT_EQ(clone->rows[0].values[1].str, a->arr->rows[0].values[1].str);
    EXPECT_EQ(clone->rows[0].values[1].str->refCount, 2);
    EXPECT_EQ(clone->rows[2].values[0].i64, 1LL << 40);
    EXPECT_EQ(CountedArray_Clone(nullptr, &holder.v), nullptr);
}

}  // namespace
