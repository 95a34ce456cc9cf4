// Surfaces and the render-target stack, on the GL device: creation, resizing and freeing, drawing
// into a surface and drawing it, the limits of both stacks, what a target change saves and puts
// back, and the device reset that frees every surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "graphics/camera_manager.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gui_pass.h"
#include "graphics/null/null_graphics_device.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/surface.h"
#include "graphics/surface_render_targets.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"

namespace {

using pixel_test::PixelIs;
using pixel_test::RectIs;

// Black has the same value in both byte orders, so it serves for the clears as well as for the
// pixels read back.
constexpr uint32_t kOpaqueBlack = 0xFF000000;
constexpr uint32_t kOpaqueRed = 0xFFFF0000;     // as read back, 0xAARRGGBB
constexpr uint32_t kScriptRed = 0xFF0000FF;     // a clear colour: alpha on top, then blue, green, red

// The application surface's id and cached size live in the global game state, which outlasts a
// test. The fixtures call this before and after each test, so that a surface made by one test is
// not taken for the application surface in the next.
void ResetApplicationSurface()
{
    GameState_Get().applicationSurface = kNoApplicationSurface;
    GameState_Get().applicationSurfaceWidth = -1;
    GameState_Get().applicationSurfaceHeight = -1;
}

// Runs a test with an error host that records, in a run that shows no dialogs.
class ErrorsRecorded {
public:
    // The core pass is begun before the host is installed, and the destructor undoes the steps in
    // reverse order.
    ErrorsRecorded()
    {
        CorePass_Begin();
        TestErrorHost_Install();
        g_RunnerOptions.headless = true;
        g_RunnerOptions.showErrorDialogs = false;
    }
    ~ErrorsRecorded()
    {
        // The options go back to their defaults as a whole, not to the values they had before the
        // test.
        g_RunnerOptions = RunnerOptions{};
        TestErrorHost_Remove();
        CorePass_End();
    }
};

// Adds error recording and a clean application surface to the GL fixture. Surface ids are expected
// to start at 0 in each test, and several tests name them by number.
class SurfaceTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        ResetApplicationSurface();
        GlDeviceTest::SetUp();
    }
    void TearDown() override
    {
        // The device goes first, while the application surface's id is still set, and the id and
        // the cached size are cleared after it.
        GlDeviceTest::TearDown();
        ResetApplicationSurface();
    }

    // The whole surface as the device holds it.
    static pixel_test::Frame ReadSurface(int32_t id)
    {
        // The id must name a surface that exists, since its record is read at once for the frame's
        // size. The pixels are reached in steps: surface id, entry in the texture table, texture
        // handle, and last the device's own texture.
        const SurfaceRecord* record = Surface_Find(id);
        pixel_test::Frame frame{record->width, record->height,
                                std::vector<uint32_t>(size_t(record->width) * size_t(record->height))};
        const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(record->texture));
        // An ASSERT cannot be used in a function that returns a value, so the check is an EXPECT
        // followed by an if. With no texture the frame stays all zero.
        EXPECT_NE(texture, nullptr);
        if (texture) {
            EXPECT_TRUE(pixel_test::Device().ReadTexture(texture->deviceTexture, 0, 0, record->width, record->height,
                                                         frame.pixels.data()));
        }
        return frame;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so errors raised while
    // the device starts or stops are recorded too.
    ErrorsRecorded m_errors;
};

