// The application surface in the frame, read back from the GL device: the room is drawn into the
// surface and copied to the window before the GUI pass; switching the surface off frees it at the
// next frame and the room goes straight to the window; switching it on again makes a new surface at
// the old size; a pending resize applies at the next frame and the copy keeps the aspect ratio;
// views with a surface of their own draw into it; a target left set after Post-Draw stops the frame
// before the copy, the GUI and the cursor.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/event_numbers.h"
#include "core/game_state.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/gui_pass.h"
#include "graphics/images/bitmap.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_shapes.h"
#include "graphics/screen_capture.h"
#include "graphics/surface.h"
#include "graphics/window_ops.h"
#include "room_test_support.h"
#include "runner/builtins/texture_builtins.h"
#include "runner/rooms/presentation_fit.h"
#include "runner/rooms/room_render.h"
#include "services/gui_builtins.h"

using event_test::Object;
using event_test::On;

namespace {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr uint32_t kRoomColour = 0x00FF00;   // green, as scripts write colours
// Pixels read back are 0xAARRGGBB while scripts write 0xBBGGRR, so red and blue change places:
// 0x0000FF given to a draw call is compared with kRed, and 0xFF0000 with kBlue. Green is the same
// in both.
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// Drops the alpha byte, for pixels where only the colour matters, such as the bars beside the
// copy. The constants above carry alpha, so they must be masked with 0xFFFFFF before they are
// compared with the result.
uint32_t Rgb(const pixel_test::Frame& frame, int32_t x, int32_t y) { return frame.At(x, y) & 0xFFFFFFu; }

// Gives a test a GL device of the window's size, one loaded room and shortcuts to the script
// functions. The state behind them is global, so SetUp puts it in a known condition and TearDown
// puts it back for the next test. A test calls LoadRoom, makes instances, calls Room_Draw once per
// frame and reads the window with Drawn.
class AppSurfaceFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        RoomRender_State() = RoomRenderState{};
        Graphics_Device.Install(&pixel_test::Device());
        // A failed ASSERT here skips the test body, but TearDown still runs and has to cope with a
        // device that never started.
        ASSERT_TRUE(GR_D3D_Init(kWidth, kHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(pixel_test::Device().BeginFrame());
        Draw_Clear(0x000000);
        Draw_SetAlpha(1.0f);
        // The function table is emptied before the texture functions are registered; Resize looks
        // up surface_resize in it by name.
        Code_Function_FreeAll();
        TextureSurface_RegisterBuiltins();
        // The flag and its last-frame copy start equal, so no test begins with a switch on or off
        // already pending.
        GameState_Get().applicationSurfaceEnabled = GameState_Get().applicationSurfaceEnabledLastFrame = 1;
        GameState_Get().applicationSurfaceAutoDraw = 1;
    }
    void TearDown() override
    {
        // The picture must be read before Quit below, and only when SetUp got as far as a working
        // device.
        if (pixel_test::Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(pixel_test::ReadFrame());
        // Takes one target off the stack per call until none is left, so a test that stopped
        // half-way does not hand its target to the next one.
        while (Surface_ResetTarget()) {
        }
        DeviceSetup_State().keepAspectRatio = false;
        GameState_Get().applicationSurfaceEnabled = GameState_Get().applicationSurfaceEnabledLastFrame = 1;
        // Forgets the size remembered for a surface that is switched on again; otherwise a size
        // from one test could reach the next.
        GameState_Get().applicationSurfaceRestoreWidth = GameState_Get().applicationSurfaceRestoreHeight = -1;
        GameState_Get().pendingSurfaceResize = 0;
        GameState_Get().viewCurrent = 0;
        Code_Function_FreeAll();
        // The device quits while it is still installed and is taken out only afterwards.
        pixel_test::Device().Quit();
        Graphics_Device.Install(nullptr);
        RoomRender_State() = RoomRenderState{};
        GraphicsPass_Begin();
    }

    // A 64 x 48 room of the room colour with one object whose handlers are the given ones.
    bool LoadRoom(std::vector<std::pair<int32_t, std::function<void(CInstance*)>>> handlers)
    {
        event_test::ObjectRecord record = Object("probe");
        // Each handler is copied into its closure because the vector is gone when LoadRoom
        // returns, while the events run later in Room_Draw. What the handlers themselves capture
        // by reference must outlive the frames the test draws.
        for (auto& [number, handler] : handlers)
            On(record, EventType::Draw, number, world.Bind([handler](CInstance* self, CInstance*) { handler(self); }));
        if (!world.Load({record})) return false;
        // These fields are set after Load, so a test that wants another room size overwrites them
        // once LoadRoom has returned.
        world.room.colour = kRoomColour;
        world.room.showColour = 1;
        world.room.width = kWidth;
        world.room.height = kHeight;
        return true;
    }

    // Both corners are inclusive, so x to x + 5 covers 6 pixels. RectIs takes an exclusive right
    // and bottom edge: a square at 10, 20 is checked as 10, 20, 16, 26.
    static void Square(float x, float y, uint32_t colour)
    {
        Draw_SetColour(colour);
        Draw_Rectangle(x, y, x + 5, y + 5, false);
    }

    // Calls the builtin directly with a real, as a script would pass it, so the rounding of values
    // such as 0.5 is tested too.
    static void SetEnabled(double on)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        ScriptValue argument = ScriptValue::MakeReal(on);
        GuiBuiltins::SurfaceEnable(result, nullptr, nullptr, 1, &argument);
    }

    // Needs a surface to exist, since it passes the current application surface's index: draw one
    // frame first. The 1.0 only says that the request was taken; the size changes in the next
    // Room_Draw.
    static void Resize(int32_t width, int32_t height)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        std::vector<ScriptValue> arguments =
            builtin_test::Reals({double(GameState_Get().applicationSurface), double(width), double(height)});
        builtin_test::CallByName(result, "surface_resize", nullptr, nullptr, arguments);
        EXPECT_EQ(builtin_test::RealResult(result, "surface_resize"), 1.0);
    }

