#include "graphics/device_setup.h"

#include <algorithm>

#include <cctype>

#include "core/clock.h"
#include "core/console.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "graphics/device_layer.h"
#include "graphics/display_modes.h"
#include "graphics/frame_rate_service.h"
#include "graphics/draw_state.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/surface.h"
#include "graphics/surface_render_targets.h"
#include "graphics/window_ops.h"
#include "platform/main_window.h"

namespace {

DeviceSetupState g_setup;

constexpr uint32_t kOptionFullScreen = 0x1;
constexpr uint32_t kOptionVerticalSync = 0x2;
constexpr uint32_t kOptionInterpolate = 0x8;
constexpr uint32_t kOptionKeepAspect = 0x10;
constexpr int32_t kCountdownAfterSize = 10;

// The first display's desktop size; the size asked for when there is no display.
void DesktopSize(int32_t& width, int32_t& height)
{
    const DisplayState& display = Display_State();
    if (display.adapters.empty()) return;
    width = display.adapters.front().desktopWidth;
    height = display.adapters.front().desktopHeight;
}

void WindowedSize(int32_t& width, int32_t& height)
{
    if (MainWindow_Exists()) {
        g_setup.windowedWidth = MainWindow_State().windowedWidth;
        g_setup.windowedHeight = MainWindow_State().windowedHeight;
    }
    width = g_setup.windowedWidth;
    height = g_setup.windowedHeight;
}

// Clears colour, depth and stencil whether or not a frame is open.
void ClearEverything()
{
    Graphics_Device().Clear(0, 1.0f, 0, 7);
}

}  // namespace

DeviceSetupState& DeviceSetup_State() { return g_setup; }

void DeviceSetup_ResetState() { g_setup = DeviceSetupState{}; }

int32_t DeviceSetup_SwapInterval() { return g_setup.alternateSync || g_setup.verticalSync ? 1 : 0; }

void DeviceSetup_PacePresent()
{
    if (!g_setup.alternateSync || !g_setup.verticalSync || g_setup.displayChangeCountdown == 1) return;
    g_setup.previousPresent = g_setup.lastPresent;
    float period = 16666.666f;
    const DisplayState& display = Display_State();
    if (!display.adapters.empty() && display.adapters.front().refreshRate != 0) {
        period = 1000000.0f / float(display.adapters.front().refreshRate);
        if (display.adapters.front().interlaced) period *= 0.5f;
    }
    const int64_t now = Clock().Now();
    if (g_setup.lastPresent == -1) g_setup.lastPresent = now;
    const int64_t target = 1000000 / std::max(FrameRates().FrameRate(), 1);
    const double wait =
        double(target) - 0.9 * double(period) - double(now - g_setup.lastPresent) + double(g_setup.presentDrift);
    Timing_Sleep(std::clamp<int64_t>(int64_t(wait), 0, 1000000));
    g_setup.lastPresent = Clock().Now();
    if (g_setup.previousPresent != -1) {
        const int64_t limit = int64_t(period);
        g_setup.presentDrift += target - (g_setup.lastPresent - g_setup.previousPresent);
        g_setup.presentDrift = std::clamp(g_setup.presentDrift, -limit, limit);
    }
}

