// The device's upkeep beside drawing: clears drawn as quads (manual clears) and the adapter check
// that turns them on, the render-state dump for the debugger, and the paced present of the
// alternate synchronisation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/frame_rate_service.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/texture_objects.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Runs on the pixel-test device and switches drawn clears on through the global runner options.
// TearDown puts those back to their defaults after the base class has finished, because an option
// left on would change how clears work in whatever test runs next.
class ManualClearTest : public pixel_test::GlDeviceTest {
protected:
    void TearDown() override
    {
        GlDeviceTest::TearDown();
        g_RunnerOptions = RunnerOptions{};
    }
};

TEST_F(ManualClearTest, ADrawnClearCoversTheViewportOnly)
{
    // Painted while manual clears are still off, so the whole target is black before the drawn
    // clear touches its 8x8 corner.
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    g_RunnerOptions.manualClears = true;
    GR_D3D_SetViewport(0, 0, 8, 8);
    // The clear takes red in the low byte, while frames read back with red in bits 16 to 23, so
    // 0xFF0000FF here is expected as 0xFFFF0000 below.
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 1);
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, 0xFFFF0000));
    // (8, 4) and (4, 8) are the first columns and rows outside the viewport, so a quad one pixel
    // too large in either direction fails here.
    EXPECT_TRUE(PixelIs(frame, 8, 4, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 4, 8, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 20, 20, 0xFF000000));
}

TEST_F(ManualClearTest, ADrawnClearPutsBackStatesAndMatricesAndLeavesTheCorrectionOn)
{
    g_RunnerOptions.manualClears = true;
    // A view that differs from the viewport: the clear must neither be confined to it nor leave
    // matrices of its own in its place.
    GR_D3D_SetView(5.0f, 7.0f, 40.0f, 30.0f, 0.0f);
    GpuStates().SetRenderState(kRsDepthTest, 0);
    Matrix before[5];
    for (int i = 0; i < 5; ++i) GR_D3D_GetMatrix(i, before[i]);
    // Switched off beforehand so that the check for true afterwards shows the clear itself turning
    // the correction on, not merely leaving it alone.
    GR_D3D_SetHalfPixel(false);
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 3);
    EXPECT_EQ(GpuStates().Depth(), 0);
    EXPECT_EQ(GpuStates().GetRenderState(kRsDepthTest), 0u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsAlphaBlending), 1u);
    EXPECT_EQ(GpuStates().GetRenderState(kRsColourWriteMask), 15u);
    EXPECT_TRUE(DeviceLayer_State().halfPixel);
    for (int i = 0; i < 5; ++i) {
        Matrix after;
        GR_D3D_GetMatrix(i, after);
        EXPECT_EQ(std::memcmp(&after, &before[i], sizeof(Matrix)), 0) << "matrix " << i;
    }
    // The clear wrote the colour over the whole default viewport.
    EXPECT_TRUE(RectIs(pixel_test::ReadFrame(), 0, 0, kWidth, kHeight, 0xFF00FF00));
}

TEST_F(ManualClearTest, ADrawnClearWithoutTheColourFlagWritesNoColour)
{
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    g_RunnerOptions.manualClears = true;
    // Flag 2 lacks the colour bit, 1, so the black of the first clear must survive everywhere even
    // though a quad colour is passed.
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 2);
    EXPECT_TRUE(RectIs(pixel_test::ReadFrame(), 0, 0, kWidth, kHeight, 0xFF000000));
}

// One adapter name with its expected outcome. `manual` is the value expected of both manualClears
// and smallBatch, which the check switches together.
struct AdapterCase {
    const char* name;
    bool vanilla;
    bool manual;
};

TEST(AdapterCheck, AnAdapterNamedIntelSwitchesToManualClears)
{
    // The name matches anywhere in the string and in either letter case. Vanilla graphics keeps
    // both options off even for a matching name, and an empty name matches nothing.
    const AdapterCase cases[] = {
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, true},
        {"INTEL HD", false, true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false},
        {"AMD Radeon", false, false},
        {"Intel(R) HD Graphics", true, false},
        {"", false, false},
    };
    for (const AdapterCase& c : cases) {
        // Reset for each case, otherwise the options set by a matching name would still be on when
        // the next name is checked.
        g_RunnerOptions = RunnerOptions{};
        g_RunnerOptions.vanillaGraphics = c.vanilla;
        Display_CheckAdapterName(c.name);
        EXPECT_EQ(g_RunnerOptions.manualClears, c.manual) << c.name;
        EXPECT_EQ(g_RunnerOptions.smallBatch, c.manual) << c.name;
    }
    g_RunnerOptions = RunnerOptions{};
}

// Changes only the reported name and inherits the rest from the null device, so start-up can be
// run without a GL context.
class NamedAdapterDevice final : public NullGraphicsDevice {
public:
    std::string AdapterName() const override { return "Intel(R) HD Graphics 4000"; }
};

