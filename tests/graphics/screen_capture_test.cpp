// Reads of the screen: one pixel as a script colour with its alpha, and a rectangle of the port as
// a bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/device_layer.h"
#include "graphics/images/bitmap.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/screen_capture.h"
#include "graphics/surface.h"

namespace {

class ScreenCaptureTest : public pixel_test::GlDeviceTest {
protected:
    // The device's pixel of a 32-bit bitmap (0xAARRGGBB).
    static uint32_t BitmapPixel(TBitmap& bitmap, int32_t x, int32_t y)
    {
        uint8_t* row = nullptr;
        int stride = 0;
        bitmap.Lock(y, row, stride);
        const uint8_t* at = row + size_t(x) * 4;
        return uint32_t(at[3]) << 24 | uint32_t(at[2]) << 16 | uint32_t(at[1]) << 8 | at[0];
    }
};

TEST_F(ScreenCaptureTest, APixelComesBackAsAScriptColourWithItsAlpha)
{
    // Clears take script colours (0xAABBGGRR): red on the left half, a half-transparent teal block
    // at (40, 20).
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 7);
    GR_D3D_SetViewport(32, 0, 32, 48);
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    GR_D3D_SetViewport(40, 20, 4, 4);
    GR_D3D_Clear(0x80C08000, 1.0f, 0, 7);
    GR_D3D_SetViewport(0, 0, kWidth, kHeight);
    ASSERT_TRUE(pixel_test::PixelIs(pixel_test::ReadFrame(), 0, 0, 0xFFFF0000)) << "red as the device stores it";

    struct Case {
        int32_t x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, 0, 0xFF0000FF},   {31, 47, 0xFF0000FF},  {32, 0, 0xFF000000}, {41, 21, 0x80C08000},
        {-1, 0, 0xFF0000FF},  // a negative corner reads from 0
        {kWidth, 0, 0},       // outside the screen: nothing read
        {0, kHeight, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Screen_GetPixel(c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;

    // With a surface as the target the pixel comes from it.
    const int32_t surface = Surface_Create(4, 4, -1);
    ASSERT_TRUE(Surface_SetTarget(0, surface));
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 7);
    EXPECT_EQ(Screen_GetPixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Screen_GetPixel(5, 1), 0u) << "outside the surface";
    ASSERT_TRUE(Surface_ResetTarget());
}

TEST_F(ScreenCaptureTest, ARectangleIsCutToThePortAndKeepsTheDevicesPixels)
{
    // Red everywhere but a green 8 x 8 block at (10, 10); the port is 20 x 12.
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 7);
    GR_D3D_SetViewport(10, 10, 8, 8);
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 7);
    GR_D3D_SetViewport(0, 0, 20, 12);
    constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

    std::unique_ptr<TBitmap> bitmap = Screen_CaptureBitmap(8, 8, 30, 30);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), 12) << "20 - 8";
    ASSERT_EQ(bitmap->GetHeight(), 4) << "12 - 8";
    EXPECT_EQ(bitmap->GetFormat(), kBitmap32Bit);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 12; ++x) {
            const bool green = x + 8 >= 10 && x + 8 < 18 && y + 8 >= 10;
            EXPECT_EQ(BitmapPixel(*bitmap, x, y), green ? kGreen : kRed) << "at " << x << ", " << y;
        }
    }

    struct Case {
        int32_t x, y, width, height;
        int32_t expectWidth, expectHeight;   // 0: no bitmap
    };
    const Case cases[] = {
        {-5, -5, 3, 2, 3, 2},     // negative corners start at 0, the size is kept
        {0, 0, 100, 100, 20, 12},
        {20, 0, 4, 4, 0, 0},      // wholly outside the port
        {0, 12, 4, 4, 0, 0},
        {2, 2, 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBitmap> part = Screen_CaptureBitmap(c.x, c.y, c.width, c.height);
        if (c.expectWidth == 0) {
            EXPECT_EQ(part, nullptr) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
            continue;
        }
        ASSERT_NE(part, nullptr) << c.x << ", " << c.y << ", " << c.width << ", " << c.height;
        EXPECT_EQ(part->GetWidth(), c.expectWidth);
        EXPECT_EQ(part->GetHeight(), c.expectHeight);
        EXPECT_EQ(BitmapPixel(*part, 0, 0), kRed);
    }
}

TEST(ScreenCaptureWithoutDevice, ReadsNothing)
{
    EXPECT_EQ(Screen_GetPixel(0, 0), 0u);
    EXPECT_EQ(Screen_CaptureBitmap(0, 0, 4, 4), nullptr);
}

}  // namespace