    // Flushes first, because shapes still waiting in a batch would be missing from the pixels read
    // back. Call it with no target set, so that the window is what is read.
    pixel_test::Frame Drawn()
    {
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }

    room_test::RoomWorld world;
};

TEST_F(AppSurfaceFrameTest, TheFirstFrameDrawsTheRoomIntoASurfaceOfTheWindowSizeAndCopiesIt)
{
    // -2 is neither the window (-1) nor a surface index, so a Draw event that never ran cannot
    // pass for either.
    int32_t targetDuringDraw = -2;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [&](CInstance* self) {
                               targetDuringDraw = Surfaces_State().currentTargets[0];
                               Square(self->x, self->y, 0x0000FF);
                           }}}));
    world.Make(0, 10, 20);
    EXPECT_EQ(GameState_Get().applicationSurface, kNoApplicationSurface);

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    const int32_t surface = GameState_Get().applicationSurface;
    ASSERT_TRUE(Surface_Exists(surface));
    EXPECT_EQ(targetDuringDraw, surface) << "the Draw event drew into the application surface";
    EXPECT_EQ(Surface_GetWidth(surface), kWidth);
    EXPECT_EQ(Surface_GetHeight(surface), kHeight);
    // An empty stack shows that the frame took off the target it had set for the room.
    EXPECT_TRUE(Surfaces_State().stack.empty());
    EXPECT_TRUE(pixel_test::RectIs(frame, 10, 20, 16, 26, kRed)) << "copied to the window";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 0, 0, kGreen));
    // The last column and row: the copy reaches the window's far corner.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 63, 47, kGreen));

    Room_Draw();
    EXPECT_EQ(GameState_Get().applicationSurface, surface) << "the same surface serves every frame";
}

