#include "graphics/graphics_device.h"
#include "platform/service_slot.h"

#include "graphics/null/null_graphics_device.h"

namespace {
uint64_t g_lastEpoch = 0;
NullGraphicsDevice g_nullDevice;
constinit ServiceSlot<GraphicsDevice> g_device{"GraphicsDevice", g_nullDevice};
const ServiceListing g_deviceListed{g_device};
}  // namespace

GraphicsDevice& Graphics_Device() { return g_device.Get(); }

void Graphics_SetDevice(GraphicsDevice* device) { g_device.Install(device); }

void GraphicsDevice::NewEpoch() { m_epoch = ++g_lastEpoch; }

ShaderProgramBuild GraphicsDevice::BuildShaderProgram(const ShaderProgramSource&)
{
    static uint32_t lastProgram = 0;
    ShaderProgramBuild build;
    build.program = ++lastProgram;
    return build;
}

