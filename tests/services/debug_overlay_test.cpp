// The debug overlay: the frame's measure and statistics, the bars' bookkeeping, text layout with
// tabs and scales, and what it draws over the window (bars, marks, the frame-rate line, the panel
// opened by taps with its switches), read back from the GL device.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/console.h"
#include "core/runner_options.h"
#include "draw/draw_pass.h"
#include "draw/text_drawing.h"
#include "graphics/draw_state.h"
#include "graphics/graphics_pass.h"
#include "graphics/pixel_test_kit.h"
#include "graphics/primitive_batcher.h"
#include "graphics/window_ops.h"
#include "services/debug_overlay.h"
#include "services/service_host.h"
#include "services/services_pass.h"

namespace {

// Mouse device 0 at a place in window pixels, its left button released in this frame or not; a
// room of a size or none; a game header named "demo" at version 2.5; the object loader's mark set
// or not.
class TapHost final : public ServiceHost {
public:
    int32_t MouseRawX(int32_t) override { return x; }
    int32_t MouseRawY(int32_t) override { return y; }
    int32_t MouseRoomX(int32_t) override { return x; }
    int32_t MouseRoomY(int32_t) override { return y; }
    bool MouseButtonDown(int32_t, int32_t) override { return false; }
    bool MouseButtonPressed(int32_t, int32_t) override { return false; }
    bool MouseButtonReleased(int32_t button, int32_t device) override { return released && button == 1 && device == 0; }
    bool RoomScreenSize(int32_t& width, int32_t& height) override
    {
        if (roomWidth == 0) return false;
        width = roomWidth;
        height = roomHeight;
        return true;
    }
    bool MainWindowHasFocus() override { return true; }
    std::string ConfigName() override { return {}; }
    void RunGame(const std::string&, const std::string&, const std::string*) override {}
    const std::string* ExitTarget() override { return nullptr; }
    bool Restarted() override { return false; }
    bool GameIdentity(std::string& name, int32_t& major, int32_t& minor) override
    {
        name = "demo";
        major = 2;
        minor = 5;
        return true;
    }
    bool ObjectLoaderMarked() override { return marked; }
    int32_t VirtualKeyAdd(int32_t, int32_t, int32_t, int32_t, int32_t) override { return -1; }
    void VirtualKeyDelete(int32_t) override {}
    void VirtualKeySetVisible(int32_t, bool) override {}
    int32_t OpenURL(const char*) override { return 1; }

    int32_t x = 0, y = 0;
    int32_t roomWidth = 0, roomHeight = 0;   // 0: no room
    bool released = false;
    bool marked = false;
};

class DebugOverlayTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override
    {
        m_options = g_RunnerOptions;
        g_RunnerOptions.debugOverlayFlags = 0;
        ServicesPass_Begin();
        m_previousHost = &ServicesHost();
        ServicesHost.Install(&host);
        GraphicsPass_Begin();
        Graphics_Device.Install(&pixel_test::Device());
        ASSERT_TRUE(GR_D3D_Init(m_deviceWidth, m_deviceHeight, 0)) << "no OpenGL device";
        ASSERT_TRUE(pixel_test::Device().BeginFrame());
        Draw_Clear(0xFFFFFF);
    }
    void TearDown() override
    {
        if (pixel_test::Device().IsInitialised() && HasFailure()) pixel_test::SavePngIfFailed(pixel_test::ReadFrame());
        DrawPass_Begin();
        pixel_test::Device().Quit();
        Graphics_Device.Install(nullptr);
        GraphicsPass_Begin();
        ServicesHost.Install(m_previousHost);
        ServicesPass_Begin();
        g_RunnerOptions = m_options;
    }

    // One overlay frame of `total` microseconds, drawn.
    void Frame(int64_t total, int64_t present = 0)
    {
        DebugOverlay_StartFrame(m_now);
        m_now += total;
        DebugOverlay_EndFrame(m_now, present, true);
        host.released = false;
    }

    // A release of the left button at the centre of grid cell (column, row), or at a place in the
    // panel's pixels; the window is m_windowScale times the panel's size.
    void Tap(int32_t column, int32_t row) { TapAt(column * kWidth / 10 + kWidth / 20, row * kHeight / 10 + kHeight / 20); }
    void TapAt(int32_t x, int32_t y)
    {
        host.x = x * m_windowScale;
        host.y = y * m_windowScale;
        host.released = true;
        Frame(1000);
    }
    void OpenPanel()
    {
        for (auto [column, row] : {std::pair{0, 0}, {9, 0}, {9, 9}, {0, 9}, {5, 5}, {0, 0}, {5, 5}}) Tap(column, row);
    }
    void ShowSwitches()
    {
        for (auto [column, row] : {std::pair{0, 0}, {9, 9}, {9, 0}, {0, 9}, {0, 0}, {9, 9}, {9, 0}, {0, 9}})
            Tap(column, row);
    }