TEST_F(AppSurfaceFrameTest, SwitchedOffTheSurfaceIsFreedAtTheNextFrameAndTheRoomGoesToTheWindow)
{
    int32_t targetDuringDraw = -2;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [&](CInstance* self) {
                               targetDuringDraw = Surfaces_State().currentTargets[0];
                               Square(self->x, self->y, 0x0000FF);
                           }}}));
    world.Make(0, 30, 4);
    Room_Draw();
    const int32_t first = GameState_Get().applicationSurface;
    ASSERT_TRUE(Surface_Exists(first));

    // The value on the boundary counts as off, and the call only records the wish; the surface is
    // still there until Room_Draw.
    SetEnabled(0.5);   // strictly above 0.5 is on
    EXPECT_EQ(GameState_Get().applicationSurface, first) << "nothing changes before the next frame";
    // Wipes the first frame's picture, so the red and green found below can only come from the
    // second frame.
    Draw_Clear(0x000000);
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_EQ(GameState_Get().applicationSurface, kNoApplicationSurface);
    EXPECT_FALSE(Surface_Exists(first));
    EXPECT_EQ(targetDuringDraw, -1) << "the room was drawn straight into the window";
    EXPECT_TRUE(pixel_test::RectIs(frame, 30, 4, 36, 10, kRed));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 63, 47, kGreen));

    // A further frame with the flag unchanged must not bring the surface back.
    Room_Draw();
    EXPECT_EQ(GameState_Get().applicationSurface, kNoApplicationSurface) << "it stays off";
}

TEST_F(AppSurfaceFrameTest, SwitchedOnAgainANewSurfaceIsMadeAtTheSizeItHadBefore)
{
    ASSERT_TRUE(LoadRoom({}));
    Room_Draw();
    const int32_t first = GameState_Get().applicationSurface;
    // A size unlike the window's is needed here: with 64 x 48 the last checks could not tell a
    // remembered size from the default one.
    Resize(32, 16);
    Room_Draw();
    // The resize keeps the index, so scripts that hold it go on working.
    EXPECT_EQ(GameState_Get().applicationSurface, first);
    EXPECT_EQ(Surface_GetWidth(first), 32);
    EXPECT_EQ(Surface_GetHeight(first), 16);

    // Off, a frame, on, a frame: each switch takes effect only in a Room_Draw. The size reported
    // falls back to 64 x 48 in between, yet the new surface gets 32 x 16, so the old size is
    // remembered apart from the current one.
    SetEnabled(0);
    Room_Draw();
    EXPECT_EQ(GameState_Get().applicationSurfaceWidth, kWidth) << "without a surface the size is the window's";
    SetEnabled(1);
    Room_Draw();
    const int32_t second = GameState_Get().applicationSurface;
    ASSERT_TRUE(Surface_Exists(second));
    EXPECT_NE(second, first);
    EXPECT_EQ(Surface_GetWidth(second), 32);
    EXPECT_EQ(Surface_GetHeight(second), 16);
}

// The size of the surface the frame makes becomes the windowed size: fitting the window to a room
// of that size changes nothing, and a game that leaves full screen returns to it.
TEST_F(AppSurfaceFrameTest, ANewSurfacesSizeIsTheWindowedSize)
{
    ASSERT_TRUE(LoadRoom({}));
    // Set before any surface exists, so the first frame makes its surface at 32 x 16 although the
    // window is 64 x 48.
    GameState_Get().applicationSurfaceWidth = 32;
    GameState_Get().applicationSurfaceHeight = 16;
    Room_Draw();
    ASSERT_TRUE(Surface_Exists(GameState_Get().applicationSurface));
    EXPECT_EQ(Window_GetStartWidth(), 32);
    EXPECT_EQ(Window_GetStartHeight(), 16);

    // The room is given exactly the windowed size, the case in which fitting has nothing to do.
    world.room.width = 32;
    world.room.height = 16;
    Window_FitToRoom();
    EXPECT_EQ(DeviceSetup_State().screenWidth, kWidth) << "the room has the windowed size: the screen stays";
    EXPECT_EQ(DeviceSetup_State().screenHeight, kHeight);

    // Only the flag is set, without entering full screen, so the sizes checked next come from
    // leaving it.
    DeviceSetup_State().fullScreen = true;
    Window_LeaveFullScreen();
    EXPECT_EQ(DeviceSetup_State().backBufferWidth, 32);
    EXPECT_EQ(DeviceSetup_State().backBufferHeight, 16);
}

