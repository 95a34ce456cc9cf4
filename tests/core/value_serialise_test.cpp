// The value layout of saved games and buffers: bytes of each kind, round trips, and refusal of
// records that claim more than the bytes hold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/byte_stream.h"
#include "core/value_elements.h"
#include "core/value_serialise.h"
#include "core/value_text.h"
#include "core/value_memory.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// Checks the byte layout that ScriptValue_WriteToBuffer produces and that both readers, one over
// raw bytes and one over a stream, take back. Bytes() turns a value into the vector the tests
// compare with literal bytes or feed to ReadBack(), and TextOf() compares the contents of two
// values as text. Strings and arrays live in counted records, so values that may hold one sit in a
// Held, which releases them at the end of the scope. The later tests feed damaged input and check
// that the read fails with the target reset and the position unmoved.
class ValueSerialiseTest : public value_test::ValueTest {};

std::vector<uint8_t> Bytes(const ScriptValue& v)
{
    CByteStream stream;
    ScriptValue_WriteToBuffer(v, stream);
    // A fresh stream starts at 0, so after the write its position is the number of bytes written.
    // The bytes are copied out because the stream's buffer does not outlive this function.
    const uint8_t* data = stream.GetBuffer();
    return std::vector<uint8_t>(data, data + stream.GetPosition());
}

std::string TextOf(const ScriptValue& v)
{
    size_t capacity = 0;
    char* buffer = nullptr;
    char* cursor = nullptr;
    TextBuffer_Append(cursor, buffer, capacity, "");
    ScriptValue_AppendText(cursor, buffer, capacity, v);
    // The text is copied before the buffer it points into is freed.
    std::string text = buffer;
    Code_Main_Free(buffer);
    return text;
}

// Reads one value back from bytes; the whole input must be consumed.
bool ReadBack(const std::vector<uint8_t>& bytes, ScriptValue& out)
{
    size_t position = 0;
    const bool ok = ScriptValue_ReadFromBytes(out, bytes.data(), bytes.size(), position);
    if (ok) {
        // Checked only on success, since a refused read leaves the position at its start.
        EXPECT_EQ(position, bytes.size());
    }
    return ok;
}

TEST_F(ValueSerialiseTest, RealAndStringBytes)
{
    // A kind word of 0, then the eight bytes of the double, low byte first: 2.5 is
    // 0x4004000000000000, so 0x04 and 0x40 come last.
    EXPECT_EQ(Bytes(ScriptValue::MakeReal(2.5)),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40}));
    Held ab("ab");
    // A string has no length field: the terminator alone marks its end.
    EXPECT_EQ(Bytes(*ab), (std::vector<uint8_t>{1, 0, 0, 0, 0x61, 0x62, 0}));
}

TEST_F(ValueSerialiseTest, ArrayBytesRowByRow)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, 1), "x");
    // Kind 2, one row, two elements in that row, then the elements in order, every one with its
    // own kind word: the real 1 (0x3FF0000000000000) and the string "x".
    EXPECT_EQ(Bytes(*a), (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0,
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                                1, 0, 0, 0, 0x78, 0}));
    Held twoRows;
    ScriptValue_ElementForWrite(*twoRows, ArrayIndex_Pack(1, 0))->SetInt32(3);
    // Writing to row 1 leaves row 0 empty, and an empty row still writes its length of 0. The
    // element is just kind word 7; its 3 is not written.
    EXPECT_EQ(Bytes(*twoRows), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
}

TEST_F(ValueSerialiseTest, OtherKindsCarryOnlyTheirKindWord)
{
    const ScriptValue kinds[] = {
        ScriptValue::MakeBool(true), ScriptValue::MakeInt32(5), ScriptValue::MakeInt64(5),
        ScriptValue::MakeUndefined(), ScriptValue::MakePointer(nullptr), ScriptValue::MakeNull(),
    };
    for (const ScriptValue& v : kinds) {
        const std::vector<uint8_t> bytes = Bytes(v);
        ASSERT_EQ(bytes.size(), 4u);
        // Starts with a nonzero payload, so that the i64 check below shows the read clears it and
        // does not leave old bits behind.
        Held back(ScriptValue::MakeReal(9));
        ASSERT_TRUE(ReadBack(bytes, *back));
        EXPECT_EQ(back->kindWord, v.kindWord);
        EXPECT_EQ(back->i64, 0);
    }
    Held back;
    ASSERT_TRUE(ReadBack(Bytes(ScriptValue::MakeBool(true)), *back));
    EXPECT_EQ(TextOf(*back), "0");  // a bool comes back holding 0.0
}

