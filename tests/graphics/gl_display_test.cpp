// With a display: Debian's Xvfb, started for the test (virtual_display.h). The
// device opens the main window with a GL context there, presents the frame the right way up into
// it, and the display list names the screen. The test body runs in a process of its own, so the
// display's libraries and the window never meet the other tests.
#include <gtest/gtest.h>


#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/display_modes.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_pass.h"
#include "platform/gl_context.h"
#include "platform/main_window.h"
#include "display_test_run.h"

namespace {


// The pixel of the window's framebuffer at (x, y) counted from the top, as 0xAARRGGBB. The software
// GL of the display server keeps the presented picture in the back buffer after the swap.
uint32_t WindowPixel(int32_t x, int32_t y, int32_t height)
{
    uint32_t pixel = 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(x, height - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
    return pixel;
}

void OpenTheWindowOn(const std::string& display)
{
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("WAYLAND_DISPLAY");
    GlGraphicsDevice device;
    GraphicsPass_Begin();
    Graphics_Device.Install(&device);
    device.CreateMainWindow(200, 100, kWindowFlagSizeable);
    if (!MainWindow_Exists() || !GR_D3D_Init(200, 100, 0)) {
        std::fprintf(stderr, "no window\n");
        std::_Exit(1);
    }
    Start_Frame();
    GR_D3D_Clear(0xFF00FF00, 1.0f, 0, 1);   // green
    GR_D3D_SetViewport(0, 0, 10, 10);
    GR_D3D_Clear(0xFF0000FF, 1.0f, 0, 1);   // red in the top-left corner
    End_Frame(true);
    glFinish();
    std::fprintf(stderr, "%s %dx%d shown %d corner %08X centre %08X desktop %dx%d mode %d\n",
                 Platform_GlKind() == GlContextKind::Window ? "window" : "offscreen", device.BackBufferWidth(),
                 device.BackBufferHeight(), (SDL_GetWindowFlags(MainWindow_Sdl()) & SDL_WINDOW_SHOWN) != 0,
                 WindowPixel(2, 2, 100), WindowPixel(100, 50, 100), Display_GetWidth(), Display_GetHeight(),
                 Display_FindMode(1280, 720) != nullptr);
    std::fflush(stderr);
    // Straight out: the display's libraries keep what they made until the process ends.
    std::_Exit(0);
}

TEST(GlDisplayTest, WithADisplayTheDeviceOpensAWindowAndPresentsTheFrameTheRightWayUp)
{
    test_display::ExpectOnDisplay(90, "1280x720x24", OpenTheWindowOn,
                                  "window 200x100 shown 1 corner FFFF0000 centre FF00FF00 desktop 1280x720 mode 1\n");
}

}  // namespace
