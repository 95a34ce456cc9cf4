// DDS images: headers of the three block formats and of 32-bit ARGB, their levels, and the
// decoding of DXT1, DXT3 and DXT5 blocks into 32-bit pixels; DXT5 encoding checked by decoding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "graphics/dds_test_images.h"
#include "graphics/images/dds_reader.h"
#include "graphics/images/dxt_encoder.h"

namespace {

using dds_test::AlphaBlock;
using dds_test::ColourBlock;
using dds_test::Dds;
using dds_test::Join;

constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kBlue565 = 0x001F;
constexpr uint8_t kCorners[16] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

TEST(DxtDecode, EachFormatGivesItsColoursAndAlphas)
{
    const uint8_t alphaIndices[16] = {0, 1, 2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> explicitAlpha(8, 0xFF);
    explicitAlpha[0] = 0x80;   // pixel 0 alpha 0, pixel 1 alpha 8 (times 17)
    explicitAlpha[1] = 0x5F;   // pixel 2 alpha 0xF, pixel 3 alpha 5
    explicitAlpha[2] = 0xF0;   // the second row starts with alpha 0
    struct Case {
        const char* name;
        TextureFormat format;
        std::vector<uint8_t> block;
        uint32_t expected[4];   // the first row
    } cases[] = {
        {"four colours", TextureFormat::Dxt1, ColourBlock(kRed565, kBlue565, kCorners),
         {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        // The first end colour not above the second: a midpoint and transparent black.
        {"three colours", TextureFormat::Dxt1, ColourBlock(kBlue565, kRed565, kCorners),
         {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        {"explicit alpha", TextureFormat::Dxt3, Join(explicitAlpha, ColourBlock(kRed565, kBlue565, kCorners)),
         {0x00FF0000, 0x880000FF, 0xFFAA0055, 0x555500AA}},
        {"eight alphas", TextureFormat::Dxt5, Join(AlphaBlock(255, 0, alphaIndices), ColourBlock(kRed565, kBlue565, kCorners)),
         {0xFFFF0000, 0x000000FF, 0xDAAA0055, 0x245500AA}},
        {"six alphas with 0 and 255", TextureFormat::Dxt5,
         Join(AlphaBlock(0, 200, alphaIndices), ColourBlock(kRed565, kBlue565, kCorners)),
         {0x00FF0000, 0xC80000FF, 0x28AA0055, 0xFF5500AA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> pixels = Dxt_Decode(c.format, c.block.data(), 4, 4);
        ASSERT_EQ(pixels.size(), 16u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(pixels[size_t(i)], c.expected[i]) << "pixel " << i;
        EXPECT_EQ(pixels[4], c.expected[0]) << "the second row takes index 0";
    }
}

TEST(DxtDecode, AnImageSmallerThanItsBlocksKeepsOnlyItsOwnPixels)
{
    const uint8_t indices[16] = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const std::vector<uint8_t> block = ColourBlock(kRed565, kBlue565, indices);
    const std::vector<uint32_t> pixels = Dxt_Decode(TextureFormat::Dxt1, block.data(), 2, 2);
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000}));
    EXPECT_TRUE(Dxt_Decode(TextureFormat::Argb8888, block.data(), 4, 4).empty());
}

TEST(DdsRead, HeadersGiveSizeFormatAndEveryLevel)
{
    const std::vector<uint8_t> block = ColourBlock(kRed565, kBlue565, kCorners);
    std::vector<uint8_t> threeLevels;   // 8 x 4: two blocks, then one, then one
    for (int i = 0; i < 4; ++i) threeLevels.insert(threeLevels.end(), block.begin(), block.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int32_t width, height, levels;
        TextureFormat format;
        size_t bytes;
    } cases[] = {
        {"DXT1 with levels", Dds("DXT1", 8, 4, 3, threeLevels), 8, 4, 3, TextureFormat::Dxt1, 32},
        // A chain that claims more levels than its sides allow stops at 1 x 1.
        {"DXT1 with too many levels", Dds("DXT1", 8, 4, 9, Join(threeLevels, block)), 8, 4, 4, TextureFormat::Dxt1, 40},
        {"DXT2 reads as DXT3", Dds("DXT2", 4, 4, 1, std::vector<uint8_t>(16)), 4, 4, 1, TextureFormat::Dxt3, 16},
        {"DXT5", Dds("DXT5", 4, 4, 1, std::vector<uint8_t>(16)), 4, 4, 1, TextureFormat::Dxt5, 16},
        {"ARGB", Dds(nullptr, 2, 1, 1, std::vector<uint8_t>(8, 7)), 2, 1, 1, TextureFormat::Argb8888, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DdsImage image = Dds_Read(c.file.data(), c.file.size());
        ASSERT_TRUE(image.Ok());
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.levels, c.levels);
        EXPECT_EQ(image.format, c.format);
        EXPECT_EQ(image.data.size(), c.bytes);
    }
}

TEST(DdsRead, DamagedOrUnknownFilesAreRefused)
{
    std::vector<uint8_t> unknownCode = Dds("ATI2", 4, 4, 1, std::vector<uint8_t>(16));
    std::vector<uint8_t> badHeaderSize = Dds("DXT1", 4, 4, 1, std::vector<uint8_t>(8));
    dds_test::PutU32(badHeaderSize, 4, 100);
    std::vector<uint8_t> headerOnly = Dds("DXT1", 4, 4, 1, {});
    headerOnly.resize(60);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    } cases[] = {
        {"short of its pixels", Dds("DXT5", 8, 8, 1, std::vector<uint8_t>(63))},
        {"short of its levels", Dds("DXT1", 8, 8, 4, std::vector<uint8_t>(40))},
        {"header only", headerOnly},
        {"zero width", Dds("DXT1", 0, 4, 1, std::vector<uint8_t>(8))},
        {"huge", Dds("DXT1", 65536, 65536, 1, std::vector<uint8_t>(8))},
        {"unknown code", unknownCode},
        {"bad header size", badHeaderSize},
        {"not a DDS", {'P', 'N', 'G', ' '}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DdsImage image = Dds_Read(c.file.data(), c.file.size());
        EXPECT_FALSE(image.Ok());
        EXPECT_TRUE(image.data.empty());
    }
}

}  // namespace

namespace {

std::vector<uint32_t> RoundTrip(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    const std::vector<uint8_t> blocks = Dxt5_Encode(pixels.data(), width, height);
    EXPECT_EQ(blocks.size(), size_t((width + 3) / 4) * size_t((height + 3) / 4) * 16);
    return Dxt_Decode(TextureFormat::Dxt5, blocks.data(), width, height);
}

int32_t LargestChannelError(uint32_t a, uint32_t b)
{
    int32_t largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)));
    return largest;
}

}  // namespace

TEST(DxtEncode, BlocksOfColoursThat565HoldsComeBackExactly)
{
    // 6 x 5: four blocks (the right and bottom ones past the edge), each of one colour, with two
    // alpha levels in the first.
    const uint32_t colours[4] = {0xFFFF0000, 0xFF0000FF, 0x80FFFFFF, 0xFF000000};
    std::vector<uint32_t> pixels(6 * 5);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) pixels[size_t(y * 6 + x)] = colours[(y / 4) * 2 + x / 4];
    pixels[0] = 0x00FF0000;   // a transparent red pixel in the first block
    EXPECT_EQ(RoundTrip(pixels, 6, 5), pixels);
}

TEST(DxtEncode, GradientsStayWithinTheFormatsSteps)
{
    // Across each block red rises and green and alpha fall: each pixel takes the nearest of the four
    // colours and eight alphas between the block's ends.
    std::vector<uint32_t> pixels(16 * 8);
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 16; ++x)
            pixels[size_t(y * 16 + x)] = uint32_t(255 - x * 16) << 24 | uint32_t(x * 16) << 16 | uint32_t(200 - x * 8 - y) << 8 | 0x40;
    const std::vector<uint32_t> decoded = RoundTrip(pixels, 16, 8);
    ASSERT_EQ(decoded.size(), pixels.size());
    int32_t largest = 0;
    for (size_t i = 0; i < pixels.size(); ++i) largest = std::max(largest, LargestChannelError(pixels[i], decoded[i]));
    EXPECT_LE(largest, 12) << "a sixth of a 48-step span plus 5-6-5 rounding";
    EXPECT_GT(largest, 0) << "the gradient cannot be held exactly";
    EXPECT_TRUE(Dxt5_Encode(pixels.data(), 0, 4).empty());
}
