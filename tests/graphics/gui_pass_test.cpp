// The GUI pass's space: the GUI size fitted to the application rectangle, maximise mode with its
// factors and offsets, the inverse for window positions, the visible GUI bounds, and shapes drawn
// in GUI coordinates landing on the window's pixels.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/gui_pass.h"
#include "graphics/primitive_batcher.h"
#include "graphics/primitive_shapes.h"
#include "graphics/window_ops.h"
#include "pixel_test_kit.h"

namespace {

struct Point {
    float x, y;
};

// A GUI point to window pixels: through the view, then the projection's centred window space.
Point GuiToWindow(const GuiView& gui, Point p)
{
    const float viewX = p.x * gui.view.m[0] + gui.view.m[12];
    const float viewY = p.y * gui.view.m[5] + gui.view.m[13];
    return {viewX + float(Window_GetWidth()) * 0.5f, viewY + float(Window_GetHeight()) * 0.5f};
}

Point WindowToGui(const GuiView& gui, Point p)
{
    return {p.x * gui.inverse.m[0] + gui.inverse.m[12], p.y * gui.inverse.m[5] + gui.inverse.m[13]};
}

class GuiSpace : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsPass_Begin();
        DeviceSetup_State().backBufferWidth = 640;
        DeviceSetup_State().backBufferHeight = 480;
    }
    void TearDown() override
    {
        GraphicsPass_Begin();
        GameState_Get().applicationSurface = kNoApplicationSurface;
        GameState_Get().applicationSurfaceWidth = GameState_Get().applicationSurfaceHeight = -1;
    }
};

TEST_F(GuiSpace, TheGuiSizeFillsTheApplicationRectangle)
{
    struct Case {
        const char* what;
        int32_t guiWidth, guiHeight;
        bool letterbox;   // a 640 x 360 application surface with keep aspect on
        Point origin;     // GUI (0, 0) in the window
        Point corner;     // GUI (guiWidth, guiHeight) in the window
        float scaleX, scaleY;
    };
    const Case cases[] = {
        {"no GUI size", -1, -1, false, {0, 0}, {0, 0}, 1, 1},
        {"half the window", 320, 240, false, {0, 0}, {640, 480}, 2, 2},
        {"only a width", 160, -1, false, {0, 0}, {640, 0}, 4, 1},
        {"letter-boxed", 320, 180, true, {0, 60}, {640, 420}, 2, 2},
    };
    for (const Case& c : cases) {
        DeviceSetup_State().keepAspectRatio = c.letterbox;
        GameState_Get().applicationSurface = 1;
        GameState_Get().applicationSurfaceWidth = 640;
        GameState_Get().applicationSurfaceHeight = 360;
        Gui_SetSize(c.guiWidth, c.guiHeight);
        const GuiView gui = GUI_BuildMatrices();
        EXPECT_EQ(gui.scaleX, c.scaleX) << c.what;
        EXPECT_EQ(gui.scaleY, c.scaleY) << c.what;
        const Point origin = GuiToWindow(gui, {0, 0});
        EXPECT_EQ(origin.x, c.origin.x) << c.what;
        EXPECT_EQ(origin.y, c.origin.y) << c.what;
        if (c.guiWidth > 0 && c.guiHeight > 0) {
            const Point corner = GuiToWindow(gui, {float(c.guiWidth), float(c.guiHeight)});
            EXPECT_EQ(corner.x, c.corner.x) << c.what;
            EXPECT_EQ(corner.y, c.corner.y) << c.what;
        }
        // The inverse takes window pixels back to the GUI.
        const Point back = WindowToGui(gui, origin);
        EXPECT_EQ(back.x, 0.0f) << c.what;
        EXPECT_EQ(back.y, 0.0f) << c.what;
        EXPECT_EQ(gui.view.m[14], 1.0f) << c.what;
        EXPECT_EQ(gui.inverse.m[14], -1.0f) << c.what;
    }
}

