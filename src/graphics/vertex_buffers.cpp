/*
 * Keeps scripts' vertex buffers in one table of owned pointers addressed by index. A buffer is
 * filled between VertexBuffer_Begin and VertexBuffer_End by one of two writers, and freezing and
 * drawing read the format that End records, so neither works on a buffer that was never ended. The
 * checked writer tracks a vertex by element bits and the unchecked one by a counter; Begin resets
 * both. VertexBuffer_Submit then copies unfrozen vertices into the batcher, or draws a frozen
 * buffer from its device copy.
 */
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

// Room for `bytes` more at the write position: capacity + capacity / 2 + the vertex size, as often
// as it takes (a step of at least the bytes asked for); new bytes are zero.
void MakeRoom(VertexBuffer& buffer, uint32_t bytes, int32_t vertexSize)
{
    size_t capacity = buffer.data.size();
    // With 256 bytes held, a write position of 240 and a 24-byte vertex, 264 bytes are needed and
    // one round gives 256 + 128 + 24 = 408. The added step lets even a capacity of 0 grow.
    const size_t step = std::max<size_t>(size_t(vertexSize), bytes);
    while (capacity < size_t(buffer.writePosition) + bytes) capacity += capacity / 2 + step;
    // Growing can move the bytes, so the writers take data() after this call, never before it.
    if (capacity != buffer.data.size()) buffer.data.resize(capacity, 0);
}

bool Matches(const VertexElement& element, int32_t usage, int32_t type)
{
    return element.type == type && (usage == 0 || element.usage == usage);
}

// The 1 is for points. Strips and fans are turned away before this is asked, as their vertices are
// shared between neighbouring primitives.
int32_t VerticesPerPrimitive(int32_t primitive)
{
    return primitive == kBatchLines ? 2 : primitive == kBatchTriangles ? 3 : 1;
}

void ReleaseDeviceBuffer(VertexBuffer& buffer) { buffer.device.Release(); }

bool MakeDeviceBuffer(VertexBuffer& buffer, const VertexFormat& format)
{
    // Room for every byte written, a vertex begun included.
    const int64_t vertices = (int64_t(buffer.writePosition) + format.vertexSize - 1) / format.vertexSize;
    // Nothing written rounds to 0 vertices and makes no buffer. 100 bytes at 24 a vertex give (100
    // + 23) / 24 = 5 vertices, which holds the 4 bytes of the unfinished one.
    if (vertices < 1 || !buffer.device.Create(format.id, vertices, 0)) return false;
    buffer.device.Upload(buffer.data.data(), buffer.writePosition);
    return true;
}

// Copies `count` vertices into one batch allocation.
void CopyToBatch(int32_t primitive, BatchTexture texture, const VertexFormat& format, const uint8_t* data, int32_t count)
{
    // Without room these vertices are skipped, but the later pieces of a split list are still
    // tried.
    void* room = Batch_AllocVerts(primitive, texture, format.id, count);
    if (room) std::memcpy(room, data, size_t(count) * size_t(format.vertexSize));
}

}  // namespace

// The table entries keep their bytes and their frozen flag, which is what VertexBuffer_Submit
// needs to make a device buffer again.
void VertexBuffers_Release()
{
    for (std::unique_ptr<VertexBuffer>& buffer : VertexBuffers_State().table)
        if (buffer) ReleaseDeviceBuffer(*buffer);
}

int32_t VertexBuffer_Create(uint32_t bytes)
{
    VertexBufferState& buffers = VertexBuffers_State();
    // The table needs a size before the doubling below, since twice 0 is still 0.
    if (buffers.table.empty()) buffers.table.resize(kVertexBufferInitialSlots);
    size_t slot = 0;
    while (slot < buffers.table.size() && buffers.table[slot]) ++slot;
    // The search stopped at the old size, so after doubling that same slot is the first new, empty
    // one: a full table of 32 becomes 64 and slot 32 is used.
    if (slot == buffers.table.size()) buffers.table.resize(buffers.table.size() * 2);
    auto buffer = std::make_unique<VertexBuffer>();
    buffer->data.assign(std::max(bytes, kVertexBufferMinimumBytes), 0);
    buffers.table[slot] = std::move(buffer);
    return int32_t(slot);
}

int32_t VertexBuffer_CreateWith(const uint8_t* bytes, uint32_t size, uint32_t capacity, int32_t format, int32_t vertices)
{
    const int32_t index = VertexBuffer_Create(0);
    VertexBuffer& buffer = *VertexBuffers_State().table[size_t(index)];
    // Replaces the minimum-size block from VertexBuffer_Create, so this buffer may hold fewer than
    // 256 bytes.
    buffer.data.assign(std::max(capacity, size), 0);
    if (size > 0) std::memcpy(buffer.data.data(), bytes, size);
    buffer.writePosition = size;
    buffer.vertexCount = vertices;
    // Setting the contents' format directly makes the buffer ready to freeze or submit without
    // Begin and End.
    buffer.contentsFormat = format;
    return index;
}

