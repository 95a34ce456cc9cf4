// The PNG, JPEG and GIF decoders on images made in memory: every colour layout into the one pixel
// layout, transparency, scaling, and damaged or truncated data that must fail without harm.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/allocation_watch.h"
#include "core/core_service_fakes.h"
#include "graphics/image_writers.h"
#include "graphics/images/bmp_reader.h"
#include "graphics/images/dds_reader.h"
#include "graphics/images/gif_decoder.h"
#include "graphics/images/jpeg_decoder.h"
#include "graphics/images/png_decoder.h"
#include "source_dir.h"

namespace {

// The sink installed in SetUp is a lambda without captures, so the lines it receives have to go to
// a variable outside the fixture.
std::vector<std::string> g_lines;

class ImageDecodersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The vector outlives each test, so lines left by an earlier one would break the exact
        // comparisons of messages that the tests make.
        g_lines.clear();
        TestConsoleSink_Install([](const char* text) { g_lines.emplace_back(text); });
    }
    void TearDown() override { TestConsoleSink_Install(nullptr); }
};

// The contract of a failed decode: both sides are -1, not 0, and no pixels remain, so a caller
// can't mistake a half-made image for a result. The checks are EXPECTs, so one call reports each
// part that is wrong.
void ExpectFailed(const DecodedImage& image)
{
    EXPECT_FALSE(image.Ok());
    EXPECT_EQ(image.width, -1);
    EXPECT_EQ(image.height, -1);
    EXPECT_TRUE(image.pixels.empty());
}

// One image to write and the words it should decode to at scale 1, row by row, each word
// 0xAARRGGBB. Cases that the strip and block tests add leave expected empty, because those tests
// compare two decodes with each other.
struct PngCase {
    const char* name;
    PngSpec spec;
    std::vector<uint32_t> expected;
};

// The samples are packed as the colour type and depth demand, not one per byte. In the 4 bit
// palette case the single byte 0x10 holds index 1 in its high half and index 0 in its low half, so
// entry 4, 5, 6 comes out first.
std::vector<PngCase> PngLayoutCases()
{
    // Some expected values carry a rule. The pixel 200, 0, 0 with alpha 0 stays 0x00C80000: colour
    // is neither cleared nor multiplied by alpha. A palette entry beyond the transparency list is
    // opaque, so the third entry gets 0xFF after alphas 0 and 200. The 1 bit byte 0xA0 starts with
    // the bits 101, which widen to white, black, white.
    return {
        {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {10, 20, 30, 40, 50, 60}, {}, {}},
         {0xFF0A141E, 0xFF28323C}},
        {"rgba keeps alpha and colour", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {10, 20, 30, 40, 200, 0, 0, 0}, {}, {}},
         {0x280A141E, 0x00C80000}},
        {"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {128, 7}, {}, {}}, {0xFF808080, 0xFF070707}},
        {"grey alpha", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {100, 50}, {}, {}}, {0x32646464}},
        {"palette with transparency", {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {0, 1, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 200}},
         {0x00010203, 0xC8040506, 0xFF070809}},
        {"palette without transparency", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {1, 2, 3, 4, 5, 6}, {}},
         {0xFF040506, 0xFF010203}},
        {"palette of 4 bits", {2, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {0x10}, {1, 2, 3, 4, 5, 6}, {}},
         {0xFF040506, 0xFF010203}},
        {"rgb 16 bits keeps the high bytes", {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, {}, {}},
         {0xFF12569A}},
        {"grey 1 bit widens", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0xA0}, {}, {}},
         {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"interlaced rgb", {2, 2, PNG_COLOR_TYPE_RGB, 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}},
         {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C}},
    };
}

TEST_F(ImageDecodersTest, PngLayoutsDecodeToStraightArgbWords)
{
    for (const PngCase& c : PngLayoutCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> file = WritePng(c.spec);
        const DecodedImage image = Png_Decode(file.data(), file.size());
        // This must be an ASSERT: the checks below read the first pixel through a pointer, and a
        // failed image has none.
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.width, c.spec.width);
        EXPECT_EQ(image.height, c.spec.height);
        EXPECT_EQ(image.pixels, c.expected);
        // The words lie in memory as blue, green, red, alpha.
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.pixels.data());
        // This holds on a little-endian machine, where the low byte of a word, blue, comes first
        // in memory.
        EXPECT_EQ(bytes[0], c.expected[0] & 0xff);
        EXPECT_EQ(bytes[3], c.expected[0] >> 24);
    }
    // A decode that succeeds prints nothing.
    EXPECT_TRUE(g_lines.empty());
}