TEST_F(GuiSpace, MaximiseScalesFromTheWindowsTopLeftAndMovesByTheOffsetsGiven)
{
    Gui_SetSize(320, 240);
    Gui_SetMaximise(1.0f, 1.0f, kGuiNoOffset, kGuiNoOffset);
    EXPECT_EQ(Gui_State().width, -1);
    GuiView gui = GUI_BuildMatrices();
    Point origin = GuiToWindow(gui, {0, 0});
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    Point p = GuiToWindow(gui, {100, 50});
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.y, 50.0f);

    Gui_SetMaximise(2.0f, 3.0f, 10.0f, kGuiNoOffset);
    gui = GUI_BuildMatrices();
    origin = GuiToWindow(gui, {0, 0});
    EXPECT_EQ(origin.x, 10.0f);
    EXPECT_EQ(origin.y, 0.0f);
    p = GuiToWindow(gui, {100, 50});
    EXPECT_EQ(p.x, 210.0f);
    EXPECT_EQ(p.y, 150.0f);
    const Point back = WindowToGui(gui, {210, 150});
    EXPECT_EQ(back.x, 100.0f);
    EXPECT_EQ(back.y, 50.0f);

    // A GUI size turns maximise off and its factors back to 1.
    Gui_SetSize(640, 480);
    EXPECT_FALSE(Gui_State().maximise);
    EXPECT_EQ(Gui_State().maximiseScaleX, 1.0f);
    EXPECT_EQ(Gui_State().maximiseOffsetX, kGuiNoOffset);
}

TEST_F(GuiSpace, ApplyingTheViewStoresTheVisibleGuiBoundsAndTheInverse)
{
    Gui_SetSize(320, 240);
    GUI_ApplyView();
    const IntRect& region = DeviceLayer_State().viewRegion;
    EXPECT_EQ(region.left, 0);
    EXPECT_EQ(region.top, 0);
    EXPECT_EQ(region.right, 320);
    EXPECT_EQ(region.bottom, 240);
    EXPECT_EQ(Gui_State().inverse.m[0], 0.5f);

    // Letter-boxed, the bars lie outside the GUI: the bounds reach beyond it.
    DeviceSetup_State().keepAspectRatio = true;
    GameState_Get().applicationSurface = 1;
    GameState_Get().applicationSurfaceWidth = 640;
    GameState_Get().applicationSurfaceHeight = 360;
    Gui_SetSize(640, 360);
    GUI_ApplyView();
    EXPECT_EQ(region.top, -60);
    EXPECT_EQ(region.bottom, 420);
}

TEST_F(GuiSpace, ASettingChangedDuringTheGuiPassTakesEffectAtOnce)
{
    Gui_SetSize(320, 240);
    GUI_ApplyView();
    EXPECT_EQ(Gui_State().inverse.m[0], 0.5f);
    Gui_SetSize(160, 120);   // outside the pass: kept for the next one
    EXPECT_EQ(Gui_State().inverse.m[0], 0.5f);
    Gui_State().inGuiPass = true;
    Gui_SetSize(64, 48);
    EXPECT_EQ(Gui_State().inverse.m[0], 0.1f);
    Gui_SetMaximise(4.0f, 4.0f, kGuiNoOffset, kGuiNoOffset);
    EXPECT_EQ(Gui_State().inverse.m[0], 0.25f);
}

using pixel_test::PixelIs;
using pixel_test::RectIs;

class GuiPixels : public pixel_test::GlDeviceTest {};

// On a 64 x 48 window a 32 x 24 GUI doubles every GUI pixel.
TEST_F(GuiPixels, ShapesDrawnAfterTheGuiBeginLandOnTheScaledWindowPixels)
{
    Draw_Clear(0x000000);
    Draw_SetAlpha(1.0f);
    Draw_SetColour(0x0000FF);
    // Room drawing left a view of another size in place.
    GR_D3D_SetViewport(0, 0, 16, 16);
    GR_D3D_SetView(100, 100, 16, 16, 0);
    Gui_SetSize(32, 24);
    GUI_Begin();
    Draw_Rectangle(0, 0, 3, 3, false);
    Draw_Rectangle(28, 20, 31, 23, false);
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    EXPECT_TRUE(RectIs(frame, 0, 0, 8, 8, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(frame, 8, 8, 0x00000000));
    EXPECT_TRUE(RectIs(frame, 56, 40, 64, 48, 0xFFFF0000));
    EXPECT_TRUE(PixelIs(frame, 55, 39, 0x00000000));
    EXPECT_TRUE(PixelIs(frame, 32, 24, 0x00000000));
    pixel_test::SavePngIfFailed(frame);
}

}  // namespace
