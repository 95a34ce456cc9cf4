// Block operations of buffers: copies with clamping, wrapping and growing; files; base64; digests
// checked against the RFC vectors; fills.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/value_test_support.h"
#include "io/buffer.h"
#include "io/file_test_support.h"

namespace {

using value_test::Held;
using namespace file_test;

// Most tests here build a Buffer_Standard directly, number its bytes 1, 2, 3 and so on, run one
// block operation and compare the block with an expected vector. The copies go through Copy,
// CopyFromMemory, WriteBytes and ReadBytes, so one table of offsets shows how each buffer type
// treats its end. The digest tests hash text copied in by CopyIn and set ranges of a buffer
// against digests of the same text. The file tests add temporary folders and check what Save
// leaves on disk and where Load looks first.
ScriptValue Real(double v) { return ScriptValue::MakeReal(v); }

std::vector<uint8_t> Bytes(const IBuffer& buffer)
{
    // Takes a snapshot of the whole block, including bytes no one has written yet, so an expected
    // vector must list Size() bytes and not just the used ones.
    return std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size());
}

// A buffer holding 1, 2, 3, ... in every byte.
void Number(IBuffer& buffer)
{
    // Poke leaves the position alone, so a numbered buffer still starts at position 0. An empty
    // buffer skips the loop.
    for (int32_t i = 0; i < buffer.Size(); ++i) buffer.Poke(i, BufferCode::U8, Real(i + 1));
}

class BufferBlocksTest : public value_test::ValueTest {};

TEST_F(BufferBlocksTest, CopyWrapsTheSourceAroundItsEnd)
{
    Buffer_Standard source(10, BufferType::Wrap, 1);
    Number(source);
    Buffer_Standard destination(8, BufferType::Fixed, 1);
    // Offset 6 holds 7, and four bytes reach the end of the 10-byte source. The other four of the
    // 8 asked for come from its start, 1 to 4.
    source.Copy(6, 8, &destination, 0);
    const std::vector<uint8_t> expected = {7, 8, 9, 10, 1, 2, 3, 4};
    EXPECT_EQ(Bytes(destination), expected);
}

// The end column is the offset just past the last byte copied, or -1 when nothing was copied. A
// fixed block of 10 takes 6 of the 20 bytes from offset 4 and ends at 10, while a grow block
// becomes 4 + 20 = 24 bytes. Offset 12 lies past the fixed block and gives -1.
TEST_F(BufferBlocksTest, CopyClampsFixedAndGrowsGrowDestinations)
{
    Buffer_Standard source(20, BufferType::Fixed, 1);
    Number(source);
    const struct {
        int32_t type;
        int64_t destinationOffset, end;
        int32_t sizeAfter;
    } cases[] = {
        {BufferType::Fixed, 4, 10, 10},
        {BufferType::Grow, 4, 24, 24},
        {BufferType::Fixed, 12, -1, 10},
        {BufferType::Fixed, -3, 10, 10},
    };
    for (const auto& c : cases) {
        Buffer_Standard destination(10, c.type, 1);
        // Growth is asked for by a flag of the call, so the loop derives that flag from the type
        // of the row.
        const int64_t end = destination.CopyFromMemory(source.Data(), source.Size(), 0, 20, c.destinationOffset,
                                                       c.type == BufferType::Grow, false, false);
        EXPECT_EQ(end, c.end) << "type " << c.type << " at " << c.destinationOffset;
        EXPECT_EQ(destination.Size(), c.sizeAfter);
        if (end < 0) {
            EXPECT_EQ(Bytes(destination), std::vector<uint8_t>(10, 0)) << "nothing copied";
        }
    }
    Buffer_Standard destination(10, BufferType::Fixed, 1);
    // The same clamping through Copy: bytes 4 to 9 receive 1 to 6 and the other 14 source bytes
    // are dropped. The used size rises to 10, the end of the copy.
    source.Copy(0, 20, &destination, 4);
    EXPECT_EQ(Bytes(destination)[4], 1);
    EXPECT_EQ(Bytes(destination)[9], 6);
    EXPECT_EQ(destination.UsedSize(), 10);
}