// Two ways to the same pixels: one returns a vector, the other a block that owns its words.
// Neither is compared with expected here; the layout test above ties Png_Decode to the known
// words, and this one ties the block to Png_Decode.
TEST_F(ImageDecodersTest, PngBlocksHoldWhatTheDecodedImageHoldsAtEveryScale)
{
    std::vector<PngCase> cases = PngLayoutCases();
    // The layout cases are at most 3 pixels wide, so this one gives scale 4 something to do: 6 x 4
    // halves to 3 x 2 and then to 1 x 1. Its samples wrap at 256, which is harmless as no fixed
    // words are expected.
    PngSpec wide{6, 4, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
    for (int i = 0; i < 6 * 4 * 3; ++i) wide.samples.push_back(uint8_t(i * 11));
    cases.push_back({"6 x 4 rgb", wide, {}});
    for (const PngCase& c : cases) {
        const std::vector<uint8_t> file = WritePng(c.spec);
        for (int scale : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << c.name << ", scale " << scale);
            const DecodedImage image = Png_Decode(file.data(), file.size(), scale);
            const PixelBlock block = Png_DecodeBlock(file.data(), file.size(), scale);
            ASSERT_TRUE(image.Ok());
            ASSERT_TRUE(block.Ok());
            EXPECT_EQ(block.width, image.width);
            EXPECT_EQ(block.height, image.height);
            EXPECT_EQ(std::vector<uint32_t>(block.words.get(), block.words.get() + block.Count()), image.pixels);
        }
    }
    EXPECT_TRUE(g_lines.empty());
    // Failures say what the decoded image's failures say.
    const std::string text = "GIF89a this is not a PNG at all";
    const PixelBlock failed = Png_DecodeBlock(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Count(), 0u);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"Not a PNG\n", "ReadPNG :: a PNG error occured\n"}));
}

// What a decode in strips handed over, put back together, and the most rows one strip held.
struct Strips {
    // The taker sizes each strip by this width, so it has to be set before the decode starts; left
    // at 0, no pixels would be gathered.
    int width = 0;
    // The row the next strip should start with, which is also the number of rows received so far.
    int nextRow = 0;
    int mostRows = 0;
    bool inOrder = true;
    // The default lies far above the height of any image here, so a decode runs to its end unless
    // a test lowers it.
    int stopAfter = 1 << 30;   // the row after which the taker asks to stop
    std::vector<uint32_t> pixels;

    // A static function with a context pointer, so it can be handed over as a plain callback. It
    // copies the rows out, because the same strip memory may be filled again once it returns.
    static bool Take(void* context, int firstRow, int rows, const uint32_t* strip)
    {
        Strips& s = *static_cast<Strips*>(context);
        // Once false, the flag stays false. A gap, a repeated row or an empty strip each breaks
        // it, so one check after the decode covers the whole sequence.
        s.inOrder = s.inOrder && firstRow == s.nextRow && rows > 0;
        s.nextRow = firstRow + rows;
        s.mostRows = std::max(s.mostRows, rows);
        s.pixels.insert(s.pixels.end(), strip, strip + size_t(rows) * size_t(s.width));
        // Returning false asks the decoder to stop. With stopAfter at 2, a strip of rows 0 and 1
        // sets nextRow to 2, and 2 < 2 is false.
        return s.nextRow < s.stopAfter;
    }
};

