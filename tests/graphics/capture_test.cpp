// Capture on the GL device: rectangles of textures and of the current target read into blocks and
// clipped, blocks written into textures, copies between textures; PNG images written and read back;
// the colour conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/capture.h"
#include "graphics/capture_files.h"
#include "graphics/colour_hsv.h"
#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/images/bitmap.h"
#include "graphics/images/png_decoder.h"
#include "graphics/images/png_writer.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/surface.h"
#include "graphics/texture_table.h"

namespace {

// A distinct opaque colour for each pixel of a texture of up to 256 x 256.
uint32_t Pattern(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5A; }

class CaptureTest : public pixel_test::GlDeviceTest {
protected:
    // A surface of that size holding the pattern.
    GRTextureHandle PatternedSurface(int32_t width, int32_t height)
    {
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_GE(id, 0);
        const GRTextureHandle texture = Texture_GetDeviceTexture(Surface_GetTexture(id));
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) pixels[size_t(y) * size_t(width) + size_t(x)] = Pattern(x, y);
        GRTexture_WritePixels(pixels.data(), texture, 0, 0, width, height);
        return texture;
    }
};

TEST_F(CaptureTest, AReadReachingPastTheTextureKeepsZerosWhereThereIsNoTexture)
{
    const GRTextureHandle texture = PatternedSurface(32, 32);
    const std::vector<uint32_t> block = GRTexture_ReadPixels(texture, 30, 30, 4, 4);
    ASSERT_EQ(block.size(), 16u);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t expected = x < 2 && y < 2 ? Pattern(30 + x, 30 + y) : 0u;
            EXPECT_EQ(block[size_t(y) * 4 + size_t(x)], expected) << "at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(GRTexture_ReadPixels(texture, 32, 0, 4, 4).empty()) << "nothing of it inside";
    EXPECT_TRUE(GRTexture_ReadPixels(texture, 0, 0, 0, 4).empty());
    // Negative corners start at 0.
    const std::vector<uint32_t> corner = GRTexture_ReadPixels(texture, -3, -3, 2, 2);
    ASSERT_EQ(corner.size(), 4u);
    EXPECT_EQ(corner[0], Pattern(0, 0));
    EXPECT_EQ(corner[3], Pattern(1, 1));
}

TEST_F(CaptureTest, AWriteIsClippedToTheTextureAndTakesRowsOfTheBlocksWidth)
{
    const int32_t id = Surface_Create(8, 8, -1);
    const GRTextureHandle texture = Texture_GetDeviceTexture(Surface_GetTexture(id));
    GRTexture_WritePixels(std::vector<uint32_t>(64, 0xFF000000).data(), texture, 0, 0, 8, 8);
    // A 4 x 3 block at (6, 6): only its top-left 2 x 2 fits.
    std::vector<uint32_t> block(12);
    for (size_t i = 0; i < block.size(); ++i) block[i] = 0xFF000000u | uint32_t(i + 1);
    GRTexture_WritePixels(block.data(), texture, 6, 6, 4, 3);
    const std::vector<uint32_t> all = GRTexture_ReadPixels(texture, 0, 0, 8, 8);
    ASSERT_EQ(all.size(), 64u);
    EXPECT_EQ(all[6 * 8 + 6], 0xFF000001u);
    EXPECT_EQ(all[6 * 8 + 7], 0xFF000002u);
    EXPECT_EQ(all[7 * 8 + 6], 0xFF000005u);
    EXPECT_EQ(all[7 * 8 + 7], 0xFF000006u);
    EXPECT_EQ(all[5 * 8 + 6], 0xFF000000u);
    EXPECT_EQ(all[6 * 8 + 5], 0xFF000000u);
}

TEST_F(CaptureTest, ACopyWithANegativeSourceCornerShortensAndMovesTheRectangle)
{
    const GRTextureHandle source = PatternedSurface(32, 8);
    const int32_t destinationId = Surface_Create(32, 8, -1);
    const GRTextureHandle destination = Texture_GetDeviceTexture(Surface_GetTexture(destinationId));
    GRTexture_WritePixels(std::vector<uint32_t>(256, 0xFF000000).data(), destination, 0, 0, 32, 8);
    GRTexture_CopyRect(destination, 2, 1, source, -5, 0, 20, 4);
    const std::vector<uint32_t> copied = GRTexture_ReadPixels(destination, 0, 0, 32, 8);
    ASSERT_EQ(copied.size(), 256u);
    // 15 columns of the source's 0..14 land at 7..21, rows 0..3 of the source at 1..4.
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 32; ++x) {
            const bool inside = x >= 7 && x < 22 && y >= 1 && y < 5;
            const uint32_t expected = inside ? Pattern(x - 7, y - 1) : 0xFF000000u;
            ASSERT_EQ(copied[size_t(y) * 32 + size_t(x)], expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(CaptureTest, AScreenReadIsClippedToTheBoundAndToTheTarget)
{
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 7);
    int32_t width = 100, height = 5;
    const std::vector<uint32_t> row = Screen_ReadPixels(kWidth, kHeight, 60, -2, width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 5);
    ASSERT_EQ(row.size(), 20u);
    for (uint32_t pixel : row) EXPECT_EQ(pixel, 0xFFFF0000u);
    width = height = 4;
    EXPECT_TRUE(Screen_ReadPixels(kWidth, kHeight, kWidth + 1, 0, width, height).empty());

    // With a surface as the target the read comes from it, clipped to its size.
    const int32_t id = Surface_Create(6, 6, -1);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 7);
    width = height = 10;
    const std::vector<uint32_t> surface = Screen_ReadPixels(kWidth, kHeight, 2, 2, width, height);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    ASSERT_EQ(surface.size(), 16u);
    for (uint32_t pixel : surface) EXPECT_EQ(pixel, 0xFF00FF00u);
    ASSERT_TRUE(Surface_ResetTarget());
}