TEST_F(BufferBlocksTest, CopyIntoAWrapDestinationCarriesOnAtItsStart)
{
    const uint8_t block[] = {1, 2, 3, 4, 5};
    Buffer_Standard destination(4, BufferType::Wrap, 1);
    // The answer is the wrapped end of the copy: 6 + 5 = 11, which is 3 in a block of 4.
    EXPECT_EQ(destination.CopyFromMemory(block, 5, 0, 5, 6, false, true, false), 3);
    const std::vector<uint8_t> expected = {3, 4, 5, 2};
    EXPECT_EQ(Bytes(destination), expected) << "5 bytes from offset 6 (2 in the block): 1 lands at 2, 5 over it";
    // A null source and a source of length 0 both answer -1, the value for a copy that did not
    // happen.
    EXPECT_EQ(destination.CopyFromMemory(nullptr, 5, 0, 5, 0, false, true, false), -1);
    EXPECT_EQ(destination.CopyFromMemory(block, 0, 0, 5, 0, false, true, false), -1);
}

TEST_F(BufferBlocksTest, CopyRangesNearTheTopOfTheRangeFailCleanly)
{
    const uint8_t block[] = {1, 2, 3, 4};
    Buffer_Standard grow(4, BufferType::Grow, 1);
    // The end would be INT32_MAX - 1 + 4, which no int32_t holds. The copy must answer -1 before
    // it grows the block, so the size stays 4.
    EXPECT_EQ(grow.CopyFromMemory(block, 4, 0, 4, INT32_MAX - 1, true, false, false), -1);
    EXPECT_EQ(grow.Size(), 4);
    Buffer_Standard fixed(4, BufferType::Fixed, 1);
    // Here the source offset is at the top of the range too, far past the 4 source bytes.
    EXPECT_EQ(fixed.CopyFromMemory(block, 4, INT32_MAX, 4, INT32_MAX, false, false, false), -1);
    // Seek accepts a position far beyond the block, so the range check falls to WriteBytes, which
    // writes nothing and answers 0.
    grow.Seek(0, INT32_MAX);
    EXPECT_EQ(grow.WriteBytes(block, 1, 4), 0);
    EXPECT_EQ(grow.Size(), 4);
}

TEST_F(BufferBlocksTest, WriteAndReadBytesMoveThePosition)
{
    const uint8_t block[] = {1, 2, 3, 4, 5, 6};
    Buffer_Standard fixed(4, BufferType::Fixed, 1);
    fixed.Seek(0, 1);
    // Two times three asks for 6 bytes, but from position 1 of a 4-byte block just 3 fit. The
    // position stops at the end, 4.
    EXPECT_EQ(fixed.WriteBytes(block, 2, 3), 3) << "cut at the end";
    EXPECT_EQ(fixed.Position(), 4);
    Buffer_Standard wrap(4, BufferType::Wrap, 1);
    wrap.Seek(0, 3);
    // Six bytes from position 3 go to 3, 0, 1, 2, 3, 0, so 5 replaces 1 and 6 replaces 2. The
    // position ends at 9 modulo 4, which is 1.
    EXPECT_EQ(wrap.WriteBytes(block, 1, 6), 6);
    EXPECT_EQ(wrap.Position(), 1);
    const std::vector<uint8_t> expectedWrap = {6, 3, 4, 5};
    EXPECT_EQ(Bytes(wrap), expectedWrap);
    uint8_t out[6] = {};
    wrap.Seek(0, 2);
    // A read may also run longer than the block: from 2 it takes bytes 2, 3, 0, 1 and then 2 and 3
    // again.
    EXPECT_EQ(wrap.ReadBytes(out, 1, 6), 6);
    const std::vector<uint8_t> expectedRead = {4, 5, 6, 3, 4, 5};
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), expectedRead);
    Buffer_Standard grow(2, BufferType::Grow, 1);
    EXPECT_EQ(grow.WriteBytes(block, 1, 6), 6);
    // A block write grows to exactly the bytes needed, 6. Doubling from 2, as typed writes do,
    // would have given 8.
    EXPECT_EQ(grow.Size(), 6);
}

TEST_F(BufferBlocksTest, BaseSixtyFourRoundTrip)
{
    Buffer_Standard source(3, BufferType::Fixed, 1);
    Number(source);
    // Length -1 means up to the end of the buffer.
    const std::string text = source.Base64Encode(0, -1);
    EXPECT_EQ(text, "AQID");
    // The default buffer starts with no bytes and grows, so its size after decoding shows how many
    // bytes the decoder produced.
    Buffer_Standard decoded;
    ASSERT_TRUE(decoded.Base64Decode(text.c_str(), 0, -1));
    EXPECT_EQ(Bytes(decoded), Bytes(source)) << "exactly 3 bytes";
    EXPECT_FALSE(decoded.Base64Decode(nullptr, 0, -1));
    // One byte, 0x02, taken from offset 1. Its 8 bits fill one base64 digit and part of a second,
    // and two padding signs complete the group of four.
    EXPECT_EQ(source.Base64Encode(1, 1), "Ag==");
}