// The rows put back together must equal the whole decode whatever the strip budget is, and no
// strip may hold more rows than the budget allows.
TEST_F(ImageDecodersTest, PngStripsHandOverEveryRowTheWholeDecodeGivesAStripAtATime)
{
    std::vector<PngCase> cases = PngLayoutCases();
    PngSpec tall{7, 13, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {}};
    // The rows differ from each other, so a row delivered twice or in the wrong place changes the
    // comparison.
    for (int i = 0; i < 7 * 13 * 4; ++i) tall.samples.push_back(uint8_t(i * 37 + i / 5));
    cases.push_back({"7 x 13 rgba", tall, {}});
    // Five pixels of 4 bits take 20 bits, rounded up to 3 bytes a row, hence 3 * 9 samples below.
    // The mask 0x33 keeps both halves of each byte in 0 to 3, within the four palette entries.
    PngSpec palette{5, 9, PNG_COLOR_TYPE_PALETTE, 4, false, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 128}};
    for (int i = 0; i < 3 * 9; ++i) palette.samples.push_back(uint8_t((i * 0x12 + i) & 0x33));
    cases.push_back({"5 x 9 palette of 4 bits", palette, {}});
    // The vector goes from one decode to the next with its old contents and size. It starts too
    // small for most images and full of a marker value, so a word the decoder relied on without
    // writing it would show up in the pixels.
    std::vector<uint32_t> strip(3, 0xDEADBEEF);   // one block for every decode, as the texture objects keep it
    for (const PngCase& c : cases) {
        if (c.spec.interlaced) continue;   // decoded whole: see the next test
        const std::vector<uint8_t> file = WritePng(c.spec);
        const DecodedImage whole = Png_Decode(file.data(), file.size());
        ASSERT_TRUE(whole.Ok()) << c.name;
        const size_t w = size_t(whole.width);
        // One row, less than a row, rows that do not divide the height, exactly the image, more.
        for (size_t budget : {w, w - 1, 2 * w + 1, 3 * w, w * size_t(whole.height), 1000 * w}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << budget << " pixels a strip");
            Strips strips;
            strips.width = whole.width;
            EXPECT_EQ(Png_DecodeInStrips(file.data(), file.size(), whole.width, whole.height, budget, strip, Strips::Take,
                                         &strips),
                      PngStripDecode::Done);
            EXPECT_TRUE(strips.inOrder);
            EXPECT_EQ(strips.nextRow, whole.height);
            // The rows a strip holds are the budget divided by the width, but at least one and at
            // most the height. For the 7 x 13 image the budgets 7, 6, 15, 21, 91 and 7000 give 1,
            // 1, 2, 3, 13 and 13 rows. For an image one pixel wide the second budget is 0, which
            // still yields one row.
            EXPECT_EQ(strips.mostRows, std::clamp(int(budget / w), 1, whole.height));
            EXPECT_EQ(strips.pixels, whole.pixels);
        }
    }
    EXPECT_TRUE(g_lines.empty());
}

// The outcomes other than Done: Whole means nothing was handed over and the caller has to decode
// the image in one piece, Failed matches a failure of the whole decode, and Stopped means the
// taker asked for the end.
TEST_F(ImageDecodersTest, PngStripsLeaveInterlacedAndUnexpectedImagesWholeAndFailAsTheWholeDecodeFails)
{
    PngSpec spec{6, 5, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {}};
    for (int i = 0; i < 6 * 5 * 3; ++i) spec.samples.push_back(uint8_t(i * 29));
    const std::vector<uint8_t> file = WritePng(spec);
    // The second file holds the same samples and differs only in its interlacing, so a different
    // outcome comes from that alone.
    spec.interlaced = true;
    const std::vector<uint8_t> interlaced = WritePng(spec);
    ASSERT_TRUE(Png_Decode(interlaced.data(), interlaced.size()).Ok());
    // Cut in the middle of its pixel data.
    const auto idat = std::search(file.begin(), file.end(), std::begin("IDAT"), std::end("IDAT") - 1);
    ASSERT_NE(idat, file.end());
    // A PNG chunk is a big-endian length of 4 bytes, a type of 4 bytes, the data and a checksum.
    // The iterator stands on the type, so the length lies in the four bytes before it; 00 00 01 02
    // would mean 258.
    const size_t idatLength = size_t(idat[-4]) << 24 | size_t(idat[-3]) << 16 | size_t(idat[-2]) << 8 | idat[-1];
    // Adding 4 steps over the type, then half of the data is kept. The header stays complete, so
    // the failure comes while pixels are read and not earlier.
    const std::vector<uint8_t> cut(file.begin(), idat + 4 + std::ptrdiff_t(idatLength / 2));
    const std::string text = "GIF89a this is not a PNG at all";
    const std::vector<uint8_t> notPng(text.begin(), text.end());
    const struct Case {
        const char* name;
        // A reference, so the vectors above have to outlive the table.
        const std::vector<uint8_t>& file;
        int width, height;
        PngStripDecode result;
    } cases[] = {
        {"interlaced", interlaced, 6, 5, PngStripDecode::Whole},
        {"narrower than expected", file, 7, 5, PngStripDecode::Whole},
        {"shorter than expected", file, 6, 6, PngStripDecode::Whole},
        {"cut short", cut, 6, 5, PngStripDecode::Failed},
        {"stopped by its taker", file, 6, 5, PngStripDecode::Stopped},
        {"not a PNG", notPng, 6, 5, PngStripDecode::Failed},
    };
    std::vector<uint32_t> strip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_lines.clear();
        // Only the Failed cases run the whole decode first, to collect its messages. For the
        // others wholeSaid stays empty, and the comparison below then demands silence.
        if (c.result == PngStripDecode::Failed) ExpectFailed(Png_Decode(c.file.data(), c.file.size()));
        const std::vector<std::string> wholeSaid = g_lines;
        g_lines.clear();
        Strips strips;
        strips.width = c.width;
        if (c.result == PngStripDecode::Stopped) strips.stopAfter = 2;
        // The budget of 12 pixels gives strips of two rows at width 6, so the taker that stops
        // after row 2 gets exactly one strip.
        EXPECT_EQ(Png_DecodeInStrips(c.file.data(), c.file.size(), c.width, c.height, 2 * 6, strip, Strips::Take, &strips),
                  c.result);
        if (c.result == PngStripDecode::Stopped) {
            EXPECT_EQ(strips.nextRow, 2) << "no strip after the one it stopped at";
        }
        EXPECT_EQ(g_lines, wholeSaid) << "a failure says what the whole decode says; leaving it whole says nothing";
        // Rows are not checked for Failed: a file cut in its pixel data may deliver some rows
        // before the data runs out, so a taker has to be ready to discard what it received.
        if (c.result == PngStripDecode::Whole) {
            EXPECT_EQ(strips.nextRow, 0) << "nothing is handed over";
        }
    }
}

