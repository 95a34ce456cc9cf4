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

// False (the benchmark skipped with an error) without a display, or when the window's GL device
// cannot be made at that size. Frames present as fast as they are drawn.
inline bool StartGlDeviceInWindow(benchmark::State& state, int32_t width, int32_t height)
{
    if (!Platform_HasDisplay()) {
        state.SkipWithError("no display: bench/run gives this program a virtual one");
        return false;
    }
    MainWindowRequest request;
    request.width = width;
    request.height = height;
    if (!MainWindow_Create(request)) {
        state.SkipWithError("no window");
        return false;
    }
    if (MainWindow_State().clientWidth != width || MainWindow_State().clientHeight != height) {
        state.SkipWithError("the display is smaller than the window");
        MainWindow_Destroy();
        return false;
    }
    if (!StartGlDevice(state, width, height)) {
        MainWindow_Destroy();
        return false;
    }
    if (Platform_GlKind() != GlContextKind::Window) {
        state.SkipWithError("the window has no GL context of its own");
        StopGlDevice();
        MainWindow_Destroy();
        return false;
    }
    // A virtual display has no vertical blank to wait for, and its GL may offer no swap control.
    Platform_GlSetSwapInterval(0);
    return true;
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
