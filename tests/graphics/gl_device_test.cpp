// The GL device offscreen: start-up, clears limited to the viewport, colours as the device layer
// gives them, read-backs counted from the top, frames presented, and a reset to another size.
#include <gtest/gtest.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's count of the bytes allocated through it and not freed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/runner_options.h"
#include "graphics/gl/gl_calls.h"
#include "graphics/device_layer.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/null/null_graphics_device.h"

namespace {

using pixel_test::Device;
using pixel_test::PixelIs;
using pixel_test::ReadFrame;
using pixel_test::RectIs;

// Script colours: 0x00BBGGRR with the clear alpha in the top byte.
constexpr uint32_t kScriptRed = 0xFF0000FF;
constexpr uint32_t kScriptGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kBlue = 0xFF0000FF;

// The bytes the process has allocated and not freed (the driver's texture storage among them).
size_t LiveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}

namespace pixel_test_unmap {
PFNGLUNMAPBUFFERPROC real = nullptr;
}

// Two triangles covering the pixel rectangle [left, right) x [top, bottom) of the default view.
void FillRect(float left, float top, float right, float bottom, uint32_t colour)
{
    const GlVertex quad[6] = {{left, top, 0, colour, 0, 0},     {right, top, 0, colour, 0, 0},
                              {left, bottom, 0, colour, 0, 0},  {right, top, 0, colour, 0, 0},
                              {right, bottom, 0, colour, 0, 0}, {left, bottom, 0, colour, 0, 0}};
    GraphicsFlush();
    Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
}

class GlDeviceFrameTest : public pixel_test::GlDeviceTest {};

TEST_F(GlDeviceFrameTest, StartUpMakesTheBackBufferAtTheWindowSizeClearedToOpaqueBlack)
{
    EXPECT_EQ(Device().BackBufferWidth(), kWidth);
    EXPECT_EQ(Device().BackBufferHeight(), kHeight);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, kWidth, kHeight, 0x00000000));
    const int32_t* viewport = DeviceLayer_State().viewport;
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);
}

TEST_F(GlDeviceFrameTest, AClearUnderASmallViewportLeavesTheRestOfTheTarget)
{
    GR_D3D_Clear(kScriptRed, 1.0f, 0, 1);
    GR_D3D_SetViewport(0, 0, 8, 8);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, kGreen));
    EXPECT_TRUE(PixelIs(frame, 8, 0, kRed));
    EXPECT_TRUE(PixelIs(frame, 0, 8, kRed));
    EXPECT_TRUE(PixelIs(frame, 20, 20, kRed));
}

TEST_F(GlDeviceFrameTest, AViewportAwayFromTheCornerIsCountedFromTheTop)
{
    GR_D3D_Clear(kScriptRed, 1.0f, 0, 1);
    GR_D3D_SetViewport(10, 2, 4, 3);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 10, 2, 14, 5, kGreen));
    EXPECT_TRUE(PixelIs(frame, 9, 2, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 1, kRed));
    EXPECT_TRUE(PixelIs(frame, 14, 4, kRed));
    EXPECT_TRUE(PixelIs(frame, 10, 5, kRed));
}

TEST_F(GlDeviceFrameTest, ClearColoursSwapRedAndBlueAndKeepTheirAlpha)
{
    struct Case {
        uint32_t script;
        uint32_t device;
    };
    const Case cases[] = {
        {0xFF0000FF, 0xFFFF0000}, {0xFFFF0000, 0xFF0000FF}, {0x80123456, 0x80563412}, {0x00FFFFFF, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        GR_D3D_Clear(c.script, 1.0f, 0, 1);
        EXPECT_TRUE(PixelIs(ReadFrame(), 5, 5, c.device)) << pixel_test::Hex(c.script);
    }
}

TEST_F(GlDeviceFrameTest, ClearsDoNothingWithoutFlagsOrOutsideAFrame)
{
    GR_D3D_Clear(kScriptRed, 1.0f, 0, 1);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 0);
    EXPECT_TRUE(PixelIs(ReadFrame(), 3, 3, kRed));
    Device().EndFrame(false);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1);
    EXPECT_TRUE(PixelIs(ReadFrame(), 3, 3, kRed));
}

TEST_F(GlDeviceFrameTest, AClearWritesEveryChannelWhateverTheColourWriteMask)
{
    GR_D3D_SetColourWriteEnable(false, false, false, false);
    GraphicsFlush();
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1);
    EXPECT_TRUE(PixelIs(ReadFrame(), 3, 3, kGreen));
    // The mask still holds for drawing after the clear.
    FillRect(0, 0, 8, 8, kRed);
    EXPECT_TRUE(PixelIs(ReadFrame(), 3, 3, kGreen));
}

