/*
 * Creates, resets and ends the graphics device, keeping its sizes and modes in DeviceSetupState.
 * GR_D3D_Init fills that state; later changes of size, full screen, sync or multisampling are
 * noted there and reach the device when GR_D3D_ResetDevice builds a new presentation from it. A
 * new window size waits in the pending fields while DeviceSetup_FrameTick counts down, and
 * GR_D3D_Reset then frees the surfaces and resets. DeviceSetup_PacePresent separately spaces out
 * the presents that End_Frame makes.
 */
#include "graphics/device_setup.h"

#include <algorithm>

#include <cctype>

#include "core/clock.h"
#include "core/console.h"
#include "core/process_exit_service.h"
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
#include "platform/message_box.h"

namespace {

constexpr uint32_t kOptionFullScreen = 0x1;
constexpr uint32_t kOptionVerticalSync = 0x2;
constexpr uint32_t kOptionInterpolate = 0x8;
constexpr uint32_t kOptionKeepAspect = 0x10;
constexpr int32_t kCountdownAfterSize = 10;
constexpr const char* kNoDeviceText =
    "Failed to create Direct3D Device. Please check that your drivers are up-to-date. Alternatively try switching "
    "your computer to a lower resolution to reduce graphics memory requirements.";
constexpr int kNoDeviceExitCode = -1;


void WindowedSize(int32_t& width, int32_t& height)
{
    DeviceSetupState& setup = DeviceSetup_State();
    // The window's own size is taken over into the state when there is a window; otherwise the
    // last size kept there is used.
    if (MainWindow_Exists()) {
        setup.windowedWidth = MainWindow_State().windowedWidth;
        setup.windowedHeight = MainWindow_State().windowedHeight;
    }
    width = setup.windowedWidth;
    height = setup.windowedHeight;
}

// A game without a device would show its player nothing at all: the box says why, titled with the
// window's caption (printed instead in a headless run), and the process ends.
void ReportNoDevice()
{
    const char* caption = Window_GetCaption();
    if (g_RunnerOptions.headless)
        Platform_PrintMessage(caption, kNoDeviceText);
    else
        Platform_ShowMessageBox(caption, kNoDeviceText, MessageBoxKind::Information);
    ProcessExits().Exit(kNoDeviceExitCode);
}

// Clears colour, depth and stencil whether or not a frame is open.
void ClearEverything()
{
    Graphics_Device().Clear(0, 1.0f, 0, 7);
}

}  // namespace

int32_t DeviceSetup_SwapInterval()
{
    const DeviceSetupState& setup = DeviceSetup_State();
    // Alternate sync asks for an interval of 1 even while vertical sync is off.
    return setup.alternateSync || setup.verticalSync ? 1 : 0;
}

void DeviceSetup_PacePresent()
{
    DeviceSetupState& setup = DeviceSetup_State();
    // Pacing needs both kinds of sync. It is also skipped when the countdown stands at 1, because
    // the next frame tick will reset the device.
    if (!setup.alternateSync || !setup.verticalSync || setup.displayChangeCountdown == 1) return;
    setup.previousPresent = setup.lastPresent;
    // The length of a refresh in microseconds, that of 60 Hz unless the first adapter gives its
    // own rate. An interlaced rate halves it.
    float period = 16666.666f;
    const DisplayState& display = Display_State();
    if (!display.adapters.empty() && display.adapters.front().refreshRate != 0) {
        period = 1000000.0f / float(display.adapters.front().refreshRate);
        if (display.adapters.front().interlaced) period *= 0.5f;
    }
    const int64_t now = Clock().Now();
    // On the first call there is no earlier present to measure from, so the time since it counts
    // as 0.
    if (setup.lastPresent == -1) setup.lastPresent = now;
    const int64_t target = 1000000 / std::max(FrameRates().FrameRate(), 1);
    // Sleeps for what is left of the frame less 0.9 of a refresh, leaving the rest to the
    // present's own wait. At 30 frames a second on 60 Hz, 5000 microseconds after the last present
    // and with no drift, that is 33333 - 15000 - 5000, about 13333.
    const double wait =
        double(target) - 0.9 * double(period) - double(now - setup.lastPresent) + double(setup.presentDrift);
    // A late frame gives a negative wait, which becomes no sleep at all; the longest sleep is one
    // second.
    Timing_Sleep(std::clamp<int64_t>(int64_t(wait), 0, 1000000));
    setup.lastPresent = Clock().Now();
    if (setup.previousPresent != -1) {
        const int64_t limit = int64_t(period);
        // The drift carries each frame's error into the next wait: a frame 1000 microseconds too
        // long takes 1000 off it. Keeping it within one refresh stops a long stall from rushing
        // many frames afterwards.
        setup.presentDrift += target - (setup.lastPresent - setup.previousPresent);
        setup.presentDrift = std::clamp(setup.presentDrift, -limit, limit);
    }
}