// The length is that of the PNG at the start of the data, whatever follows it. Zero stands for no
// complete PNG there.
TEST_F(ImageDecodersTest, APngsLengthRunsThroughItsEndChunkAndNoFurther)
{
    const std::vector<uint8_t> file = WritePng({2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}});
    std::vector<uint8_t> followed = file;
    followed.insert(followed.end(), {'n', 'e', 'x', 't', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The byte dropped is the last of the end chunk's checksum, so even a chunk that lacks one
    // byte doesn't count.
    const std::vector<uint8_t> cut(file.begin(), file.end() - 1);
    // 33 bytes are the signature of 8 and the IHDR chunk: length 4, type 4, data 13, checksum 4.
    const std::vector<uint8_t> header(file.begin(), file.begin() + 33);   // signature and IHDR only
    const std::string text = "not a PNG, long enough to hold chunks";
    const struct Case {
        const char* name;
        const uint8_t* data;
        size_t size;
        size_t length;
    } cases[] = {
        {"whole", file.data(), file.size(), file.size()},
        {"followed by other bytes", followed.data(), followed.size(), file.size()},
        {"cut inside its end chunk", cut.data(), cut.size(), 0},
        {"without an end chunk", header.data(), header.size(), 0},
        {"not a PNG", reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0},
        {"nothing", nullptr, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Png_ByteLength(c.data, c.size), c.length) << c.name;
}

// The CRC-32 that PNG uses, worked out bit by bit. It covers a chunk's type and data but not its
// length, so callers start at the type.
uint32_t ChunkCrc(const uint8_t* bytes, size_t count)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header claims other sides, its IHDR checksum made again to match.
std::vector<uint8_t> ClaimingSides(std::vector<uint8_t> file, uint32_t width, uint32_t height)
{
    // The signature takes bytes 0 to 7 and the IHDR length 8 to 11; the type, width and height
    // follow at 12, 16 and 20. The checksum comes after five more bytes, at 29. The file must
    // therefore hold at least 33 bytes.
    constexpr size_t kWidthAt = 16, kHeightAt = 20, kIhdrTypeAt = 12, kIhdrCrcAt = 29;
    for (int i = 0; i < 4; ++i) {
        // PNG numbers are big-endian: 8192 is 0x2000 and is written as 00 00 20 00.
        file[kWidthAt + size_t(i)] = uint8_t(width >> (24 - 8 * i));
        file[kHeightAt + size_t(i)] = uint8_t(height >> (24 - 8 * i));
    }
    // This has to follow the new sides. It covers 17 bytes, the type and 13 bytes of data. With
    // the old checksum the file could fail for a bad chunk, and the check on the claimed sides
    // would not be reached.
    const uint32_t crc = ChunkCrc(file.data() + kIhdrTypeAt, kIhdrCrcAt - kIhdrTypeAt);
    for (int i = 0; i < 4; ++i) file[kIhdrCrcAt + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return file;
}

// A header can claim sides its data cannot hold (a hundred bytes for 8192 x 8192): such an image
// fails before its pixels are made, in every decode, while the most compressible real image of
// its size still decodes.
TEST_F(ImageDecodersTest, AHeaderClaimingMorePixelsThanItsDataCanHoldFailsBeforeTheyAreMade)
{
    const std::vector<uint8_t> small = WritePng({1, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x80}, {}, {}});
    const std::vector<uint8_t> claiming = ClaimingSides(small, 8192, 8192);
    // Even at 1 bit a pixel, 8192 rows of 1024 bytes plus a filter byte each come to 8,396,800
    // bytes. Deflate expands roughly a thousandfold at best, so 200 bytes can't hold them.
    ASSERT_LT(claiming.size(), 200u);
    {
        // The watch covers only the refused decodes. The 1024 x 1024 image further down needs 4
        // MiB for its pixels and would break the limit.
        allocation_test::LargestAllocation largest;
        ExpectFailed(Png_Decode(claiming.data(), claiming.size()));
        EXPECT_FALSE(Png_DecodeBlock(claiming.data(), claiming.size()).Ok());
        EXPECT_FALSE(Png_DecodeBlockQuietly(claiming.data(), claiming.size()).Ok());
        if (allocation_test::LargestAllocation::Available()) {
            // The claimed pixels would take 8192 * 8192 * 4 bytes, 256 MiB, so a limit of 1 MiB
            // shows they were not made.
            EXPECT_LT(largest.Bytes(), size_t(1) << 20);
        }
    }
    // Three decodes fail but two lines are expected: the quiet one reports its failure only
    // through its result.
    EXPECT_EQ(std::count_if(g_lines.begin(), g_lines.end(),
                            [](const std::string& line) { return line.find("claims 8192 x 8192 pixels") != std::string::npos; }),
              2);
    int width = 0, height = 0;
    // A size that reads well is no promise that the image decodes, because the size call looks at
    // the header and not at the amount of data.
    EXPECT_TRUE(Png_GetSize(claiming.data(), claiming.size(), 1, width, height)) << "the header itself reads";

    constexpr int kSide = 1024;
    // The opposite side of the limit: one repeated byte compresses about as far as deflate can go,
    // so a check that was too strict would refuse this real image.
    const std::vector<uint8_t> flat = WritePng({kSide, kSide, PNG_COLOR_TYPE_GRAY, 8, false,
                                                std::vector<uint8_t>(size_t(kSide) * kSide, 0x40), {}, {}});
    const DecodedImage image = Png_Decode(flat.data(), flat.size());
    ASSERT_TRUE(image.Ok()) << flat.size() << " bytes";
    EXPECT_EQ(image.width, kSide);
    // The last pixel shows that the data was unpacked to its end.
    EXPECT_EQ(image.pixels.back(), 0xFF404040u);
}

TEST_F(ImageDecodersTest, BytesThatAreNotAPngPrintBothMessagesAndReportMinusOne)
{
    const std::string text = "GIF89a this is not a PNG at all";
    ExpectFailed(Png_Decode(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], "Not a PNG\n");
    EXPECT_EQ(g_lines[1], "ReadPNG :: a PNG error occured\n");

    // Both start at 0, so the -1 expected below must have been written by the failing call.
    int width = 0, height = 0;
    EXPECT_FALSE(Png_GetSize(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 1, width, height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

TEST_F(ImageDecodersTest, PngSizeComesFromTheHeaderDividedByTheScale)
{
    PngSpec spec{256, 128, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<uint8_t>(256 * 128, 9), {}, {}};
    const std::vector<uint8_t> file = WritePng(spec);
    const struct { int scale, width, height; } cases[] = {{1, 256, 128}, {2, 128, 64}, {4, 64, 32}};
    for (const auto& c : cases) {
        int width = 0, height = 0;
        // Only the header is needed: the first hundred bytes hold it.
        EXPECT_TRUE(Png_GetSize(file.data(), 100, c.scale, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(ImageDecodersTest, ScaledPngIsHalvedWithABoxFilterDroppingRemainders)
{
    // 4 x 2 RGBA: the left 2x2 block averages to (1+2+3+4)/4 = 2 (remainder dropped) in every channel,
    // the right one to red 401/4 = 100 and alpha 1018/4 = 254.
    PngSpec spec{4, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false,
                 {1, 1, 1, 1, 2, 2, 2, 2, 100, 0, 0, 255, 100, 0, 0, 255,
                  3, 3, 3, 3, 4, 4, 4, 4, 100, 0, 0, 255, 101, 0, 0, 253}, {}, {}};
    const std::vector<uint8_t> file = WritePng(spec);
    const DecodedImage halved = Png_Decode(file.data(), file.size(), 2);
    ASSERT_TRUE(halved.Ok());
    EXPECT_EQ(halved.width, 2);
    EXPECT_EQ(halved.height, 1);
    // Alpha is averaged like the other channels and does not weight the colour. Weighted by alpha,
    // the left block's red would be (1 + 4 + 9 + 16) / 10 = 3; the expected value is 2.
    EXPECT_EQ(halved.pixels, (std::vector<uint32_t>{0x02020202, 0xFE640000}));

    // A scale of 8 stops once a side is below 2 pixels.
    const DecodedImage reduced = Png_Decode(file.data(), file.size(), 8);
    // The first halving gives 2 x 1. The height is then 1, so the two halvings still asked for are
    // not done.
    EXPECT_EQ(reduced.width, 2);
    EXPECT_EQ(reduced.height, 1);
}

TEST(ImageHalving, OddSizesTakeTheBlockAtTheFixedPointStep)
{
    // 5 x 3: new size 2 x 1; the step is 65536 * 5 / 2, so column 1 starts at source column 2.
    DecodedImage image{5, 3, {}};
    for (uint32_t i = 0; i < 15; ++i)
        image.pixels.push_back(i * 4);
    // Column 1 starts at 2.5 cut down to 2, so the blocks cover columns 0 to 1 and 2 to 3 of the
    // first two rows; the last column and the last row don't contribute. The words stay below 256,
    // so only blue is in play, and the results are 48 / 4 = 12 and 80 / 4 = 20.
    Png_HalveImage(image);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{(0 + 4 + 20 + 24) / 4, (8 + 12 + 28 + 32) / 4}));
}

TEST_F(ImageDecodersTest, JpegGreyAndColourDecodeOpaque)
{
    const std::vector<uint8_t> grey = WriteJpeg(8, 8, 1, std::vector<uint8_t>(64, 128));
    const DecodedImage greyImage = Jpeg_Decode(grey.data(), grey.size());
    ASSERT_TRUE(greyImage.Ok());
    EXPECT_EQ(greyImage.width, 8);
    EXPECT_EQ(greyImage.height, 8);
    // The grey can be compared exactly: JPEG subtracts 128 from each sample, so this flat image
    // has only zero coefficients and nothing to round.
    for (uint32_t pixel : greyImage.pixels)
        ASSERT_EQ(pixel, 0xFF808080);

    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {200, 100, 50});
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive);
        const std::vector<uint8_t> file = WriteJpeg(16, 8, 3, rgb, progressive);
        const DecodedImage image = Jpeg_Decode(file.data(), file.size());
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 8);
        for (uint32_t pixel : image.pixels) {
            ASSERT_EQ(pixel >> 24, 255u);
            // The change to luma and chroma and the quantizing both round, so colours may be off
            // by a little. Alpha isn't stored in the file and has to be exact.
            ASSERT_NEAR(int(pixel >> 16 & 0xff), 200, 2);
            ASSERT_NEAR(int(pixel >> 8 & 0xff), 100, 2);
            ASSERT_NEAR(int(pixel & 0xff), 50, 2);
        }
    }
}

// Stray bytes before a marker are a warning of the library, which skips them: the image decodes as
// the clean file does. Only a stream that runs out, which the library pads with an end marker it
// makes up, is refused (the truncation test below).
TEST_F(ImageDecodersTest, JpegWithStrayBytesBeforeAMarkerDecodesAsTheCleanFile)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 16 * 8; ++i)
        rgb.insert(rgb.end(), {uint8_t(i), uint8_t(100), uint8_t(255 - i)});
    const std::vector<uint8_t> clean = WriteJpeg(16, 8, 3, rgb);
    const DecodedImage expected = Jpeg_Decode(clean.data(), clean.size());
    ASSERT_TRUE(expected.Ok());
    // The places of the markers after the start-of-image one, up to the start of the scan.
    std::vector<size_t> markers;
    // The walk starts behind the two bytes of the start-of-image marker. A segment's big-endian
    // length counts its own two bytes but not the marker, so length bytes 00 10 lead to the next
    // marker 18 bytes on.
    for (size_t at = 2; at + 3 < clean.size();) {
        ASSERT_EQ(clean[at], 0xFF) << at;
        markers.push_back(at);
        // The start of scan is recorded and ends the walk, since compressed data without a length
        // follows that segment.
        if (clean[at + 1] == 0xDA) break;
        at += 2 + (size_t(clean[at + 2]) << 8 | clean[at + 3]);
    }
    // Guards against a walk that found next to nothing, which would let the loop below pass
    // without testing much.
    ASSERT_GE(markers.size(), 3u);
    for (size_t at : markers) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> stray = clean;
        // A fresh copy is damaged at one place at a time. None of the three bytes is 0xFF, so they
        // can't be taken for the start of a marker.
        stray.insert(stray.begin() + std::ptrdiff_t(at), {0x00, 0x11, 0x22});
        const DecodedImage image = Jpeg_Decode(stray.data(), stray.size());
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 8);
        EXPECT_EQ(image.pixels, expected.pixels);
    }
}

