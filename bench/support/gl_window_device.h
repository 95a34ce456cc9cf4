// The GL device of the benchmarks that present, in a window on the display (bench/run gives these
// programs a virtual one of 1920 x 1080), and the present of their raw GL baselines. Offscreen the
// device's copy of the application surface to the window waits for a present that never comes, so a
// frame that ends there leaves its copy undone; in a window both sides carry out their copy and
// swap. Header-only, one window per program.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "gl_bench_device.h"
#include "platform/environment.h"
#include "platform/gl_context.h"
#include "platform/main_window.h"
#include "platform/sdl_library.h"

namespace bench {

// The window's GL device at `width` x `height`, frames presented as fast as they are drawn: null
// when it is made, otherwise why not (nothing is left open then).
inline const char* OpenGlDeviceInWindow(int32_t width, int32_t height)
{
    if (!Platform_HasDisplay()) return "no display: bench/run gives this program a virtual one";
    MainWindowRequest request;
    request.width = width;
    request.height = height;
    if (!MainWindow_Create(request)) return "no window";
    if (MainWindow_State().clientWidth != width || MainWindow_State().clientHeight != height) {
        MainWindow_Destroy();
        return "the display is smaller than the window";
    }
    if (!OpenGlDevice(width, height)) {
        MainWindow_Destroy();
        return "no OpenGL device";
    }
    if (Platform_GlKind() != GlContextKind::Window) {
        StopGlDevice();
        MainWindow_Destroy();
        return "the window has no GL context of its own";
    }
    // A virtual display has no vertical blank to wait for, and its GL may offer no swap control.
    Platform_GlSetSwapInterval(0);
    return nullptr;
}

// False (the benchmark skipped with an error) without a display, or when the window's GL device
// cannot be made at that size.
inline bool StartGlDeviceInWindow(benchmark::State& state, int32_t width, int32_t height)
{
    const char* why = OpenGlDeviceInWindow(width, height);
    if (why) state.SkipWithError(why);
    return why == nullptr;
}

inline void StopGlDeviceInWindow()
{
    StopGlDevice();
    MainWindow_Destroy();
}

// A raw SDL2 + GL program's present: `framebuffer`'s picture blitted upside down onto the window's
// (GL's rows go bottom first), then the window swapped; the device presents the same way.
inline void RawPresent(GLuint framebuffer, int32_t width, int32_t height)
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Sdl().GL_SwapWindow(MainWindow_Sdl());
}

}  // namespace bench