    static pixel_test::Frame Drawn()
    {
        GraphicsFlush();
        return pixel_test::ReadFrame();
    }

    // Pixels in the rectangle whose colour is exactly `colour` (alpha ignored).
    static int32_t Count(const pixel_test::Frame& frame, int32_t left, int32_t top, int32_t right, int32_t bottom,
                         uint32_t colour)
    {
        int32_t count = 0;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) count += (frame.At(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        return count;
    }

    TapHost host;
    int64_t m_now = 1000000;
    int32_t m_deviceWidth = kWidth;
    int32_t m_deviceHeight = kHeight;
    int32_t m_windowScale = 1;

private:
    RunnerOptions m_options;
    ServiceHost* m_previousHost = nullptr;
};

TEST_F(DebugOverlayTest, EachFrameIsMeasuredAndOnlyFramesAfterTheHundredAndFirstEnterTheStatistics)
{
    Frame(20000, 5000);
    EXPECT_FLOAT_EQ(DebugOverlay_State().realFps, 40.0f) << "5 ms of present + 20 ms of frame";
    for (int i = 1; i < 101; ++i) Frame(10000);
    const DebugOverlayState& overlay = DebugOverlay_State();
    EXPECT_EQ(overlay.minFps, 2147483647);
    EXPECT_EQ(overlay.maxFps, -2147483647 - 1);
    EXPECT_EQ(overlay.avgFps, 30);
    Frame(10000);   // the 102nd frame: 100 fps
    Frame(30000);   // 33.33 fps, truncated to 33
    EXPECT_EQ(overlay.minFps, 33);
    EXPECT_EQ(overlay.maxFps, 100);
    EXPECT_EQ(overlay.avgFps, 49) << "(30 + 100) / 2 = 65, then (65 + 33) / 2 = 49";
    EXPECT_EQ(overlay.frameCount, 103);
}

TEST_F(DebugOverlayTest, BarsNestPastTheLimitNothingIsRecordedButEndsStillCloseTheInnermost)
{
    DebugOverlay_BeginTiming(0xFF00FF00u, "outer", 10);   // starts the frame: "Total" first
    DebugOverlay_BeginTiming(0xFF0000FFu, "inner", 20);
    DebugOverlay_EndTiming(30);
    const DebugOverlayState& overlay = DebugOverlay_State();
    ASSERT_EQ(overlay.barCount, 3);
    EXPECT_STREQ(overlay.bars[0].name, "Total");
    EXPECT_EQ(overlay.bars[2].end, 30) << "the inner bar closed";
    EXPECT_EQ(overlay.bars[1].end, 0) << "the outer one still open";
    for (int32_t i = 3; i < kOverlayMaxBars + 5; ++i) {
        DebugOverlay_BeginTiming(0xFFFFFFFFu, "more", 40);
        DebugOverlay_EndTiming(41);
    }
    EXPECT_EQ(overlay.barCount, kOverlayMaxBars);
    EXPECT_EQ(overlay.bars[1].end, 41) << "the first unrecorded bar's end closed the innermost recorded one";
    EXPECT_EQ(overlay.bars[0].end, 41) << "and the second one \"Total\"";
    EXPECT_EQ(overlay.openDepth, 0);
    DebugOverlay_EndTiming(50);
    EXPECT_EQ(overlay.bars[0].end, 41) << "with nothing open an end changes nothing";
}

TEST_F(DebugOverlayTest, TextMovesToTabStopsOf64AndScalesItsWidth)
{
    const int32_t glyph = DebugOverlay_TextWidth("a", -1);
    ASSERT_GT(glyph, 0);
    struct Case {
        const char* text;
        float x;
        int32_t width;
    };
    const Case cases[] = {
        {"a\tb", 0.0f, 64 + glyph},   // the tab goes on from the pen after "a" to 64
        {"\tb", 0.0f, glyph},         // a pen already on a multiple of 64 stays
        {"\tb", 10.0f, 54 + glyph},   // from 10 to 64
        {"a\t\tb", 0.0f, 64 + glyph}, // a second tab at 64 stays there
    };
    DebugOverlay_BeginDraw();
    for (const Case& c : cases)
        EXPECT_EQ(DebugOverlay_DrawText(c.x, 0.0f, 1.0f, 1.0f, 0xFF000000u, c.text, -1), c.width) << c.text;
    EXPECT_EQ(DebugOverlay_DrawText(0.0f, 20.0f, 2.0f, 1.0f, 0xFF000000u, "abcd", -1),
              2 * DebugOverlay_TextWidth("abcd", -1));
    EXPECT_EQ(DebugOverlay_DrawText(0.0f, 40.0f, 1.0f, 1.0f, 0xFF000000u, "abcd", 2), 2 * glyph) << "at most 2";
    EXPECT_EQ(DebugOverlay_PrintOutlined(0.0f, 60.0f, 0xFF000000u, 0xFFFFFFFFu, "%s", "ab"), 2 * glyph + 2);
    EXPECT_EQ(DebugOverlay_PrintOutlined(0.0f, 60.0f, 0xFF000000u, 0xFFFFFFFFu, nullptr), 0);
    DebugOverlay_EndDraw();
    const pixel_test::Frame frame = Drawn();
    EXPECT_GT(Count(frame, 0, 20, 4 * glyph * 2, 30, 0x000000), Count(frame, 0, 40, 2 * glyph, 50, 0x000000))
        << "ink was drawn";
    EXPECT_GT(DebugOverlay_LineHeight(), 2.0f);
}

TEST_F(DebugOverlayTest, HiddenNothingIsDrawnShownTheBarsMarksAndFrameRateLineAre)
{
    Frame(33333);
    EXPECT_EQ(Count(Drawn(), 0, 0, kWidth, kHeight, 0xFFFFFF), kWidth * kHeight) << "flags 0 draw nothing";

    g_RunnerOptions.debugOverlayFlags = kOverlayBarsBit;
    // A grey ground, so that the white marks show.
    Draw_Clear(0x404040);
    Frame(33333);
    const pixel_test::Frame frame = Drawn();
    // "Total" spans half of a fifteenth of a second: the left half, in maroon (red 0x80 as scripts
    // write it), crossed by the white mark at 40.
    EXPECT_GE(Count(frame, 0, 12, 78, 18, 0x800000), 77 * 6) << "the Total bar";
    EXPECT_EQ(Count(frame, 82, 12, kWidth, 18, 0x800000), 0) << "nothing past its end";
    // White marks every sixtieth of a second: x 40, 80 and 120, from y 8.
    for (int32_t mark : {40, 80, 120})
        EXPECT_GE(Count(frame, mark - 1, 8, mark + 1, 10, 0xFFFFFF), 2) << "mark at " << mark;
    // The frame-rate line: white text outlined in black at the top-left.
    EXPECT_GT(Count(frame, 0, 0, 60, 10, 0x000000), 10) << "outline";
}

TEST_F(DebugOverlayTest, TheFrameCountsTheDrawCallsAndTextureChangesMadeInsideIt)
{
    DebugOverlay_StartFrame(0);
    DebugOverlay_BeginDraw();
    DebugOverlay_FillRect(0.0f, 0.0f, 4.0f, 4.0f, 0xFF00FF00u);
    DebugOverlay_DrawText(0.0f, 10.0f, 1.0f, 1.0f, 0xFFFFFFFFu, "A", -1);   // another texture: a second batch
    DebugOverlay_EndDraw();
    DebugOverlay_EndFrame(1000, 0, false);
    EXPECT_EQ(DebugOverlay_State().drawCalls, 2);
    EXPECT_GE(DebugOverlay_State().textureChanges, 1);
    DebugOverlay_StartFrame(2000);
    DebugOverlay_EndFrame(3000, 0, false);
    EXPECT_EQ(DebugOverlay_State().drawCalls, 0) << "each frame counts its own";
    EXPECT_EQ(DebugOverlay_State().textureChanges, 0);
}

TEST_F(DebugOverlayTest, TapsOpenThePanelShowTheSwitchesToggleThemAndCloseIt)
{
    OpenPanel();
    ASSERT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayPanelBit);
    Draw_Clear(0xFFFFFF);
    Frame(1000);
    pixel_test::Frame frame = Drawn();
    // The panel darkens the top 100 rows; "CLOSE" is written in white near the right edge.
    EXPECT_NEAR(int(frame.At(2, 98) & 0xFF), 0x3F, 2) << "black at 0xC0 over white";
    EXPECT_EQ(frame.At(2, 110) & 0xFFFFFFu, 0xFFFFFFu) << "below the panel";
    EXPECT_GT(Count(frame, kWidth - 80, 80, kWidth - 40, 92, 0xFFFFFF), 5) << "CLOSE";
    EXPECT_GT(Count(frame, 0, 40, kWidth, 52, 0xFFFFFF), 20) << "the version line";
    EXPECT_GT(Count(frame, 0, 54, kWidth, 66, 0xFFFFFF), 20) << "the game line";
    EXPECT_EQ(Count(frame, 0, 10, 60, 20, 0xFFFFFF), 0) << "no switches yet";

