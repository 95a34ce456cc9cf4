#include "graphics/graphics_device.h"

#include "graphics/null/null_graphics_device.h"

namespace {
uint64_t g_lastEpoch = 0;
NullGraphicsDevice g_nullDevice;
GraphicsDevice* g_device = &g_nullDevice;
}  // namespace

GraphicsDevice& Graphics_Device() { return *g_device; }

void Graphics_SetDevice(GraphicsDevice* device) { g_device = device ? device : &g_nullDevice; }

void GraphicsDevice::NewEpoch() { m_epoch = ++g_lastEpoch; }

ShaderProgramBuild GraphicsDevice::BuildShaderProgram(const ShaderProgramSource&)
{
    static uint32_t lastProgram = 0;
    ShaderProgramBuild build;
    build.program = ++lastProgram;
    return build;
}

