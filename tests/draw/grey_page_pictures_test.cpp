// A page whose every pixel is grey is written as a grey-and-alpha PNG, and the device keeps it as
// grey and alpha (half the bytes): drawn, read back and copied it gives exactly the pixels of the
// same page kept in 32 bits, placed, scaled, turned, tinted, filtered and blended as the game draws
// (clear pixels of either colour included, which blending with a source factor of one shows).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "container_writer/png_image.h"
#include "graphics/capture.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_pages.h"
#include "graphics/texture_table.h"

namespace {

using pixel_test::ReadFrame;

constexpr int16_t kPageWidth = 40, kPageHeight = 24;

// R, G, B, A bytes (the writer's pixels) as a 0xAARRGGBB word (the texture table's).
uint32_t Argb(uint32_t rgba) { return (rgba & 0xFF00FF00u) | (rgba & 0xFFu) << 16 | (rgba >> 16 & 0xFFu); }

uint32_t Grey(uint32_t level, uint32_t alpha) { return alpha << 24 | level << 16 | level << 8 | level; }

// Like a font sheet: clear black around, white glyph cells whose empty pixels are clear white,
// coverage fading at the edges, and a few pixels of other greys.
std::vector<uint32_t> GreyPage()
{
    std::vector<uint32_t> page(size_t(kPageWidth) * kPageHeight, 0);
    for (int y = 3; y < 20; ++y)
        for (int x = 4; x < 36; ++x) {
            const int ring = std::min({x - 4, 35 - x, y - 3, 19 - y});
            const uint32_t alpha = ring == 0 || (x * 5 + y * 3) % 7 == 0 ? 0 : ring == 1 ? 0x55 : 0xFF;
            page[size_t(y * kPageWidth + x)] = (x + y) % 11 == 0 ? Grey(0x80, 0xC0) : Grey(0xFF, alpha);
        }
    return page;
}

std::vector<uint32_t> ArgbWords(const std::vector<uint32_t>& rgba)
{
    std::vector<uint32_t> argb;
    for (uint32_t pixel : rgba) argb.push_back(Argb(pixel));
    return argb;
}

TexturePageEntry WholePage(int32_t texture)
{
    return TexturePageEntry{0, 0, kPageWidth, kPageHeight, 0, 0, kPageWidth, kPageHeight, kPageWidth, kPageHeight, int16_t(texture)};
}

class GreyPagePictures : public pixel_test::GlDeviceTest {
protected:
    pixel_test::Frame Drawn(TexturePageEntry& entry, float x, float y, float xScale, float yScale, float angle,
                            uint32_t source, uint32_t destination, bool filtered)
    {
        GR_D3D_SetBlendMode(0);
        GR_D3D_Clear(0xFF806040, 1.0f, 0, 1);
        GR_D3D_SetTextureInterpolation(filtered);
        GR_D3D_SetBlendModeExt(source, destination);
        EXPECT_TRUE(TexturePage_DrawExt(&entry, 0, 0, x, y, xScale, yScale, angle, 0xC0FFA0, 0.75f));
        GraphicsFlush();
        GR_D3D_SetBlendMode(0);
        return ReadFrame();
    }
};

TEST_F(GreyPagePictures, AGreyPageIsKeptAsGreyAndAlphaAndDrawsAsIn32Bits)
{
    const std::vector<uint32_t> page = GreyPage();
    const std::vector<uint8_t> png = container_writer::EncodePng(page, kPageWidth, kPageHeight);
    ASSERT_GT(png.size(), 25u);
    EXPECT_EQ(png[25], 4) << "written as grey and alpha";
    const std::vector<uint32_t> argb = ArgbWords(page);
    const int32_t grey = Texture_CreateFromImage(png.data(), png.size(), false);
    // The same image kept in 32 bits, as every page was.
    const int32_t full = Texture_CreateFromImage(png.data(), png.size(), false);
    ASSERT_GE(grey, 0);
    ASSERT_GE(full, 0);
    TextureObjects_State().objects[Texture_GetDeviceTexture(full) - 1].greySource = false;
    TexturePageEntry greyEntry = WholePage(grey), fullEntry = WholePage(full);

    struct Draw {
        float x, y, xScale, yScale, angle;
        bool filtered;
    } draws[] = {
        {5, 4, 1, 1, 0, false},          {5.5f, 4.5f, 1, 1, 0, false}, {5.25f, 4.75f, 1, 1, 0, true},
        {2, 3, 1.5f, 1.5f, 0, true},     {2, 3, 2, 3, 0, false},       {60, 6, -1, 1, 0, true},
        {30, 20, 1.3f, 0.7f, 0.5f, true}, {20, 50, 1, -2, 2.0f, false},
    };
    // Normal, additive, (zero, inverse source colour), and two with a source factor of one.
    const uint32_t blends[][2] = {{5, 6}, {5, 2}, {1, 4}, {2, 2}, {2, 6}};
    for (const Draw& d : draws)
        for (const auto& blend : blends) {
            SCOPED_TRACE(std::to_string(d.x) + ", " + std::to_string(d.y) + " scaled " + std::to_string(d.xScale) +
                         " x " + std::to_string(d.yScale) + ", angle " + std::to_string(d.angle) + ", blend " +
                         std::to_string(blend[0]) + "/" + std::to_string(blend[1]) + (d.filtered ? ", filtered" : ""));
            const pixel_test::Frame expected =
                Drawn(fullEntry, d.x, d.y, d.xScale, d.yScale, d.angle, blend[0], blend[1], d.filtered);
            const pixel_test::Frame actual =
                Drawn(greyEntry, d.x, d.y, d.xScale, d.yScale, d.angle, blend[0], blend[1], d.filtered);
            int differing = 0;
            for (size_t i = 0; i < actual.pixels.size(); ++i) differing += actual.pixels[i] != expected.pixels[i];
            EXPECT_EQ(differing, 0);
            EXPECT_NE(expected.pixels, std::vector<uint32_t>(expected.pixels.size(), expected.pixels[0]))
                << "the page shows";
        }
    const GRTextureHandle greyTexture = Texture_GetDeviceTexture(grey);
    EXPECT_TRUE(GRTexture_Get(greyTexture)->deviceGrey) << "the device keeps grey and alpha";
    EXPECT_FALSE(GRTexture_Get(Texture_GetDeviceTexture(full))->deviceGrey);

    // Read back and copied into a render target: the 32-bit pixels.
    EXPECT_EQ(GRTexture_ReadPixels(greyTexture, 0, 0, kPageWidth, kPageHeight), argb);
    const int32_t target = Texture_CreateEmpty(kPageWidth, kPageHeight, true, false, 0);
    ASSERT_GE(target, 0);
    GRTexture_CopyRect(Texture_GetDeviceTexture(target), 0, 0, greyTexture, 0, 0, kPageWidth, kPageHeight);
    EXPECT_EQ(GRTexture_ReadPixels(Texture_GetDeviceTexture(target), 0, 0, kPageWidth, kPageHeight), argb);

    // Colour copied into a grey page: it keeps 32 bits from then on.
    const int32_t copiedInto = Texture_CreateFromImage(png.data(), png.size(), false);
    const std::vector<uint32_t> reds(4, 0xFFFF0000);
    const int32_t redBlock = Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(reds.data()), 16);
    ASSERT_GE(copiedInto, 0);
    ASSERT_GE(redBlock, 0);
    const GRTextureHandle copiedTexture = Texture_GetDeviceTexture(copiedInto);
    GR_D3D_SetTexture(0, copiedTexture);
    ASSERT_TRUE(GRTexture_Get(copiedTexture)->deviceGrey);
    GRTexture_CopyRect(copiedTexture, 3, 4, Texture_GetDeviceTexture(redBlock), 0, 0, 2, 2);
    EXPECT_FALSE(GRTexture_Get(copiedTexture)->deviceGrey);
    std::vector<uint32_t> withReds = argb;
    for (int y = 4; y < 6; ++y)
        for (int x = 3; x < 5; ++x) withReds[size_t(y * kPageWidth + x)] = 0xFFFF0000;
    EXPECT_EQ(GRTexture_ReadPixels(copiedTexture, 0, 0, kPageWidth, kPageHeight), withReds);
    Texture_Free(redBlock);
    Texture_Free(copiedInto);