    Tap(0, 0);
    Tap(5, 5);   // a wrong step starts the second sequence again
    ShowSwitches();
    ASSERT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayPanelBit | kOverlaySwitchesBit);
    Draw_Clear(0xFFFFFF);
    Frame(1000);
    frame = Drawn();
    EXPECT_GT(Count(frame, 10, 10, 74, 20, 0xFFFFFF), 10) << "FPS : OFF";

    TapAt(20, 15);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags & kOverlayBarsBit, kOverlayBarsBit) << "the FPS switch";
    TapAt(20, 35);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags & 0x10u, 0x10u) << "the AUDIO switch";
    TapAt(20, 15);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags & kOverlayBarsBit, 0u);

    TapAt(kWidth - 50, 88);   // CLOSE
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, 0x10u) << "panel and switches gone, the audio bit kept";

    // The closing tap also goes to the switch sequence, which it does not match: a sequence begun
    // before it starts again, and the panel opens again from its first step.
    g_RunnerOptions.debugOverlayFlags = 0;
    OpenPanel();
    Tap(0, 0);
    TapAt(kWidth - 50, 88);
    OpenPanel();
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayPanelBit);
}

// Wide enough for the whole version line.
class DebugOverlayWideTest : public DebugOverlayTest {
protected:
    static constexpr int32_t kWideWidth = 400;
    DebugOverlayWideTest() { m_deviceWidth = kWideWidth; }
};