// The table keeps ownership. The pointer survives growth of the table, which moves only the owning
// pointers, but not VertexBuffer_Delete.
VertexBuffer* VertexBuffer_Get(int32_t index)
{
    const VertexBufferState& buffers = VertexBuffers_State();
    return index >= 0 && size_t(index) < buffers.table.size() ? buffers.table[size_t(index)].get() : nullptr;
}

void VertexBuffer_Delete(int32_t index)
{
    VertexBuffer* buffer = VertexBuffer_Get(index);
    if (!buffer) return;
    ReleaseDeviceBuffer(*buffer);
    VertexBuffers_State().table[size_t(index)].reset();
}

void VertexBuffer_Begin(VertexBuffer& buffer, int32_t format)
{
    buffer.buildingFormat = format;
    buffer.writePosition = 0;
    buffer.vertexMask = 0;
    buffer.elementCounter = 0;
    buffer.vertexCount = 0;
}

// Needs a Begin before it: ending twice would record -1 as the contents' format, and nothing could
// be drawn.
void VertexBuffer_End(VertexBuffer& buffer)
{
    buffer.contentsFormat = buffer.buildingFormat;
    buffer.buildingFormat = -1;
}

VertexWrite VertexBuffer_Write(VertexBuffer& buffer, int32_t usage, int32_t type, const void* value)
{
    const VertexFormat* format = VertexFormat_Get(buffer.buildingFormat);
    if (!format) return VertexWrite::NotInFormat;
    // Room for the whole vertex is made at its first element, so the remaining elements, in
    // whatever order they come, need no further check.
    if (buffer.vertexMask == 0) MakeRoom(buffer, uint32_t(format->vertexSize), format->vertexSize);
    bool matched = false;
    for (const VertexElement& element : format->elements) {
        if (!Matches(element, usage, type)) continue;
        matched = true;
        // Passing over filled elements lets repeated writes of one type and usage fill successive
        // ones: with two float2 texture coordinates, the first write takes the first and the
        // second write the other.
        if (buffer.vertexMask & element.bit) continue;
        buffer.vertexMask |= element.bit;
        std::memcpy(buffer.data.data() + buffer.writePosition + element.offset, value, size_t(VertexElement_Size(type)));
        // The write position moves only when every element is in, so an unfinished vertex is never
        // counted and its bytes are overwritten by the next Begin.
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
    // Counts values and not bytes, so vertexCount can run ahead of the data: three one-float
    // values in a three-element, 24-byte format count as a vertex after 12 bytes.
    // VertexBuffer_Submit allows for this.
    if (++buffer.elementCounter >= int32_t(format->elements.size())) {
        buffer.elementCounter = 0;
        ++buffer.vertexCount;
    }
}

bool VertexBuffer_Freeze(VertexBuffer& buffer)
{
    ReleaseDeviceBuffer(buffer);
    const VertexFormat* format = VertexFormat_Get(buffer.contentsFormat);
    if (!format || !MakeDeviceBuffer(buffer, *format)) {
        ReleaseDeviceBuffer(buffer);
        return false;
    }
    buffer.frozen = true;
    return true;
}

void VertexBuffer_Submit(VertexBuffer& buffer, int32_t primitive, int32_t texture)
{
    const VertexFormat* format = VertexFormat_Get(buffer.contentsFormat);
    if (!format || buffer.vertexCount < 1 || !Graphics_Device().IsInitialised()) return;
    const BatchTexture device = texture >= 0 && Texture_Exists(texture) ? Texture_GetDeviceTexture(texture) : kNoTexture;
    // Never past the bytes written (release-mode writers may have counted more vertices).
    const int32_t count = std::min<int64_t>(buffer.vertexCount, buffer.writePosition / uint32_t(format->vertexSize));
    if (count < 1) return;
    if (buffer.frozen) {
        // A frozen buffer whose device copy is gone is rebuilt here from the bytes in memory.
        if (!buffer.device.Live() && !MakeDeviceBuffer(buffer, *format)) return;
        Batch_DrawVertexBuffer(primitive, count, device, buffer.device);
        return;
    }
    const int64_t bytes = int64_t(count) * format->vertexSize;
    if (bytes < kBatchMaxBytes && count < kBatchMaxVertices) {
        CopyToBatch(primitive, device, *format, buffer.data.data(), count);
        return;
    }
    if (primitive != kBatchPoints && primitive != kBatchLines && primitive != kBatchTriangles) return;
    const int32_t per = VerticesPerPrimitive(primitive);
    // Rounding down to whole primitives keeps a line or triangle from being split across two
    // pieces: if 1000 vertices fitted, triangles would go in pieces of 1000 / 3 * 3 = 999.
    const int32_t chunk = std::min(kBatchMaxBytes / format->vertexSize, kBatchMaxVertices) / per * per;
    for (int32_t first = 0; first < count; first += chunk)
        CopyToBatch(primitive, device, *format, buffer.data.data() + size_t(first) * size_t(format->vertexSize),
                    std::min(chunk, count - first));
}
