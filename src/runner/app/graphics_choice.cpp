#include "runner/app/graphics_choice.h"

#include "core/runner_options.h"
#include "core/window_mode_service.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "platform/main_window.h"
#include "runner/app/services/display_device.h"
#include "runner/app/services/window_focus_service.h"
#include "runner/input/display_service.h"
#include "runner/load/runner_process.h"

namespace {

class MainWindowFocus final : public WindowFocusService {
public:
    // With no window (no display) nothing can take the focus away.
    bool MainWindowActive() override { return !MainWindow_Exists() || MainWindow_State().focus; }
    bool TakeActivationLost() override { return MainWindow_TakeActivationLost(); }
};

class MainWindowModes final : public WindowModeService {
public:
    void LeaveFullScreen() override { Window_LeaveFullScreen(); }
};

MainWindowFocus g_focus;
MainWindowModes g_modes;

}  // namespace

WindowFocusService& WindowFocus_MainWindow() { return g_focus; }

void Runner_ChooseGraphicsDevice()
{
    if (g_RunnerOptions.headless) return;
    // One device for the process: a later pass of the restart loop installs the same one.
    GraphicsDevice*& device = RunnerProcess_Get().glDevice;
    if (device == nullptr) device = new GlGraphicsDevice;
    Graphics_Device.Install(device);
    WindowFocus.Install(&g_focus);
    WindowModes.Install(&g_modes);
    Display.Install(&Display_GraphicsDevice());
}