TEST_F(DebugOverlayWideTest, TheVersionLineEndsInAStarOnceTheObjectLoaderMarkedARecord)
{
    g_RunnerOptions.debugOverlayFlags = kOverlayPanelBit;
    const auto versionInk = [&](bool marked) {
        host.marked = marked;
        Draw_Clear(0xFFFFFF);
        Frame(1000);
        return Count(Drawn(), 0, 40, kWideWidth, 54, 0xFFFFFF);
    };
    const int32_t blank = versionInk(false);
    const int32_t starred = versionInk(true);
    EXPECT_GT(blank, 100) << "the version line is drawn";
    EXPECT_GT(starred, blank + 5) << "the \"*\" adds its ink";
    EXPECT_EQ(versionInk(false), blank);
}

// A window twice the size of the room it started with.
class DebugOverlayScaledTest : public DebugOverlayTest {
protected:
    DebugOverlayScaledTest()
    {
        m_windowScale = 2;
        m_deviceWidth = 2 * kWidth;
        m_deviceHeight = 2 * kHeight;
        host.roomWidth = kWidth;
        host.roomHeight = kHeight;
    }
    void SetUp() override
    {
        DebugOverlayTest::SetUp();
        Window_SetStartSize(kWidth, kHeight);
    }
};

TEST_F(DebugOverlayScaledTest, InAWindowScaledFromTheRoomThePanelIsDrawnAndTappedInTheRoomsPixels)
{
    OpenPanel();
    ShowSwitches();
    ASSERT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayPanelBit | kOverlaySwitchesBit);
    // Drawn over the room's size stretched over the window: the panel spans the window, and
    // "CLOSE" and the switches lie on it where their taps land: light ink on the dark panel.
    Draw_Clear(0xFFFFFF);
    Frame(1000);
    const pixel_test::Frame frame = Drawn();
    const auto textOnPanel = [&frame](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        int32_t light = 0, dark = 0;
        for (int32_t y = 2 * top; y < 2 * bottom; ++y)
            for (int32_t x = 2 * left; x < 2 * right; ++x) {
                const uint32_t red = frame.At(x, y) & 0xFF;
                light += red >= 0xA0;
                dark += red <= 0x50;
            }
        return light > 20 && dark > 4 * (right - left) * (bottom - top) / 2;
    };
    EXPECT_NEAR(int(frame.At(2 * kWidth - 2, 2 * 98) & 0xFF), 0x3F, 2) << "the panel's right end";
    EXPECT_EQ(frame.At(2, 2 * 102) & 0xFFFFFFu, 0xFFFFFFu) << "below the panel";
    EXPECT_TRUE(textOnPanel(kWidth - 80, 81, kWidth - 16, 96)) << "CLOSE";
    EXPECT_TRUE(textOnPanel(11, 11, 74, 26)) << "FPS : OFF";
    EXPECT_TRUE(textOnPanel(11, 31, 74, 46)) << "AUDIO : OFF";

    TapAt(20, 15);   // (40, 30) in the window
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags & kOverlayBarsBit, kOverlayBarsBit) << "the FPS switch";
    TapAt(20, 35);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags & 0x10u, 0x10u) << "the AUDIO switch";
    TapAt(kWidth - 50, 88);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayBarsBit | 0x10u) << "CLOSE";

    // With no room the window's own pixels are read: (40, 30) misses the switches.
    host.roomWidth = host.roomHeight = 0;
    m_windowScale = 1;
    OpenPanel();
    ShowSwitches();
    ASSERT_EQ(g_RunnerOptions.debugOverlayFlags & (kOverlayPanelBit | kOverlaySwitchesBit),
              kOverlayPanelBit | kOverlaySwitchesBit);
    TapAt(40, 30);
    EXPECT_EQ(g_RunnerOptions.debugOverlayFlags, kOverlayPanelBit | kOverlaySwitchesBit | kOverlayBarsBit | 0x10u)
        << "no switch changed";
}

