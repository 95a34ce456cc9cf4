// Which page images draw only opaque pixels: their texels and the ring around them as stage 0's
// addressing reaches it, read back once and read again after any texture's pixels change; and
// which part of an image that is not opaque throughout draws only opaque pixels.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/capture.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_pass.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/texture_opacity.h"
#include "graphics/texture_table.h"

namespace {

constexpr uint32_t kOpaque = 0xFF336699, kClear = 0x00336699;

class TextureOpacityTest : public pixel_test::GlDeviceTest {
protected:
    // A 16 x 8 page of opaque texels holding two 8 x 8 images side by side.
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        const std::vector<uint32_t> page(16 * 8, kOpaque);
        m_index = Texture_CreateFromPixels(16, 8, reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4);
        ASSERT_GE(m_index, 0);
        m_left = {0, 0, 8, 8, 0, 0, 8, 8, 8, 8, int16_t(m_index)};
        m_right = {8, 0, 8, 8, 0, 0, 8, 8, 8, 8, int16_t(m_index)};
    }
    void Write(int32_t x, int32_t y, uint32_t colour) { GRTexture_WritePixels(&colour, Texture_Entry(m_index)->texture, x, y, 1, 1); }

    int32_t m_index = -1;
    TexturePageEntry m_left, m_right;
};

TEST_F(TextureOpacityTest, AnImageIsOpaqueWhenEveryTexelItsQuadCanSampleIs)
{
    GR_D3D_SetTextureRepeat(true);
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_left));
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_right));
    // A clear texel in the right image's last column: the left image's ring reaches it by wrapping.
    Write(15, 3, kClear);
    EXPECT_FALSE(TexturePage_SamplesOpaque(m_right)) << "a clear texel of its own";
    EXPECT_FALSE(TexturePage_SamplesOpaque(m_left)) << "the ring wraps to the page's far column";
    GR_D3D_SetTextureRepeat(false);
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_left)) << "clamped, the ring stays on its own first column";
    // A clear texel next to the left image, inside the right one.
    Write(8, 5, kClear);
    EXPECT_FALSE(TexturePage_SamplesOpaque(m_left)) << "the texel beside its last column";
    Write(8, 5, kOpaque);
    Write(15, 3, kOpaque);
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_left)) << "read again once the pixels changed";
    GR_D3D_SetTextureRepeat(true);
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_right));
}

TEST_F(TextureOpacityTest, WhatCannotBeReadIsNotOpaque)
{
    TexturePageEntry empty = m_left;
    empty.sourceWidth = 0;
    EXPECT_FALSE(TexturePage_SamplesOpaque(empty)) << "no texels";
    TexturePageEntry missing = m_left;
    missing.texture = int16_t(m_index + 50);
    EXPECT_FALSE(TexturePage_SamplesOpaque(missing)) << "no texture";
    const int32_t target = Texture_CreateEmpty(16, 8, true, false, 0);
    ASSERT_GE(target, 0);
    TexturePageEntry drawnInto = m_left;
    drawnInto.texture = int16_t(target);
    EXPECT_FALSE(TexturePage_SamplesOpaque(drawnInto)) << "a render target";
}

TEST_F(TextureOpacityTest, ANewPassReadsTheTexturesItMadeItself)
{
    EXPECT_TRUE(TexturePage_SamplesOpaque(m_left));
    const uint64_t changesRead = TextureObjects_State().pixelChanges;
    // The next pass of the restart loop makes a clear page in the same place, after as many pixel
    // changes as the last pass had when it read its opaque one.
    pixel_test::Device().Quit();
    GraphicsPass_Begin();
    ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0));
    ASSERT_TRUE(pixel_test::Device().BeginFrame());
    const std::vector<uint32_t> page(16 * 8, kClear);
    ASSERT_EQ(Texture_CreateFromPixels(16, 8, reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4), m_index);
    ASSERT_EQ(TextureObjects_State().pixelChanges, changesRead);
    EXPECT_FALSE(TexturePage_SamplesOpaque(m_left)) << "what the last pass read was another texture";
}

TEST_F(TextureOpacityTest, TheOpaqueInsideIsTheLargestOpaqueRectangleLessATwoTexelRing)
{
    // A 24 x 12 image on a page of its own: what is clear in each case, and the inside expected.
    struct Case {
        const char* name;
        bool (*clear)(int32_t x, int32_t y);
        bool found;
        int32_t inside[4];
    };
    const Case cases[] = {
        {"opaque throughout", [](int32_t, int32_t) { return false; }, true, {2, 2, 22, 10}},
        {"a clear column at 5: the wider side", [](int32_t x, int32_t) { return x == 5; }, true, {8, 2, 22, 10}},
        {"a clear rim of three texels", [](int32_t x, int32_t y) { return x < 3 || y < 3 || x >= 21 || y >= 9; }, true, {5, 5, 19, 7}},
        {"a clear texel in every fourth row and column",
         [](int32_t x, int32_t y) { return x % 4 == 0 && y % 4 == 0; }, false, {}},
        {"opaque rows of three between clear ones", [](int32_t, int32_t y) { return y % 4 == 3; }, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> page(24 * 12);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 24; ++x) page[size_t(y * 24 + x)] = c.clear(x, y) ? kClear : kOpaque;
        const int32_t index = Texture_CreateFromPixels(24, 12, reinterpret_cast<const uint8_t*>(page.data()), page.size() * 4);
        ASSERT_GE(index, 0);
        const TexturePageEntry image{0, 0, 24, 12, 0, 0, 24, 12, 24, 12, int16_t(index)};
        int32_t inside[4] = {-1, -1, -1, -1};
        EXPECT_EQ(TexturePage_OpaqueInside(image, inside), c.found);
        for (int32_t i = 0; i < 4 && c.found; ++i) {
            EXPECT_EQ(inside[i], c.inside[i]) << "side " << i;
        }
        EXPECT_FALSE(TexturePage_SamplesOpaque(image) && c.clear != cases[0].clear) << "only the first is opaque throughout";
    }
    // Read again once the pixels changed: a clear texel in the middle of the left image.
    int32_t inside[4] = {};
    EXPECT_TRUE(TexturePage_OpaqueInside(m_left, inside));
    EXPECT_EQ(inside[0], 2);
    EXPECT_EQ(inside[2], 6);
    Write(4, 4, kClear);
    EXPECT_FALSE(TexturePage_OpaqueInside(m_left, inside)) << "no opaque rectangle wider than four texels is left";
}

}  // namespace