TEST_F(AppSurfaceFrameTest, AResizedSurfaceIsLetterboxedAndItsPlaceReadBackByApplicationGetPosition)
{
    DeviceSetup_State().keepAspectRatio = true;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [](CInstance* self) { Square(self->x, self->y, 0xFF0000); }}}));
    // The room is square too, so the surface shows it at scale 1 and the window scale of 1.5 is
    // the only one in the numbers below.
    world.room.width = 32;
    world.room.height = 32;
    world.Make(0, 0, 0);
    // This frame makes the surface that Resize needs.
    Room_Draw();
    Resize(32, 32);
    EXPECT_EQ(Surface_GetWidth(GameState_Get().applicationSurface), kWidth) << "the resize waits for the next frame";
    Draw_Clear(0x000000);
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_EQ(Surface_GetWidth(GameState_Get().applicationSurface), 32);

    // A square surface in a 64 x 48 window: 48 x 48 from x 8, bars on both sides.
    EXPECT_EQ(Rgb(frame, 7, 24), 0u) << "left bar";
    // The copy covers columns 8 to 8 + 48 - 1 = 55; the first and last of them are green and their
    // neighbours, 7 and 56, are black.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 8, 47, kGreen));
    EXPECT_TRUE(pixel_test::PixelIs(frame, 55, 0, kGreen));
    EXPECT_EQ(Rgb(frame, 56, 24), 0u) << "right bar";
    // The 6 x 6 square at the room's origin is 9 x 9 in the window.
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 0, 17, 9, kBlue));
    // The square ends at 8 + 6 * 1.5 = 17 across and 6 * 1.5 = 9 down, so this is the first pixel
    // beyond its corner.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 17, 9, kGreen));

    ScriptValue position = ScriptValue::MakeUndefined();
    GuiBuiltins::GetPosition(position, nullptr, nullptr, 0, nullptr);
    ASSERT_TRUE(position.Is(ValueKind::Array));
    // One row of four numbers: left, top, right and bottom, the last two being edges and not sizes
    // (8 + 48 = 56).
    const ScriptValue* row = position.arr->rows[0].values;
    EXPECT_EQ(row[0].real, 8.0);
    EXPECT_EQ(row[1].real, 0.0);
    EXPECT_EQ(row[2].real, 56.0);
    EXPECT_EQ(row[3].real, 48.0);
    // The array is released last, because row points into it.
    position.Release();
}

// The window's clear before Post-Draw: it shows in the bars beside a letterboxed copy, and a copy
// that covers the window leaves none of it (the window was black before each frame).
TEST_F(AppSurfaceFrameTest, TheWindowsClearShowsWhereTheCopyLeavesTheWindowUncovered)
{
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [](CInstance* self) { Square(self->x, self->y, 0xFF0000); }}}));
    world.room.width = 32;
    world.room.height = 32;
    world.room.clearDisplay = 1;
    world.Make(0, 0, 0);
    Window_SetColour(0xFF0000);   // blue window colour
    // Black beforehand, so blue in the window can only come from the frame's own clear.
    Draw_Clear(0x000000);
    Room_Draw();
    pixel_test::Frame frame = Drawn();
    EXPECT_EQ(Rgb(frame, 0, 47), kGreen & 0xFFFFFFu) << "the copy covers the window";
    EXPECT_EQ(Rgb(frame, 63, 0), kGreen & 0xFFFFFFu) << "the copy covers the window";

    // The first frame's surface had the window's shape and left no bars. Now a square surface with
    // the aspect ratio kept leaves 8 columns on each side, where the blue clear shows.
    DeviceSetup_State().keepAspectRatio = true;
    Resize(32, 32);
    Draw_Clear(0x000000);
    Room_Draw();
    frame = Drawn();
    EXPECT_EQ(Rgb(frame, 7, 24), kBlue & 0xFFFFFFu) << "left bar";
    EXPECT_TRUE(pixel_test::PixelIs(frame, 8, 47, kGreen));
    EXPECT_EQ(Rgb(frame, 56, 24), kBlue & 0xFFFFFFu) << "right bar";
    Window_SetColour(0x000000);
}

