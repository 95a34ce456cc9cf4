/*
 * Answers device calls from counters, flags and byte vectors alone. Init opens the way: until it
 * runs, and again after Quit, frames, textures and vertex buffers are refused. Textures are just a
 * running count that later calls check numbers against, while vertex buffers own real memory that
 * locking and drawing both reach through one bounds check.
 */
#include "graphics/null/null_graphics_device.h"

#include <cstring>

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
    // Numbering carries on from m_lastVertexBuffer, so a buffer number from before Quit finds
    // nothing after a new Init; texture numbers do restart at 1.
    m_vertexBuffers.clear();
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
    // A second EndFrame, or one with no BeginFrame, adds nothing to the presented count.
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
    // Texture 0 passes here, meaning no target, though WriteTexture refuses it.
    return m_initialised && slot >= 0 && slot < RenderTargetSlots() && texture <= m_deviceTextures;
}

uint32_t NullGraphicsDevice::CreateVertexBuffer(const void* bytes, size_t size, bool)
{
    if (!m_initialised || size == 0) return 0;
    // Zero-filled, so a buffer made with null bytes has defined contents before its first lock.
    std::vector<uint8_t> storage(size, 0);
    if (bytes) std::memcpy(storage.data(), bytes, size);
    m_vertexBuffers.emplace(++m_lastVertexBuffer, std::move(storage));
    return m_lastVertexBuffer;
}

void NullGraphicsDevice::ReleaseVertexBuffer(uint32_t buffer) { m_vertexBuffers.erase(buffer); }

uint8_t* NullGraphicsDevice::BufferBytes(uint32_t buffer, size_t offset, size_t size)
{
    const auto found = m_vertexBuffers.find(buffer);
    // Subtracting rather than adding offset and size avoids wrap-around: in a 10-byte buffer,
    // offset 8 leaves 2, so size 4 gives null.
    if (found == m_vertexBuffers.end() || offset > found->second.size() || size > found->second.size() - offset)
        return nullptr;
    return found->second.data() + offset;
}

void* NullGraphicsDevice::LockVertexBuffer(uint32_t buffer, size_t offset, size_t size, VertexBufferLock)
{
    // The pointer stays good until the buffer is released or Quit runs, since the stored vector is
    // never resized.
    return BufferBytes(buffer, offset, size);
}

void NullGraphicsDevice::DrawVertexBuffer(int32_t primitive, const DeviceVertexLayout& layout, uint32_t buffer,
                                          size_t offset, int32_t count)
{
    // Checked before the casts, as a negative count would become a huge size_t.
    if (count < 1 || layout.stride < 1) return;
    if (uint8_t* bytes = BufferBytes(buffer, offset, size_t(count) * size_t(layout.stride)))
        DrawLayoutVertices(primitive, layout, bytes, count);
}

void NullGraphicsDevice::DrawBatchBuffer(int32_t primitive, int32_t vertexSize, uint32_t buffer, size_t offset,
                                         int32_t count)
{
    if (count < 1 || vertexSize < 1) return;
    if (uint8_t* bytes = BufferBytes(buffer, offset, size_t(count) * size_t(vertexSize)))
        DrawVertices(primitive, vertexSize, bytes, count);
}