bool GR_D3D_Init(int32_t width, int32_t height, uint32_t optionFlags)
{
    DeviceSetupState& setup = DeviceSetup_State();
    GraphicsDevice& device = Graphics_Device();
    int32_t clientWidth = width, clientHeight = height;
    if (MainWindow_Exists()) {
        clientWidth = MainWindow_State().clientWidth;
        clientHeight = MainWindow_State().clientHeight;
    }
    // The drawing size is no larger than the window's client area, while the windowed size keeps
    // what was asked for.
    setup.screenWidth = std::min(width, clientWidth);
    setup.screenHeight = std::min(height, clientHeight);
    setup.windowedWidth = width;
    setup.windowedHeight = height;
    setup.verticalSync = (optionFlags & kOptionVerticalSync) != 0;
    GpuShadow_State().interpolateOption = (optionFlags & kOptionInterpolate) != 0;
    for (uint8_t& flag : GpuShadow_State().interpolation) flag = GpuShadow_State().interpolateOption;
    setup.keepAspectRatio = (optionFlags & kOptionKeepAspect) != 0;

    if (g_RunnerOptions.alternateSync) setup.alternateSync = true;
    Display_EnumerateAdapters();
    int32_t deviceWidth = setup.screenWidth, deviceHeight = setup.screenHeight;
    setup.fullScreen = setup.deviceFullScreen = (optionFlags & kOptionFullScreen) != 0;
    // Full screen changes only the device's size; screenWidth and screenHeight keep the size
    // worked out above.
    if (setup.fullScreen) Display_FullScreenSize(deviceWidth, deviceHeight);
    setup.multisample = 0;
    DevicePresentation presentation;
    presentation.width = deviceWidth;
    presentation.height = deviceHeight;
    presentation.fullScreen = setup.fullScreen;
    presentation.swapInterval = DeviceSetup_SwapInterval();
    presentation.keepAspect = setup.keepAspectRatio;
    const bool made = device.Init(presentation);
    // A size of nothing is the game's to mend, not the device's: it ends the start as before.
    if (!made && deviceWidth > 0 && deviceHeight > 0) ReportNoDevice();
    if (made) Display_CheckAdapterName(device.AdapterName());
    setup.multisampleSupport = device.MultisampleSupport();
    setup.backBufferWidth = deviceWidth;
    setup.backBufferHeight = deviceHeight;
    setup.pendingWidth = setup.pendingHeight = -1;
    GR_D3D_SetDisplaySize(deviceWidth, deviceHeight);

    // Written straight into the state, because GR_D3D_SetMatrix does nothing without a device.
    DeviceLayer_State().matrices[kMatrixWorld] = Matrix_Identity();
    GpuStates().SetDefaults();
    GR_D3D_RestoreStates();
    if (made) ClearEverything();
    // The viewport goes before the view, whose projection takes its half-pixel shift from the
    // viewport's size.
    GR_D3D_SetViewport(0, 0, setup.backBufferWidth, setup.backBufferHeight);
    GR_D3D_SetView(0.0f, 0.0f, float(setup.backBufferWidth), float(setup.backBufferHeight), 0.0f);
    if (made) Draw_MakeWhiteTexture();
    Shaders_BuildAll();
    return made;
}

