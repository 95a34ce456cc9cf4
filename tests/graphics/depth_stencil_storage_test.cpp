// The GL device makes a target's depth and stencil storage only when depth or stencil testing needs
// it: drawing that tests neither never makes it, and clears that came before it are what it starts
// with. The device's own clear is used where the values matter (the layer's clears always give 1
// and 0).
#include <gtest/gtest.h>

#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::ReadRect;

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kColourDepthStencil = 7;
constexpr uint32_t kStencil = 4;
constexpr uint32_t kLess = 2;
constexpr uint32_t kEqual = 3;
constexpr uint32_t kAlways = 8;
constexpr uint32_t kKeep = 1;

// z = 0 is half way through the depth range in the default 2D view.
void FillRect(float left, float top, float right, float bottom, uint32_t colour)
{
    const GlVertex vertices[6] = {{left, top, 0, colour, 0, 0},     {right, top, 0, colour, 0, 0},
                                  {left, bottom, 0, colour, 0, 0},  {right, top, 0, colour, 0, 0},
                                  {right, bottom, 0, colour, 0, 0}, {left, bottom, 0, colour, 0, 0}};
    GraphicsFlush();
    Device().DrawPrimitives(GlPrimitive::Triangles, vertices, 6);
}

void TestStencilEqual(uint32_t reference)
{
    GpuStates().SetRenderState(kRsStencilFunction, kEqual);
    GpuStates().SetRenderState(kRsStencilReference, reference);
    GpuStates().SetRenderState(kRsStencilReadMask, 0xFF);
    GpuStates().SetRenderState(kRsStencilFail, kKeep);
    GpuStates().SetRenderState(kRsStencilDepthFail, kKeep);
    GpuStates().SetRenderState(kRsStencilPass, kKeep);
    GpuStates().SetRenderState(kRsStencilTest, 1);
    GraphicsFlush();
}

void TestDepth(uint32_t function)
{
    GpuStates().SetRenderState(kRsDepthWrite, 0);
    GpuStates().SetRenderState(kRsDepthFunction, function);
    GpuStates().SetRenderState(kRsDepthTest, 1);
    GraphicsFlush();
}

void TestsOff()
{
    GpuStates().SetRenderState(kRsDepthTest, 0);
    GpuStates().SetRenderState(kRsStencilTest, 0);
    GraphicsFlush();
}

using DepthStencilStorageTest = pixel_test::GlDeviceTest;

TEST_F(DepthStencilStorageTest, DrawingThatTestsNeitherMakesNoStorageOnTheBackBufferOrATarget)
{
    GR_D3D_Clear(kBlack, 1.0f, 0, kColourDepthStencil);
    FillRect(0, 0, 10, 10, kRed);
    EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, kRed));
    EXPECT_FALSE(Device().TargetHasDepthStencil());

    const uint32_t target = Device().CreateTexture(16, 16, 1, TextureFormat::Argb8888, true);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(Device().SetRenderTarget(0, target));
    GR_D3D_Clear(kBlack, 1.0f, 0, kColourDepthStencil);
    FillRect(0, 0, 64, 48, kGreen);
    EXPECT_FALSE(Device().TargetHasDepthStencil());
    TestDepth(kAlways);
    EXPECT_TRUE(Device().TargetHasDepthStencil()) << "switched on, depth testing makes it";
    TestsOff();
    ASSERT_TRUE(Device().SetRenderTarget(0, 0));
    EXPECT_FALSE(Device().TargetHasDepthStencil()) << "the back buffer's is its own";
    // A test already on when drawing moves to a target without storage: the draw makes it.
    TestStencilEqual(0);
    EXPECT_TRUE(Device().TargetHasDepthStencil());
    const uint32_t second = Device().CreateTexture(16, 16, 1, TextureFormat::Argb8888, true);
    ASSERT_TRUE(Device().SetRenderTarget(0, second));
    EXPECT_FALSE(Device().TargetHasDepthStencil());
    FillRect(0, 0, 64, 48, kRed);
    EXPECT_TRUE(Device().TargetHasDepthStencil());
    EXPECT_TRUE(PixelIs(ReadRect(0, 0, 16, 16), 8, 8, kRed)) << "stencil 0 passes the test";
    TestsOff();
    ASSERT_TRUE(Device().SetRenderTarget(0, 0));
    Device().ReleaseTexture(second);
    Device().ReleaseTexture(target);
}

// Each case on a new target, cleared whole before any test is on, then drawn with one test on.
TEST_F(DepthStencilStorageTest, AWholeClearBeforeTheStorageIsMadeIsWhatItStartsWith)
{
    struct Case {
        float depth;
        uint32_t stencil;
        bool stencilTest;   // else depth, less than the clear
        uint32_t reference;
        bool drawn;
    };
    const Case cases[] = {{0.75f, 0, false, 0, true},  {0.25f, 0, false, 0, false}, {2.0f, 0, false, 0, true},
                          {-1.0f, 0, false, 0, false}, {1.0f, 5, true, 5, true},    {1.0f, 5, true, 4, false},
                          {1.0f, 0x105, true, 5, true}};
    for (const Case& c : cases) {
        const uint32_t target = Device().CreateTexture(16, 16, 1, TextureFormat::Argb8888, true);
        ASSERT_NE(target, 0u);
        ASSERT_TRUE(Device().SetRenderTarget(0, target));
        Device().SetViewport(0, 0, 16, 16);
        Device().Clear(kBlack, c.depth, c.stencil, kColourDepthStencil);
        ASSERT_FALSE(Device().TargetHasDepthStencil());
        if (c.stencilTest) TestStencilEqual(c.reference);
        else TestDepth(kLess);
        FillRect(0, 0, 64, 48, kRed);
        EXPECT_TRUE(PixelIs(ReadRect(0, 0, 16, 16), 8, 8, c.drawn ? kRed : kBlack))
            << "clear depth " << c.depth << ", stencil " << c.stencil << ", reference " << c.reference;
        TestsOff();
        ASSERT_TRUE(Device().SetRenderTarget(0, 0));
        Device().ReleaseTexture(target);
    }
}

// A clear of part of the target needs the storage at once; outside it the earlier whole clear holds.
TEST_F(DepthStencilStorageTest, AClearOfPartOfTheTargetKeepsTheWholeClearOutsideIt)
{
    Device().Clear(kBlack, 1.0f, 5, kColourDepthStencil);
    Device().SetViewport(0, 0, 32, 48);
    Device().Clear(kBlack, 1.0f, 7, kStencil);
    EXPECT_TRUE(Device().TargetHasDepthStencil());
    Device().SetViewport(0, 0, 64, 48);
    TestStencilEqual(7);
    FillRect(0, 0, 64, 48, kRed);
    TestStencilEqual(5);
    FillRect(0, 0, 64, 48, kGreen);
    TestsOff();
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(PixelIs(frame, 10, 20, kRed));
    EXPECT_TRUE(PixelIs(frame, 50, 20, kGreen));
}

}  // namespace