TEST_F(SurfaceTest, IdsComeFromACounterThatNeverGoesBackAndResizeKeepsTheId)
{
    // A third argument of -1 asks for a new surface with the next id.
    const int32_t first = Surface_Create(16, 16, -1);
    const int32_t second = Surface_Create(20, 10, -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Surface_GetWidth(second), 20);
    EXPECT_EQ(Surface_GetHeight(second), 10);
    // Render targets keep the size they were asked for.
    const GRTexture* texture = GRTexture_Get(Texture_GetDeviceTexture(Surface_GetTexture(second)));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->renderTarget);
    EXPECT_EQ(texture->width, 20);

    // Kept from before the resize, which frees the surface's texture and makes another in the new
    // size.
    const int32_t oldTexture = Surface_GetTexture(first);
    ASSERT_TRUE(Surface_Resize(first, 40, 24));
    EXPECT_TRUE(Surface_Exists(first));
    EXPECT_EQ(Surface_GetWidth(first), 40);
    EXPECT_EQ(Surface_GetHeight(first), 24);
    // The freed entry is the first free one, so the new texture takes it again.
    EXPECT_EQ(Surface_GetTexture(first), oldTexture);
    EXPECT_FALSE(Surface_Resize(7, 8, 8));

    Surface_Free(first, false);
    Surface_Free(second, false);
    EXPECT_FALSE(Surface_Exists(first));
    EXPECT_FALSE(Surface_Exists(second));
    EXPECT_FALSE(Texture_Exists(oldTexture));
    // A freed surface answers -1 for its size and texture. The application surface is the
    // exception: its cached size outlives it.
    EXPECT_EQ(Surface_GetWidth(first), -1);
    EXPECT_EQ(Surface_GetTexture(first), -1);
    // Ids 0 and 1 are free again, yet the next surface gets 2, so an id kept after its surface was
    // freed does not come to name another one.
    EXPECT_EQ(Surface_Create(8, 8, -1), 2);
    // An id of 0 or more names a surface that must exist.
    EXPECT_EQ(Surface_Create(8, 8, 5), -1);
}

// A size the device cannot make gives no surface: -1, nothing left in the surface table nor in the
// texture table, and the next surface is made as usual.
TEST_F(SurfaceTest, ASizeTheDeviceCannotMakeGivesNoSurface)
{
    struct Size { int32_t width, height; };
    // The last size has a small area but an extreme side: 2147483647 x 1 pixels still fit in 32
    // bits, while four bytes for each of them do not.
    const Size sizes[] = {{-1, -1}, {0, 0}, {100000, 100000}, {INT32_MAX, 1}};
    // Names the entry the next texture would take, without making it exist. A failed create that
    // left its texture behind would have put it there.
    const int32_t freeEntry = Texture_AllocEntry();
    const size_t surfaces = Surfaces_State().table.size();
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        EXPECT_EQ(Surface_Create(size.width, size.height, -1), -1);
        EXPECT_EQ(Surfaces_State().table.size(), surfaces);
        EXPECT_FALSE(Texture_Exists(freeEntry));
    }
    const int32_t made = Surface_Create(8, 8, -1);
    ASSERT_GE(made, 0);
    EXPECT_EQ(Surface_GetWidth(made), 8);
    // A resize to a size that cannot be made loses the surface as a failed create does.
    EXPECT_FALSE(Surface_Resize(made, 0, 0));
    EXPECT_FALSE(Surface_Exists(made));
}

TEST_F(SurfaceTest, ARedSurfaceDrawnAtEightEightCoversExactlyItsSixteenPixels)
{
    const int32_t id = Surface_Create(16, 16, -1);
    ASSERT_GE(id, 0);
    // The screen is cleared to 0 first, so that a red clear that missed the surface would show in
    // the check of the whole frame below.
    GR_D3D_Clear(0, 1.0f, 0, 7);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    GR_D3D_Clear(kScriptRed, 1.0f, 0, 7);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_TRUE(RectIs(ReadSurface(id), 0, 0, 16, 16, kOpaqueRed));
    // The clear went into the surface, not the screen.
    EXPECT_TRUE(RectIs(pixel_test::ReadFrame(), 0, 0, kWidth, kHeight, 0));

    // Opaque black differs from both the red and the earlier 0, so the pixels around the surface
    // have a value of their own to be checked against.
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    ASSERT_TRUE(Surface_Draw(id, 8.0f, 8.0f));
    // The surface's quad waits in the batcher until it is flushed; the frame must not be read
    // before that.
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // Sixteen pixels from 8 on are 8 to 23, so 7 and 24 are the nearest ones outside. RectIs takes
    // its right and bottom edges as the first pixels past the area.
    EXPECT_TRUE(PixelIs(frame, 8, 8, kOpaqueRed));
    EXPECT_TRUE(PixelIs(frame, 23, 23, kOpaqueRed));
    EXPECT_TRUE(PixelIs(frame, 7, 7, kOpaqueBlack));
    EXPECT_TRUE(PixelIs(frame, 24, 24, kOpaqueBlack));
    EXPECT_TRUE(RectIs(frame, 8, 8, 24, 24, kOpaqueRed));
}