TEST_F(GlDeviceFrameTest, ARectangleInTheDefaultViewCoversExactlyItsPixelsCountedFromTheTop)
{
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
    FillRect(2, 1, 12, 6, kBlue);
    const pixel_test::Frame frame = ReadFrame();
    EXPECT_TRUE(RectIs(frame, 2, 1, 12, 6, kBlue));
    EXPECT_TRUE(PixelIs(frame, 1, 1, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 12, 1, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 2, 0, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 2, 6, 0xFF000000));
    EXPECT_TRUE(PixelIs(frame, 2, kHeight - 2, 0xFF000000));
}

// GL's unmap that answers false: the buffer's store was lost while it was written.
GLboolean LostUnmap(GLenum target)
{
    pixel_test_unmap::real(target);
    return GL_FALSE;
}

TEST_F(GlDeviceFrameTest, VerticesLostOnTheDeviceAreReportedAndNotDrawn)
{
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 1);
    ErrorVariables_Clear();
    TestErrorHost_Install();
    pixel_test_unmap::real = GlFunctions_Get().glUnmapBuffer;
    GlFunctions_Get().glUnmapBuffer = LostUnmap;
    FillRect(2, 1, 12, 6, kBlue);
    GlFunctions_Get().glUnmapBuffer = pixel_test_unmap::real;
    EXPECT_NE(Error_LastText().find("Error: Could not unlock vertex buffer"), std::string::npos) << Error_LastText();
    EXPECT_TRUE(RectIs(ReadFrame(), 2, 1, 12, 6, 0xFF000000)) << "the lost batch is not drawn";
    // The next batch is written to fresh storage and drawn.
    FillRect(2, 1, 12, 6, kBlue);
    EXPECT_TRUE(RectIs(ReadFrame(), 2, 1, 12, 6, kBlue));
    TestErrorHost_Remove();
    ErrorVariables_Clear();
}

TEST_F(GlDeviceFrameTest, OnlyAPresentingFrameEndIsPresented)
{
    const int32_t before = Device().FramesPresented();
    ASSERT_TRUE(End_Frame(false));
    ASSERT_TRUE(Start_Frame());
    EXPECT_EQ(Device().FramesPresented(), before);
    ASSERT_TRUE(End_Frame(true));
    EXPECT_EQ(Device().FramesPresented(), before + 1);
    EXPECT_FALSE(Device().InScene());
}

TEST_F(GlDeviceFrameTest, AResetMakesTheBackBufferAtTheRequestedSizeAndGivesItTheScreen)
{
    DeviceSetup_RequestSize(40, 30);
    DeviceSetup_State().displayChangeCountdown = 1;
    DeviceSetup_FrameTick();
    EXPECT_EQ(DeviceSetup_State().displayChangeCountdown, 0);
    EXPECT_EQ(Device().BackBufferWidth(), 40);
    EXPECT_EQ(Device().BackBufferHeight(), 30);
    EXPECT_EQ(DeviceSetup_State().screenWidth, 40);
    EXPECT_EQ(DeviceSetup_State().screenHeight, 30);
    EXPECT_EQ(DeviceSetup_State().pendingWidth, -1);
    EXPECT_EQ(DeviceLayer_State().viewport[2], 40);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1);
    const pixel_test::Frame frame = ReadFrame();
    ASSERT_EQ(frame.width, 40);
    EXPECT_TRUE(RectIs(frame, 0, 0, 40, 30, kGreen));
    uint32_t outside = 0;
    EXPECT_FALSE(Device().ReadPixels(39, 29, 2, 1, &outside));
}

TEST_F(GlDeviceFrameTest, AResetSendsEveryStateAgain)
{
    GR_D3D_SetZWriteEnable(false);
    GraphicsFlush();
    const uint64_t before = GlCalls().calls;
    ASSERT_TRUE(GR_D3D_Reset());
    EXPECT_GT(GlCalls().calls - before, uint64_t(kRenderStateCount));
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    EXPECT_EQ(depthWrite, GL_FALSE);
}

