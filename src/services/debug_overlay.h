#pragma once
// The runner's own instrument panel, drawn over the frame after everything else: coloured timing
// bars along the top (the full width is a fifteenth of a second), the frame-rate line with the
// frame's texture changes and draw calls, a hidden panel opened by taps on the screen with the
// version line, the game's name, "CLOSE" and the "FPS" and "AUDIO" switches, and the audio views.
// What is shown follows the bits of the debug-overlay flags word (g_RunnerOptions).
//
// Whatever is shown, each frame is measured: the real frame rate (fps_real) is a million over the
// previous frame's present time plus this frame's "Total" bar, and the minimum, maximum and
// average rate from the 102nd frame on are printed at shut-down.
//
// Times are microseconds handed in by the caller (the frame tick's clock), so the overlay keeps no
// clock of its own. Colours of bars and text are as scripts write them with an alpha byte on top
// (0xAABBGGRR); FillRect takes device colours (0xAARRGGBB). Positions are from the top-left. What
// the frame's end draws is laid out over the window's start size, stretched over the window as the
// game's drawing is, and taps are read in the room's screen size (its first view's port or the
// room): in a window scaled from the room the panel's controls are drawn where their taps land.
#include <cstdint>

#include "core/pass_slot.h"
#include "graphics/matrix.h"

constexpr uint32_t kOverlayPanelBit = 0x1;
constexpr uint32_t kOverlayBarsBit = 0x2;
constexpr uint32_t kOverlaySwitchesBit = 0x8;

constexpr int32_t kOverlayMaxBars = 1024;
constexpr int32_t kOverlayMaxOpen = 20;

struct TimingBar {
    int64_t start = 0;
    int64_t end = 0;   // 0 while open
    uint32_t colour = 0;
    const char* name = nullptr;
};

// What DebugOverlay_BeginDraw changes, put back by DebugOverlay_EndDraw.
struct OverlaySavedDraw {
    int32_t viewport[4] = {};
    Matrix view, projection, world;
    float shiftX = 0.0f, shiftY = 0.0f;
    int32_t depth = 0;
};

struct DebugOverlayState {
    TimingBar bars[kOverlayMaxBars];
    int32_t barCount = 0;
    int32_t open[kOverlayMaxOpen] = {};   // indices of open bars, innermost last
    int32_t openDepth = 0;
    bool frameStarted = false;
    int64_t frameStart = 0;
    // The device's running counts when the frame started; the frame's own are the differences.
    uint64_t textureChangesAtStart = 0;
    int64_t drawCallsAtStart = 0;   // the batcher's draws of the frame so far
    int32_t textureChanges = 0;   // of the last frame ended
    int32_t drawCalls = 0;
    float realFps = 0.0f;
    int32_t frameCount = 0;
    int32_t minFps = 2147483647;
    int32_t maxFps = -2147483647 - 1;
    int32_t avgFps = 30;
    int32_t tapStep = 0;
    OverlaySavedDraw saved;   // from BeginDraw to EndDraw
};
extern constinit PassSlot<DebugOverlayState> DebugOverlayPass;   // services/services_pass.cpp
inline DebugOverlayState& DebugOverlay_State() { return DebugOverlayPass.Get(); }

// The frame's start (the "Total" bar opens) and its end: "Total" closes, the frame is measured with
// the previous frame's present time, taps are watched and, with `draw`, what the flags ask for is
// drawn on the current target (the window).
void DebugOverlay_StartFrame(int64_t now);
void DebugOverlay_EndFrame(int64_t now, int64_t previousPresentMicroseconds, bool draw);
// A named bar around a piece of work; a frame is started when none is. Past 1024 bars nothing is
// recorded, but each end still closes the innermost recorded bar.
void DebugOverlay_BeginTiming(uint32_t colour, const char* name, int64_t now);
void DebugOverlay_EndTiming(int64_t now);
// Whether the bars are shown (the frame's stages record bars only then).
bool DebugOverlay_BarsShown();
// The statistics on the console: minimum, maximum and average frame rate.
void DebugOverlay_DumpFPS();

// Drawing in window pixels: BeginDraw saves the states and matrices and maps (0, 0) to the window's
// top-left; EndDraw puts them back. The drawers below are used between the two. BeginDrawIn maps a
// width x height area over the whole window instead.
void DebugOverlay_BeginDraw();
void DebugOverlay_BeginDrawIn(float width, float height);
void DebugOverlay_EndDraw();
// The built-in font: a tab moves the pen to the next multiple of 64; characters below 32 other than
// tab and above 136 draw nothing and do not move the pen. Answers the width drawn.
int32_t DebugOverlay_DrawText(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                              int32_t maximum);
// The text in the outline colour one pixel off on each diagonal, then in its colour; the width + 2.
int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
int32_t DebugOverlay_TextWidth(const char* text, int32_t maximum);
void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t deviceColour);
// The height of the font's "@" plus 2.
float DebugOverlay_LineHeight();