TEST_F(ValueSerialiseTest, NestedArraysRoundTrip)
{
    Held inner;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*inner, 2), "deep");
    // Leaves gaps on purpose: row 1 stays empty and element 0 of row 2 is never set, so the round
    // trip covers unset elements and rows of unequal length.
    ScriptValue_ElementForWrite(*inner, ArrayIndex_Pack(2, 1))->SetReal(-0.5);
    Held outer;
    ScriptValue_WriteIndexed(*outer, *inner, ArrayIndex_Pack(0, 1));
    ScriptValue_ElementForWrite(*outer, ArrayIndex_Pack(3, 0))->SetReal(1e20);
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*outer, ArrayIndex_Pack(3, 1)), "");
    outer->kindWord |= 0x11000000u;  // the whole kind word travels

    const std::vector<uint8_t> bytes = Bytes(*outer);
    Held back;
    ASSERT_TRUE(ReadBack(bytes, *back));
    EXPECT_EQ(back->kindWord, outer->kindWord);
    EXPECT_EQ(TextOf(*back), TextOf(*outer));
    // The record built by the read belongs to the value read into, not to the source array.
    EXPECT_EQ(back->arr->owner, &back.v);
    // Writing the copy again also compares nested kind words and row lengths, which the text need
    // not show.
    EXPECT_EQ(Bytes(*back), bytes);
}

TEST_F(ValueSerialiseTest, ValuesWithoutTextOrRecordStayInStep)
{
    // Each of these is followed by a real: reading must land on it.
    Held noText;
    ScriptValue_SetString(*noText, nullptr);
    Held noRecord;
    // Set by hand to get an array kind with no record behind it; the value was undefined, so
    // nothing is lost by overwriting it.
    noRecord->kindWord = ValueKind::Array;
    noRecord->arr = nullptr;
    for (ScriptValue* v : {&noText.v, &noRecord.v}) {
        CByteStream stream;
        ScriptValue_WriteToBuffer(*v, stream);
        ScriptValue_WriteToBuffer(ScriptValue::MakeReal(7), stream);
        // Writing leaves the position at the end, and reading starts from the position.
        stream.SetPosition(0);
        Held first;
        Held second;
        ASSERT_TRUE(ScriptValue_ReadFromBuffer(*first, stream));
        ASSERT_TRUE(ScriptValue_ReadFromBuffer(*second, stream));
        // The top byte aside, the kind must survive even though there is no text or record to
        // restore.
        EXPECT_EQ(first->Kind(), v->Kind());
        EXPECT_EQ(TextOf(*first), TextOf(*v));
        ASSERT_TRUE(second->Is(ValueKind::Real));
        EXPECT_EQ(second->real, 7.0);
    }
}

TEST_F(ValueSerialiseTest, AnArrayThatHoldsItselfIsWrittenOnce)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    ScriptValue_WriteIndexed(*a, *a, 1);
    const std::vector<uint8_t> bytes = Bytes(*a);
    Held back;
    ASSERT_TRUE(ReadBack(bytes, *back));
    // The inner reference to the array comes back as an array without rows, so the writer stops at
    // the first repeat and does not recurse without end.
    EXPECT_EQ(TextOf(*back), "{ { 1,{  } },  }");
    a->arr->rows[0].values[1].SetReal(0);  // break the cycle so that the record is freed
}