TEST_F(SurfaceTest, DrawingIntoASurfaceUsesItsOwnViewAndViewport)
{
    // Width and height differ, so a view or viewport with the two swapped would be noticed.
    const int32_t id = Surface_Create(32, 16, -1);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    EXPECT_EQ(DeviceLayer_State().viewport[2], 32);
    EXPECT_EQ(DeviceLayer_State().viewport[3], 16);
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    // A quad from (4, 2) to (12, 6) in the surface's own coordinates.
    const GRTextureHandle none = kNoTexture;
    // With no texture on stage 0 the quad shows its vertex colour. Pure green reads the same
    // whichever way round red and blue are stored.
    GR_D3D_SetTexture(0, none);
    const GlVertex quad[6] = {{4, 2, 0, 0xFF00FF00, 0, 0}, {12, 2, 0, 0xFF00FF00, 0, 0}, {4, 6, 0, 0xFF00FF00, 0, 0},
                              {12, 2, 0, 0xFF00FF00, 0, 0}, {12, 6, 0, 0xFF00FF00, 0, 0}, {4, 6, 0, 0xFF00FF00, 0, 0}};
    // Goes straight to the device and not through the batcher, so no flush is needed before the
    // target is reset.
    pixel_test::Device().DrawPrimitives(GlPrimitive::Triangles, quad, 6);
    ASSERT_TRUE(Surface_ResetTarget());
    const pixel_test::Frame surface = ReadSurface(id);
    // The quad lies in the upper half on purpose: a surface stored upside down would have it in
    // rows 10 to 13 instead of 2 to 5.
    EXPECT_TRUE(RectIs(surface, 4, 2, 12, 6, 0xFF00FF00));
    EXPECT_TRUE(PixelIs(surface, 3, 2, kOpaqueBlack));
    EXPECT_TRUE(PixelIs(surface, 12, 5, kOpaqueBlack));
    EXPECT_TRUE(PixelIs(surface, 4, 6, kOpaqueBlack));
    EXPECT_EQ(DeviceLayer_State().viewport[2], kWidth);
    EXPECT_EQ(DeviceLayer_State().viewport[3], kHeight);
}

