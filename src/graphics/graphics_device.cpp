/*
 * Defines the device slot with its null fallback, and numbers epochs and default shader programs
 * from shared process counters, so numbering carries on from device to device.
 */
#include "graphics/graphics_device.h"
#include "platform/service_slot.h"

#include "graphics/graphics_process.h"

constinit ServiceSlot<GraphicsDevice> Graphics_Device{"GraphicsDevice", g_GraphicsProcess.nullDevice};
const ServiceListing g_deviceListed{Graphics_Device};

void GraphicsDevice::NewEpoch() { m_epoch = ++GraphicsProcess_Get().lastEpoch; }

ShaderProgramBuild GraphicsDevice::BuildShaderProgram(const ShaderProgramSource&)
{
    ShaderProgramBuild build;
    build.program = ++GraphicsProcess_Get().lastProgram;
    return build;
}
