// What the runner draws through the debug overlay, read back from the GL device: visible virtual
// keys placed from GUI to window pixels through the GUI view (size and maximise modes), and the
// audio views' boxes and text through the canvas the wiring installs.
#include <gtest/gtest.h>

#include "audio/audio_overlay_canvas.h"
#include "core/game_state.h"
#include "draw/draw_pass.h"
#include "draw/text_drawing.h"
#include "graphics/draw_state.h"
#include "graphics/gui_pass.h"
#include "graphics/pixel_test_kit.h"
#include "runner/app/services/service_host_runner.h"
#include "runner/app/virtual_key_drawing.h"
#include "runner/input/virtual_buttons.h"
#include "services/debug_overlay.h"
#include "services/service_host.h"

namespace {

// Each test starts from a black frame and a fresh virtual key table, so a lit pixel can be put
// down to what the test itself drew.
class OverlayDrawingTest : public pixel_test::GlDeviceTest {
protected:
    void SetUp() override
    {
        pixel_test::GlDeviceTest::SetUp();
        Draw_Clear(0x000000);
        // Freed and then ensured again, so that keys added by an earlier test are gone before this
        // one adds its own.
        IO_FreeVirtualButtonTable();
        IO_EnsureVirtualButtons();
        GameState_Get().applicationSurface = kNoApplicationSurface;
    }
    void TearDown() override
    {
        IO_FreeVirtualButtonTable();
        DrawPass_Begin();
        pixel_test::GlDeviceTest::TearDown();
    }

    // Drops the alpha byte, so a comparison with 0 means black whatever alpha the frame holds.
    static uint32_t Rgb(const pixel_test::Frame& frame, int32_t x, int32_t y) { return frame.At(x, y) & 0xFFFFFFu; }
};

TEST_F(OverlayDrawingTest, VisibleVirtualKeysAreDrawnWhereTheGuiViewPutsThem)
{
    struct Case {
        const char* mode;
        bool maximise;
        int32_t guiWidth, guiHeight;
        float scale, offsetX;
        int32_t left, top, right, bottom;   // the key (4, 4, 8 x 8) in window pixels, right and bottom excluded
    };
    // A 32 x 24 GUI doubles each coordinate: 4 becomes 8 and the far edge 4 + 8 = 12 becomes 24.
    // Maximised, x runs from 4 * 2 + 10 = 18 to 12 * 2 + 10 = 34, while y has no offset and runs
    // from 8 to 24.
    const Case cases[] = {
        {"GUI as large as the window", false, -1, -1, 1.0f, 0.0f, 4, 4, 12, 12},
        {"GUI of half the window's size", false, 32, 24, 1.0f, 0.0f, 8, 8, 24, 24},
        {"maximise, scale 2, x offset 10", true, -1, -1, 2.0f, 10.0f, 18, 8, 34, 24},
    };
    ServiceHost& host = ServiceHost_Runner();
    const int32_t shown = host.VirtualKeyAdd(4, 4, 8, 8, 65);
    ASSERT_GE(shown, 0);
    // Adding a key does not show it, as the next test confirms, so it is made visible here.
    host.VirtualKeySetVisible(shown, true);
    for (const Case& c : cases) {
        if (c.maximise)
            Gui_SetMaximise(c.scale, c.scale, c.offsetX, kGuiNoOffset);
        else
            Gui_SetSize(c.guiWidth, c.guiHeight);
        Draw_Clear(0x000000);
        VirtualKeys_Draw();
        GraphicsFlush();
        const pixel_test::Frame frame = pixel_test::ReadFrame();
        EXPECT_TRUE(pixel_test::RectIs(frame, c.left, c.top, c.right, c.bottom, 0xFFFFFFFF)) << c.mode;
        // The pixel left of the key and the one at its excluded corner must stay black, which
        // catches a key that is shifted or too large.
        EXPECT_EQ(Rgb(frame, c.left - 1, c.top), 0u) << c.mode;
        EXPECT_EQ(Rgb(frame, c.right, c.bottom), 0u) << c.mode;
    }
}

TEST_F(OverlayDrawingTest, AKeyInUseButNotShownDrawsNothing)
{
    ServiceHost_Runner().VirtualKeyAdd(4, 4, 8, 8, 65);
    VirtualKeys_Draw();
    GraphicsFlush();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // (6, 6) lies inside the key's square from 4 to 12, so it would be lit if the hidden key were
    // drawn.
    EXPECT_EQ(Rgb(frame, 6, 6), 0u);
}

TEST_F(OverlayDrawingTest, TheAudioViewsDrawTheirBoxesAndTextThroughTheOverlay)
{
    AudioOverlayCanvas& canvas = AudioOverlay();
    EXPECT_EQ(canvas.TextWidth("abc"), float(DebugOverlay_TextWidth("abc", -1)));
    EXPECT_EQ(canvas.LineHeight(), DebugOverlay_LineHeight());
    DebugOverlay_BeginDraw();
    canvas.FillRect(2.0f, 2.0f, 10.0f, 6.0f, 0xFF0000FFu);   // red, as the audio views write it
    canvas.PrintOutlined(20.0f, 20.0f, 0xFF000000u, 0xFFFFFFFFu, "HH");
    DebugOverlay_EndDraw();
    const pixel_test::Frame frame = pixel_test::ReadFrame();
    // Position 2 plus width 10 and height 6 gives the excluded edges 12 and 8. Red sits in the low
    // byte of the canvas colour but in the third byte of a frame pixel.
    EXPECT_TRUE(pixel_test::RectIs(frame, 2, 2, 12, 8, 0xFFFF0000));
    EXPECT_EQ(Rgb(frame, 12, 8), 0u);
    // Counts white pixels where the text starts instead of comparing glyph shapes. The black part
    // of the outlined text cannot be told from the background, so it adds nothing.
    int32_t white = 0;
    for (int32_t y = 20; y < 30; ++y)
        for (int32_t x = 20; x < 34; ++x) white += Rgb(frame, x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 6) << "the text was drawn";
}

}  // namespace
