#include "graphics/vertex_buffers.h"

#include <algorithm>
#include <cstring>

#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/primitive_batcher.h"
#include "graphics/shaders.h"
#include "graphics/texture_objects.h"
#include "graphics/texture_table.h"

namespace {

VertexBufferState g_buffers;

// Room for `bytes` more at the write position: capacity + capacity / 2 + the vertex size, as often
// as it takes (a step of at least the bytes asked for); new bytes are zero.
void MakeRoom(VertexBuffer& buffer, uint32_t bytes, int32_t vertexSize)
{
    size_t capacity = buffer.data.size();
    const size_t step = std::max<size_t>(size_t(vertexSize), bytes);
    while (capacity < size_t(buffer.writePosition) + bytes) capacity += capacity / 2 + step;
    if (capacity != buffer.data.size()) buffer.data.resize(capacity, 0);
}

bool Matches(const VertexElement& element, int32_t usage, int32_t type)
{
    return element.type == type && (usage == 0 || element.usage == usage);
}

DeviceVertexLayout LayoutOf(const VertexFormat& format)
{
    return DeviceVertexLayout{format.vertexSize, format.elements.data(), int32_t(format.elements.size())};
}

int32_t VerticesPerPrimitive(int32_t primitive)
{
    return primitive == kBatchLines ? 2 : primitive == kBatchTriangles ? 3 : 1;
}

void Count(int32_t primitive, int32_t vertices)
{
    BatcherState& batcher = Batcher_State();
    ++batcher.drawsThisFrame;
    if (primitive >= kBatchTriangles) batcher.trianglesThisFrame += Batch_PrimitiveCount(primitive, vertices);
}

bool DeviceBufferLive(const VertexBuffer& buffer)
{
    return buffer.deviceBuffer != 0 && buffer.deviceEpoch == Graphics_Device().Epoch();
}

void ReleaseDeviceBuffer(VertexBuffer& buffer)
{
    if (DeviceBufferLive(buffer)) Graphics_Device().ReleaseVertexBuffer(buffer.deviceBuffer);
    buffer.deviceBuffer = 0;
}

bool MakeDeviceBuffer(VertexBuffer& buffer)
{
    GraphicsDevice& device = Graphics_Device();
    buffer.deviceBuffer = device.CreateVertexBuffer(buffer.data.data(), buffer.writePosition);
    buffer.deviceEpoch = device.Epoch();
    return buffer.deviceBuffer != 0;
}

}  // namespace

VertexBufferState& VertexBuffers_State() { return g_buffers; }

void VertexBuffers_ResetState()
{
    for (std::unique_ptr<VertexBuffer>& buffer : g_buffers.table)
        if (buffer) ReleaseDeviceBuffer(*buffer);
    g_buffers = VertexBufferState{};
}

int32_t VertexBuffer_Create(uint32_t bytes)
{
    if (g_buffers.table.empty()) g_buffers.table.resize(kVertexBufferInitialSlots);
    size_t slot = 0;
    while (slot < g_buffers.table.size() && g_buffers.table[slot]) ++slot;
    if (slot == g_buffers.table.size()) g_buffers.table.resize(g_buffers.table.size() * 2);
    auto buffer = std::make_unique<VertexBuffer>();
    buffer->data.assign(std::max(bytes, kVertexBufferMinimumBytes), 0);
    g_buffers.table[slot] = std::move(buffer);
    return int32_t(slot);
}

int32_t VertexBuffer_CreateWith(const uint8_t* bytes, uint32_t size, uint32_t capacity, int32_t format, int32_t vertices)
{
    const int32_t index = VertexBuffer_Create(0);
    VertexBuffer& buffer = *g_buffers.table[size_t(index)];
    buffer.data.assign(std::max(capacity, size), 0);
    if (size > 0) std::memcpy(buffer.data.data(), bytes, size);
    buffer.writePosition = size;
    buffer.vertexCount = vertices;
    buffer.contentsFormat = format;
    return index;
}

VertexBuffer* VertexBuffer_Get(int32_t index)
{
    return index >= 0 && size_t(index) < g_buffers.table.size() ? g_buffers.table[size_t(index)].get() : nullptr;
}

void VertexBuffer_Delete(int32_t index)
{
    VertexBuffer* buffer = VertexBuffer_Get(index);
    if (!buffer) return;
    ReleaseDeviceBuffer(*buffer);
    g_buffers.table[size_t(index)].reset();
}

