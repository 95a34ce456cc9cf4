// The primitive shapes as the GL device draws them, read back pixel by pixel.
#include <gtest/gtest.h>

#include "graphics/device_layer.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_shapes.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

constexpr uint32_t kClear = 0x00000000;   // a clear leaves alpha 0
constexpr uint32_t kRed = 0xFFFF0000;

class ShapePixelsTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Draw_Clear(0x000000);
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0x0000FF);   // red
    }
    pixel_test::Frame Drawn()
    {
        GraphicsFlush();
        pixel_test::Frame frame = ReadFrame();
        pixel_test::SavePngIfFailed(frame);
        return frame;
    }
};

TEST_F(ShapePixelsTest, AFilledRectangleCoversBothCornerPixelsAndNothingBeyond)
{
    Draw_Rectangle(5, 5, 14, 14, false);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 5, 5, 15, 15, kRed));
    for (const auto& [x, y] : {std::pair{4, 4}, {15, 15}, {4, 10}, {15, 10}, {10, 4}, {10, 15}})
        EXPECT_TRUE(PixelIs(frame, x, y, kClear));
}

// The clear colour's alpha byte is 0 unless an alpha is given.
TEST_F(ShapePixelsTest, ClearsTakeAlphaZeroOrTheAlphaGiven)
{
    Draw_Clear(0x00FF00);
    EXPECT_TRUE(PixelIs(ReadFrame(), 1, 1, 0x0000FF00));
    Draw_ClearAlpha(0xFF0000, 0.5f);
    EXPECT_TRUE(PixelIs(ReadFrame(), 1, 1, 0x7F0000FF));
    // A clear draws the waiting batch first.
    Draw_Clear(0x000000);
    Draw_Rectangle(0, 0, 3, 3, false);
    Draw_Clear(0x00FF00);
    EXPECT_TRUE(PixelIs(ReadFrame(), 1, 1, 0x0000FF00));
}

TEST_F(ShapePixelsTest, ACornerColouredRectangleCoversItsEndPixels)
{
    Draw_RectangleColour(2, 3, 12, 9, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, false);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 2, 3, 13, 10, kRed));
    EXPECT_TRUE(PixelIs(frame, 13, 5, kClear));
    EXPECT_TRUE(PixelIs(frame, 5, 10, kClear));
    EXPECT_TRUE(PixelIs(frame, 1, 5, kClear));
}

TEST_F(ShapePixelsTest, AFilledCircleCoversItsDiscOnly)
{
    Draw_Circle(24, 24, 10, false);
    const pixel_test::Frame frame = Drawn();
    // Centre (25, 25) after the offset.
    EXPECT_TRUE(RectIs(frame, 19, 19, 31, 31, kRed)) << "the inner square";
    EXPECT_TRUE(PixelIs(frame, 34, 25, kRed));
    EXPECT_TRUE(PixelIs(frame, 25, 15, kRed));
    EXPECT_TRUE(PixelIs(frame, 36, 25, kClear));
    EXPECT_TRUE(PixelIs(frame, 25, 13, kClear));
    EXPECT_TRUE(PixelIs(frame, 17, 17, kClear)) << "outside the disc, inside its box";
    EXPECT_TRUE(PixelIs(frame, 33, 33, kClear));
}

TEST_F(ShapePixelsTest, OutlinesLeaveTheirInsideClear)
{
    Draw_Rectangle(5, 5, 20, 20, true);
    Draw_Circle(45, 20, 10, true);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(RectIs(frame, 8, 8, 19, 19, kClear));
    EXPECT_TRUE(RectIs(frame, 42, 17, 49, 24, kClear));
    // Each side of the rectangle lies on a pixel boundary: one of the two pixels beside it is lit.
    auto litNear = [&](int x0, int y0, int x1, int y1) {
        return frame.At(x0, y0) == kRed || frame.At(x1, y1) == kRed;
    };
    EXPECT_TRUE(litNear(5, 12, 6, 12)) << "left side";
    EXPECT_TRUE(litNear(20, 12, 21, 12)) << "right side";
    EXPECT_TRUE(litNear(12, 5, 12, 6)) << "top side";
    EXPECT_TRUE(litNear(12, 20, 12, 21)) << "bottom side";
    EXPECT_TRUE(litNear(55, 20, 56, 21)) << "the circle's right edge";
}

TEST_F(ShapePixelsTest, ATriangleAndAnArrowHeadFillTheirCorners)
{
    Draw_Triangle(2, 2, 22, 2, 2, 22, false);
    Draw_Arrow(30, 30, 60, 30, 10);
    const pixel_test::Frame frame = Drawn();
    EXPECT_TRUE(PixelIs(frame, 3, 3, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(frame, 14, 14, kClear)) << "beyond the long side";
    // The head: from (50, 26.7) and (50, 33.3) to the tip (60, 30).
    EXPECT_TRUE(PixelIs(frame, 52, 29, kRed));
    EXPECT_TRUE(PixelIs(frame, 52, 31, kRed));
    EXPECT_TRUE(PixelIs(frame, 52, 26, kClear));
    EXPECT_TRUE(PixelIs(frame, 52, 34, kClear));
}

TEST_F(ShapePixelsTest, ShapesBlendWithTheCurrentAlpha)
{
    Draw_Clear(0xFF0000);   // blue
    Draw_SetAlpha(0.5f);
    Draw_Rectangle(0, 0, 9, 9, false);
    // Red x 127/255 over blue x 128/255; the alpha channel blends the same way.
    EXPECT_TRUE(PixelIs(Drawn(), 4, 4, 0x3F7F0080, 2));
}

}  // namespace