bool GR_D3D_Init(int32_t width, int32_t height, uint32_t optionFlags)
{
    GraphicsDevice& device = Graphics_Device();
    int32_t clientWidth = width, clientHeight = height;
    if (MainWindow_Exists()) {
        clientWidth = MainWindow_State().clientWidth;
        clientHeight = MainWindow_State().clientHeight;
    }
    g_setup.screenWidth = std::min(width, clientWidth);
    g_setup.screenHeight = std::min(height, clientHeight);
    g_setup.windowedWidth = width;
    g_setup.windowedHeight = height;
    g_setup.verticalSync = (optionFlags & kOptionVerticalSync) != 0;
    GpuShadow_State().interpolateOption = (optionFlags & kOptionInterpolate) != 0;
    for (uint8_t& flag : GpuShadow_State().interpolation) flag = GpuShadow_State().interpolateOption;
    g_setup.keepAspectRatio = (optionFlags & kOptionKeepAspect) != 0;

    if (g_RunnerOptions.alternateSync) g_setup.alternateSync = true;
    Display_EnumerateAdapters();
    int32_t deviceWidth = g_setup.screenWidth, deviceHeight = g_setup.screenHeight;
    g_setup.fullScreen = g_setup.deviceFullScreen = (optionFlags & kOptionFullScreen) != 0;
    if (g_setup.fullScreen) DesktopSize(deviceWidth, deviceHeight);
    g_setup.multisample = 0;
    DevicePresentation presentation;
    presentation.width = deviceWidth;
    presentation.height = deviceHeight;
    presentation.fullScreen = g_setup.fullScreen;
    presentation.swapInterval = DeviceSetup_SwapInterval();
    presentation.keepAspect = g_setup.keepAspectRatio;
    const bool made = device.Init(presentation);
    if (made) Display_CheckAdapterName(device.AdapterName());
    g_setup.multisampleSupport = device.MultisampleSupport();
    g_setup.backBufferWidth = deviceWidth;
    g_setup.backBufferHeight = deviceHeight;
    g_setup.pendingWidth = g_setup.pendingHeight = -1;
    GR_D3D_SetDisplaySize(deviceWidth, deviceHeight);

    DeviceLayer_State().matrices[kMatrixWorld] = Matrix_Identity();
    g_GPUStates.SetDefaults();
    GR_D3D_RestoreStates();
    if (made) ClearEverything();
    GR_D3D_SetViewport(0, 0, g_setup.backBufferWidth, g_setup.backBufferHeight);
    GR_D3D_SetView(0.0f, 0.0f, float(g_setup.backBufferWidth), float(g_setup.backBufferHeight), 0.0f);
    if (made) Draw_MakeWhiteTexture();
    Shaders_BuildAll();
    return made;
}

bool GR_D3D_ResetDevice()
{
    if (!g_setup.fullScreen && g_setup.preFullScreenWidth >= 0) {
        if (g_setup.pendingWidth < 0) {
            g_setup.pendingWidth = g_setup.preFullScreenWidth;
            g_setup.pendingHeight = g_setup.preFullScreenHeight;
        }
        g_setup.preFullScreenWidth = g_setup.preFullScreenHeight = -1;
    }
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return false;
    // A level the device does not offer resets without multisampling.
    if ((g_setup.multisampleSupport & uint32_t(g_setup.multisample)) == 0) g_setup.multisample = 0;
    const bool pending = g_setup.pendingWidth >= 0;
    int32_t width = pending ? g_setup.pendingWidth : g_setup.backBufferWidth;
    int32_t height = pending ? g_setup.pendingHeight : g_setup.backBufferHeight;
    if (g_setup.fullScreen) {
        DesktopSize(width, height);
    } else {
        if (!pending) WindowedSize(width, height);
        // A window larger than the screen would hang off its edges: it gets what fits, and the
        // back buffer the size the window gets.
        MainWindow_FitToScreen(width, height);
    }
    DevicePresentation presentation;
    presentation.width = width;
    presentation.height = height;
    presentation.fullScreen = g_setup.fullScreen;
    presentation.swapInterval = DeviceSetup_SwapInterval();
    presentation.centre = !g_setup.fullScreen && !g_setup.resizePending;
    presentation.samples = g_setup.multisample;
    presentation.keepAspect = g_setup.keepAspectRatio;
    if (!device.ResetDevice(presentation)) {
        DebugConsole.Output("Reset() Failed\n");
        return false;
    }
    g_setup.deviceFullScreen = g_setup.fullScreen;
    g_setup.backBufferWidth = width;
    g_setup.backBufferHeight = height;
    if (!g_setup.fullScreen) {
        g_setup.windowedWidth = width;
        g_setup.windowedHeight = height;
    }
    GR_D3D_SetScreenSize(width, height);
    g_setup.resizePending = false;
    ClearEverything();
    g_setup.pendingWidth = g_setup.pendingHeight = -1;
    GR_D3D_RestoreStates();
    return true;
}

