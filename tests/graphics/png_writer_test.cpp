/*
 * Checks the indexed PNG writer by encoding one small image twice, once from a continuous index
 * buffer and once from a table of row pointers, and comparing the two files byte for byte. The
 * shared-row file is then decoded, so a mistake common to both encoders would still show as wrong
 * colours. A second test feeds the row-table encoder unusable arguments and expects a refusal with
 * an emptied output.
 */
#include "graphics/images/png_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/images/png_decoder.h"

namespace {

constexpr uint8_t kPalette[] = {255, 0, 0, 0, 255, 0, 0, 0, 255};

// A 5 x 6 image whose rows come in bands: rows 0-2 repeat one row, rows 3-5 another.
constexpr int kWidth = 5;
constexpr int kHeight = 6;
const std::vector<uint8_t> kBandA = {0, 1, 2, 1, 0};
const std::vector<uint8_t> kBandB = {2, 2, 0, 0, 1};

std::vector<uint8_t> LaidOut()
{
    std::vector<uint8_t> indices;
    for (int y = 0; y < kHeight; ++y) {
        const std::vector<uint8_t>& band = y < 3 ? kBandA : kBandB;
        indices.insert(indices.end(), band.begin(), band.end());
    }
    return indices;
}

TEST(PngWriterTest, SharedRowsWriteTheSameFileAsTheLaidOutImage)
{
    const std::vector<uint8_t> indices = LaidOut();
    std::vector<uint8_t> laidOut;
    ASSERT_TRUE(Png_EncodeIndexed(indices.data(), kWidth, kHeight, kPalette, 3, laidOut));

    // Each band is named three times, so two 5-byte rows stand in for the 30 indices of the
    // laid-out image.
    const uint8_t* rows[kHeight] = {kBandA.data(), kBandA.data(), kBandA.data(),
                                    kBandB.data(), kBandB.data(), kBandB.data()};
    std::vector<uint8_t> shared;
    ASSERT_TRUE(Png_EncodeIndexedRows(rows, kWidth, kHeight, kPalette, 3, shared));
    EXPECT_EQ(shared, laidOut);

    // And the rows decode to their palette colours (ARGB words: red, green, blue).
    const DecodedImage image = Png_Decode(shared.data(), shared.size());
    ASSERT_TRUE(image.Ok());
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    const uint32_t colour[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(image.pixels[size_t(y * kWidth + x)], colour[indices[size_t(y * kWidth + x)]]) << x << "," << y;
}

TEST(PngWriterTest, ARowTableWithoutRowsOrAUsablePaletteWritesNothing)
{
    const uint8_t* rows[kHeight] = {kBandA.data(), kBandA.data(), kBandA.data(),
                                    kBandB.data(), kBandB.data(), kBandB.data()};
    struct Case {
        const uint8_t* const* rows;
        int width;
        int height;
        int colours;
    };
    // 257 colours is one more than an 8-bit index can address; the other cases lack a table, a
    // width, a height or colours.
    const Case cases[] = {{nullptr, kWidth, kHeight, 3}, {rows, 0, kHeight, 3}, {rows, kWidth, 0, 3},
                          {rows, kWidth, kHeight, 0},    {rows, kWidth, kHeight, 257}};
    for (const Case& c : cases) {
        // Filled beforehand, so the check for emptiness proves that the refusing call cleared it.
        std::vector<uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(Png_EncodeIndexedRows(c.rows, c.width, c.height, kPalette, c.colours, out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