TEST_F(CaptureTest, ASurfaceCopiedToABitmapHoldsItsRectangle)
{
    PatternedSurface(16, 16);
    const std::unique_ptr<TBitmap> bitmap = Surface_CopyToBitmap(0, 3, 4, 5, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 5);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(bitmap->GetFormat(), kBitmap32Bit);
    uint8_t* row = nullptr;
    int stride = 0;
    bitmap->Lock(1, row, stride);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(row);
    EXPECT_EQ(pixels[0], Pattern(3, 5));
    EXPECT_EQ(pixels[4], Pattern(7, 5));
    EXPECT_EQ(Surface_CopyToBitmap(9, 0, 0, 4, 4), nullptr);
}

TEST(PngWriter, AnImageWrittenAndReadBackIsTheSame)
{
    constexpr int32_t kW = 7, kH = 5;
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + 11);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(rgba.data(), kW, kH, png));
    const DecodedImage image = Png_Decode(png.data(), png.size());
    ASSERT_TRUE(image.Ok());
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    for (size_t p = 0; p < size_t(kW) * kH; ++p) {
        const uint8_t* c = &rgba[p * 4];
        ASSERT_EQ(image.pixels[p], DecodedPixel(c[0], c[1], c[2], c[3])) << "pixel " << p;
    }
    EXPECT_FALSE(Png_Encode(rgba.data(), 0, kH, png));
    EXPECT_TRUE(png.empty());
}

class RecordingCaptureFiles final : public CaptureFileService {
public:
    bool WriteSaveFile(const char* name, const void* data, size_t size) override
    {
        names.emplace_back(name);
        bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return accept;
    }
    std::vector<std::string> names;
    std::vector<uint8_t> bytes;
    bool accept = true;
};

TEST(PngWriter, AFileGoesToTheSaveAreaServiceWhole)
{
    RecordingCaptureFiles files;
    CaptureFiles.Install(&files);
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128};
    EXPECT_TRUE(Png_WriteFile("shots/frame.png", rgba.data(), 2, 1));
    ASSERT_EQ(files.names.size(), 1u);
    EXPECT_EQ(files.names[0], "shots/frame.png");
    const DecodedImage image = Png_Decode(files.bytes.data(), files.bytes.size());
    ASSERT_TRUE(image.Ok());
    EXPECT_EQ(image.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(image.pixels[1], 0x8000FF00u);
    files.accept = false;
    EXPECT_FALSE(Png_WriteFile("refused.png", rgba.data(), 2, 1));
    CaptureFiles.Install(nullptr);
}

struct HsvCase {
    uint32_t colour;
    HsvColour hsv;
};

TEST(ColourConversions, RgbToHsv)
{
    const HsvCase cases[] = {
        {0x0000FF, {0, 255, 255}},     // red
        {0x808080, {0, 0, 128}},       // mid grey
        {0x00FF00, {85, 255, 255}},    // green, 120 degrees
        {0xFF0000, {170, 255, 255}},   // blue, 240 degrees
        {0xFF00FF, {213, 255, 255}},   // magenta, 300 degrees
        {0x000000, {0, 0, 0}},
        {0x400080, {234, 255, 128}},   // red above blue: the hue wraps below 360
    };
    for (const HsvCase& c : cases) {
        const HsvColour hsv = Colour_RGBToHSV(c.colour);
        EXPECT_EQ(hsv.hue, c.hsv.hue) << std::hex << c.colour;
        EXPECT_EQ(hsv.saturation, c.hsv.saturation) << std::hex << c.colour;
        EXPECT_EQ(hsv.value, c.hsv.value) << std::hex << c.colour;
    }
}

TEST(ColourConversions, HsvToRgb)
{
    const HsvCase cases[] = {
        {0xFFFFFF, {0, 0, 255}},
        {0x0000FF, {0, 255, 255}},
        {0x0000FF, {255, 255, 255}},   // hue 255 is 360 degrees, the red sector again
        {0x00FF00, {85, 255, 255}},
        {0xFF0000, {170, 255, 255}},
        {0x808080, {40, 0, 128}},      // no saturation: grey whatever the hue
        {0x7F7FFF, {0, 128, 255}},
    };
    for (const HsvCase& c : cases)
        EXPECT_EQ(Colour_HSVToRGB(c.hsv), c.colour) << int(c.hsv.hue) << " " << int(c.hsv.saturation) << " "
                                                    << int(c.hsv.value);
}

TEST(ColourConversions, AlphaToByteTruncatesAndClamps)
{
    EXPECT_EQ(Colour_AlphaToByte(0.999f), 254u);
    EXPECT_EQ(Colour_AlphaToByte(1.5f), 255u);
    EXPECT_EQ(Colour_AlphaToByte(-0.2f), 0u);
    EXPECT_EQ(Colour_PackARGB(0x3366CC, 0x80), 0x80CC6633u);
    EXPECT_EQ(Colour_SetAlpha(0x80CC6633, 0x11), 0x11CC6633u);
}

}  // namespace