    // A pixel of colour written into it: the device keeps 32 bits from then on, every other pixel kept.
    const uint32_t red = 0xFFFF0000;
    GRTexture_WritePixels(&red, greyTexture, 7, 5, 1, 1);
    EXPECT_FALSE(GRTexture_Get(greyTexture)->deviceGrey);
    std::vector<uint32_t> written = argb;
    written[size_t(5 * kPageWidth + 7)] = red;
    EXPECT_EQ(GRTexture_ReadPixels(greyTexture, 0, 0, kPageWidth, kPageHeight), written);
    Texture_Free(target);
    Texture_Free(grey);
    Texture_Free(full);
}

TEST(GreyPageWriting, OnlyPagesWhoseEveryPixelIsGreyAreWrittenAsGreyAndAlpha)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> pixels;
        uint8_t colourType;
    } cases[] = {
        {"grey levels and clear pixels of either colour", {Grey(0, 0), Grey(0xFF, 0), Grey(0x7F, 0x80), Grey(0xFF, 0xFF)}, 4},
        {"one pixel with red apart", {Grey(0, 0), Grey(0xFF, 0), Grey(0x7F, 0x80), 0xFFFFFFFE}, 6},
        {"one pixel with green apart", {Grey(0, 0), 0x00FF00FF, Grey(0x7F, 0x80), Grey(0xFF, 0xFF)}, 6},
        {"one pixel with blue apart", {0x00010000, Grey(0xFF, 0), Grey(0x7F, 0x80), Grey(0xFF, 0xFF)}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> png = container_writer::EncodePng(c.pixels, 2, 2);
        ASSERT_GT(png.size(), 25u);
        EXPECT_EQ(png[25], c.colourType);
    }
}

}  // namespace
