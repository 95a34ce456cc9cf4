/*
 * Records timing bars while a frame runs and, at its end, turns them into statistics, reads a tap
 * and draws what the flags ask for. StartFrame opens bar 0, BeginTiming and EndTiming push and pop
 * bars through a stack of indices, and EndFrame closes the innermost bar, measures, handles input
 * and draws, in that order. The progress is kept in DebugOverlay_State(), while the switches are
 * bits of g_RunnerOptions. The drawers queue vertices with the batcher and belong between
 * BeginDraw or BeginDrawIn and EndDraw; there is one slot of saved drawing state, so these pairs
 * must not nest.
 */
#include "services/debug_overlay.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "audio/audio_debug_overlay.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "draw/font.h"
#include "draw/text_drawing.h"
#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_objects.h"
#include "graphics/window_ops.h"
#include "services/service_host.h"

namespace {

// Microseconds the full width of the bars stands for: a fifteenth of a second.
constexpr float kTimeScale = 66666.664f;
// In script order: alpha 0xFF, blue 0, green 0, red 0x80. DeviceColour turns it into 0xFF800000, a
// dark red.
constexpr uint32_t kTotalColour = 0xFF000080u;
// Reads the same in script and device order, so it goes unconverted into vertices as well as to
// the text drawers.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The size of the formatting buffers and, in characters, of a run in DrawText. Longer formatted
// text is cut to 2047 characters and a terminator.
constexpr int32_t kTextBytes = 2048;
// DrawText and TextWidth must share this limit, or centred text would be measured with characters
// that are not drawn.
constexpr int32_t kLastGlyph = 136;

// The tap sequences: column in bits 0-7, row in bits 8-15 and tolerance in bits 16-23 of each step,
// on a 10 x 10 grid over the window. The first opens the panel: the four corners, clockwise from
// the top-left, then the centre, the top-left again and the centre. The second shows the switches:
// the diagonals corner to corner.
constexpr uint32_t Step(uint32_t column, uint32_t row, uint32_t tolerance) { return column | row << 8 | tolerance << 16; }
// With tolerance 1 a corner accepts a 2 x 2 block of cells and the centre a 3 x 3 block. On a 1000
// x 500 area, step (9, 0) takes x from 800 to 999 and y from 0 to 99.
constexpr uint32_t kOpenSequence[7] = {Step(0, 0, 1), Step(9, 0, 1), Step(9, 9, 1), Step(0, 9, 1),
                                       Step(5, 5, 1), Step(0, 0, 1), Step(5, 5, 1)};
// The last four steps repeat the first four. Neighbouring steps are in different corners, so
// tapping the same corner twice starts the sequence over.
constexpr uint32_t kSwitchSequence[8] = {Step(0, 0, 1), Step(9, 9, 1), Step(9, 0, 1), Step(0, 9, 1),
                                         Step(0, 0, 1), Step(9, 9, 1), Step(9, 0, 1), Step(0, 9, 1)};

// A reference, so that HandleInput changes the options word itself; the audio overlay's bits are
// in the same word.
uint32_t& Flags() { return g_RunnerOptions.debugOverlayFlags; }

// As scripts write it (alpha on top, then blue, green, red) to the device's alpha, red, green, blue.
uint32_t DeviceColour(uint32_t colour) { return Colour_PackARGB(colour & 0xFFFFFFu, colour >> 24); }

int32_t WindowWidth() { return DeviceSetup_State().backBufferWidth; }
int32_t WindowHeight() { return DeviceSetup_State().backBufferHeight; }
// The size the frame's overlay is laid out in and its taps are read against: the window's start
// size, stretched over the window as the game's drawing is (the window's own size while it has
// none).
int32_t StartWidth() { return Window_GetStartWidth() > 0 ? Window_GetStartWidth() : WindowWidth(); }
int32_t StartHeight() { return Window_GetStartHeight() > 0 ? Window_GetStartHeight() : WindowHeight(); }

// Stamps the end of the bar on top of the stack. With nothing open it changes nothing; with only
// "Total" open, one EndTiming too many ends that bar early.
void CloseInnermost(int64_t now)
{
    if (DebugOverlay_State().openDepth <= 0) return;
    // The depth is lowered before it is used as an index: at depth 3 this reads open[2] and leaves
    // depth 2.
    DebugOverlay_State().bars[DebugOverlay_State().open[--DebugOverlay_State().openDepth]].end = now;
}

// Two separate triangles, so quads can lie one after another in a single triangle-list request.
// The caller provides room for six vertices and a colour already in device order.
void Quad16(BatchVertex16* v, float left, float top, float right, float bottom, float z, uint32_t colour)
{
    const BatchVertex16 tl{left, top, z, colour}, tr{right, top, z, colour};
    const BatchVertex16 br{right, bottom, z, colour}, bl{left, bottom, z, colour};
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = br;
    v[4] = bl;
    v[5] = tl;
}

// All bars in one request, then the marks of each sixtieth of a second, over the window's start
// width (a full-screen back buffer is wider).
void DrawTimingBars()
{
    const int32_t count = DebugOverlay_State().barCount;
    const float width = float(StartWidth());
    // The frame start is subtracted in 64 bits before the change to float, which could not hold a
    // large clock value to the microsecond. On a width of 1000, a time 20000 microseconds into the
    // frame lands at about x = 300; longer frames run off the right edge.
    auto x = [width](int64_t t) { return float(t - DebugOverlay_State().frameStart) / kTimeScale * width; };
    if (count > 0) {
        auto* v = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangles, kBatchNoTexture, 16, 6 * count));
        if (v == nullptr) return;
        for (int32_t i = 0; i < count; ++i) {
            const TimingBar& bar = DebugOverlay_State().bars[i];
            // Bars are stored in the order they began and the depth test is off while the overlay
            // draws, so "Total", at index 0, lies underneath and nested bars paint over those
            // around them.
            Quad16(v + 6 * i, x(bar.start), 10.0f, x(bar.end), 20.0f, 0.5f, DeviceColour(bar.colour));
        }
    }
    auto* lines = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchLines, kBatchNoTexture, 16, 10));
    if (lines == nullptr) return;
    // A whole-number division: a width of 1366 gives 341 and marks at 0, 341, 682, 1023 and 1364,
    // the last just short of the edge.
    const int32_t quarter = StartWidth() / 4;
    for (int32_t i = 0; i < 5; ++i) {
        const float at = float(i * quarter);
        // Each mark is a pair of vertices, hence ten for five marks. They start two pixels above
        // the bars and, queued after them, stay visible on top.
        lines[2 * i] = BatchVertex16{at, 8.0f, 0.4f, kWhite};
        lines[2 * i + 1] = BatchVertex16{at, 20.0f, 0.4f, kWhite};
    }
}