bool GR_D3D_ResetDevice()
{
    DeviceSetupState& setup = DeviceSetup_State();
    // On the way back to a window, the size kept from before full screen becomes the pending one,
    // unless a newer size has been asked for. It is then forgotten, so it is used once.
    if (!setup.fullScreen && setup.preFullScreenWidth >= 0) {
        if (setup.pendingWidth < 0) {
            setup.pendingWidth = setup.preFullScreenWidth;
            setup.pendingHeight = setup.preFullScreenHeight;
        }
        setup.preFullScreenWidth = setup.preFullScreenHeight = -1;
    }
    GraphicsDevice& device = Graphics_Device();
    if (!device.IsInitialised()) return false;
    // A level the device does not offer resets without multisampling.
    if ((setup.multisampleSupport & uint32_t(setup.multisample)) == 0) setup.multisample = 0;
    // A pending width of -1 means that no size is waiting.
    const bool pending = setup.pendingWidth >= 0;
    int32_t width = pending ? setup.pendingWidth : setup.backBufferWidth;
    int32_t height = pending ? setup.pendingHeight : setup.backBufferHeight;
    if (setup.fullScreen) {
        Display_FullScreenSize(width, height);
    } else {
        if (!pending) WindowedSize(width, height);
        // A window larger than the screen would hang off its edges: it gets what fits, and the
        // back buffer the size the window gets.
        MainWindow_FitToScreen(width, height);
    }
    DevicePresentation presentation;
    presentation.width = width;
    presentation.height = height;
    presentation.fullScreen = setup.fullScreen;
    presentation.swapInterval = DeviceSetup_SwapInterval();
    // A reset that follows the window's own resize does not centre it, so the window stays where
    // it is.
    presentation.centre = !setup.fullScreen && !setup.resizePending;
    presentation.samples = setup.multisample;
    presentation.keepAspect = setup.keepAspectRatio;
    // The sizes below are taken over only after the reset succeeds. On failure the pending size
    // stays for the next attempt.
    if (!device.ResetDevice(presentation)) {
        DebugConsole.Output("Reset() Failed\n");
        return false;
    }
    // fullScreen is the mode wanted, deviceFullScreen the one the device was last given.
    setup.deviceFullScreen = setup.fullScreen;
    setup.backBufferWidth = width;
    setup.backBufferHeight = height;
    if (!setup.fullScreen) {
        setup.windowedWidth = width;
        setup.windowedHeight = height;
    } else if (pending) {
        // A size asked for while full screen is the one to return to.
        Window_SetStartSize(setup.pendingWidth, setup.pendingHeight);
    }
    GR_D3D_SetScreenSize(width, height);
    setup.resizePending = false;
    ClearEverything();
    setup.pendingWidth = setup.pendingHeight = -1;
    GR_D3D_RestoreStates();
    return true;
}

bool GR_D3D_Reset()
{
    // The surfaces go before the reset and stay freed even if it fails. GR_D3D_ResetDevice called
    // by itself does not free them.
    Surface_FreeAll();
    if (!GR_D3D_ResetDevice()) return false;
    GR_D3D_Clear(0, 1.0f, 0, 7);
    GR_D3D_RestoreStates();
    return true;
}

void GR_D3D_Quit()
{
    // Everything made on the device is released while it still exists; the device itself goes
    // last.
    Draw_FreeWhiteTexture();
    Surface_FreeAll();
    Batch_ReleaseAll();
    GR_D3D_PopAllRenderTargets();
    Shaders_ReleaseAll();
    Graphics_Device().Quit();
}

