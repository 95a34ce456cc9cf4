#include "graphics/graphics_device.h"
#include "platform/service_slot.h"

#include "graphics/null/null_graphics_device.h"

namespace {
uint64_t g_lastEpoch = 0;
NullGraphicsDevice g_nullDevice;

}  // namespace

constinit ServiceSlot<GraphicsDevice> Graphics_Device{"GraphicsDevice", g_nullDevice};
const ServiceListing g_deviceListed{Graphics_Device};

void GraphicsDevice::NewEpoch() { m_epoch = ++g_lastEpoch; }

ShaderProgramBuild GraphicsDevice::BuildShaderProgram(const ShaderProgramSource&)
{
    static uint32_t lastProgram = 0;
    ShaderProgramBuild build;
    build.program = ++lastProgram;
    return build;
}
