// Buffers as typed streams: widths, alignment, the three ends (fixed, grow, wrap), fast buffers,
// peek, poke, seek and resize.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "core/value_test_support.h"
#include "io/buffer.h"

namespace {

using value_test::Held;

// The buffers are treated as typed streams: Write and Read move one shared position, so the tests
// seek back before reading what they wrote. Peek and Poke work at a given offset and leave the
// position alone. The expected bytes and offsets follow from three things: the width of the code,
// the alignment, and whether the buffer is fixed, grows or wraps at its end. Fast buffers and
// positions near the top of the integer range have tests of their own.
ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

class BufferTest : public value_test::ValueTest {};

// Copies the block as it stands, unused bytes included, so skipped or untouched bytes can be
// compared too.
std::vector<uint8_t> Bytes(const IBuffer& buffer)
{
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

TEST(BufferTables, WidthsOfEveryCode)
{
    // The place in the array is the code. Width 0 covers the texts as well as codes that are no
    // type.
    const int32_t expected[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0, 0};
    for (int32_t code = 0; code <= 14; ++code)
        EXPECT_EQ(Buffer_SizeOfType(code), expected[code]) << "code " << code;
    // A negative code must be caught before it is used for a lookup.
    EXPECT_EQ(Buffer_SizeOfType(-1), 0);
}

// A request up to 512 becomes the next power of two, so 3 gives 4 and 511 gives 512, and 0 gives
// 1. Above that the low 9 bits decide: 513 leaves 1, and 1000 leaves 488, which becomes 512. A
// negative request follows the same pattern: -4 leaves 508 and gives 512.
TEST(BufferTables, AlignmentRequests)
{
    const struct {
        int32_t requested, alignment;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {64, 64}, {100, 128}, {511, 512},
                 {512, 512}, {513, 1}, {1000, 512}, {1024, 1}, {1025, 1}, {-4, 512}};
    for (const auto& c : cases) {
        EXPECT_EQ(Buffer_Alignment(c.requested), c.alignment) << "request " << c.requested;
        Buffer_Standard buffer(8, BufferType::Fixed, c.requested);
        // The block's address itself obeys the alignment, not just the offsets inside it.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Data()) % uintptr_t(c.alignment), 0u) << c.requested;
    }
}

// Integers that are too large keep their low bits: 300 - 256 = 44, 70000 - 65536 = 4464, and 40000
// as S16 is 40000 - 65536 = -25536. An F32 comes back as the nearest float, so 0.1 does not return
// exactly. For Bool, 0.7 reads as 1 and 0.2 as 0.
TEST_F(BufferTest, EveryCodeRoundTripsThroughWriteAndRead)
{
    const struct {
        int32_t code;
        double written, read;
    } cases[] = {
        {BufferCode::U8, 300, 44},       {BufferCode::S8, 200, -56},       {BufferCode::U16, 70000, 4464},
        {BufferCode::S16, 40000, -25536}, {BufferCode::U32, 4294967295.0, 4294967295.0},
        {BufferCode::S32, -7, -7},        {BufferCode::F32, 0.1, double(0.1f)}, {BufferCode::F64, 0.1, 0.1},
        {BufferCode::Bool, 0.7, 1},       {BufferCode::Bool, 0.2, 0},
    };
    for (const auto& c : cases) {
        Buffer_Standard buffer(16, BufferType::Fixed, 1);
        ASSERT_EQ(buffer.Write(c.code, Real(c.written)), BufferStatus::Done) << c.code;
        // With alignment 1 no bytes are skipped, so the position equals the width of the code.
        EXPECT_EQ(buffer.Position(), Buffer_SizeOfType(c.code));
        buffer.Seek(0, 0);
        Held value;
        ASSERT_EQ(buffer.Read(c.code, *value), BufferStatus::Done) << c.code;
        ASSERT_TRUE(value->Is(ValueKind::Real)) << c.code;
        EXPECT_EQ(value->real, c.read) << "code " << c.code << " written " << c.written;
    }
}

TEST_F(BufferTest, LittleEndianBytesAndSixtyFourBitIntegers)
{
    Buffer_Standard buffer(16, BufferType::Fixed, 1);
    buffer.Write(BufferCode::U32, Real(0x01020304));
    // The value travels as a 64-bit integer. A double has 53 bits of precision and would lose the
    // low byte 0x88, which the test looks for at offset 4.
    buffer.Write(BufferCode::U64, ScriptValue::MakeInt64(INT64_C(0x1122334455667788)));
    EXPECT_EQ(Bytes(buffer)[0], 0x04);
    EXPECT_EQ(Bytes(buffer)[3], 0x01);
    EXPECT_EQ(Bytes(buffer)[4], 0x88);
    buffer.Seek(0, 4);
    Held value;
    buffer.Read(BufferCode::U64, *value);
    ASSERT_TRUE(value->Is(ValueKind::Int64));
    EXPECT_EQ(value->i64, INT64_C(0x1122334455667788));
}

TEST_F(BufferTest, FixedBufferRefusesWhatDoesNotFit)
{
    Buffer_Standard buffer(4, BufferType::Fixed, 1);
    // The value needs 8 bytes and the block has 4. It is refused whole, and the part that would
    // fit is not written.
    EXPECT_EQ(buffer.Write(BufferCode::F64, Real(1)), BufferStatus::Full);
    EXPECT_EQ(Bytes(buffer), std::vector<uint8_t>(4, 0)) << "a refused value stores nothing";
    EXPECT_EQ(buffer.Write(BufferCode::S32, Real(-1)), BufferStatus::Done);
    EXPECT_EQ(buffer.Write(BufferCode::U8, Real(1)), BufferStatus::Full);
    // At the end of the block even code 0, of width 0, answers Full. With room left, F16 and 14
    // answer Unsupported, and the position does not move.
    EXPECT_EQ(buffer.Write(0, Real(1)), BufferStatus::Full);
    buffer.Seek(0, 0);
    EXPECT_EQ(buffer.Write(BufferCode::F16, Real(1)), BufferStatus::Unsupported);
    EXPECT_EQ(buffer.Write(14, Real(1)), BufferStatus::Unsupported);
    EXPECT_EQ(buffer.Position(), 0);
}

TEST_F(BufferTest, GrowBufferDoublesUntilTheValueFits)
{
    Buffer_Standard buffer(1, BufferType::Grow, 1);
    // Ten single bytes take the size from 1 through 2, 4 and 8 to 16, while the position counts
    // just what was written.
    for (int i = 0; i < 10; ++i) ASSERT_EQ(buffer.Write(BufferCode::U8, Real(i + 1)), BufferStatus::Done);
    EXPECT_EQ(buffer.Size(), 16);
    EXPECT_EQ(buffer.Position(), 10);
    EXPECT_EQ(Bytes(buffer)[9], 10);
    // 10 + 8 = 18 bytes do not fit in 16, so the size doubles once more.
    EXPECT_EQ(buffer.Write(BufferCode::F64, Real(2.5)), BufferStatus::Done);
    EXPECT_EQ(buffer.Size(), 32);

    Buffer_Standard empty;
    EXPECT_EQ(empty.Write(BufferCode::U32, Real(7)), BufferStatus::Done) << "a grow buffer of size 0 grows too";
    EXPECT_EQ(empty.Size(), 4);
}

TEST_F(BufferTest, AlignmentSkipsBytesAndLeavesThem)
{
    Buffer_Standard buffer(8, BufferType::Fixed, 4);
    // Poke writes at exactly the offset given, whatever the alignment, which puts a mark among the
    // bytes that will be skipped.
    buffer.Poke(1, BufferCode::U8, Real(0xAA));
    buffer.Seek(0, 0);
    buffer.Write(BufferCode::U8, Real(1));
    // The position is 1 and rounds up to 4, so the two bytes go to 4 and 5 and the position
    // becomes 6. Bytes 1 to 3 keep what they had.
    buffer.Write(BufferCode::S16, Real(0x0203));
    EXPECT_EQ(buffer.Position(), 6);
    const std::vector<uint8_t> expected = {1, 0xAA, 0, 0, 3, 2, 0, 0};
    EXPECT_EQ(Bytes(buffer), expected);
}

// Alignment follows the stream as if it never ended: the bytes go to 0, 4, 8, 12, 16 and 20, which
// in a block of 10 are 0, 4, 8, 2, 6 and 0. WrapPhase is the block's start on that stream modulo
// the alignment: 10 gives 2 and 20 gives 0. Without it the fourth byte would land at 0 instead of
// 2.
TEST_F(BufferTest, WrapBufferAlignsAlongTheEndlessStream)
{
    Buffer_Standard buffer(10, BufferType::Wrap, 4);
    const struct {
        int32_t offset, phase;
    } steps[] = {{0, 0}, {4, 0}, {8, 0}, {2, 2}, {6, 2}, {0, 0}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        buffer.Write(BufferCode::U8, Real(double(i + 1)));
        EXPECT_EQ(Bytes(buffer)[size_t(steps[i].offset)], i + 1) << "byte " << i;
        EXPECT_EQ(buffer.WrapPhase(), steps[i].phase) << "byte " << i;
    }
}

TEST_F(BufferTest, WrapBufferSplitsAValueAcrossTheEnd)
{
    Buffer_Standard buffer(6, BufferType::Wrap, 1);
    buffer.Seek(0, 4);
    // The low bytes 1 and 2 go to offsets 4 and 5, and 3 and 4 continue at 0 and 1, so the
    // position ends at 2.
    ASSERT_EQ(buffer.Write(BufferCode::U32, Real(0x04030201)), BufferStatus::Done);
    const std::vector<uint8_t> expected = {3, 4, 0, 0, 1, 2};
    EXPECT_EQ(Bytes(buffer), expected);
    EXPECT_EQ(buffer.Position(), 2);
    buffer.Seek(0, 4);
    Held value;
    buffer.Read(BufferCode::U32, *value);
    EXPECT_EQ(value->real, double(0x04030201));
    Held peeked;
    // Offset 10 is 4 in a block of 6, the place where the value starts.
    buffer.Peek(10, BufferCode::U32, *peeked);
    EXPECT_EQ(peeked->real, double(0x04030201)) << "peek offsets wrap too";
}

TEST_F(BufferTest, StringsAndTexts)
{
    Buffer_Standard buffer(16, BufferType::Fixed, 1);
    Held hello("hello");
    Held world("wor");
    // String adds a zero byte, so five letters take 6 bytes, while Text writes its three letters
    // and nothing more.
    ASSERT_EQ(buffer.Write(BufferCode::String, *hello), BufferStatus::Done);
    EXPECT_EQ(buffer.Position(), 6);
    ASSERT_EQ(buffer.Write(BufferCode::Text, *world), BufferStatus::Done);
    EXPECT_EQ(buffer.Position(), 9);
    Held noText;
    // A value that holds no text cannot be written as one.
    EXPECT_EQ(buffer.Write(BufferCode::String, *noText), BufferStatus::Unsupported);

    buffer.Seek(0, 0);
    Held read;
    // Both codes read the same way. The zero byte is passed over too, so the position is 6 and not
    // 5.
    buffer.Read(BufferCode::Text, *read);
    EXPECT_STREQ(ScriptValue_GetText(*read), "hello") << "text codes read up to a zero byte";
    EXPECT_EQ(buffer.Position(), 6);
    buffer.Read(BufferCode::String, *read);
    EXPECT_STREQ(ScriptValue_GetText(*read), "wor");
}

TEST_F(BufferTest, StringWithoutTerminatorStopsAtTheUsedSize)
{
    Buffer_Standard buffer(8, BufferType::Grow, 1);
    Held text("abcdefgh");
    buffer.Seek(0, 0);
    buffer.Write(BufferCode::Text, *text);
    // Makes the block larger than its used part, which stays 8, so the read has to stop at the
    // used size and not at the end of the block.
    buffer.Resize(12);
    EXPECT_EQ(buffer.UsedSize(), 8);
    buffer.Seek(0, 5);
    Held read;
    ASSERT_EQ(buffer.Read(BufferCode::String, *read), BufferStatus::Done);
    EXPECT_STREQ(ScriptValue_GetText(*read), "fgh");
    // The position moves by the three letters and one more, 5 + 3 + 1, as if there had been a zero
    // byte.
    EXPECT_EQ(buffer.Position(), 9) << "one past the used size";
    buffer.Read(BufferCode::String, *read);
    EXPECT_STREQ(ScriptValue_GetText(*read), "") << "past the used part the text is empty";
}

TEST_F(BufferTest, ReadOutsideTheBlockGivesMinusThree)
{
    Buffer_Standard buffer(10, BufferType::Fixed, 1);
    EXPECT_EQ(buffer.Seek(0, 1000), 1000) << "seeking from the start has no upper bound";
    Held value;
    // A failed read still sets the value, to kBufferReadOutside, so the caller can tell it from a
    // stored 0. At the same position a write answers Full.
    EXPECT_EQ(buffer.Read(BufferCode::U8, *value), BufferStatus::Unsupported);
    EXPECT_EQ(value->real, kBufferReadOutside);
    EXPECT_EQ(buffer.Write(BufferCode::U8, Real(1)), BufferStatus::Full);
    buffer.Seek(0, 8);
    // A U32 from 8 would end at 12 in a block of 10, so a partly outside read fails like one
    // wholly outside.
    EXPECT_EQ(buffer.Read(BufferCode::U32, *value), BufferStatus::Unsupported);
    EXPECT_EQ(value->real, kBufferReadOutside);
}

TEST_F(BufferTest, PositionsNearTheTopOfTheRangeFailCleanly)
{
    for (int32_t type : {BufferType::Fixed, BufferType::Grow, BufferType::Fast}) {
        Buffer_Standard standard(16, type, 8);
        Buffer_Fast fast(16, type, 8);
        // Both objects are built and the reference picks the one under test, so the same steps run
        // for either class.
        IBuffer& buffer = type == BufferType::Fast ? static_cast<IBuffer&>(fast) : standard;
        // With alignment 8 the first two offsets round up to 2^31, which int32_t cannot hold.
        // INT32_MAX - 7 is a multiple of 8 already, but adding the 8 bytes of an F64 overflows. A
        // wrapped sum would look like a small or negative offset and pass a plain comparison with
        // the size.
        for (int32_t offset : {INT32_MAX, INT32_MAX - 3, INT32_MAX - 7}) {
            buffer.Seek(0, offset);
            // A relative seek that would pass the top stops at INT32_MAX instead of turning
            // negative.
            buffer.Seek(1, INT32_MAX);
            EXPECT_EQ(buffer.Position(), INT32_MAX);
            EXPECT_NE(buffer.Write(BufferCode::F64, Real(1)), BufferStatus::Done) << "type " << type;
            EXPECT_NE(buffer.Write(BufferCode::U8, Real(1)), BufferStatus::Done) << "type " << type;
            buffer.Poke(offset, BufferCode::F64, Real(5));
            buffer.Poke(offset, BufferCode::U8, Real(5));
            Held value;
            buffer.Peek(offset, BufferCode::F64, *value);
            EXPECT_EQ(value->real, 0.0);
            EXPECT_NE(buffer.Read(BufferCode::F64, *value), BufferStatus::Done);
        }
        EXPECT_EQ(buffer.Size(), 16) << "nothing grew, type " << type;
        EXPECT_EQ(Bytes(buffer), std::vector<uint8_t>(16, 0)) << "nothing was stored, type " << type;
    }
}

TEST_F(BufferTest, WrapBufferTakesFarOffsetsAroundItsBlock)
{
    Buffer_Standard buffer(16, BufferType::Wrap, 8);
    buffer.Seek(0, INT32_MAX);
    ASSERT_EQ(buffer.Write(BufferCode::F64, Real(2.5)), BufferStatus::Done);
    // INT32_MAX rounds up to 2^31, which is 0 modulo 16.
    EXPECT_EQ(buffer.Position(), 8);
    // INT32_MAX is 15 modulo 16. Poke does not round it up, so it hits the last byte and spares
    // the F64 in bytes 0 to 7.
    buffer.Poke(INT32_MAX, BufferCode::U8, Real(9));
    Held value;
    buffer.Peek(15, BufferCode::U8, *value);
    EXPECT_EQ(value->real, 9);
    buffer.Peek(int32_t(INT32_MAX - 15), BufferCode::F64, *value);
    EXPECT_EQ(value->real, 2.5) << "2^31 - 16 is 0 modulo 16";
}

TEST_F(BufferTest, PeekAndPokeStayInsideTheBlock)
{
    Buffer_Standard buffer(8, BufferType::Fixed, 1);
    buffer.Poke(4, BufferCode::S32, Real(-2));
    // 5 + 4 = 9 is past the 8-byte block. Poke has no status to check, so the untouched bytes are
    // the evidence.
    buffer.Poke(5, BufferCode::S32, Real(99));   // would end past the block
    buffer.Poke(-1, BufferCode::U8, Real(99));
    buffer.Poke(8, BufferCode::U8, Real(99));
    EXPECT_EQ(buffer.Position(), 0) << "poke does not move the position";
    Held value;
    buffer.Peek(4, BufferCode::S32, *value);
    EXPECT_EQ(value->real, -2);
    buffer.Peek(5, BufferCode::S32, *value);
    // Peek answers 0 for an offset it cannot serve, whereas Read answers kBufferReadOutside.
    EXPECT_EQ(value->real, 0) << "a value ending past the block peeks as 0";
    buffer.Peek(-1, BufferCode::U8, *value);
    EXPECT_EQ(value->real, 0);
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Bytes(buffer), expected);
}

// Base 0 counts from the start, base 1 from the position and base 2 back from the end, so base 2
// with 4 gives 10 - 4 = 6. Results below 0 become 0, and base 2 with -4 stops at the size, 10.
TEST_F(BufferTest, SeekBases)
{
    Buffer_Standard fixed(10, BufferType::Fixed, 1);
    EXPECT_EQ(fixed.Seek(0, -5), 0);
    EXPECT_EQ(fixed.Seek(1, 3), 3);
    EXPECT_EQ(fixed.Seek(1, -10), 0);
    EXPECT_EQ(fixed.Seek(2, 4), 6);
    EXPECT_EQ(fixed.Seek(2, 40), 0);
    EXPECT_EQ(fixed.Seek(2, -4), 10);
    EXPECT_EQ(fixed.Seek(7, 3), 10) << "another base keeps the position";

    Buffer_Standard wrap(10, BufferType::Wrap, 4);
    wrap.Seek(0, 2);
    // 2 - 5 = -3 comes around to 7. The block now starts 10 earlier on the stream, and -10 is 2
    // modulo 4.
    EXPECT_EQ(wrap.Seek(1, -5), 7);
    EXPECT_EQ(wrap.WrapPhase(), 2) << "one step back around a 10-byte block";
    EXPECT_EQ(wrap.Seek(1, 25), 2);
    EXPECT_EQ(wrap.WrapPhase(), 0) << "three steps forward: 2 + 3 * 10 is 0 modulo 4";
    // The remainder of a negative number keeps its sign in C++: here it is -6, and adding 10 gives
    // the offset 4.
    EXPECT_EQ(wrap.Seek(1, INT32_MIN), (2 + int64_t(INT32_MIN)) % 10 + 10);
}

TEST_F(BufferTest, ResizeKeepsWhatFitsAndResetsAPositionBeyondIt)
{
    Buffer_Standard buffer(10, BufferType::Fixed, 1);
    buffer.Poke(3, BufferCode::U8, Real(7));
    buffer.Seek(0, 8);
    // The position 8 lies beyond the new size of 5 and goes back to 0, not to the new end. Byte 3
    // survives because it still fits.
    ASSERT_TRUE(buffer.Resize(5));
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.Size(), 5);
    EXPECT_EQ(Bytes(buffer)[3], 7);
    ASSERT_TRUE(buffer.Resize(9));
    // Bytes gained by growing again read as 0.
    EXPECT_EQ(Bytes(buffer)[8], 0);
    // A negative size is refused and leaves the block as it was.
    EXPECT_FALSE(buffer.Resize(-1));
    EXPECT_EQ(buffer.Size(), 9);
}

