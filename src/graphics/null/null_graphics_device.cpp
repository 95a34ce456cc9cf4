#include "graphics/null/null_graphics_device.h"

bool NullGraphicsDevice::CreateMainWindow(int32_t width, int32_t height, uint32_t)
{
    m_hasWindow = true;
    m_windowWidth = width;
    m_windowHeight = height;
    return true;
}

bool NullGraphicsDevice::Init(const DevicePresentation&)
{
    NewEpoch();
    m_initialised = true;
    m_frameOpen = false;
    m_deviceTextures = 0;
    return true;
}

void NullGraphicsDevice::Quit()
{
    m_initialised = false;
    m_frameOpen = false;
    m_deviceTextures = 0;
}

bool NullGraphicsDevice::BeginFrame()
{
    if (!m_initialised) return false;
    m_frameOpen = true;
    return true;
}

void NullGraphicsDevice::EndFrame(bool present)
{
    if (!m_frameOpen) return;
    m_frameOpen = false;
    if (present) ++m_framesPresented;
}


uint32_t NullGraphicsDevice::CreateTexture(int32_t width, int32_t height, int32_t levels, TextureFormat format, bool)
{
    if (!m_initialised || width < 1 || height < 1 || levels < 1 || format == TextureFormat::None) return 0;
    return ++m_deviceTextures;
}

bool NullGraphicsDevice::WriteTexture(uint32_t texture, int32_t, int32_t, int32_t, int32_t, int32_t,
                                      const uint8_t* pixels, size_t)
{
    return m_initialised && texture != 0 && texture <= m_deviceTextures && pixels != nullptr;
}

bool NullGraphicsDevice::SetRenderTarget(int32_t slot, uint32_t texture)
{
    return m_initialised && slot >= 0 && slot < RenderTargetSlots() && texture <= m_deviceTextures;
}