TEST(GlDeviceStartUpTest, StartUpNamesTheGlVersionAndRendererOnTheConsole)
{
    static std::vector<std::string> lines;
    lines.clear();
    TestConsoleSink_Install([](const char* text) { lines.emplace_back(text); });
    GraphicsPass_Begin();
    Graphics_Device.Install(&Device());
    const bool made = GR_D3D_Init(16, 16, 0);
    TestConsoleSink_Install(nullptr);
    Device().Quit();
    Graphics_Device.Install(nullptr);
    GraphicsPass_Begin();
    ASSERT_TRUE(made);
    // "OpenGL <version>, <renderer>"
    bool named = false;
    for (const std::string& line : lines)
        named = named || ((line.rfind("OpenGL 3.3", 0) == 0 || line.rfind("OpenGL 4.", 0) == 0) &&
                          line.find(", ") != std::string::npos);
    EXPECT_TRUE(named);
}

}  // namespace

namespace {

TEST_F(GlDeviceFrameTest, BadSizesAreRefusedAndLeaveTheDeviceAsItWas)
{
    EXPECT_FALSE(Device().ResetDevice(DevicePresentation{.width = 0, .height = 10}));
    EXPECT_FALSE(Device().ResetDevice(DevicePresentation{.width = 10, .height = -3}));
    EXPECT_EQ(Device().BackBufferWidth(), kWidth);
    uint32_t pixel = 0;
    EXPECT_FALSE(Device().ReadPixels(-1, 0, 1, 1, &pixel));
    EXPECT_FALSE(Device().ReadPixels(0, 0, 0, 1, &pixel));
    EXPECT_FALSE(Device().ReadPixels(kWidth, 0, 1, 1, &pixel));
    EXPECT_FALSE(Device().ReadPixels(0, 0, 1, 1, nullptr));
    // A view of no size projects with the identity; nothing divides by zero.
    GR_D3D_SetView(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    GR_D3D_Clear(kScriptGreen, 1.0f, 0, 1 | 8);
    EXPECT_TRUE(PixelIs(ReadFrame(), 0, 0, kGreen));
}

TEST(GlDeviceBadStartTest, ADeviceOfNoSizeIsNotMadeAndTheNextStartWorks)
{
    GraphicsPass_Begin();
    Graphics_Device.Install(&Device());
    EXPECT_FALSE(GR_D3D_Init(0, 0, 0));
    EXPECT_FALSE(Device().IsInitialised());
    EXPECT_FALSE(Start_Frame());
    EXPECT_FALSE(End_Frame(true));
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 1);
    // The next start works on the context that was kept.
    EXPECT_TRUE(GR_D3D_Init(8, 8, 0));
    Device().Quit();
    Graphics_Device.Install(nullptr);
    GraphicsPass_Begin();
}

// A device that cannot be made says why and ends the process with -1; a size of nothing is refused
// without either.
TEST(GlDeviceBadStartTest, ADeviceThatCannotBeMadeEndsTheProcessWithMinusOne)
{
    class RefusingDevice final : public NullGraphicsDevice {
    public:
        bool Init(const DevicePresentation&) override { return false; }
    };
    static std::vector<int> exits;
    exits.clear();
    GraphicsPass_Begin();
    RefusingDevice refusing;
    Graphics_Device.Install(&refusing);
    TestProcessExit_Install([](int code) { exits.push_back(code); });
    // Headless: the text is printed, never shown in a box that waits for a click.
    const bool wasHeadless = g_RunnerOptions.headless;
    g_RunnerOptions.headless = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GR_D3D_Init(16, 16, 0));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(exits, std::vector<int>{-1});
    EXPECT_NE(said.find("Failed to create Direct3D Device. Please check that your drivers are up-to-date."),
              std::string::npos)
        << said;
    exits.clear();
    EXPECT_FALSE(GR_D3D_Init(0, 16, 0));
    EXPECT_TRUE(exits.empty()) << "a size of nothing is not the device's failure";
    g_RunnerOptions.headless = wasHeadless;
    TestProcessExit_Install(nullptr);
    Graphics_Device.Install(nullptr);
    GraphicsPass_Begin();
}

}  // namespace