bool GR_D3D_Reset()
{
    Surface_FreeAll();
    if (!GR_D3D_ResetDevice()) return false;
    GR_D3D_Clear(0, 1.0f, 0, 7);
    GR_D3D_RestoreStates();
    return true;
}

void GR_D3D_Quit()
{
    Draw_FreeWhiteTexture();
    Surface_FreeAll();
    Batch_ReleaseAll();
    GR_D3D_PopAllRenderTargets();
    Shaders_ReleaseAll();
    Graphics_Device().Quit();
}

void GR_D3D_SetScreenSize(int32_t width, int32_t height)
{
    const int32_t displayWidth = Display_GetWidth(), displayHeight = Display_GetHeight();
    if (displayWidth > 0) width = std::min(width, displayWidth);
    if (displayHeight > 0) height = std::min(height, displayHeight);
    if (width == g_setup.screenWidth && height == g_setup.screenHeight) return;
    g_setup.screenWidth = width;
    g_setup.screenHeight = height;
    if (Graphics_Device().IsInitialised()) GR_D3D_SetViewport(0, 0, width, height);
    GR_D3D_SetView(0.0f, 0.0f, float(width), float(height), 0.0f);
}

void Window_ApplyPendingSize()
{
    if (g_setup.fullScreen || g_setup.pendingWidth < 0 || !MainWindow_Exists()) return;
    MainWindow_SetClientSize(g_setup.pendingWidth, g_setup.pendingHeight, false);
    GR_D3D_SetScreenSize(g_setup.pendingWidth, g_setup.pendingHeight);
}

void DeviceSetup_RequestSize(int32_t width, int32_t height)
{
    g_setup.pendingWidth = std::max(1, width);
    g_setup.pendingHeight = std::max(1, height);
    g_setup.displayChangeCountdown = kCountdownAfterSize;
}

void DeviceSetup_FrameTick()
{
    // An Alt+Enter switched the window by itself: the device takes the mode as it takes
    // window_set_fullscreen's, or its next reset (the window's own size change asks for one) would
    // switch the window back.
    bool fullScreen = false;
    if (MainWindow_TakeFullScreenSwitch(fullScreen)) Window_SetFullScreen(fullScreen);
    int32_t width = 0, height = 0;
    if (MainWindow_TakeResizeRequest(width, height)) {
        g_setup.resizePending = true;
        DeviceSetup_RequestSize(width, height);
    }
    if (g_setup.displayChangeCountdown > 1) {
        Window_ApplyPendingSize();
        --g_setup.displayChangeCountdown;
    } else if (g_setup.displayChangeCountdown == 1) {
        GR_D3D_Reset();
        g_setup.displayChangeCountdown = 0;
    }
}

void Window_LeaveFullScreen()
{
    MainWindow_Show();
    if (!g_setup.fullScreen) return;
    g_setup.fullScreen = false;
    const bool inScene = Graphics_Device().InScene();
    if (inScene) End_Frame(false);
    GR_D3D_ResetDevice();
    if (inScene) Start_Frame();
}

void Display_SetAntialias(int32_t level)
{
    g_setup.multisample = level == 2 || level == 4 || level == 8 || level == 16 ? level : 0;
}

void Display_SetVSync(bool on) { g_setup.verticalSync = on; }

void Display_CheckAdapterName(std::string name)
{
    if (g_RunnerOptions.vanillaGraphics) return;
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("intel") == std::string::npos) return;
    g_RunnerOptions.manualClears = true;
    g_RunnerOptions.smallBatch = true;
    DebugConsole.Output("Switching to manual clears\n");
}