TEST_F(SurfaceTest, TheNinthNestedTargetIsRefusedWithTheMessageAndEightResetsReturnToTheScreen)
{
    const int32_t id = Surface_Create(8, 8, -1);
    EXPECT_FALSE(Surface_ResetTarget()) << "nothing was pushed";
    // The same surface may be pushed again and again: the limit counts calls, not different
    // surfaces.
    for (int level = 1; level <= 8; ++level) ASSERT_TRUE(Surface_SetTarget(0, id)) << "level " << level;
    // Checked before the ninth call, so that the message below can have come from that call alone.
    EXPECT_FALSE(Error_Occurred());
    EXPECT_FALSE(Surface_SetTarget(0, id));
    EXPECT_EQ(Error_LastText(),
              "surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
    EXPECT_FALSE(ErrorState_Get().endedByError) << "the message does not abort";
    // A target change pushes on two stacks, that of the render targets and that of the surfaces. A
    // refused call must leave both at eight, or the resets would no longer match.
    EXPECT_EQ(RenderTargets_State().depth, 8);
    EXPECT_EQ(Surfaces_State().stack.size(), 8u);
    for (int level = 1; level <= 8; ++level) ASSERT_TRUE(Surface_ResetTarget()) << "reset " << level;
    EXPECT_FALSE(Surface_ResetTarget());
    EXPECT_EQ(pixel_test::Device().RenderTarget(0), 0u) << "the back buffer is the target again";
    // In the surfaces' own bookkeeping -1 stands for the screen.
    EXPECT_EQ(Surfaces_State().currentTargets[0], -1);
}

TEST_F(SurfaceTest, ATargetChangePutsBackTheViewTruncatedAndTheViewport)
{
    const int32_t id = Surface_Create(16, 16, -1);
    GR_D3D_SetViewport(2, 3, 50, 40);
    // The fractions tell truncation from rounding: 10.7 comes back as 10, where rounding would
    // give 11.
    GR_D3D_SetView(10.7f, 20.2f, 50.0f, 40.0f, 0.0f);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    // While the surface is the target, the view starts at its corner and has its size, whatever
    // the view was before.
    EXPECT_EQ(DeviceLayer_State().viewArea[0], 0.0f);
    EXPECT_EQ(DeviceLayer_State().viewArea[2], 16.0f);
    EXPECT_EQ(Surfaces_State().currentTargets[0], id);
    ASSERT_TRUE(Surface_ResetTarget());
    const DeviceLayerState& layer = DeviceLayer_State();
    EXPECT_EQ(layer.viewArea[0], 10.0f);
    EXPECT_EQ(layer.viewArea[1], 20.0f);
    EXPECT_EQ(layer.viewArea[2], 50.0f);
    const int32_t viewport[4] = {layer.viewport[0], layer.viewport[1], layer.viewport[2], layer.viewport[3]};
    EXPECT_EQ(viewport[0], 2);
    EXPECT_EQ(viewport[1], 3);
    EXPECT_EQ(viewport[2], 50);
    EXPECT_EQ(viewport[3], 40);
}

TEST_F(SurfaceTest, InCameraModeTheDefaultCameraTakesTheSurfacesViewAndTheSavedOne)
{
    // In camera mode the view is kept in the default camera, so this test reads the camera where
    // the one before reads the device layer.
    Camera_SetMode(true);
    Camera_CreateDefault();
    const CViewCamera* camera = Cameras().GetCamera(CameraState_Get().defaultCameraId);
    ASSERT_NE(camera, nullptr);
    const int32_t id = Surface_Create(16, 8, -1);
    // Sets the view that the target change has to save; the fractions are there to be cut off.
    View_ApplyDefaultCamera(10.7f, 20.2f, 50.0f, 40.0f, 0.0f);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    EXPECT_EQ(camera->viewX, 0.0f);
    EXPECT_EQ(camera->viewWidth, 16.0f);
    EXPECT_EQ(camera->viewHeight, 8.0f);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(camera->viewX, 10.0f) << "the saved view, truncated";
    EXPECT_EQ(camera->viewY, 20.0f);
    EXPECT_EQ(camera->viewWidth, 50.0f);
}

TEST_F(SurfaceTest, DuringTheGuiPassAResetPutsBackTheGuiViewport)
{
    const int32_t id = Surface_Create(16, 16, -1);
    struct Case {
        bool guiPass;
        int32_t viewport[4];
    };
    // Both cases start from the same viewport and differ in the flag alone. Outside the GUI pass
    // the saved 2, 3, 50, 40 comes back; inside it the viewport of the whole window does.
    for (const Case& c : {Case{false, {2, 3, 50, 40}}, Case{true, {0, 0, kWidth, kHeight}}}) {
        Gui_State().inGuiPass = c.guiPass;
        GR_D3D_SetViewport(2, 3, 50, 40);
        ASSERT_TRUE(Surface_SetTarget(0, id));
        ASSERT_TRUE(Surface_ResetTarget());
        const int32_t* viewport = DeviceLayer_State().viewport;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(viewport[i], c.viewport[i]) << "GUI pass " << c.guiPass << ", " << i;
    }
    // The flag is global state, so it is put back before the fixture is torn down.
    Gui_State().inGuiPass = false;
}

TEST_F(SurfaceTest, FreeingTheCurrentTargetResetsTheTargetFirst)
{
    const int32_t outer = Surface_Create(8, 8, -1);
    const int32_t inner = Surface_Create(8, 8, -1);
    ASSERT_TRUE(Surface_SetTarget(0, outer));
    ASSERT_TRUE(Surface_SetTarget(0, inner));
    // The inner surface is the current target, so freeing it pops one level by itself: the depth
    // goes from 2 to 1 and the outer surface is the target again.
    Surface_Free(inner, false);
    EXPECT_FALSE(Surface_Exists(inner));
    EXPECT_EQ(Surfaces_State().currentTargets[0], outer);
    EXPECT_EQ(RenderTargets_State().depth, 1);
    const GRTexture* outerTexture = GRTexture_Get(Texture_GetDeviceTexture(Surface_GetTexture(outer)));
    ASSERT_NE(outerTexture, nullptr);
    // The device is asked as well, since the bookkeeping could be right while the device still
    // draws into the freed texture.
    EXPECT_EQ(pixel_test::Device().RenderTarget(0), outerTexture->deviceTexture);
    // One reset is enough here, because the free has already used up the other level.
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(pixel_test::Device().RenderTarget(0), 0u);
}

TEST_F(SurfaceTest, OtherSlotsPushNoFrameAndComeBackOnlyWithASlotZeroReset)
{
    const int32_t screenSized = Surface_Create(kWidth, kHeight, -1);
    const int32_t extra = Surface_Create(kWidth, kHeight, -1);
    ASSERT_TRUE(Surface_SetTarget(1, extra));
    EXPECT_TRUE(Surfaces_State().stack.empty());
    EXPECT_EQ(RenderTargets_State().depth, 0);
    EXPECT_EQ(Surfaces_State().currentTargets[1], extra);
    EXPECT_FALSE(Surface_ResetTarget()) << "slot 1 saved nothing to go back to";

    // Setting slot 0 saves the other slots with it, so slot 1 is saved here holding `extra`. The
    // change of slot 1 on the next line is then undone by the reset.
    ASSERT_TRUE(Surface_SetTarget(0, screenSized));
    ASSERT_TRUE(Surface_SetTarget(1, screenSized));
    EXPECT_EQ(Surfaces_State().currentTargets[1], screenSized);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(Surfaces_State().currentTargets[1], extra);
    const GRTexture* extraTexture = GRTexture_Get(Texture_GetDeviceTexture(Surface_GetTexture(extra)));
    ASSERT_NE(extraTexture, nullptr);
    EXPECT_EQ(pixel_test::Device().RenderTarget(1), extraTexture->deviceTexture);
    EXPECT_EQ(pixel_test::Device().RenderTarget(0), 0u);
    // Neither a slot number of 4 nor an id that was never given out is accepted.
    EXPECT_FALSE(Surface_SetTarget(4, extra));
    EXPECT_FALSE(Surface_SetTarget(0, 99));
}

TEST_F(SurfaceTest, TheDeviceResetFreesEverySurface)
{
    const int32_t first = Surface_Create(16, 16, -1);
    const int32_t second = Surface_Create(8, 8, -1);
    const int32_t texture = Surface_GetTexture(first);
    // A plain free would leave the application surface alone. The device reset frees it like the
    // others and clears its id.
    GameState_Get().applicationSurface = second;
    // One of the surfaces is the current target during the reset, so the reset also has to let go
    // of a target in use.
    ASSERT_TRUE(Surface_SetTarget(0, first));
    ASSERT_TRUE(GR_D3D_Reset());
    EXPECT_FALSE(Surface_Exists(first));
    EXPECT_FALSE(Surface_Exists(second));
    EXPECT_FALSE(Texture_Exists(texture));
    EXPECT_EQ(GameState_Get().applicationSurface, kNoApplicationSurface);
    EXPECT_EQ(pixel_test::Device().RenderTarget(0), 0u) << "drawing goes to the back buffer again";
    // The surfaces are gone but the counter is not set back: after 0 and 1 comes 2.
    EXPECT_EQ(Surface_Create(4, 4, -1), 2);
}

TEST_F(SurfaceTest, TheApplicationSurfaceIsFreedOnlyWithForceAndKeepsItsCachedSize)
{
    const int32_t id = Surface_Create(16, 16, -1);
    GameState_Get().applicationSurface = id;
    // Resizing the application surface also writes its new size to the game state, and that copy
    // is what the size getters answer with after the free.
    ASSERT_EQ(Surface_Resize(id, 30, 20), true);
    EXPECT_EQ(GameState_Get().applicationSurfaceWidth, 30);
    // Without force the call does nothing to the application surface.
    Surface_Free(id, false);
    EXPECT_TRUE(Surface_Exists(id));
    Surface_Free(id, true);
    EXPECT_FALSE(Surface_Exists(id));
    EXPECT_EQ(Surface_GetWidth(id), 30);
    EXPECT_EQ(Surface_GetHeight(id), 20);
}

TEST_F(SurfaceTest, DrawersRefuseWhatTheyCannotDraw)
{
    const int32_t id = Surface_Create(16, 16, -1);
    EXPECT_FALSE(Surface_DrawStretched(id, 0, 0, 0, 10, 0xFFFFFF, 1.0f));
    EXPECT_FALSE(Surface_DrawStretched(id, 0, 0, 10, -1, 0xFFFFFF, 1.0f));
    // The primitive is still -1, so the refused draws did not even open a batch.
    EXPECT_EQ(Batcher_State().primitive, -1) << "nothing was drawn";
    EXPECT_FALSE(Surface_Draw(42, 0, 0));
    // Must come before the next draw: a missing surface makes Surface_Draw answer false quietly,
    // while Surface_DrawPart also raises an error, which then stays recorded.
    EXPECT_FALSE(Error_Occurred());
    EXPECT_FALSE(Surface_DrawPart(42, 0, 0, 4, 4, 0, 0, 1, 1, 0xFFFFFF, 1.0f));
    EXPECT_TRUE(Error_Occurred());
    EXPECT_NE(Error_LastText().find("Trying to use non-existing surface."), std::string::npos);
}

TEST_F(SurfaceTest, AStretchedSurfaceFillsTheAskedRectangle)
{
    // The surface is one colour, so the test is about the area covered and not about how texels
    // are sampled. Four pixels become 20 across and 12 down, a different factor each way.
    const int32_t id = Surface_Create(4, 4, -1);
    ASSERT_TRUE(Surface_SetTarget(0, id));
    GR_D3D_Clear(kScriptRed, 1.0f, 0, 7);
    ASSERT_TRUE(Surface_ResetTarget());
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    ASSERT_TRUE(Surface_DrawStretched(id, 10, 6, 20, 12, 0xFFFFFF, 1.0f));
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // The last two drawing arguments before the colour are a size, not a corner: 10 + 20 = 30 and
    // 6 + 12 = 18.
    EXPECT_TRUE(RectIs(frame, 10, 6, 30, 18, kOpaqueRed));
    EXPECT_TRUE(PixelIs(frame, 9, 6, kOpaqueBlack));
    EXPECT_TRUE(PixelIs(frame, 30, 17, kOpaqueBlack));
    EXPECT_TRUE(PixelIs(frame, 10, 18, kOpaqueBlack));
}

// A texture freed while the open batch still holds its quads: the quads are drawn with it before
// its handle goes to the next texture.
TEST_F(SurfaceTest, AFreedTextureIsDrawnBeforeItsHandleIsReused)
{
    GR_D3D_Clear(0xFF000000, 1.0f, 0, 7);
    const std::vector<uint32_t> green(16, 0xFF00FF00), blue(16, 0xFF0000FF);
    const int32_t first = Texture_CreateFromPixels(4, 4, reinterpret_cast<const uint8_t*>(green.data()), 64);
    const GRTextureHandle firstHandle = Texture_GetDeviceTexture(first);
    ASSERT_TRUE(Texture_Draw(first, 0.0f, 0.0f));
    // The first quad is still in the open batch here and refers to the texture by its handle.
    Texture_Free(first);
    const int32_t second = Texture_CreateFromPixels(4, 4, reinterpret_cast<const uint8_t*>(blue.data()), 64);
    // The test rests on this: with a different handle, a quad drawn too late could not pick up the
    // wrong texture.
    ASSERT_EQ(Texture_GetDeviceTexture(second), firstHandle) << "the handle is taken again";
    ASSERT_TRUE(Texture_Draw(second, 8.0f, 0.0f));
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // Had the free not drawn the batch first, this square would be blue like the second one.
    EXPECT_TRUE(RectIs(frame, 0, 0, 4, 4, 0xFF00FF00));
    EXPECT_TRUE(RectIs(frame, 8, 0, 12, 4, 0xFF0000FF));
}

// Bookkeeping of the resolve on a device that counts them.
class ResolveCountingDevice final : public NullGraphicsDevice {
public:
    void ResolveTarget(uint32_t) override { ++resolves; }
    int resolves = 0;
};

// Runs on the null device, so it needs no OpenGL and can count calls that leave no trace in a
// picture.
class SurfaceResolveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        ResetApplicationSurface();
        // The device has to be installed before GR_D3D_Init, which starts whichever device is
        // installed.
        Graphics_Device.Install(&m_device);
        ASSERT_TRUE(GR_D3D_Init(64, 48, 0));
        ASSERT_TRUE(Start_Frame());
    }
    void TearDown() override
    {
        // Quit still needs the device, so it comes before the device is taken out. The device
        // itself is a member and outlives both steps.
        GR_D3D_Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
        ResetApplicationSurface();
    }
    ResolveCountingDevice m_device;
};