void GR_D3D_SetScreenSize(int32_t width, int32_t height)
{
    DeviceSetupState& setup = DeviceSetup_State();
    const int32_t displayWidth = Display_GetWidth(), displayHeight = Display_GetHeight();
    // A display size of 0 or less is taken as unknown and limits nothing.
    if (displayWidth > 0) width = std::min(width, displayWidth);
    if (displayHeight > 0) height = std::min(height, displayHeight);
    if (width == setup.screenWidth && height == setup.screenHeight) return;
    setup.screenWidth = width;
    setup.screenHeight = height;
    // Without a device the viewport is left alone, but the view call below still records the view
    // area and region.
    if (Graphics_Device().IsInitialised()) GR_D3D_SetViewport(0, 0, width, height);
    GR_D3D_SetView(0.0f, 0.0f, float(width), float(height), 0.0f);
}

void Window_ApplyPendingSize()
{
    DeviceSetupState& setup = DeviceSetup_State();
    // In full screen the pending size is kept but not applied to the window.
    if (setup.fullScreen || setup.pendingWidth < 0 || !MainWindow_Exists()) return;
    MainWindow_SetClientSize(setup.pendingWidth, setup.pendingHeight, false);
    GR_D3D_SetScreenSize(setup.pendingWidth, setup.pendingHeight);
}

void DeviceSetup_RequestSize(int32_t width, int32_t height)
{
    DeviceSetupState& setup = DeviceSetup_State();
    // At least 1, so that a size of nothing is never asked of the device and a negative one is not
    // read as no request.
    setup.pendingWidth = std::max(1, width);
    setup.pendingHeight = std::max(1, height);
    // Each request starts the countdown again, so a window being dragged resets the device once
    // its size has settled, not at every step.
    setup.displayChangeCountdown = kCountdownAfterSize;
}

void DeviceSetup_FrameTick()
{
    DeviceSetupState& setup = DeviceSetup_State();
    // An Alt+Enter switched the window by itself: the device takes the mode as it takes
    // window_set_fullscreen's, or its next reset (the window's own size change asks for one) would
    // switch the window back.
    bool fullScreen = false;
    if (MainWindow_TakeFullScreenSwitch(fullScreen)) Window_SetFullScreen(fullScreen);
    int32_t width = 0, height = 0;
    if (MainWindow_TakeResizeRequest(width, height)) {
        setup.resizePending = true;
        DeviceSetup_RequestSize(width, height);
    }
    // From 10, nine ticks give the window the pending size and the tenth resets the device. The
    // tick that takes a resize request is already the first of them.
    if (setup.displayChangeCountdown > 1) {
        Window_ApplyPendingSize();
        --setup.displayChangeCountdown;
    } else if (setup.displayChangeCountdown == 1) {
        GR_D3D_Reset();
        setup.displayChangeCountdown = 0;
    }
}

void Window_LeaveFullScreen()
{
    MainWindow_Show();
    if (!DeviceSetup_State().fullScreen) return;
    DeviceSetup_State().fullScreen = false;
    const bool inScene = Graphics_Device().InScene();
    // An open frame is closed without presenting before the reset and a new one opened after it,
    // so the caller still finds itself inside a frame.
    if (inScene) End_Frame(false);
    GR_D3D_ResetDevice();
    if (inScene) Start_Frame();
}

void Display_SetAntialias(int32_t level)
{
    // Any other level, such as 3, means none. The level reaches the device at the next reset,
    // which drops it if the device does not offer it.
    DeviceSetup_State().multisample = level == 2 || level == 4 || level == 8 || level == 16 ? level : 0;
}

void Display_SetVSync(bool on) { DeviceSetup_State().verticalSync = on; }

void Display_CheckAdapterName(std::string name)
{
    if (g_RunnerOptions.vanillaGraphics) return;
    // The name is a copy, lowered so that the search ignores case. The cast is needed because
    // tolower is undefined for negative char values.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("intel") == std::string::npos) return;
    // From here on GR_D3D_Clear draws quads instead of using the device's clear. The options are
    // only turned on here, so another adapter name does not turn them off again.
    g_RunnerOptions.manualClears = true;
    g_RunnerOptions.smallBatch = true;
    DebugConsole.Output("Switching to manual clears\n");
}