TEST(AdapterCheck, GraphicsStartUpChecksTheDevicesAdapter)
{
    NamedAdapterDevice device;
    GraphicsPass_Begin();
    Graphics_Device.Install(&device);
    ASSERT_TRUE(GR_D3D_Init(32, 32, 0));
    EXPECT_TRUE(g_RunnerOptions.manualClears);
    GR_D3D_Quit();
    // The installed device is a local of this test, so it is taken out before it goes out of
    // scope, and after the layer has quit with it.
    Graphics_Device.Install(nullptr);
    GraphicsPass_Begin();
    g_RunnerOptions = RunnerOptions{};
}

TEST(RenderStateDump, WritesRenderStatesOneToThirtyFiveAsWords)
{
    GPUStateCache cache;
    cache.SetRenderState(kRsAlphaBlending, 0);
    cache.SetRenderState(kRsStencilReference, 0x12345678);
    std::vector<uint8_t> out = {0xAA};
    // The result counts states, not bytes: 35 words add 140 bytes, making 141 with the byte
    // already there.
    EXPECT_EQ(cache.WriteRenderStates(out), 35);
    ASSERT_EQ(out.size(), 1u + 35 * 4);
    // State numbers start at 1 and the words follow one leading byte, so state 1 is at offset 1
    // and state 35 at offset 137. Each word is read low byte first.
    auto word = [&out](int32_t state) {
        const size_t at = 1 + size_t(state - 1) * 4;
        return uint32_t(out[at]) | uint32_t(out[at + 1]) << 8 | uint32_t(out[at + 2]) << 16 | uint32_t(out[at + 3]) << 24;
    };
    EXPECT_EQ(out[0], 0xAA) << "appended after what was there";
    EXPECT_EQ(word(kRsFillMode), 3u);
    EXPECT_EQ(word(kRsSourceBlend), 5u);
    EXPECT_EQ(word(kRsAlphaBlending), 0u);
    EXPECT_EQ(word(kRsColourWriteMask), 15u);
    EXPECT_EQ(word(kRsStencilReference), 0x12345678u);
    EXPECT_EQ(word(kRsStencilWriteMask), 0xFFFFFFFFu);
    EXPECT_EQ(word(kRsAlphaDestBlend), 6u);
}

// A clock that moves only when waited on.
int64_t g_clock = 0;

// 50 frames a second gives the round frame time of 1,000,000 / 50 = 20,000 us.
class FixedFrameRate final : public FrameRateService {
public:
    int32_t FrameRate() override { return 50; }
    int32_t AnimationFps() override { return 50; }
};

class PacedPresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        g_clock = 100000;
        // The clock counts microseconds while the sleep takes milliseconds, hence the factor of
        // 1000. The last function moves the clock by a single microsecond, so a wait can end on an
        // exact value and the tests can compare times for equality.
        TestSleep_Install([] { return g_clock; }, [](int64_t ms) { g_clock += ms * 1000; }, [] { ++g_clock; });
        FrameRates.Install(&m_rate);
        Display_State().adapters = {AdapterRecord{}};   // 60 Hz
        DeviceSetup_State().alternateSync = true;
        DeviceSetup_State().verticalSync = true;
    }
    void TearDown() override
    {
        FrameRates.Install(nullptr);
        TestSleep_Install(nullptr, nullptr, nullptr);
        GraphicsPass_Begin();
    }
    FixedFrameRate m_rate;
};

TEST_F(PacedPresentTest, PresentsWaitForTheFrameLessNineTenthsOfARefreshAndCorrectTheirDrift)
{
    const DeviceSetupState& setup = DeviceSetup_State();
    // 20,000 us a frame at 50 frames a second; 0.9 of a 60 Hz refresh is 15,000 us.
    DeviceSetup_PacePresent();
    EXPECT_EQ(g_clock, 105000) << "the first frame waits 20,000 - 15,000";
    EXPECT_EQ(setup.lastPresent, 105000);
    EXPECT_EQ(setup.presentDrift, 0);

    g_clock += 12000;   // the frame's work took longer than its wait allows
    DeviceSetup_PacePresent();
    // 5,000 - 12,000 is below zero, so the clock stays put; the unused 20,000 - 12,000 is carried
    // as drift.
    EXPECT_EQ(g_clock, 117000) << "no wait is left";
    EXPECT_EQ(setup.presentDrift, 8000) << "12,000 us of 20,000 were used";

    g_clock += 1000;
    DeviceSetup_PacePresent();
    EXPECT_EQ(g_clock, 130000) << "20,000 - 15,000 - 1,000 + the drift of 8,000";
    // 13,000 us passed since the last present, so the drift grows by 20,000 - 13,000 = 7,000 to
    // 15,000.
    EXPECT_EQ(setup.presentDrift, 15000);

    g_clock += 60000;   // a frame three times too long
    DeviceSetup_PacePresent();
    EXPECT_EQ(g_clock, 190000);
    // Unlimited, it would be 15,000 + 20,000 - 60,000 = -25,000; one 60 Hz period, 16,666 us, is
    // the bound.
    EXPECT_EQ(setup.presentDrift, -16666) << "the drift stays within one refresh period";
}

