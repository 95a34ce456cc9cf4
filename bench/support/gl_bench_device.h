// The GL device of the graphics benchmarks: made offscreen through graphics start-up at a size,
// and taken down with every graphics area back to its start. Header-only, one device per program.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "graphics/device_setup.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_state.h"

namespace bench {

inline GlGraphicsDevice& GlDevice()
{
    static GlGraphicsDevice device;
    return device;
}

// False (the benchmark skipped with an error) when no GL device can be made.
inline bool StartGlDevice(benchmark::State& state, int32_t width, int32_t height)
{
    Graphics_ResetState();
    Graphics_SetDevice(&GlDevice());
    if (GR_D3D_Init(width, height, 0)) return true;
    state.SkipWithError("no OpenGL device");
    return false;
}

inline void StopGlDevice()
{
    GR_D3D_Quit();
    Graphics_SetDevice(nullptr);
    Graphics_ResetState();
}

}  // namespace bench