TEST_F(BufferTest, FastBuffersHoldBytesOnly)
{
    Buffer_Fast buffer(2, BufferType::Fast, 4);
    // S8 is one byte wide as well, but U8 is the code this class takes.
    EXPECT_EQ(buffer.Write(BufferCode::S8, Real(1)), BufferStatus::FastBytesOnly);
    // 257 keeps its low byte, 1. The requested alignment of 4 is ignored, so the next byte follows
    // directly at offset 1.
    EXPECT_EQ(buffer.Write(BufferCode::U8, Real(257)), BufferStatus::Done);
    EXPECT_EQ(buffer.Write(BufferCode::U8, Real(2)), BufferStatus::Done);
    EXPECT_EQ(buffer.Position(), 2) << "no alignment";
    EXPECT_EQ(buffer.Write(BufferCode::U8, Real(3)), BufferStatus::Full);
    buffer.Seek(0, 0);
    Held value;
    EXPECT_EQ(buffer.Read(BufferCode::U8, *value), BufferStatus::Done);
    EXPECT_EQ(value->real, 1);
    EXPECT_EQ(buffer.Read(BufferCode::U16, *value), BufferStatus::FastBytesOnly);
    buffer.Seek(0, 2);
    // At the end a fast read answers Full with the value 0, where a standard buffer answers
    // Unsupported with kBufferReadOutside.
    EXPECT_EQ(buffer.Read(BufferCode::U8, *value), BufferStatus::Full);
    EXPECT_EQ(value->real, 0);
    // Poke with another code does nothing, so byte 1 still holds the 2 written before.
    buffer.Poke(1, BufferCode::U16, Real(9));
    buffer.Peek(1, BufferCode::U8, *value);
    EXPECT_EQ(value->real, 2);
}

}  // namespace