TEST_F(AppSurfaceFrameTest, TheGuiPassDrawsOverTheCopyInGuiSpaceFittedToTheSurfacesRectangle)
{
    DeviceSetup_State().keepAspectRatio = true;
    int32_t targetDuringGui = -2;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Gui, [&](CInstance*) {
                               targetDuringGui = Surfaces_State().currentTargets[0];
                               Draw_SetColour(0x0000FF);
                               // Inclusive corners again: 0 to 15 is 16 pixels.
                               Draw_Rectangle(0, 0, 15, 15, false);
                           }}}));
    world.Make(0);
    Room_Draw();
    Resize(32, 32);
    Gui_SetSize(32, 32);
    // The Gui handler ran in the first frame as well; the clear removes what it drew then.
    Draw_Clear(0x000000);
    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_EQ(targetDuringGui, -1) << "the GUI is drawn on the window";
    // The GUI's 32 x 32 fill the 48 x 48 rectangle from x 8: a 16 x 16 square becomes 24 x 24.
    EXPECT_TRUE(pixel_test::RectIs(frame, 8, 0, 32, 24, kRed));
    // The corner just beyond the red square: 8 + 16 * 1.5 = 32 across and 16 * 1.5 = 24 down.
    EXPECT_TRUE(pixel_test::PixelIs(frame, 32, 24, kGreen));
    EXPECT_EQ(Rgb(frame, 7, 0), 0u);
}

TEST_F(AppSurfaceFrameTest, DrawEventsReadTheSurfaceTheyDrawIntoAsTheScreen)
{
    uint32_t pixel = 0;
    std::unique_ptr<TBitmap> capture;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [&](CInstance* self) {
                               Square(self->x, self->y, 0xFF0000);
                               // Reads while the surface is still the target, from inside the
                               // square that was just drawn.
                               pixel = Screen_GetPixel(int32_t(self->x) + 2, int32_t(self->y) + 2);
                               // Starts one pixel left of the square and is 8 wide, so a row holds
                               // one green pixel, six blue ones and one green.
                               capture = Screen_CaptureBitmap(int32_t(self->x) - 1, int32_t(self->y), 8, 6);
                           }}}));
    world.Make(0, 12, 6);
    Room_Draw();
    // The same blue has two forms in this test: Screen_GetPixel answers in script order,
    // 0xFFFF0000, while the captured bitmap holds 0xFF0000FF.
    EXPECT_EQ(pixel, 0xFFFF0000u) << "blue, as scripts read colours";
    ASSERT_NE(capture, nullptr);
    ASSERT_EQ(capture->GetWidth(), 8);
    ASSERT_EQ(capture->GetHeight(), 6);
    uint8_t* row = nullptr;
    int stride = 0;
    capture->Lock(0, row, stride);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(row);
    EXPECT_EQ(pixels[0], kGreen) << "the room colour left of the square";
    EXPECT_EQ(pixels[1], kBlue);
    EXPECT_EQ(pixels[6], kBlue);
    EXPECT_EQ(pixels[7], kGreen);
    capture->Unlock(row);
}