TEST_F(PacedPresentTest, OnlyTheAlternateSynchronisationWithVerticalSyncPaces)
{
    DeviceSetup_State().verticalSync = false;
    DeviceSetup_PacePresent();
    EXPECT_EQ(g_clock, 100000);
    DeviceSetup_State().verticalSync = true;
    DeviceSetup_State().displayChangeCountdown = 1;
    DeviceSetup_PacePresent();
    EXPECT_EQ(g_clock, 100000) << "a reset is due this frame";
    // Still the starting value: neither skipped call recorded a present time.
    EXPECT_EQ(DeviceSetup_State().lastPresent, -1);
}

}  // namespace

namespace {

class MultisampleTest : public pixel_test::GlDeviceTest {
protected:
    // A white triangle whose long edge crosses pixel (10, 10) diagonally, on black.
    static uint32_t EdgePixel()
    {
        GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
        GR_D3D_SetTexture(0, kNoTexture);
        const GlVertex triangle[3] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {40, 0, 0, 0xFFFFFFFF, 0, 0},
                                      {0, 40, 0, 0xFFFFFFFF, 0, 0}};
        pixel_test::Device().DrawPrimitives(GlPrimitive::Triangles, triangle, 3);
        // The long edge is the line x + y = 40, which passes through the centre of pixel (19, 20)
        // at (19.5, 20.5). White on black makes the channels equal, so the low byte alone shows
        // the coverage from 0 to 255.
        return pixel_test::ReadRect(19, 20, 1, 1).pixels[0] & 0xFF;
    }
};

TEST_F(MultisampleTest, TheSupportMaskNamesTheSampleCountsTheDeviceTakes)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Sample counts are powers of two, so each doubles as its own bit: a maximum of 8 gives 2 | 4
    // | 8 = 14.
    uint32_t expected = 0;
    for (uint32_t samples : {2u, 4u, 8u, 16u})
        if (GLint(samples) <= maxSamples) expected |= samples;
    EXPECT_EQ(DeviceSetup_State().multisampleSupport, expected);
    EXPECT_EQ(pixel_test::Device().Samples(), 0) << "start-up makes no multisampled back buffer";
}

TEST_F(MultisampleTest, AResetWithAnOfferedLevelSmoothsEdgesAndTheFrameCanStillBeRead)
{
    const uint32_t support = DeviceSetup_State().multisampleSupport;
    if ((support & 4) == 0) GTEST_SKIP() << "the device offers no 4-sample back buffer";
    const uint32_t hard = EdgePixel();
    EXPECT_TRUE(hard == 0 || hard == 0xFF) << "without multisampling a pixel is in or out: " << hard;
    // The frame is ended before the reset and a new one begun after it, since the reset replaces
    // the back buffer being drawn to.
    pixel_test::Device().EndFrame(false);
    Display_SetAntialias(4);
    ASSERT_TRUE(GR_D3D_ResetDevice());
    EXPECT_EQ(pixel_test::Device().Samples(), 4);
    ASSERT_TRUE(pixel_test::Device().BeginFrame());
    const uint32_t smooth = EdgePixel();
    EXPECT_GT(smooth, 0u);
    EXPECT_LT(smooth, 0xFFu) << "the edge pixel is partly covered";
    // (2, 2) lies well inside the triangle, so its samples are all covered and it must read back
    // as full white.
    EXPECT_TRUE(PixelIs(pixel_test::ReadFrame(), 2, 2, 0xFFFFFFFF));
}

TEST_F(MultisampleTest, ALevelTheDeviceDoesNotOfferResetsWithout)
{
    DeviceSetup_State().multisampleSupport = 2;   // as a device offering 2 samples only
    Display_SetAntialias(8);
    // The requested level is stored at once, without a look at the support mask; the reset is what
    // drops it to 0, as 8 is not in a mask of 2.
    EXPECT_EQ(DeviceSetup_State().multisample, 8);
    pixel_test::Device().EndFrame(false);
    ASSERT_TRUE(GR_D3D_ResetDevice());
    EXPECT_EQ(DeviceSetup_State().multisample, 0);
    EXPECT_EQ(pixel_test::Device().Samples(), 0);
    Display_SetAntialias(3);
    EXPECT_EQ(DeviceSetup_State().multisample, 0) << "3 is no level";
}

}  // namespace