// The driver keeps a deleted texture's storage while frames it is drawing read it; a large texture
// released is waited for so that its storage goes at once, a small one is not.
TEST_F(GlDeviceFrameTest, ReleasingALargeTextureWaitsForTheDrawingUnderWayAndASmallOneDoesNot)
{
    struct Case {
        int32_t width, height;
        TextureFormat format;
        bool renderTarget;
        uint64_t waits;
    } cases[] = {
        {1024, 1024, TextureFormat::Argb8888, false, 1}, {512, 512, TextureFormat::Argb8888, true, 1},
        {256, 256, TextureFormat::Argb8888, false, 0},   {512, 512, TextureFormat::Argb4444, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const uint32_t texture = Device().CreateTexture(c.width, c.height, 1, c.format, c.renderTarget);
        ASSERT_NE(texture, 0u);
        const std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
        if (c.format == TextureFormat::Argb8888) {
            ASSERT_TRUE(Device().WriteTexture(texture, 0, 0, 0, 16, 16, reinterpret_cast<const uint8_t*>(white.data()), 64));
        }
        Device().BindTexture(0, texture);
        const GlVertex quad[3] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {16, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 16, 0, 0xFFFFFFFF, 0, 1}};
        Device().DrawPrimitives(GlPrimitive::Triangles, quad, 3);
        const uint64_t before = Device().ReleasesWaitedFor();
        Device().ReleaseTexture(texture);
        EXPECT_EQ(Device().ReleasesWaitedFor() - before, c.waits);
    }
}

// The software rasteriser keeps the frames it drew (its scenes) with the textures they read until it
// takes each up again: a large texture drawn into several targets in a row, then released, has its
// storage given back when asked, and the frame's targets and pixels are as they were.
TEST_F(GlDeviceFrameTest, ALargeTextureDrawnAcrossTargetsHasItsStorageGivenBackWhenAsked)
{
    constexpr int32_t kSide = 2048;
    constexpr size_t kBytes = size_t(kSide) * kSide * 4;
    constexpr int kDraws = 32;
    // A run makes the scenes it sends that the rasteriser did not have yet, and they stay: one run
    // first, so that what the measured one gives back is not offset by what it makes.
    const uint32_t earlier = Device().CreateTexture(kSide, kSide, 1, TextureFormat::Argb8888, false);
    ASSERT_NE(earlier, 0u);
    Device().ReleaseTexture(earlier);
    Device().GiveBackReleasedStorage();
    const uint32_t page = Device().CreateTexture(kSide, kSide, 1, TextureFormat::Argb8888, false);
    ASSERT_NE(page, 0u);
    const std::vector<uint32_t> white(size_t(kSide) * kSide, 0xFFFFFFFF);
    ASSERT_TRUE(Device().WriteTexture(page, 0, 0, 0, kSide, kSide, reinterpret_cast<const uint8_t*>(white.data()),
                                      size_t(kSide) * 4));
    const uint32_t targets[2] = {Device().CreateTexture(16, 16, 1, TextureFormat::Argb8888, true),
                                 Device().CreateTexture(16, 16, 1, TextureFormat::Argb8888, true)};
    ASSERT_NE(targets[0], 0u);
    ASSERT_NE(targets[1], 0u);
    const GlVertex quad[3] = {{0, 0, 0, 0xFFFFFFFF, 0, 0}, {16, 0, 0, 0xFFFFFFFF, 1, 0}, {0, 16, 0, 0xFFFFFFFF, 0, 1}};
    for (int draw = 0; draw < kDraws; ++draw) {
        ASSERT_TRUE(Device().SetRenderTarget(0, targets[draw % 2]));
        Device().BindTexture(0, page);
        Device().DrawPrimitives(GlPrimitive::Triangles, quad, 3);
    }
    ASSERT_TRUE(Device().SetRenderTarget(0, 0));
    Device().BindTexture(0, 0);
    FillRect(0, 0, float(kWidth), float(kHeight), kBlue);
    const pixel_test::Frame before = ReadFrame();

    const size_t held = LiveHeapBytes();
    Device().ReleaseTexture(page);
    const uint64_t runs = Device().DeletedStorageRuns();
    Device().GiveBackReleasedStorage();
    const size_t after = LiveHeapBytes();
    EXPECT_EQ(Device().DeletedStorageRuns(), runs + 1);
    // The page's storage went (what the run itself makes is far less).
    EXPECT_GE(held > after ? held - after : 0, kBytes / 2) << "held " << held << ", after " << after;

    // Nothing more to give back: no second run.
    Device().GiveBackReleasedStorage();
    EXPECT_EQ(Device().DeletedStorageRuns(), runs + 1);
    EXPECT_TRUE(pixel_test::SameFrames(ReadFrame(), before));
    // Drawing goes on into the back buffer, with the device's own program.
    FillRect(8, 8, 24, 24, kRed);
    const pixel_test::Frame drawn = ReadFrame();
    EXPECT_TRUE(PixelIs(drawn, 10, 10, kRed));
    EXPECT_TRUE(PixelIs(drawn, 40, 40, kBlue));
    Device().ReleaseTexture(targets[0]);
    Device().ReleaseTexture(targets[1]);
}