TEST_F(AppSurfaceFrameTest, AViewWithItsOwnSurfaceDrawsIntoItAndNotIntoTheApplicationSurface)
{
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [](CInstance* self) { Square(self->x, self->y, 0x0000FF); }}}));
    world.Make(0, 2, 2);
    const int32_t own = Surface_Create(16, 16, -1);
    ASSERT_GE(own, 0);
    world.room.viewsEnabled = 1;
    // The application surface gets no view to draw, so the blue window clear is what it shows and
    // what is copied to the window.
    world.room.clearWindow = 1;
    Window_SetColour(0xFF0000);   // blue window colour
    RoomView& view = world.room.views[0];
    view.visible = 1;
    view.viewWidth = view.viewHeight = 16;
    // The port is larger than the view on purpose. Scaled by 64 / 16 = 4, the square at x 2 would
    // start at 8 and pixel 3 would be green; red there shows that the view fills its own surface
    // at scale 1.
    view.portWidth = kWidth;
    view.portHeight = kHeight;
    view.surfaceId = own;

    Room_Draw();
    const pixel_test::Frame frame = Drawn();
    // Put back before the ASSERT below, which would leave the test early.
    Window_SetColour(0x000000);
    EXPECT_EQ(Rgb(frame, 20, 20), kBlue & 0xFFFFFFu) << "the surface's window clear, no room";
    std::unique_ptr<TBitmap> drawn = Surface_CopyToBitmap(own, 0, 0, 16, 16);
    ASSERT_NE(drawn, nullptr);
    uint8_t* row = nullptr;
    int stride = 0;
    // Row 3 crosses the square, which covers rows and columns 2 to 7.
    drawn->Lock(3, row, stride);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(row);
    EXPECT_EQ(pixels[3], kRed) << "the square, drawn through the view into its surface";
    EXPECT_EQ(pixels[10], kGreen) << "the room colour";
    drawn->Unlock(row);
}

TEST_F(AppSurfaceFrameTest, ATargetLeftSetAfterPostDrawSkipsTheCopyTheGuiAndTheCursor)
{
    bool guiRan = false;
    // Only the first frame leaves its target set; the handler clears the flag so that the second
    // one is balanced.
    bool leaveTargetSet = true;
    int32_t spare = -1;
    ASSERT_TRUE(LoadRoom({{DrawEvent::Draw, [](CInstance* self) { Square(self->x, self->y, 0x0000FF); }},
                          {DrawEvent::PostDraw, [&](CInstance*) {
                               if (leaveTargetSet) Surface_SetTarget(0, spare);
                               leaveTargetSet = false;
                           }},
                          {DrawEvent::Gui, [&](CInstance*) { guiRan = true; }}}));
    world.Make(0, 10, 10);
    // Made after LoadRoom, which works because the handler captures spare by reference and reads
    // it only when it runs.
    spare = Surface_Create(8, 8, -1);
    ASSERT_GE(spare, 0);
    Draw_Clear(0x000000);
    // A value no frame would leave behind, to show that a frame stopped early still resets the
    // current view.
    GameState_Get().viewCurrent = 5;

    Room_Draw();
    // Asserts that the spare surface was still set, and takes it off so that Drawn reads the
    // window.
    ASSERT_TRUE(Surface_ResetTarget());
    const pixel_test::Frame frame = Drawn();
    EXPECT_NE(Error_LastText().find("Unbalanced surface stack. You MUST use surface_reset_target() for each set."),
              std::string::npos)
        << Error_LastText();
    EXPECT_FALSE(guiRan);
    // Inside the square, then on the plain room colour: both are still the black of the clear
    // above.
    EXPECT_EQ(Rgb(frame, 12, 12), 0u) << "the room never reached the window";
    EXPECT_EQ(Rgb(frame, 40, 40), 0u);
    EXPECT_EQ(GameState_Get().viewCurrent, 0);
    EXPECT_EQ(RoomRender_State().portScaleX, 1.0f);

    // Balanced again, the next frame is whole.
    Room_Draw();
    EXPECT_TRUE(guiRan);
    EXPECT_TRUE(pixel_test::RectIs(Drawn(), 10, 10, 16, 16, kRed));
}

}  // namespace