// The array is taken by reference so that sizeof gives the 2048 bytes and not the size of a
// pointer.
void PrintfText(char (&text)[kTextBytes], const char* format, va_list args)
{
    // A negative result is a formatting error, after which the buffer's contents cannot be relied
    // on.
    if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
}

void Print(float x, float y, uint32_t colour, const char* text) { DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, -1); }

void PrintCentred(float y, float screenWidth, uint32_t colour, const char* text)
{
    // The added 1 rounds an odd gap up once DrawText drops the fraction: on a width of 800, text
    // 201 wide starts at 300 and text 200 wide at 300.5, drawn at 300.
    const float width = float(DebugOverlay_TextWidth(text, -1));
    Print((screenWidth + 1.0f - width) * 0.5f, y, colour, text);
}

// Over the window's start width, where the taps find CLOSE.
void DrawPanel()
{
    const float width = float(StartWidth());
    // Black at alpha 0xC0, about three quarters opaque; the frame shows through because
    // BeginDrawIn turns blending on.
    DebugOverlay_FillRect(0.0f, 0.0f, width, 100.0f, 0xC0000000u);
    char text[kTextBytes];
    const char mark = ServicesHost().ObjectLoaderMarked() ? '*' : ' ';
    std::snprintf(text, sizeof text, "Qumo Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908", mark);
    PrintCentred(40.0f, width, kWhite, text);
    std::string name;
    int32_t major = 0, minor = 0;
    if (ServicesHost().GameIdentity(name, major, minor)) {
        std::snprintf(text, sizeof text, "Game : %s v%d.%d", name.c_str(), int(major), int(minor));
        PrintCentred(54.0f, width, kWhite, text);
    }
    // HandleInput's box for the closing tap is written out separately from this position, so the
    // two must be moved together.
    Print(width - 80.0f, 80.0f, kWhite, "CLOSE");
    // The rows at y = 10 and y = 30 match the two boxes tested at the end of HandleInput.
    if (Flags() & kOverlaySwitchesBit) {
        Print(10.0f, 10.0f, kWhite, Flags() & kOverlayBarsBit ? "FPS : ON" : "FPS : OFF");
        Print(10.0f, 30.0f, kWhite, Flags() & kAudioDebugOverlayBit ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

// One tap fed to a sequence: true when it completes it. The grid lies over the window's start size;
// taps off it change nothing.
bool TapStep(const uint32_t* sequence, int32_t length, int32_t mx, int32_t my)
{
    // At least 1, so the divisions below have a divisor even while the window has no size.
    const int32_t width = std::max(StartWidth(), 1), height = std::max(StartHeight(), 1);
    const int32_t column = int32_t(float(mx) / float(width) * 10.0f);
    const int32_t row = int32_t(float(my) / float(height) * 10.0f);
    // Negative positions need their own test because the conversion truncates towards zero: -5 on
    // a width of 1000 would count as column 0.
    if (mx < 0 || my < 0 || column >= 10 || row >= 10) return false;
    // Both sequences share one progress count, and closing the panel does not reset it. A count of
    // 7 can therefore arrive from the eight-step sequence while the opening one ends at index 6.
    const uint32_t step = sequence[std::min(DebugOverlay_State().tapStep, length - 1)];
    const int32_t tolerance = int32_t(step >> 16 & 0xFF);
    if (std::abs(column - int32_t(step & 0xFF)) > tolerance || std::abs(row - int32_t(step >> 8 & 0xFF)) > tolerance) {
        // A wrong tap starts the sequence over and is not itself tried as the first step.
        DebugOverlay_State().tapStep = 0;
        return false;
    }
    if (++DebugOverlay_State().tapStep < length) return false;
    DebugOverlay_State().tapStep = 0;
    return true;
}

// The raw mouse position (window pixels over the back buffer) read in the room's screen size: the
// first view's port or the room itself; with no room, window pixels.
void MouseInRoom(ServiceHost& host, int32_t& mx, int32_t& my)
{
    // At least 1, as both are divisors below.
    const int32_t backWidth = std::max(WindowWidth(), 1), backHeight = std::max(WindowHeight(), 1);
    int32_t width = backWidth, height = backHeight;
    if (!host.RoomScreenSize(width, height)) {
        // Both sizes are set again, whatever the refused call left in them.
        width = backWidth;
        height = backHeight;
    }
    // The product is formed in 64 bits so that it cannot overflow. A raw x of 960 on a back buffer
    // 1920 wide becomes 320 in a room 640 wide.
    mx = int32_t(int64_t(host.MouseRawX(0)) * width / backWidth);
    my = int32_t(int64_t(host.MouseRawY(0)) * height / backHeight);
}

// Taps are releases of the left button of mouse device 0.
void HandleInput()
{
    ServiceHost& host = ServicesHost();
    if (!host.MouseButtonReleased(1, 0)) return;
    int32_t mx = 0, my = 0;
    MouseInRoom(host, mx, my);
    uint32_t& flags = Flags();
    // While the panel is hidden only the opening sequence is watched, and the return keeps the tap
    // that completes it from also counting as a press on the panel.
    if (!(flags & kOverlayPanelBit)) {
        if (TapStep(kOpenSequence, 7, mx, my)) flags |= kOverlayPanelBit;
        return;
    }
    // For a width of 800 the box below takes x from 721 to 783 and y from 81 to 95. Closing clears
    // the switches bit too, so their sequence is needed again next time, but the bars and audio
    // bits stay and keep drawing without the panel.
    const int32_t width = StartWidth();
    // The closing tap goes on to the switch sequence below, as every tap while they are hidden does.
    if (mx > width - 80 && mx < width - 16 && my >= 81 && my <= 95) flags &= ~(kOverlayPanelBit | kOverlaySwitchesBit);
    if (!(flags & kOverlaySwitchesBit)) {
        if (TapStep(kSwitchSequence, 8, mx, my)) flags |= kOverlaySwitchesBit;
        return;
    }
    // Both boxes cover x from 11 to 73. The first takes y from 11 to 25 and the second from 31 to
    // 45; a tap between them does nothing.
    if (mx >= 11 && mx <= 73 && my >= 11 && my <= 25)
        flags ^= kOverlayBarsBit;
    else if (mx > 10 && mx < 74 && my > 30 && my < 46)
        flags ^= kAudioDebugOverlayBit;
}

// A present time of 6667 plus a "Total" of 10000 microseconds gives 1000000 / 16667, just under
// 60, which counts as 59 in the whole-number statistics. A sum of zero or less gives a rate of 0.
void Measure(int64_t previousPresent)
{
    const TimingBar& total = DebugOverlay_State().bars[0];
    const int64_t frameTime = previousPresent + (DebugOverlay_State().barCount > 0 ? total.end - total.start : 0);
    DebugOverlay_State().realFps = frameTime > 0 ? float(1000000.0 / double(frameTime)) : 0.0f;
    const int32_t whole = int32_t(DebugOverlay_State().realFps);
    if (DebugOverlay_State().frameCount > 100) {
        DebugOverlay_State().minFps = std::min(DebugOverlay_State().minFps, whole);
        DebugOverlay_State().maxFps = std::max(DebugOverlay_State().maxFps, whole);
        // A running average in which the newest frame weighs half. From the initial 30, two frames
        // at 60 give 45 and then 52.
        DebugOverlay_State().avgFps = int32_t((int64_t(DebugOverlay_State().avgFps) + whole) / 2);
    }
    ++DebugOverlay_State().frameCount;
    // The counts are taken before the overlay draws, so its own drawing is not in the numbers it
    // prints.
    DebugOverlay_State().textureChanges = int32_t(TextureObjects_State().textureChanges - DebugOverlay_State().textureChangesAtStart);
    DebugOverlay_State().drawCalls = int32_t(Batcher_State().drawsThisFrame - DebugOverlay_State().drawCallsAtStart);
}

}  // namespace


bool DebugOverlay_BarsShown() { return (Flags() & kOverlayBarsBit) != 0; }

void DebugOverlay_StartFrame(int64_t now)
{
    DebugOverlay_State().openDepth = 0;
    // Must be set before the BeginTiming call below, which would otherwise call back here without
    // end.
    DebugOverlay_State().frameStarted = true;
    DebugOverlay_State().frameStart = now;
    DebugOverlay_State().barCount = 0;
    DebugOverlay_State().textureChangesAtStart = TextureObjects_State().textureChanges;
    DebugOverlay_State().drawCallsAtStart = Batcher_State().drawsThisFrame;
    // With both counts just reset, "Total" gets bar index 0 and the bottom of the stack; Measure
    // relies on finding it at index 0.
    DebugOverlay_BeginTiming(kTotalColour, "Total", now);
}

// The name is kept as a pointer, not copied, so it must outlive the bar; a string literal does.
void DebugOverlay_BeginTiming(uint32_t colour, const char* name, int64_t now)
{
    if (!DebugOverlay_State().frameStarted) DebugOverlay_StartFrame(now);
    if (DebugOverlay_State().barCount >= kOverlayMaxBars) return;
    // Deeper nesting than the stack holds keeps the bar; only its end is not recorded.
    const int32_t index = DebugOverlay_State().barCount++;
    if (DebugOverlay_State().openDepth < kOverlayMaxOpen) DebugOverlay_State().open[DebugOverlay_State().openDepth++] = index;
    DebugOverlay_State().bars[index] = TimingBar{now, 0, colour, name};
}

void DebugOverlay_EndTiming(int64_t now) { CloseInnermost(now); }

void DebugOverlay_EndFrame(int64_t now, int64_t previousPresentMicroseconds, bool draw)
{
    // Without a start, the frame gets a "Total" of zero length and its rate comes from the present
    // time alone.
    if (!DebugOverlay_State().frameStarted) DebugOverlay_StartFrame(now);
    CloseInnermost(now);
    // Forgets whatever is still on the stack, so a late EndTiming cannot write into the finished
    // frame's bars.
    DebugOverlay_State().openDepth = 0;
    Measure(previousPresentMicroseconds);
    HandleInput();
    // Read after HandleInput, so that a tap takes effect in the same frame.
    const uint32_t flags = Flags();
    // The switches bit is left out because the switches are drawn only as part of the panel.
    const uint32_t drawn = kOverlayPanelBit | kOverlayBarsBit | kAudioDebugOverlayBit | kSyncGroupDebugOverlayBit;
    // Without `draw` the frame has still been measured and its tap handled.
    if (draw && (flags & drawn) != 0) {
        DebugOverlay_BeginDrawIn(float(StartWidth()), float(StartHeight()));
        if (flags & kOverlayBarsBit) {
            DrawTimingBars();
            DebugOverlay_PrintOutlined(0.0f, 0.0f, 0xFF000000u, kWhite, "%dfps\t\t(%d)(%d)", int(DebugOverlay_State().realFps),
                                       int(DebugOverlay_State().textureChanges), int(DebugOverlay_State().drawCalls));
        }
        if (flags & kOverlayPanelBit) DrawPanel();
        Audio_DrawDebugOverlays();
        DebugOverlay_EndDraw();
    }
    // From here on a BeginTiming that comes before the next StartFrame starts a frame by itself.
    DebugOverlay_State().frameStarted = false;
}

// Until the rates are first gathered this prints the initial values: 2147483647, -2147483648 and
// 30.
void DebugOverlay_DumpFPS()
{
    const char* rule = "---------------------------------------------------------------\n";
    DebugConsole.Output("%s", rule);
    DebugConsole.Output("minFPS, maxFPS, avgFPS\n");
    DebugConsole.Output("%d, %d, %d\n", int(DebugOverlay_State().minFps), int(DebugOverlay_State().maxFps), int(DebugOverlay_State().avgFps));
    DebugConsole.Output("%s", rule);
}

void DebugOverlay_BeginDraw() { DebugOverlay_BeginDrawIn(float(WindowWidth()), float(WindowHeight())); }

void DebugOverlay_BeginDrawIn(float width, float height)
{
    // Vertices queued so far belong to the game's drawing and must go out before its states and
    // matrices change.
    GraphicsFlush();
    const DeviceLayerState& layer = DeviceLayer_State();
    OverlaySavedDraw& saved = DebugOverlay_State().saved;
    std::copy(layer.viewport, layer.viewport + 4, saved.viewport);
    GR_D3D_GetMatrix(kMatrixView, saved.view);
    GR_D3D_GetMatrix(kMatrixProjection, saved.projection);
    GR_D3D_GetMatrix(kMatrixWorld, saved.world);
    // The projection is saved as read, with the shift in force beside it; EndDraw takes the shift
    // off again before setting the matrix.
    saved.shiftX = layer.projectionShiftX;
    saved.shiftY = layer.projectionShiftY;
    // Taken before the Push, so that EndDraw can tell whether that level is still there: from
    // depth 2 the Push leads to 3, and EndDraw pops only above 2.
    saved.depth = GpuStates().Depth();
    GpuStates().Push();
    // With no depth test the order of drawing decides what is on top, and with no culling the
    // winding of the quads does not matter.
    for (RenderStateIndex off : {kRsDepthTest, kRsCullMode, kRsLighting, kRsFog}) GpuStates().SetRenderState(off, 0);
    GpuStates().SetRenderState(kRsAlphaBlending, 1);
    // The viewport is the whole window while the view spans width x height units: an area of 640 x
    // 360 in a 1280 x 720 window is drawn at double size.
    GR_D3D_SetViewport(0, 0, WindowWidth(), WindowHeight());
    GR_D3D_SetView(0.0f, 0.0f, width, height, 0.0f);
    GR_D3D_SetMatrix(kMatrixWorld, Matrix_Identity());
}

void DebugOverlay_EndDraw()
{
    // The overlay's queued vertices must be drawn before its states are taken away.
    GraphicsFlush();
    const OverlaySavedDraw& saved = DebugOverlay_State().saved;
    if (GpuStates().Depth() > saved.depth) GpuStates().Pop();
    GR_D3D_SetViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    Matrix projection = saved.projection;
    projection.At(3, 0) -= saved.shiftX;
    projection.At(3, 1) -= saved.shiftY;
    GR_D3D_SetMatrix(kMatrixView, saved.view);
    GR_D3D_SetMatrix(kMatrixProjection, projection);
    GR_D3D_SetMatrix(kMatrixWorld, saved.world);
    GraphicsFlush();
}

// `maximum` counts bytes of the text, including tabs and characters that draw nothing; a negative
// value means no limit. The start is cut to whole pixels, and the answer includes the space made
// by tabs.
int32_t DebugOverlay_DrawText(float x, float y, float xScale, float yScale, uint32_t colour, const char* text,
                              int32_t maximum)
{
    CFontCL& font = Text_BuiltInFont();
    const float alpha = float(colour >> 24) / 255.0f;
    const uint32_t rgb = colour & 0xFFFFFFu;
    const float start = float(int32_t(x));
    const float top = float(int32_t(y));
    float pen = start;
    // Runs of drawable characters between tabs, each drawn at the pen.
    uint16_t run[kTextBytes];
    int32_t length = 0;
    // Draws the waiting characters and moves the pen past them by their scaled width. An empty run
    // is skipped, as at a leading tab or the end of an empty text.
    auto flush = [&] {
        if (length == 0) return;
        run[length] = 0;
        font.DrawTransformed(pen, top, run, xScale, yScale, 0.0f, rgb, alpha);
        pen += float(font.TextWidth(run)) * xScale;
        length = 0;
    };
    for (int32_t i = 0; text[i] != '\0' && (maximum < 0 || i < maximum); ++i) {
        // Unsigned, because bytes from 128 up would be negative where char is signed and fail the
        // range test.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            flush();
            // Stops are counted from x = 0, not from the start of the text. A pen at 70 goes to
            // 128, but one already at 64 stays, so two tabs in a row act as one.
            pen = float(int32_t((pen + 63.0f) / 64.0f) * 64);
        } else if (c >= 32 && c <= kLastGlyph && length < kTextBytes - 1) {
            // One element is kept back for the terminator flush writes. With 2047 characters
            // waiting, further ones are dropped until a tab empties the run.
            run[length++] = c;
        }
    }
    flush();
    return int32_t(pen - start);
}

int32_t DebugOverlay_PrintOutlined(float x, float y, uint32_t outline, uint32_t colour, const char* format, ...)
{
    if (format == nullptr) return 0;
    char text[kTextBytes];
    va_list args;
    va_start(args, format);
    PrintfText(text, format, args);
    va_end(args);
    // The four outline copies come first so that the text itself ends up on top of them.
    for (const float dy : {-1.0f, 1.0f})
        for (const float dx : {-1.0f, 1.0f}) DebugOverlay_DrawText(x + dx, y + dy, 1.0f, 1.0f, outline, text, -1);
    return DebugOverlay_DrawText(x, y, 1.0f, 1.0f, colour, text, -1) + 2;
}

// Applies the same character range and `maximum` as DrawText, but at scale 1 and with tabs
// counting nothing, so it matches the drawn width only for text without tabs.
int32_t DebugOverlay_TextWidth(const char* text, int32_t maximum)
{
    CFontCL& font = Text_BuiltInFont();
    int32_t width = 0;
    for (int32_t i = 0; text[i] != '\0' && (maximum < 0 || i < maximum); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c <= kLastGlyph) width += font.GetShift(c);
    }
    return width;
}

// In strip order: bottom-left, top-left, bottom-right, top-right, two triangles sharing the
// diagonal. Nothing is drawn when the batcher gives no room.
void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t deviceColour)
{
    auto* v = static_cast<BatchVertex16*>(Batch_AllocVerts(kBatchTriangleStrip, kBatchNoTexture, 16, 4));
    if (v == nullptr) return;
    v[0] = BatchVertex16{x, y + height, 0.0f, deviceColour};
    v[1] = BatchVertex16{x, y, 0.0f, deviceColour};
    v[2] = BatchVertex16{x + width, y + height, 0.0f, deviceColour};
    v[3] = BatchVertex16{x + width, y, 0.0f, deviceColour};
}

// A font without "@" gives a height of 2.
float DebugOverlay_LineHeight()
{
    const FontGlyph* at = Text_BuiltInFont().FindGlyph('@');
    return float(at != nullptr ? at->height : 0) + 2.0f;
}