// The buffer is made exactly as long as the text, so hashing from 0 to the end adds no trailing
// zero byte. MD5 reports success apart from the digest, and a failure here fails the calling test.
std::string Md5Of(const std::string& text)
{
    Buffer_Standard buffer(int32_t(text.size()), BufferType::Fixed, 1);
    buffer.CopyIn(reinterpret_cast<const uint8_t*>(text.data()), int64_t(text.size()), 0, -1, 0);
    std::string digest;
    EXPECT_TRUE(buffer.MD5(0, -1, digest));
    return digest;
}

// SHA1 hands back its digest directly and has no success flag, so there is nothing to check
// besides the text.
std::string Sha1Of(const std::string& text)
{
    Buffer_Standard buffer(int32_t(text.size()), BufferType::Fixed, 1);
    buffer.CopyIn(reinterpret_cast<const uint8_t*>(text.data()), int64_t(text.size()), 0, -1, 0);
    return buffer.SHA1(0, -1);
}

TEST_F(BufferBlocksTest, DigestsMatchTheRfcVectors)
{
    // RFC 1321, appendix A.5.
    EXPECT_EQ(Md5Of("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(Md5Of("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Of("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // 80 characters are more than one 64-byte block of the hash, so this row covers state carried
    // from block to block.
    EXPECT_EQ(Md5Of("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
    // RFC 3174, section 7.3.
    EXPECT_EQ(Sha1Of("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // These 56 characters leave 8 bytes in the block, too few for the padding bit and the 8-byte
    // length, so the padding needs a second block.
    EXPECT_EQ(Sha1Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    // A million bytes make 15625 full blocks, which checks long input and the bit count of
    // 8000000.
    EXPECT_EQ(Sha1Of(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST_F(BufferBlocksTest, DigestsOfEmptyRangesAndWrappedRanges)
{
    Buffer_Standard one(1, BufferType::Fixed, 1);
    std::string digest;
    // Offset 1 is the end of the buffer and the length is 0: an empty range in a buffer that has
    // bytes is still hashed.
    ASSERT_TRUE(one.MD5(1, 0, digest));
    EXPECT_EQ(digest, "d41d8cd98f00b204e9800998ecf8427e") << "MD5 of no bytes";
    Buffer_Standard empty;
    digest = "unchanged";
    // A buffer without any bytes makes MD5 fail and leave the digest string as it was. SHA1 in the
    // same state answers the digest of no bytes.
    EXPECT_FALSE(empty.MD5(0, -1, digest));
    EXPECT_EQ(digest, "unchanged");
    EXPECT_EQ(empty.SHA1(0, -1), "da39a3ee5e6b4b0d3255bfef95601890afd80709") << "SHA-1 of no bytes";

    Buffer_Standard wrap(3, BufferType::Wrap, 1);
    Held a("abc");
    // The Text code stores no zero byte, so the three letters fill the block of 3 exactly.
    wrap.Poke(0, BufferCode::Text, *a);
    // From offset 1 for 5 bytes: "bcabc".
    EXPECT_EQ(wrap.SHA1(1, 5), Sha1Of("bcabc"));
    // Offset -2 counts back around the block of 3 to byte 1, so 4 bytes read b, c, a, b.
    ASSERT_TRUE(wrap.MD5(-2, 4, digest));
    EXPECT_EQ(digest, Md5Of("bcab"));
}

// Each row starts from ten bytes of 9, so a 9 in the expected bytes was never touched. Values
// begin at the offset rounded up to the alignment: offset 2 with alignment 4 starts at 4. A stride
// counts from the start of one value to the start of the next, so U16 with stride 3 lands at 0, 3
// and 6, and a fourth at 9 would not fit. With zeroFill the gaps and the tail inside the range
// become 0, but bytes before the offset stay.
TEST_F(BufferBlocksTest, FillPlacesValuesAtAlignedOffsetsAndZeroesTheGaps)
{
    const struct {
        int32_t alignment, offset, code, stride;
        bool zeroFill;
        std::vector<uint8_t> expected;
    } cases[] = {
        {1, 0, BufferCode::S32, 0, true, {7, 0, 0, 0, 7, 0, 0, 0, 0, 0}},
        {4, 0, BufferCode::U8, 0, true, {7, 0, 0, 0, 7, 0, 0, 0, 7, 0}},
        {4, 2, BufferCode::U8, 0, true, {9, 9, 0, 0, 7, 0, 0, 0, 7, 0}},
        {4, 2, BufferCode::U8, 0, false, {9, 9, 9, 9, 7, 9, 9, 9, 7, 9}},
        {1, 1, BufferCode::U8, 3, true, {9, 7, 0, 0, 7, 0, 0, 7, 0, 0}},
        {1, 0, BufferCode::U16, 3, false, {7, 0, 9, 7, 0, 9, 7, 0, 9, 9}},
    };
    for (const auto& c : cases) {
        Buffer_Standard buffer(10, BufferType::Fixed, c.alignment);
        for (int32_t i = 0; i < 10; ++i) buffer.Poke(i, BufferCode::U8, Real(9));
        buffer.Fill(c.offset, -1, c.code, Real(7), c.stride, c.zeroFill);
        EXPECT_EQ(Bytes(buffer), c.expected) << "alignment " << c.alignment << " offset " << c.offset << " stride "
                                             << c.stride;
        // Fill works by offset and leaves the stream position where it was.
        EXPECT_EQ(buffer.Position(), 0);
    }
    Buffer_Standard wrap(4, BufferType::Wrap, 1);
    // Three bytes from offset 3 of a 4-byte block are 3, 0 and 1, so byte 2 lies outside the
    // range.
    wrap.Fill(3, 3, BufferCode::U8, Real(5), 0, true);
    const std::vector<uint8_t> wrapped = {5, 5, 0, 5};
    EXPECT_EQ(Bytes(wrap), wrapped);
    Held empty("");
    wrap.Fill(0, -1, BufferCode::Text, *empty, 0, true);   // nothing to place: nothing happens
    EXPECT_EQ(Bytes(wrap), wrapped);
}

// Adds the folders of TestFolders to the value fixture. Make runs after the base SetUp and Remove
// before the base TearDown, so the two are undone in reverse order.
class BufferFilesTest : public value_test::ValueTest, public TestFolders {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        Make();
    }
    void TearDown() override
    {
        Remove();
        ValueTest::TearDown();
    }
};

TEST_F(BufferFilesTest, SaveWritesTheRangeAndLoadReadsItBack)
{
    Buffer_Standard buffer(6, BufferType::Fixed, 1);
    Number(buffer);
    // Offset 2 and length 3 select the bytes 3, 4 and 5.
    ASSERT_TRUE(buffer.Save("dir/part.bin", 2, 3));
    EXPECT_EQ(ReadFile(save / "dir" / "part.bin"), std::string("\x03\x04\x05", 3));
    Buffer_Standard loaded;
    // Skips 1 byte of the file, reads to its end and places the bytes from offset 2 on. The empty
    // buffer grows to 2 + 2 = 4 bytes, with zeros in front.
    ASSERT_TRUE(loaded.Load("dir/part.bin", 1, -1, 2));
    EXPECT_EQ(Bytes(loaded), (std::vector<uint8_t>{0, 0, 4, 5}));
    // A path that climbs out of the save area is refused, and the folder above is checked to make
    // sure no file appeared.
    EXPECT_FALSE(buffer.Save("../outside.bin", 0, -1));
    EXPECT_FALSE(fs::exists(data / "outside.bin"));
}

TEST_F(BufferFilesTest, LoadPrefersTheSaveAreaAndRefusesUrls)
{
    WriteFile(game / "both.bin", "game");
    WriteFile(save / "both.bin", "save");
    WriteFile(game / "only.bin", "own");
    Buffer_Standard buffer;
    // The same name exists in both folders with different text, so the contents show which one was
    // read.
    ASSERT_TRUE(buffer.Load("both.bin", 0, -1, 0));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.Data()), 4), "save");
    Buffer_Standard own;
    ASSERT_TRUE(own.Load("only.bin", 0, -1, 0));
    EXPECT_EQ(own.Size(), 3);
    // A file is placed where the URL would lead if it were taken as a path, so the failure below
    // comes from the refusal and not from a missing file.
    WriteFile(save / "http:" / "x", "never");
    Buffer_Standard url;
    EXPECT_FALSE(url.Load("http://x", 0, -1, 0));
    EXPECT_FALSE(url.Load("missing.bin", 0, -1, 0));
    EXPECT_EQ(url.Size(), 0);
}

}  // namespace
