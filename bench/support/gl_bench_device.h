// The GL device of the graphics benchmarks: made offscreen through graphics start-up at a size,
// and taken down with every graphics area back to its start. Header-only, one device per program.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "graphics/device_layer.h"
#include "graphics/device_setup.h"
#include "graphics/gl/gl_calls.h"
#include "graphics/gl/gl_device.h"
#include "graphics/graphics_device.h"
#include "graphics/graphics_pass.h"
#include "bench_support.h"

namespace bench {

inline GlGraphicsDevice& GlDevice()
{
    static GlGraphicsDevice device;
    return device;
}

// False when no GL device can be made.
inline bool OpenGlDevice(int32_t width, int32_t height)
{
    GraphicsPass_Begin();
    Graphics_Device.Install(&GlDevice());
    return GR_D3D_Init(width, height, 0);
}

// False (the benchmark skipped with an error) when no GL device can be made.
inline bool StartGlDevice(benchmark::State& state, int32_t width, int32_t height)
{
    if (OpenGlDevice(width, height)) return true;
    state.SkipWithError("no OpenGL device");
    return false;
}

inline void StopGlDevice()
{
    GR_D3D_Quit();
    Graphics_Device.Install(nullptr);
    GraphicsPass_Begin();
}

// `count` whole frames of drawFrame's drawing, untimed (warming caches and pools).
template <typename DrawFrame>
void DrawFrames(int32_t count, DrawFrame drawFrame)
{
    for (int32_t i = 0; i < count; ++i) {
        Start_Frame();
        drawFrame();
        End_Frame(false);
    }
}

// Times each whole frame of drawFrame's drawing up to GL's finish as the benchmark's manual time, and
// fails the benchmark if the timed frames allocate.
template <typename DrawFrame>
void TimeGlFrames(benchmark::State& state, DrawFrame drawFrame)
{
    const AllocationSnapshot before = AllocationSnapshot::Take();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Start_Frame();
        drawFrame();
        End_Frame(false);
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    FailIfAllocatedSince(state, before);
}

}  // namespace bench