// The bars' time scale, their marks and the panel's width follow the window's start size, not the
// back buffer the window now has (here twice as wide, as a full-screen window's is).
TEST_F(DebugOverlayScaledTest, TheBarsAndThePanelSpanTheWindowsStartWidth)
{
    // A grey ground, so that the white marks show. The overlay is laid out over the window's start
    // size and stretched over the window, twice that size here: a time scale taken from the
    // window's own width would run the bars twice as long.
    constexpr uint32_t kGrey = 0x404040;
    constexpr int32_t kStretch = 2;
    g_RunnerOptions.debugOverlayFlags = kOverlayBarsBit;
    Draw_Clear(kGrey);
    Frame(33333);
    pixel_test::Frame frame = Drawn();
    EXPECT_GE(Count(frame, 0, kStretch * 12, kStretch * 78, kStretch * 18, 0x800000), kStretch * 77 * kStretch * 6)
        << "half of a fifteenth of a second: half the start width";
    EXPECT_EQ(Count(frame, kStretch * 82, kStretch * 12, kStretch * kWidth, kStretch * 18, 0x800000), 0)
        << "nothing past its end";
    for (int32_t mark : {40, 120})
        EXPECT_GE(Count(frame, kStretch * mark - 2, kStretch * 8, kStretch * mark + 2, kStretch * 10, 0xFFFFFF), 2)
            << "mark at " << mark;
    EXPECT_EQ(Count(frame, kStretch * 40 + 3, kStretch * 8, kStretch * 80 - 3, kStretch * 10, 0xFFFFFF), 0)
        << "none between the marks";

    g_RunnerOptions.debugOverlayFlags = kOverlayPanelBit;
    Draw_Clear(kGrey);
    Frame(1000);
    frame = Drawn();
    EXPECT_EQ(Count(frame, 0, 0, kStretch * kWidth, kStretch * 30, kGrey), 0) << "the panel's ground over the start width";
}

TEST_F(DebugOverlayTest, TapsOffTheGridNeitherAdvanceNorResetTheSequence)
{
    Tap(0, 0);
    Tap(9, 0);
    TapAt(-5, 10);
    TapAt(10, kHeight + 20);
    EXPECT_EQ(DebugOverlay_State().tapStep, 2);
    Tap(3, 3);
    EXPECT_EQ(DebugOverlay_State().tapStep, 0);
}

TEST_F(DebugOverlayTest, TheStatisticsArePrintedAsThreeNumbersBetweenRules)
{
    g_RunnerOptions.headless = false;
    ::testing::internal::CaptureStdout();
    DebugOverlay_DumpFPS();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string rule(63, '-');
    EXPECT_EQ(printed, rule + "\nminFPS, maxFPS, avgFPS\n2147483647, -2147483648, 30\n" + rule + "\n");
}

}  // namespace