TEST_F(ImageDecodersTest, GifTransparentIndexClearsAlphaAndKeepsThePaletteColour)
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < 8; ++i)
        palette.insert(palette.end(), {uint8_t(i * 10), uint8_t(i * 20), uint8_t(i * 30)});
    const std::vector<uint8_t> raster = {5, 1, 5, 2, 0, 7};
    // -1 writes a file without a transparent index, so the same raster has to come out fully
    // opaque.
    for (int transparent : {5, -1}) {
        SCOPED_TRACE(transparent);
        const std::vector<uint8_t> file = WriteGif({3, 2, 0, 0, 3, 2, palette, {}, raster, transparent});
        const DecodedImage image = Gif_Decode(file.data(), file.size());
        ASSERT_TRUE(image.Ok());
        ASSERT_EQ(image.pixels.size(), raster.size());
        for (size_t i = 0; i < raster.size(); ++i) {
            const uint32_t index = raster[i];
            const uint32_t alpha = int(index) == transparent ? 0 : 255;
            // Index 5 is the colour 50, 100, 150: it decodes to 0x00326496 when it is the
            // transparent index and to 0xFF326496 when it isn't.
            EXPECT_EQ(image.pixels[i], alpha << 24 | (index * 10) << 16 | (index * 20) << 8 | (index * 30)) << i;
        }
    }
}

