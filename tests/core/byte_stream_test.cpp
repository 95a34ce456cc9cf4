/*
 * Checks a byte buffer with a read/write position: growth, typed values, hex text, views onto
 * another stream, zlib decompression, scrambling and file loading. Most tests build a stream with
 * StreamOf, move the position, call one operation and then compare the bytes, the size and the
 * position. The size is that of the block and can exceed what was written, so the position marks
 * the end of the output. An owner can grow its block, while a view borrows a source's bytes and
 * cannot. Text results belong to the caller and go back through MemFree, and streams made on the
 * heap go to CByteStream_Delete.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/file_name_resolver.h"
#include "core/memory_manager.h"

namespace {

// Copies from the start of the block, whatever the position. The count is not checked against the
// size, so a test must first know that the stream holds that many bytes.
std::vector<uint8_t> Bytes(const CByteStream& stream, int64_t count)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + count);
}

// A stream that owns exactly these bytes, position 0.
CByteStream* StreamOf(const std::vector<uint8_t>& bytes)
{
    // Starting from size 0 makes the block exactly as long as the data, since growth takes max(2 *
    // 0, 0 + n) = n. The write leaves the position at the end, so it is set back for the reads
    // that follow.
    auto* stream = new CByteStream(0);
    stream->Write(bytes.data(), int64_t(bytes.size()));
    stream->SetPosition(0);
    return stream;
}

// Takes over a text that the stream allocated: copies it, then frees it. Null becomes "<null>", so
// a comparison can tell a missing text from an empty one.
std::string TakeText(char* text)
{
    std::string copy = text ? text : "<null>";
    MemFree(text);
    return copy;
}

TEST(ByteStream, NewStreamOwnsAZeroedBlock)
{
    CByteStream stream(16);
    EXPECT_EQ(stream.GetSize(), 16);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_FALSE(stream.IsView());
    ASSERT_NE(stream.GetBuffer(), nullptr);
    EXPECT_EQ(Bytes(stream, 16), std::vector<uint8_t>(16, 0));

    CByteStream empty(0);
    EXPECT_EQ(empty.GetSize(), 0);
    EXPECT_EQ(empty.GetBuffer(), nullptr);
}

TEST(ByteStream, WriteInt32GrowsByDoublingAndGivesHexText)
{
    CByteStream stream(0);
    stream.WriteInt32(1);
    EXPECT_EQ(stream.GetSize(), 4);
    // This write needs 4 + 4 = 8 bytes and doubling gives 8 as well, so size and position agree.
    // The third write below needs 12 but gets 16, and from then on the size is larger than the
    // data written.
    stream.WriteInt32(1);
    EXPECT_EQ(stream.GetSize(), 8);
    EXPECT_EQ(stream.GetPosition(), 8);
    EXPECT_EQ(TakeText(stream.ToHexString()), "0100000001000000");
    stream.WriteInt32(2);  // max(2 * 8, 8 + 4)
    EXPECT_EQ(stream.GetSize(), 16);
}

TEST(ByteStream, WriteGrowsToWhatTheWriteNeeds)
{
    CByteStream stream(4);
    std::vector<uint8_t> bytes(20, 7);
    EXPECT_EQ(stream.Write(bytes.data(), 20), 20);
    EXPECT_EQ(stream.GetSize(), 20);  // max(2 * 4, 0 + 20)
    // A count of zero, a negative count and a null source each write nothing and leave the
    // position at 20.
    EXPECT_EQ(stream.Write(bytes.data(), 0), 0);
    EXPECT_EQ(stream.Write(bytes.data(), -3), 0);
    EXPECT_EQ(stream.Write(nullptr, 4), 0);
    EXPECT_EQ(stream.GetPosition(), 20);
}

TEST(ByteStream, WriteBeyondTheEndLeavesAZeroGap)
{
    CByteStream stream(0);
    // The position may be set past the end without growing the block. The write then needs 6 + 1 =
    // 7 bytes, and bytes 0 to 5, which nobody wrote, must read as zero.
    stream.SetPosition(6);
    const uint8_t marker = 0xEE;
    ASSERT_EQ(stream.Write(&marker, 1), 1);
    EXPECT_EQ(Bytes(stream, 7), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xEE}));
}

// After the hex text shrinks the data, a later growth must not expose the old bytes.
TEST(ByteStream, GrowthAfterShrinkingReadsAsZero)
{
    CByteStream stream(0);
    stream.FromHexString("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    stream.FromHexString("AB");
    ASSERT_EQ(stream.GetSize(), 1);
    // The write at 8 needs 9 bytes, more than twice the present size of 1. Bytes 1 to 7 come back
    // into the data at that moment, and they held 0xFF before the shorter text was loaded.
    stream.SetPosition(8);
    const uint8_t marker = 0xEE;
    ASSERT_EQ(stream.Write(&marker, 1), 1);
    ASSERT_EQ(stream.GetSize(), 9);
    EXPECT_EQ(Bytes(stream, 9), (std::vector<uint8_t>{0xAB, 0, 0, 0, 0, 0, 0, 0, 0xEE}));
}

TEST(ByteStream, TypedValuesRoundTrip)
{
    CByteStream stream(0);
    stream.WriteInt32(-123456);
    stream.WriteInt64(0x0123456789ABCDEFLL);
    stream.WriteReal(-0.1);
    stream.WriteString("hello");
    stream.WriteInt32(INT32_MIN);
    const int64_t end = stream.GetPosition();
    // The 33 bytes are the two 32-bit values, the 64-bit value, the 8-byte real, and the text as a
    // 4-byte length plus 5 characters. No terminating zero is stored, so the value after the text
    // starts right behind the "o". The position is compared because doubling may have made the
    // block longer.
    EXPECT_EQ(end, 4 + 8 + 8 + 4 + 5 + 4);

    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadInt32(), -123456);
    EXPECT_EQ(stream.ReadInt64(), 0x0123456789ABCDEFLL);
    EXPECT_EQ(stream.ReadReal(), -0.1);
    EXPECT_EQ(TakeText(stream.ReadString()), "hello");
    EXPECT_EQ(stream.ReadInt32(), INT32_MIN);
    EXPECT_EQ(stream.GetPosition(), end);
}

TEST(ByteStream, ValuesAreLittleEndianAndUnaligned)
{
    CByteStream stream(0);
    const uint8_t one = 9;
    stream.Write(&one, 1);
    // The single byte before it puts this value at offset 1, so both writing and reading have to
    // work without alignment. 0x11223344 is stored as 44 33 22 11, lowest byte first.
    stream.WriteInt32(0x11223344);
    stream.WriteInt64(0x0102030405060708LL);
    EXPECT_EQ(TakeText(stream.ToHexString()), "0944332211" "0807060504030201");
    stream.SetPosition(1);
    EXPECT_EQ(stream.ReadInt32(), 0x11223344);
}

TEST(ByteStream, NullStringWritesOnlyAZeroLength)
{
    CByteStream stream(0);
    // The call returns 0 although it moves the position by the 4 bytes of the length word. Reading
    // a zero length back gives null, not an empty text, and also consumes those 4 bytes.
    EXPECT_EQ(stream.WriteString(nullptr), 0);
    EXPECT_EQ(stream.GetPosition(), 4);
    EXPECT_EQ(TakeText(stream.ToHexString()), "00000000");
    stream.SetPosition(0);
    EXPECT_EQ(stream.ReadString(), nullptr);
    EXPECT_EQ(stream.GetPosition(), 4);
}

TEST(ByteStream, SeekOrigins)
{
    // Origin 0 counts from the start, 1 from the current position and 2 from the end: in 10 bytes,
    // offset -4 from the end gives 6. Results are not clamped, so 3 - 5 gives -2 and 10 + 20 gives
    // 30. An unknown origin such as 7 leaves the position at 3.
    const struct {
        int64_t start;
        int64_t offset;
        int16_t origin;
        int64_t result;
    } cases[] = {
        {3, -4, 2, 6}, {3, 5, 0, 5}, {3, 2, 1, 5}, {3, -5, 1, -2}, {3, 20, 2, 30}, {3, 1, 7, 3},
    };
    for (const auto& c : cases) {
        CByteStream stream(10);
        stream.SetPosition(c.start);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.origin << " " << c.offset;
        EXPECT_EQ(stream.GetPosition(), c.result);
    }
}

TEST(ByteStream, ReadTakesWhatRemains)
{
    CByteStream* stream = StreamOf({1, 2, 3, 4, 5});
    uint8_t out[8] = {};
    EXPECT_EQ(stream->Read(out, 3), 3);
    // Two bytes remain after the first read, so the request for 8 is cut to 2 and they land in
    // out[3] and out[4].
    EXPECT_EQ(stream->ReadBytes(out + 3, 8), 2);
    EXPECT_EQ(stream->GetPosition(), 5);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(stream->Read(out, 1), 0);
    stream->SetPosition(0);
    EXPECT_EQ(stream->Read(nullptr, 2), 0);
    EXPECT_EQ(stream->GetPosition(), 0);
    CByteStream_Delete(stream);
    CByteStream_Delete(nullptr);
}

// A 4- or 8-byte value that does not fit between the position and the end answers 0 and the
// position stays, as for a read at the end; so does any read at a negative position.
TEST(ByteStream, NumberReadsThatDoNotFitAnswerZeroAndStay)
{
    const struct {
        int64_t size;
        int64_t position;
    } cases[] = {{10, 10}, {10, 11}, {10, 7}, {10, 9}, {10, 3}, {10, -1}, {10, -8}, {0, 0}};
    for (const auto& c : cases) {
        // Filling with 0xFF makes a completed integer read give -1, which cannot be confused with
        // the 0 of a refused one.
        CByteStream* stream = StreamOf(std::vector<uint8_t>(size_t(c.size), 0xFF));
        stream->SetPosition(c.position);
        // Position 3 of 10 leaves 7 bytes: enough for the 32-bit value, too few for the 64-bit
        // one. Position -8 shows why the sign needs its own test, because -8 + 8 = 0 would pass
        // the comparison with the size.
        const bool fits4 = c.position >= 0 && c.position + 4 <= c.size;
        const bool fits8 = c.position >= 0 && c.position + 8 <= c.size;
        EXPECT_EQ(stream->ReadInt32(), fits4 ? -1 : 0) << c.position;
        // The position is set again before each read, because a read that fits moves it.
        stream->SetPosition(c.position);
        EXPECT_EQ(stream->ReadInt64(), fits8 ? -1 : 0) << c.position;
        stream->SetPosition(c.position);
        if (!fits8) {
            EXPECT_EQ(stream->ReadReal(), 0.0) << c.position;
            EXPECT_EQ(stream->GetPosition(), c.position);
        }
        uint8_t out[4];
        if (c.position < 0) {
            EXPECT_EQ(stream->Read(out, 4), 0);
        }
        CByteStream_Delete(stream);
    }
}

TEST(ByteStream, ReadStringNeverReadsPastTheData)
{
    // Length 100, but only "abc" follows.
    CByteStream* stream = StreamOf({100, 0, 0, 0, 'a', 'b', 'c'});
    // The text is cut to the 3 bytes that exist, and the position stops at 4 + 3 = 7 instead of
    // following the stored length to 104.
    EXPECT_EQ(TakeText(stream->ReadString()), "abc");
    EXPECT_EQ(stream->GetPosition(), 7);
    CByteStream_Delete(stream);

    // A length of 0xFFFFFFFF with nothing after it gives an empty text, not a 4 GB block.
    stream = StreamOf({0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(TakeText(stream->ReadString()), "");
    CByteStream_Delete(stream);

    // Only two length bytes remain: they are the length, and no text follows.
    stream = StreamOf({'x', 5, 0});
    stream->SetPosition(1);
    // The bytes 5, 0 are read as length 5. A nonzero length with no data behind it gives an empty
    // text, whereas the next call, finding no length bytes at all, gives null.
    EXPECT_EQ(TakeText(stream->ReadString()), "");
    EXPECT_EQ(stream->GetPosition(), 3);
    EXPECT_EQ(stream->ReadString(), nullptr);
    CByteStream_Delete(stream);
}

TEST(ByteStream, HexTextOfTheBytesBeforeThePosition)
{
    CByteStream* stream = StreamOf({0x00, 0x7F, 0xA5, 0xFF, 0x12});
    // The hex text covers the bytes before the position, and StreamOf leaves that at 0, so there
    // is nothing to show and the result is null.
    EXPECT_EQ(stream->ToHexString(), nullptr);  // position 0
    stream->SetPosition(4);
    EXPECT_EQ(TakeText(stream->ToHexString()), "007FA5FF");
    stream->SetPosition(50);  // only existing bytes are shown
    EXPECT_EQ(TakeText(stream->ToHexString()), "007FA5FF12");
    stream->SetPosition(-2);
    EXPECT_EQ(stream->ToHexString(), nullptr);
    CByteStream_Delete(stream);
}

TEST(ByteStream, FromHexString)
{
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"0aFF", {10, 255}},
        {"00", {0}},
        {"abCDef", {0xAB, 0xCD, 0xEF}},
        {"0aF", {10}},               // a lone last digit is dropped
        {"0a FF", {10, 255}},        // other characters are skipped
        {"0g1h2", {0x01}},           // digits pair up in order: 0,1 then a lone 2
        {"zz", {}},
        {"F", {}},
    };
    for (const auto& c : cases) {
        CByteStream stream(0);
        // Puts four bytes in the stream and the position at 4 first, so the checks below show that
        // the old data is replaced and the position reset. A text without a full pair of digits,
        // such as "zz" or "F", empties the stream.
        stream.WriteInt32(-1);
        stream.FromHexString(c.text);
        EXPECT_EQ(stream.GetSize(), int64_t(c.bytes.size())) << c.text;
        EXPECT_EQ(stream.GetPosition(), 0);
        if (!c.bytes.empty()) {
            EXPECT_EQ(Bytes(stream, int64_t(c.bytes.size())), c.bytes) << c.text;
        }
    }
}

// Unlike a text that merely holds no digit pair, an empty or null one is ignored, so the earlier
// four bytes and the position survive.
TEST(ByteStream, EmptyHexTextChangesNothing)
{
    CByteStream stream(0);
    stream.WriteInt32(7);
    stream.FromHexString("");
    stream.FromHexString(nullptr);
    EXPECT_EQ(stream.GetSize(), 4);
    EXPECT_EQ(stream.GetPosition(), 4);
}

TEST(ByteStream, HexRoundTrip)
{
    CByteStream stream(0);
    // Single-byte writes double the block through 1, 2, 4 and so on up to 256, so it ends exactly
    // full. The position is then 256 too, which lets the hex text cover every byte value.
    for (int i = 0; i < 256; ++i) {
        const uint8_t b = uint8_t(i);
        stream.Write(&b, 1);
    }
    char* text = stream.ToHexString();
    CByteStream back(0);
    back.FromHexString(text);
    MemFree(text);
    ASSERT_EQ(back.GetSize(), 256);
    EXPECT_EQ(Bytes(back, 256), Bytes(stream, 256));
}

TEST(ByteStream, CopyFromAsViewSharesTheBytes)
{
    CByteStream* source = StreamOf({1, 2, 3, 4, 5, 6});
    source->SetPosition(1);
    CByteStream view;
    // The view begins at the source's position, so its byte 0 is the source's byte 1. Both
    // positions advance by the 3 bytes taken: the source goes from 1 to 4, and the view stands at
    // its own end and has to be rewound before reading.
    EXPECT_EQ(view.CopyFrom(source, 3, true), 3);
    EXPECT_TRUE(view.IsView());
    EXPECT_EQ(view.GetBuffer(), source->GetBuffer() + 1);
    EXPECT_EQ(view.GetSize(), 3);
    EXPECT_EQ(view.GetPosition(), 3);
    EXPECT_EQ(source->GetPosition(), 4);

    // A view asking for more than remains gets what remains.
    CByteStream tail;
    EXPECT_EQ(tail.CopyFrom(source, 100, true), 2);
    EXPECT_EQ(tail.GetSize(), 2);
    EXPECT_EQ(source->GetPosition(), 6);

    // A view cannot grow: a write that does not fit writes nothing, one that fits writes.
    view.SetPosition(2);
    // With position 2 in a view of 3 bytes, one byte is left, too few even for the 4-byte length
    // word. The buffer pointer staying the same shows that the view was not moved to a block of
    // its own.
    EXPECT_EQ(view.WriteString("xy"), 0);
    EXPECT_EQ(view.GetBuffer(), source->GetBuffer() + 1);
    view.SetPosition(0);
    const uint8_t nine = 9;
    // This byte fits, so it goes straight into the shared memory and appears in the source at
    // offset 1, where the view begins.
    EXPECT_EQ(view.Write(&nine, 1), 1);
    EXPECT_EQ(source->GetBuffer()[1], 9);
    CByteStream_Delete(source);  // the views above must not free it
}

TEST(ByteStream, CopyFromAsOwner)
{
    CByteStream* source = StreamOf({1, 2, 3, 4, 5, 6});
    source->SetPosition(4);
    CByteStream copy;
    EXPECT_EQ(copy.CopyFrom(source, 10, false), 2);  // min(n, what remains)
    EXPECT_EQ(copy.GetPosition(), 2);
    EXPECT_EQ(Bytes(copy, 2), (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(source->GetPosition(), 6);

    source->SetPosition(3);
    CByteStream whole;
    // With a count of 0 the source's position 3 is ignored and copying starts at byte 0. The
    // request for a view is ignored as well: the result has its own block. The source ends at 6,
    // its end.
    EXPECT_EQ(whole.CopyFrom(source, 0, true), 6);  // n = 0: the whole source, owned
    EXPECT_FALSE(whole.IsView());
    EXPECT_NE(whole.GetBuffer(), source->GetBuffer());
    EXPECT_EQ(Bytes(whole, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(source->GetPosition(), 6);

    // A view turned owner starts from its own empty block, leaving the viewed bytes alone.
    source->SetPosition(0);
    CByteStream view;
    view.CopyFrom(source, 2, true);
    source->SetPosition(0);
    // Three bytes would not fit in the two-byte view, so the copy works only because the stream
    // first gives up the borrowed bytes and grows a block of its own.
    EXPECT_EQ(view.CopyFrom(source, 3, false), 3);
    EXPECT_FALSE(view.IsView());
    EXPECT_NE(view.GetBuffer(), source->GetBuffer());
    EXPECT_EQ(Bytes(view, 3), (std::vector<uint8_t>{1, 2, 3}));
    CByteStream_Delete(source);
}

// Writing a stream's own bytes into itself survives the block moving while it grows.
TEST(ByteStream, WriteFromItsOwnBlock)
{
    CByteStream* stream = StreamOf({1, 2, 3, 4});
    stream->SetPosition(4);
    // The write needs 4 + 4 = 8 bytes, so the block grows during the call while the source pointer
    // still refers to the old one. The bytes to copy must be kept or found again after the move.
    EXPECT_EQ(stream->Write(stream->GetBuffer(), 4), 4);
    EXPECT_EQ(Bytes(*stream, 8), (std::vector<uint8_t>{1, 2, 3, 4, 1, 2, 3, 4}));
    CByteStream_Delete(stream);
}

// A compressed block: 32-bit length, then a zlib stream of `bytes`.
std::vector<uint8_t> CompressedBlock(const std::vector<uint8_t>& bytes)
{
    // compressBound gives an upper limit for the output. compress then stores the real length in
    // size, and the block is cut to that, so no unused bytes follow the zlib stream.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> block(4 + size);
    EXPECT_EQ(compress(block.data() + 4, &size, bytes.data(), uLong(bytes.size())), Z_OK);
    block.resize(4 + size);
    const uint32_t length = uint32_t(size);
    // The length is copied in the machine's own byte order, which matches the stream's
    // lowest-byte-first format on a little-endian machine.
    std::memcpy(block.data(), &length, 4);
    return block;
}

// Bytes that do not compress much, so the compressed form spans several 16 KB input chunks.
std::vector<uint8_t> NoisyBytes(size_t count)
{
    std::vector<uint8_t> bytes(count);
    uint32_t x = 12345;
    for (uint8_t& b : bytes) {
        // The multiplication wraps at 32 bits, which unsigned arithmetic defines. Bits 16 to 23
        // are used because the low bits of such a generator repeat after short periods. The fixed
        // start value gives the same bytes on each run.
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    return bytes;
}

TEST(ByteStreamInflate, DecompressesBlocksOfEverySize)
{
    std::vector<uint8_t> compressible(70000);
    // The pattern repeats every 251 bytes, which does not divide 16384: byte 16384 is 69, not 0. A
    // chunk lost or repeated at a 16 KB boundary therefore shifts the pattern and shows in the
    // comparison.
    for (size_t i = 0; i < compressible.size(); ++i) compressible[i] = uint8_t(i % 251);
    const std::vector<std::vector<uint8_t>> payloads = {
        {'a'}, std::vector<uint8_t>(16384, 'z'), compressible, NoisyBytes(50000)};
    for (const auto& payload : payloads) {
        const std::vector<uint8_t> block = CompressedBlock(payload);
        CByteStream* stream = StreamOf(block);
        CByteStream* inflated = stream->ZDecompressStream();
        ASSERT_NE(inflated, nullptr) << payload.size();
        EXPECT_EQ(inflated->GetPosition(), 0);
        // The result may be longer than the payload, because the block grows in steps, so a lower
        // bound is checked and the payload's length compared. The check has to stop the test on
        // failure, since Bytes would otherwise read past the block.
        ASSERT_GE(inflated->GetSize(), int64_t(payload.size()));
        EXPECT_EQ(Bytes(*inflated, int64_t(payload.size())), payload);
        EXPECT_EQ(stream->GetPosition(), int64_t(block.size()));
        CByteStream_Delete(inflated);
        CByteStream_Delete(stream);
    }
}

TEST(ByteStreamInflate, InflateLeavesTheDestinationAfterTheOutput)
{
    const std::vector<uint8_t> payload = NoisyBytes(40000);
    std::vector<uint8_t> block = CompressedBlock(payload);
    // CByteStream_Inflate takes the bare zlib stream, so the 4 length bytes are removed. Unlike
    // ZDecompressStream it does not rewind the destination, whose position then gives the exact
    // output length.
    block.erase(block.begin(), block.begin() + 4);
    CByteStream* source = StreamOf(block);
    CByteStream destination(0);
    EXPECT_EQ(CByteStream_Inflate(source, &destination), Z_OK);
    EXPECT_EQ(destination.GetPosition(), int64_t(payload.size()));
    EXPECT_EQ(Bytes(destination, int64_t(payload.size())), payload);
    CByteStream_Delete(source);
}

TEST(ByteStreamInflate, TwoBlocksInARow)
{
    std::vector<uint8_t> data = CompressedBlock({'o', 'n', 'e'});
    const std::vector<uint8_t> second = CompressedBlock({'t', 'w', 'o', '!'});
    data.insert(data.end(), second.begin(), second.end());
    CByteStream* stream = StreamOf(data);
    CByteStream* first = stream->ZDecompressStream();
    // Continues at the position where the first call stopped, right behind the first block. The
    // order of the two calls therefore decides which text each one gets.
    CByteStream* next = stream->ZDecompressStream();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Bytes(*first, 3), (std::vector<uint8_t>{'o', 'n', 'e'}));
    EXPECT_EQ(Bytes(*next, 4), (std::vector<uint8_t>{'t', 'w', 'o', '!'}));
    EXPECT_EQ(stream->GetPosition(), int64_t(data.size()));
    CByteStream_Delete(first);
    CByteStream_Delete(next);
    CByteStream_Delete(stream);
}

// Every cut of a block, whether its length word says so or not, gives null without reading
// past the data (the sanitizer build checks the second part).
TEST(ByteStreamInflate, TruncatedBlocksGiveNull)
{
    const std::vector<uint8_t> block = CompressedBlock(NoisyBytes(20000));
    // Takes each cut from 0 to 64 and then every 997th, so cuts inside the length word, right
    // after it and in the zlib header are covered without trying thousands of positions. In this
    // first part the length word, where it is complete, promises more than is there.
    for (size_t cut = 0; cut < block.size(); cut += (cut < 64 ? 1 : 997)) {
        std::vector<uint8_t> prefix(block.begin(), block.begin() + long(cut));
        CByteStream* stream = StreamOf(prefix);
        EXPECT_EQ(stream->ZDecompressStream(), nullptr) << "cut at " << cut;
        CByteStream_Delete(stream);

        // The length word matches the cut data: the zlib stream itself ends early.
        if (cut > 4) {
            const uint32_t length = uint32_t(cut - 4);
            std::memcpy(prefix.data(), &length, 4);
            stream = StreamOf(prefix);
            EXPECT_EQ(stream->ZDecompressStream(), nullptr) << "cut at " << cut;
            CByteStream_Delete(stream);
        }
    }
}

TEST(ByteStreamInflate, DamagedBlocksGiveNull)
{
    const std::vector<uint8_t> payload = NoisyBytes(3000);
    const std::vector<uint8_t> block = CompressedBlock(payload);
    // Offset 4 is the first byte behind the length word. The two header bytes must form a multiple
    // of 31: 0x789C is 30876 = 31 * 996, and flipping its lowest bit breaks that. A damaged
    // checksum is found after the whole payload has been decoded, and the result must still be
    // null.
    const struct {
        size_t offset;
        uint8_t flip;
    } damage[] = {
        {4, 0xFF},                  // zlib header
        {5, 0x01},                  // header check bits
        {block.size() / 2, 0x10},   // inside the deflate data
        {block.size() - 1, 0x01},   // the Adler-32 checksum
    };
    for (const auto& d : damage) {
        std::vector<uint8_t> bad = block;
        bad[d.offset] ^= d.flip;
        CByteStream* stream = StreamOf(bad);
        EXPECT_EQ(stream->ZDecompressStream(), nullptr) << "byte " << d.offset;
        CByteStream_Delete(stream);
    }

    // In turn: no length word, half of one, a length of zero, and the largest length with just two
    // bytes behind it.
    const std::vector<std::vector<uint8_t>> lengthOnly = {
        {}, {1, 0}, {0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C}};
    for (const auto& bytes : lengthOnly) {
        CByteStream* stream = StreamOf(bytes);
        EXPECT_EQ(stream->ZDecompressStream(), nullptr) << bytes.size();
        CByteStream_Delete(stream);
    }
}

TEST(ByteStreamInflate, Statuses)
{
    // A stream that needs a preset dictionary counts as a data error.
    z_stream zs{};
    ASSERT_EQ(deflateInit(&zs, Z_DEFAULT_COMPRESSION), Z_OK);
    const char dictionary[] = "dictionary";
    // The length 10 leaves out the terminating zero. Setting a dictionary before the first deflate
    // call marks the zlib header, so inflating stops and asks for that dictionary.
    ASSERT_EQ(deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>(dictionary), 10), Z_OK);
    uint8_t input[] = "dictionary dictionary";
    uint8_t output[128];
    zs.next_in = input;
    zs.avail_in = sizeof input;
    zs.next_out = output;
    zs.avail_out = sizeof output;
    // One call with Z_FINISH is enough because 128 bytes hold the whole result. total_out then
    // says how many of them are used.
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    const std::vector<uint8_t> withDictionary(output, output + zs.total_out);
    deflateEnd(&zs);
    CByteStream* source = StreamOf(withDictionary);
    CByteStream destination(0);
    EXPECT_EQ(CByteStream_Inflate(source, &destination), Z_DATA_ERROR);
    CByteStream_Delete(source);

    // A destination that cannot take the output (a small view) gives -1.
    std::vector<uint8_t> block = CompressedBlock(std::vector<uint8_t>(1000, 'q'));
    block.erase(block.begin(), block.begin() + 4);
    source = StreamOf(block);
    CByteStream* backing = StreamOf(std::vector<uint8_t>(100, 0));
    CByteStream smallView;
    smallView.CopyFrom(backing, 100, true);
    // CopyFrom left the view at its end, so without this no byte would fit. From 0 it can take 100
    // of the 1000 output bytes, and being a view it cannot grow for the rest.
    smallView.SetPosition(0);
    EXPECT_EQ(CByteStream_Inflate(source, &smallView), -1);
    CByteStream_Delete(source);
    CByteStream_Delete(backing);

    // An empty source ran out before the stream ended.
    CByteStream empty(0);
    EXPECT_EQ(CByteStream_Inflate(&empty, &destination), Z_DATA_ERROR);
}

TEST(ByteStreamScramble, UnscrambleUndoesScramble)
{
    std::vector<uint8_t> bytes(512);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
    for (uint32_t seed : {0u, 1u, 0xC0FFEEu, 0xFFFFFFFFu}) {
        CByteStream* stream = StreamOf(bytes);
        // The last two arguments are the start and the count. A count of 0 runs to the end of the
        // data, and so does the -1 used for the way back.
        CByteStream_Scramble(stream, seed, 0, 0);
        const std::vector<uint8_t> scrambled = Bytes(*stream, 512);
        EXPECT_NE(scrambled, bytes) << seed;
        // Every byte value appears once per 256: the table is a permutation.
        std::vector<int> seen(256, 0);
        // The first 256 input bytes are the values 0 to 255, so their scrambled forms list where
        // each value goes. A value seen twice would mean that two inputs share an output and could
        // not be told apart when undone.
        for (int i = 0; i < 256; ++i) ++seen[scrambled[size_t(i)]];
        EXPECT_EQ(seen, std::vector<int>(256, 1));
        CByteStream_Unscramble(stream, seed, 0, -1);
        EXPECT_EQ(Bytes(*stream, 512), bytes) << seed;
        CByteStream_Delete(stream);
    }
}

TEST(ByteStreamScramble, SeedsGiveDifferentTables)
{
    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
    CByteStream* a = StreamOf(bytes);
    CByteStream* b = StreamOf(bytes);
    CByteStream_Scramble(a, 1, 0, 0);
    CByteStream_Scramble(b, 2, 0, 0);
    EXPECT_NE(Bytes(*a, 256), Bytes(*b, 256));
    CByteStream_Delete(a);
    CByteStream_Delete(b);
}

TEST(ByteStreamScramble, RangeIsClampedToTheData)
{
    const std::vector<uint8_t> bytes = {10, 20, 30, 40, 50, 60};
    // A count past the end is cut, so 4 with 100 changes two bytes. A start at the end or below 0
    // changes nothing; -1 is not moved up to 0. With INT64_MAX the sum of start and count would
    // overflow, so the limit has to come from the bytes remaining after the start.
    const struct {
        int64_t start;
        int64_t count;
        std::vector<bool> changed;
    } cases[] = {
        {2, 2, {false, false, true, true, false, false}},
        {4, 100, {false, false, false, false, true, true}},
        {1, 0, {false, true, true, true, true, true}},
        {6, 1, {false, false, false, false, false, false}},
        {-1, 3, {false, false, false, false, false, false}},
        {3, INT64_MAX, {false, false, false, true, true, true}},
    };
    for (const auto& c : cases) {
        CByteStream* stream = StreamOf(bytes);
        CByteStream_Unscramble(stream, 77, c.start, c.count);
        CByteStream* whole = StreamOf(bytes);
        // Serves as the reference: a byte inside the range must come out as it does when the whole
        // stream is processed, so its result does not depend on where the range starts.
        CByteStream_Unscramble(whole, 77, 0, 0);
        for (size_t i = 0; i < bytes.size(); ++i) {
            EXPECT_EQ(stream->GetBuffer()[i], c.changed[i] ? whole->GetBuffer()[i] : bytes[i])
                << "start " << c.start << " byte " << i;
        }
        CByteStream_Delete(stream);
        CByteStream_Delete(whole);
    }
}

class ByteStreamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder name, so tests of this fixture running at the same
        // time do not delete each other's file.
        m_folder = std::filesystem::temp_directory_path() /
                   ("byte_stream_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_file = (m_folder / "data.bin").string();
        FILE* f = std::fopen(m_file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Three header bytes and seven of payload: skipping 3 must leave "payload", and a skip of
        // 10 reaches the end of the file.
        std::fwrite("HDRpayload", 1, 10, f);
        std::fclose(f);
        resolver.folder = m_folder.string();
    }
    void TearDown() override
    {
        // The resolver is a member of the fixture, so it has to be taken out of the global
        // FileNames before the fixture is destroyed.
        FileNames.Install(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // Finds "save:<name>" in the test folder; everything else is in neither place.
    struct TestResolver final : FileNameResolver {
        std::string folder;
        bool Resolve(const char* name, std::string& path) override
        {
            // 5 is the length of "save:", and the same offset below picks the rest of the name:
            // "save:data.bin" becomes data.bin in the test folder.
            if (std::strncmp(name, "save:", 5) != 0) return false;
            path = folder + "/" + (name + 5);
            return true;
        }
    };

    TestResolver resolver;
    std::filesystem::path m_folder;
    std::string m_file;
};

TEST_F(ByteStreamFileTest, LoadsTheFileWithoutItsFirstBytes)
{
    CByteStream stream(0);
    stream.WriteInt32(5);  // replaced, and the position stays
    stream.LoadFromFile(m_file.c_str(), 3);
    ASSERT_EQ(stream.GetSize(), 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 7), "payload");
    EXPECT_EQ(stream.GetPosition(), 4);

    stream.LoadFromFile(m_file.c_str(), 0);
    ASSERT_EQ(stream.GetSize(), 10);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetBuffer()), 10), "HDRpayload");
}

TEST_F(ByteStreamFileTest, MissingFilesAndLargeSkipsLeaveItEmpty)
{
    // Skips equal to and beyond the 10-byte file, a missing file and a folder end alike. Each
    // stream starts with 8 bytes, so a size of 0 with a null buffer shows that the old data is
    // dropped even when nothing is loaded.
    const struct {
        std::string name;
        int64_t skip;
    } cases[] = {
        {m_file, 10}, {m_file, 11}, {m_file + ".missing", 0}, {m_folder.string(), 0},
    };
    for (const auto& c : cases) {
        CByteStream stream(8);
        stream.LoadFromFile(c.name.c_str(), c.skip);
        EXPECT_EQ(stream.GetSize(), 0) << c.name << " skip " << c.skip;
        EXPECT_EQ(stream.GetBuffer(), nullptr);
    }
}

TEST_F(ByteStreamFileTest, NamesGoThroughTheResolver)
{
    FileNames.Install(&resolver);
    CByteStream stream(0);
    stream.LoadFromFile("save:data.bin", 3);
    ASSERT_EQ(stream.GetSize(), 7);
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), "payload", 7), 0);

    // The file exists, but the resolver answers false and the path is not tried as it stands. The
    // 7 bytes loaded before are gone.
    stream.LoadFromFile(m_file.c_str(), 0);  // a plain path is in neither place for this resolver
    EXPECT_EQ(stream.GetSize(), 0);
}

TEST_F(ByteStreamFileTest, AViewLoadingAFileBecomesAnOwner)
{
    CByteStream* backing = StreamOf({1, 2, 3});
    CByteStream view;
    view.CopyFrom(backing, 3, true);
    // The 10 bytes cannot go into the 3 borrowed ones, so the view takes a block of its own and
    // the backing stream keeps its contents.
    view.LoadFromFile(m_file.c_str(), 0);
    EXPECT_FALSE(view.IsView());
    EXPECT_EQ(view.GetSize(), 10);
    EXPECT_EQ(Bytes(*backing, 3), (std::vector<uint8_t>{1, 2, 3}));
    CByteStream_Delete(backing);
}

}  // namespace