void VertexBuffer_Begin(VertexBuffer& buffer, int32_t format)
{
    buffer.buildingFormat = format;
    buffer.writePosition = 0;
    buffer.vertexMask = 0;
    buffer.elementCounter = 0;
    buffer.vertexCount = 0;
}

void VertexBuffer_End(VertexBuffer& buffer)
{
    buffer.contentsFormat = buffer.buildingFormat;
    buffer.buildingFormat = -1;
}

VertexWrite VertexBuffer_Write(VertexBuffer& buffer, int32_t usage, int32_t type, const void* value)
{
    const VertexFormat* format = VertexFormat_Get(buffer.buildingFormat);
    if (!format) return VertexWrite::NotInFormat;
    if (buffer.vertexMask == 0) MakeRoom(buffer, uint32_t(format->vertexSize), format->vertexSize);
    bool matched = false;
    for (const VertexElement& element : format->elements) {
        if (!Matches(element, usage, type)) continue;
        matched = true;
        if (buffer.vertexMask & element.bit) continue;
        buffer.vertexMask |= element.bit;
        std::memcpy(buffer.data.data() + buffer.writePosition + element.offset, value, size_t(VertexElement_Size(type)));
        if (buffer.vertexMask == format->elementMask) {
            buffer.vertexMask = 0;
            ++buffer.vertexCount;
            buffer.writePosition += uint32_t(format->vertexSize);
        }
        return VertexWrite::Ok;
    }
    return matched ? VertexWrite::AlreadyWritten : VertexWrite::NotInFormat;
}

void VertexBuffer_WriteUnchecked(VertexBuffer& buffer, int32_t type, const void* value)
{
    const VertexFormat* format = VertexFormat_Get(buffer.buildingFormat);
    if (!format || buffer.frozen || format->elements.empty()) return;
    const uint32_t size = uint32_t(VertexElement_Size(type));
    MakeRoom(buffer, size, format->vertexSize);
    std::memcpy(buffer.data.data() + buffer.writePosition, value, size);
    buffer.writePosition += size;
    if (++buffer.elementCounter >= int32_t(format->elements.size())) {
        buffer.elementCounter = 0;
        ++buffer.vertexCount;
    }
}

bool VertexBuffer_Freeze(VertexBuffer& buffer)
{
    ReleaseDeviceBuffer(buffer);
    if (!MakeDeviceBuffer(buffer)) return false;
    buffer.frozen = true;
    return true;
}

void VertexBuffer_Submit(VertexBuffer& buffer, int32_t primitive, int32_t texture)
{
    const VertexFormat* format = VertexFormat_Get(buffer.contentsFormat);
    GraphicsDevice& device = Graphics_Device();
    if (!format || buffer.vertexCount < 1 || !device.IsInitialised()) return;
    GraphicsFlush();
    GR_D3D_SetTexture(Shader_BaseTextureStage(), texture >= 0 && Texture_Exists(texture) ? Texture_GetDeviceTexture(texture) : kNoTexture);
    const DeviceVertexLayout layout = LayoutOf(*format);
    // Never past the bytes written (release-mode writers may have counted more vertices).
    const int32_t count = std::min<int64_t>(buffer.vertexCount, buffer.writePosition / uint32_t(format->vertexSize));
    if (count < 1) return;
    if (buffer.frozen) {
        if (!DeviceBufferLive(buffer) && !MakeDeviceBuffer(buffer)) return;
        device.DrawVertexBuffer(primitive, layout, buffer.deviceBuffer, 0, count);
        Count(primitive, count);
        return;
    }
    const int64_t bytes = int64_t(count) * format->vertexSize;
    if (bytes < kBatchMaxBytes && count < kBatchMaxVertices) {
        device.DrawLayoutVertices(primitive, layout, buffer.data.data(), count);
        Count(primitive, count);
        return;
    }
    if (primitive != kBatchPoints && primitive != kBatchLines && primitive != kBatchTriangles) return;
    const int32_t per = VerticesPerPrimitive(primitive);
    const int32_t chunk = std::min(kBatchMaxBytes / format->vertexSize, kBatchMaxVertices) / per * per;
    for (int32_t first = 0; first < count; first += chunk) {
        const int32_t vertices = std::min(chunk, count - first);
        device.DrawLayoutVertices(primitive, layout, buffer.data.data() + size_t(first) * size_t(format->vertexSize), vertices);
        Count(primitive, vertices);
    }
}