TEST_F(ImageDecodersTest, GifFirstImageIsComposedAtItsPlaceWithItsOwnMap)
{
    // A 1 x 2 image at (2,1) on a 4 x 3 screen, with only a local colour map.
    const std::vector<uint8_t> local = {9, 8, 7, 1, 2, 3};
    const std::vector<uint8_t> file = WriteGif({4, 3, 2, 1, 1, 2, {}, local, {1, 0}, -1});
    const DecodedImage image = Gif_Decode(file.data(), file.size());
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    // The result has the size of the screen, not of the image. Pixels the image doesn't cover stay
    // 0, fully transparent, and the two it covers land at 1 * 4 + 2 = 6 and 2 * 4 + 2 = 10.
    std::vector<uint32_t> expected(12, 0);
    expected[1 * 4 + 2] = 0xFF010203;
    expected[2 * 4 + 2] = 0xFF090807;
    EXPECT_EQ(image.pixels, expected);
}

struct DecoderCase {
    const char* name;
    DecodedImage (*decode)(const uint8_t*, size_t);
    std::vector<uint8_t> file;
    size_t trailingBytesWithoutPixels;   // a truncation inside these may still decode
};

// Png_Decode also takes a scale, and a default argument isn't part of a function's type, so it
// needs this wrapper to fit the decode pointer.
DecodedImage DecodePng(const uint8_t* data, size_t size) { return Png_Decode(data, size); }