TEST_F(ValueSerialiseTest, TruncatedOrOverclaimingBytesAreRefused)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 1)->SetReal(3);
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, ArrayIndex_Pack(1, 0)), "text");
    const std::vector<uint8_t> whole = Bytes(*a);
    // Taken after the array is built, so that only blocks left over from the refused reads can
    // change the count.
    const uint64_t blocksBefore = value_test::BlocksInUse();
    // Every cut short of the whole value is refused, nothing is read beyond the cut and whatever
    // was built before the cut is freed.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        std::vector<uint8_t> part(whole.begin(), whole.begin() + static_cast<long>(cut));
        part.shrink_to_fit();  // the sanitizer sees any read past the end
        // Starts as an int32 so that finding a real 0 afterwards proves the failed read reset the
        // target.
        Held back(ScriptValue::MakeInt32(1));
        size_t position = 0;
        EXPECT_FALSE(ScriptValue_ReadFromBytes(*back, part.data(), part.size(), position)) << cut;
        EXPECT_EQ(position, 0u);
        EXPECT_TRUE(back->Is(ValueKind::Real));
        EXPECT_EQ(back->real, 0.0);
    }
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore);

    // The two huge counts are 0x7FFFFFFF, still positive as a signed 32-bit number, so refusing
    // negative counts would not catch them; they have to be held against the bytes that remain.
    const std::vector<std::vector<uint8_t>> claims = {
        {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},                                  // 2^31-1 rows
        {2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0},          // a row of 2^31-1 elements
        {2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                      // three rows, two lengths
        {1, 0, 0, 0, 0x61, 0x62},                                              // no terminator
        {0, 0, 0, 0, 1, 2, 3},                                                 // a short double
    };
    for (const auto& bytes : claims) {
        Held back;
        size_t position = 0;
        EXPECT_FALSE(ScriptValue_ReadFromBytes(*back, bytes.data(), bytes.size(), position));
        EXPECT_TRUE(back->Is(ValueKind::Real));
    }
}

TEST_F(ValueSerialiseTest, NestingDeeperThanTheLimitIsRefused)
{
    std::vector<uint8_t> bytes;
    // The bound is inclusive, giving kMaxSerialisedNesting + 1 arrays, one inside the other. Every
    // level takes 12 bytes: kind 2, one row, one element, which is the next level.
    for (int i = 0; i <= kMaxSerialisedNesting; ++i)
        bytes.insert(bytes.end(), {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // The innermost element is a bare kind word, so the input is complete and depth is the sole
    // reason to refuse it.
    bytes.insert(bytes.end(), {5, 0, 0, 0});
    Held back;
    size_t position = 0;
    EXPECT_FALSE(ScriptValue_ReadFromBytes(*back, bytes.data(), bytes.size(), position));

    // One level less is read.
    std::vector<uint8_t> allowed(bytes.begin() + 12, bytes.end());
    // Dropping the first 12 bytes removed the outermost array, which leaves exactly
    // kMaxSerialisedNesting levels.
    position = 0;
    EXPECT_TRUE(ScriptValue_ReadFromBytes(*back, allowed.data(), allowed.size(), position));
    EXPECT_EQ(position, allowed.size());
}

TEST_F(ValueSerialiseTest, StreamReadAdvancesOnlyOnSuccess)
{
    CByteStream stream;
    ScriptValue_WriteToBuffer(ScriptValue::MakeReal(1), stream);
    // From offset 2 the next four bytes are still zero and read as the kind of a real, but then
    // six bytes remain where a double needs eight.
    stream.SetPosition(2);
    Held back;
    EXPECT_FALSE(ScriptValue_ReadFromBuffer(*back, stream));
    EXPECT_EQ(stream.GetPosition(), 2);
    // The same stream still reads in full after the refusal: 4 bytes of kind word and 8 of double
    // move it to 12.
    stream.SetPosition(0);
    EXPECT_TRUE(ScriptValue_ReadFromBuffer(*back, stream));
    EXPECT_EQ(stream.GetPosition(), 12);
    // A position before the start must fail as well. Were it treated as 0, the real stored there
    // would be read and the call would succeed.
    stream.SetPosition(-4);
    EXPECT_FALSE(ScriptValue_ReadFromBuffer(*back, stream));
}

}  // namespace