TEST_F(SurfaceResolveTest, ATargetIsResolvedOnceBeforeItIsNextSampled)
{
    const int32_t id = Surface_Create(16, 16, -1);
    const GRTextureHandle texture = Texture_GetDeviceTexture(Surface_GetTexture(id));
    ASSERT_TRUE(Surface_SetTarget(0, id));
    ASSERT_TRUE(Surface_ResetTarget());
    // Leaving the target does not resolve it yet; that is put off until the texture is bound for
    // sampling.
    EXPECT_EQ(m_device.resolves, 0);
    GR_D3D_SetTexture(0, texture);
    EXPECT_EQ(m_device.resolves, 1);
    GR_D3D_SetTexture(0, texture);
    EXPECT_EQ(m_device.resolves, 1) << "nothing was drawn into it since";
    // Nothing is drawn this time either: having been the target is enough for the next bind to
    // resolve it again.
    ASSERT_TRUE(Surface_SetTarget(0, id));
    ASSERT_TRUE(Surface_ResetTarget());
    GR_D3D_SetTexture(0, texture);
    EXPECT_EQ(m_device.resolves, 2);
}

TEST_F(SurfaceResolveTest, ATargetFreedWhileSavedComesBackAsTheBackBuffer)
{
    const int32_t outer = Surface_Create(16, 16, -1);
    const int32_t inner = Surface_Create(16, 16, -1);
    const GRTextureHandle outerTexture = Texture_GetDeviceTexture(Surface_GetTexture(outer));
    // Set through the lower-level call, so the outer texture is known to the render targets but
    // not to the stack of surfaces.
    ASSERT_TRUE(GR_D3D_SetRenderTarget(0, outerTexture));
    ASSERT_TRUE(Surface_SetTarget(0, inner));
    EXPECT_EQ(RenderTargets_State().stack[0].slots[0], outerTexture);
    // Frees the texture through the table while a saved frame still names it. The saved slot is
    // emptied at once, so the later reset cannot bind a freed handle.
    Texture_Free(Surface_GetTexture(outer));
    EXPECT_EQ(RenderTargets_State().stack[0].slots[0], kNoTexture);
    ASSERT_TRUE(Surface_ResetTarget());
    // An empty slot 0 means the back buffer.
    EXPECT_EQ(RenderTargets_State().current.slots[0], kNoTexture);
}

}  // namespace