// The order matters: the damage test picks files by position, 0 for PNG, 1 for JPEG and 3 for GIF.
std::vector<DecoderCase> ValidFiles()
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < 24 * 24; ++i)
        rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7)});
    std::vector<uint8_t> raster(16 * 16);
    for (size_t i = 0; i < raster.size(); ++i)
        raster[i] = uint8_t(i % 4);
    // The 12 for PNG is the whole end chunk: length 4, type 4, no data, checksum 4. The JPEGs have
    // 0, so losing even their last byte must make them fail.
    return {
        {"png", DecodePng, WritePng({24, 24, PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}}), 12},
        {"jpeg", Jpeg_Decode, WriteJpeg(24, 24, 3, rgb), 0},
        {"progressive jpeg", Jpeg_Decode, WriteJpeg(24, 24, 3, rgb, true), 0},
        // The reader stops after the first image: only the trailer byte after it may be missing.
        {"gif", Gif_Decode, WriteGif({16, 16, 0, 0, 16, 16, {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, {}, raster, 2}), 1},
    };
}

TEST_F(ImageDecodersTest, EveryTruncationOfEveryFormatFailsCleanly)
{
    for (const DecoderCase& c : ValidFiles()) {
        SCOPED_TRACE(c.name);
        // Without this check a decoder that refused everything would pass the loop below.
        ASSERT_TRUE(c.decode(c.file.data(), c.file.size()).Ok());
        for (size_t length = 0; length < c.file.size(); ++length) {
            // Each prefix is copied so that a read past its end is seen by the sanitizers.
            const std::vector<uint8_t> prefix(c.file.begin(), c.file.begin() + std::ptrdiff_t(length));
            const DecodedImage image = c.decode(prefix.data(), prefix.size());
            // Success is allowed only within the trailing bytes. For PNG a prefix may decode if it
            // lacks at most 12 bytes, and even then it has to give the full number of pixels.
            if (image.Ok()) {
                // Only the PNG end chunk, which the reader does not need, may be missing.
                EXPECT_GE(length + c.trailingBytesWithoutPixels, c.file.size()) << length;
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
            } else {
                ExpectFailed(image);
            }
        }
    }
}

TEST_F(ImageDecodersTest, DamagedBytesFailOrDecodeToAWholeImage)
{
    for (const DecoderCase& c : ValidFiles()) {
        SCOPED_TRACE(c.name);
        // One byte is damaged at a time, at positions 0, 3, 6 and so on, so headers, tables and
        // pixel data are all hit.
        for (size_t at = 0; at < c.file.size(); at += 3) {
            std::vector<uint8_t> damaged = c.file;
            damaged[at] ^= 0xA5;
            const DecodedImage image = c.decode(damaged.data(), damaged.size());
            // Both outcomes are right: a changed byte in the pixel data may simply give another
            // picture. What is ruled out is a result in between, with sides that don't match its
            // pixels.
            if (image.Ok())
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height));
            else
                ExpectFailed(image);
        }
    }
    // Each decoder refuses the others' files.
    const std::vector<DecoderCase> files = ValidFiles();
    ExpectFailed(Jpeg_Decode(files[0].file.data(), files[0].file.size()));
    ExpectFailed(Gif_Decode(files[1].file.data(), files[1].file.size()));
    ExpectFailed(Png_Decode(files[3].file.data(), files[3].file.size()));
}

TEST_F(ImageDecodersTest, FuzzCorpusFilesDecodeAsTheirNamesSay)
{
    // Files named valid_* decode to a whole image; every other file is refused.
    const std::filesystem::path folder = std::filesystem::path(test_support::SourceDir()) / "tests/fuzz_corpus/image";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // Searching backwards from position 0 can match only there, so this asks whether the name
        // starts with the prefix; a name such as invalid_x doesn't count.
        const bool valid = name.rfind("valid_", 0) == 0;
        const DecodedImage png = Png_Decode(bytes.data(), bytes.size());
        const DecodedImage jpeg = Jpeg_Decode(bytes.data(), bytes.size());
        const DecodedImage gif = Gif_Decode(bytes.data(), bytes.size());
        const DdsImage dds = Dds_Read(bytes.data(), bytes.size());
        const bool bmp = !Bmp_Read(bytes.data(), bytes.size()).block.empty();
        // A valid file must be accepted by exactly one of the five readers, so a format that two
        // of them take fails as well. The other files must be refused by all five.
        EXPECT_EQ(int(png.Ok()) + int(jpeg.Ok()) + int(gif.Ok()) + int(dds.Ok()) + int(bmp), valid ? 1 : 0);
        ++files;
    }
    // A loop over an empty folder would pass without testing anything.
    EXPECT_GE(files, 6);
}

}  // namespace

namespace {

// An image whose descriptor claims more pixels than the decoders take is refused before its raster
// is made; an interlaced image's rows land where they belong.
TEST(GifFirstImage, ItsSizeIsCheckedBeforeItsRowsAreReadAndInterlacedRowsFindTheirPlace)
{
    // A 2 x 2 screen and an image descriptor with a local colour map of two entries and no pixels.
    const std::vector<uint8_t> huge = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0x80, 255, 0, 0, 0, 0, 255};
    // The four 0xFF bytes claim 65535 x 65535 pixels, over four thousand million, on a screen of
    // only 2 x 2. The descriptor's size therefore has to be checked as well as the screen's.
    const DecodedImage refused = Gif_Decode(huge.data(), huge.size());
    EXPECT_EQ(refused.width, -1);
    EXPECT_TRUE(refused.pixels.empty());
    // 2 x 4 pixels, written as rows 0, 2, 1, 3.
    GifSpec spec;
    // GIF interlacing sends every eighth row from 0, every eighth from 4, every fourth from 2 and
    // every second from 1. With four rows the second pass is empty, which leaves the order 0, 2,
    // 1, 3.
    spec.interlaced = true;
    spec.screenWidth = spec.width = 2;
    spec.screenHeight = spec.height = 4;
    spec.globalRgb = {255, 0, 0, 0, 0, 255};
    // The raster is given in display order, and the writer moves the rows. Rows 1 and 2 differ, so
    // a decoder that kept the file's order would swap blue, blue with red, blue and fail the
    // comparison.
    spec.raster = {0, 0, 1, 1, 0, 1, 1, 0};
    const std::vector<uint8_t> file = WriteGif(spec);
    const DecodedImage image = Gif_Decode(file.data(), file.size());
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000,
                                                   0xFF0000FF, 0xFF0000FF, 0xFFFF0000}));
}

}  // namespace
