#include "graphics/primitive_batcher.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

#include "core/error_report.h"
#include "core/runner_options.h"
#include "graphics/flush_section_service.h"
#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"
#include "graphics/vertex_formats.h"
#include "platform/gs_assert.h"

namespace {

constexpr int32_t kFormatPosition = 0x002;
constexpr int32_t kFormatTransformed = 0x004;
constexpr int32_t kFormatNormal = 0x010;
constexpr int32_t kFormatColour = 0x040;
constexpr int32_t kFormatTexture = 0x100;
constexpr int32_t kFormatKnownBits = kFormatPosition | kFormatTransformed | kFormatNormal | kFormatColour | kFormatTexture;

// The format code of a request's vertex size: the three layouts by their flexible formats.
int32_t FormatOfSize(int32_t vertexSize)
{
    switch (vertexSize) {
    case 16: return kBatchFormat16;
    case 24: return kBatchFormat24;
    case 36: return kBatchFormat36;
    default: return vertexSize;
    }
}

// 16, 24 or 36 for the batcher's own layouts, which the device draws without a layout record.
int32_t OwnLayoutSize(int32_t format)
{
    switch (format) {
    case kBatchFormat16: return 16;
    case kBatchFormat24: return 24;
    case kBatchFormat36: return 36;
    default: return 0;
    }
}

// The elements of any other flexible format, in their order in the vertex.
struct FlexibleLayout {
    VertexElement elements[4];
    DeviceVertexLayout layout;
};

bool LayoutOfFlexible(int32_t format, FlexibleLayout& out)
{
    int32_t offset = 0, count = 0;
    const auto add = [&](int32_t type, VertexUsage usage, int32_t bytes) {
        VertexElement& e = out.elements[count++];
        e = VertexElement{};
        e.offset = offset;
        e.type = type;
        e.location = VertexAttribute_Location(usage, 0);
        offset += bytes;
    };
    if (format & kFormatTransformed) add(kVertexFloat4, VertexUsage::Position, 16);
    else if (format & kFormatPosition) add(kVertexFloat3, VertexUsage::Position, 12);
    if (format & kFormatNormal) add(kVertexFloat3, VertexUsage::Normal, 12);
    if (format & kFormatColour) add(kVertexColour, VertexUsage::Colour, 4);
    if (format & kFormatTexture) add(kVertexFloat2, VertexUsage::TexCoord, 8);
    out.layout = DeviceVertexLayout{offset, out.elements, count};
    return count > 0;
}

// The layout of a format code that is not one of the batcher's own; false when it names nothing.
bool LayoutOfFormat(int32_t format, FlexibleLayout& scratch, DeviceVertexLayout& out)
{
    if (format & kVertexFormatIdBit) {
        const VertexFormat* declared = VertexFormat_Get(format);
        if (!declared) return false;
        out = DeviceVertexLayout{declared->vertexSize, declared->elements.data(), int32_t(declared->elements.size())};
        return true;
    }
    if (!LayoutOfFlexible(format, scratch)) return false;
    out = scratch.layout;
    return true;
}

// The vertices a draw of that type uses: whole primitives only (a triangle list of 7 draws 6).
int32_t VerticesDrawn(int32_t primitive, int32_t primitives)
{
    switch (primitive) {
    case kBatchLines: return primitives * 2;
    case kBatchLineStrip: return primitives + 1;
    case kBatchTriangles: return primitives * 3;
    case kBatchTriangleStrip:
    case kBatchTriangleFan: return primitives + 2;
    default: return primitives;
    }
}

void CloseBatch()
{
    BatcherState& batcher = Batcher_State();
    batcher.untexturedRuns.clear();
    batcher.ownDrawStarts.clear();
    batcher.primitive = -1;
    batcher.closed = true;
    batcher.opaque = false;
    batcher.clear = false;
    batcher.texture = kBatchNoTexture;
    batcher.vertexSize = 0;
    batcher.arrayCount = 0;
}

void FatalBufferError(int64_t bytes)
{
    char text[256];
    std::snprintf(text, sizeof(text),
                  "Fatal Error: Can not create vertex buffer of size %d bytes\n%d vertex buffers allocated with total "
                  "size of %d KB\n",
                  int32_t(bytes), int32_t(Batcher_State().buffersMade), int32_t(Batcher_State().bufferBytes / 1024));
    Error_ReportRuntime(text, true);
}

// Makes a buffer at the end of the list, counted in the statistics and ready at once (its last
// frame 7 before this one); null, after the fatal error, when the device refuses it.
DeviceVertexBuffer* NewBuffer(int32_t format, int64_t size, uint32_t flags)
{
    BatcherState& batcher = Batcher_State();
    auto buffer = std::make_unique<DeviceVertexBuffer>();
    if (!buffer->Create(format, size, flags)) {
        FatalBufferError((flags & kVertexBufferByteAddressed) ? size : size * Batch_StrideOfFormat(format));
        return nullptr;
    }
    buffer->lastFrame = batcher.frame - 7;
    ++batcher.buffersMade;
    batcher.bufferBytes += buffer->Bytes();
    batcher.buffers.push_back(std::move(buffer));
    return batcher.buffers.back().get();
}

void DeleteBuffer(DeviceVertexBuffer* buffer)
{
    auto& list = Batcher_State().buffers;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& b) { return b.get() == buffer; });
    if (found == list.end()) return;
    (*found)->Release();
    list.erase(found);
}

DeviceVertexBuffer* FindPoolBuffer(int32_t count, int32_t format)
{
    BatcherState& batcher = Batcher_State();
    for (const std::unique_ptr<DeviceVertexBuffer>& buffer : batcher.buffers)
        if (!buffer->ByteAddressed() && buffer->format == format && buffer->capacity - buffer->used >= count &&
            buffer->lastFrame + 4 < batcher.frame)
            return buffer.get();
    return NewBuffer(format, std::max(count, batcher.poolMinimum), kVertexBufferDynamic);
}

// Room for the request in the open buffer batch, or null when its lock failed. Inline: every quad
// of a frame takes its room here.
[[gnu::always_inline]] inline void* TakeFromBuffer(int32_t count)
{
    BatcherState& batcher = Batcher_State();
    DeviceVertexBuffer& buffer = *batcher.current;
    if (!buffer.lockPointer) return nullptr;
    const int64_t d = buffer.used - buffer.batchStart;
    if (buffer.ByteAddressed()) {
        buffer.used += int64_t(count) * batcher.stride;
        return buffer.lockPointer + d;
    }
    buffer.used += count;
    return buffer.lockPointer + d * batcher.stride;
}

bool RoomInArray(int64_t bytes)
{
    BatcherState& b = Batcher_State();
    if (int64_t(b.arrayCapacity) >= bytes && b.array) return true;
    // The old contents are drawn already: the array is made again at the new size.
    int64_t capacity = b.arrayCapacity;
    while (capacity < bytes) capacity *= 2;
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    delete[] b.array;
    b.array = new (std::nothrow) uint8_t[size_t(capacity)];
    b.arrayCapacity = b.array ? int32_t(capacity) : kBatchInitialArrayBytes;
    return b.array != nullptr;
}

bool RingReady(int64_t bytes, int32_t stride)
{
    BatcherState& b = Batcher_State();
    if (b.ringSize < bytes) {
        DeleteBuffer(b.ring);
        b.ring = nullptr;
        while (b.ringSize < bytes) b.ringSize *= 2;
    }
    if (!b.ring) b.ring = NewBuffer(0, b.ringSize, kVertexBufferDynamic | kVertexBufferByteAddressed);
    if (!b.ring) return false;
    // Each batch starts on a whole vertex of its own layout, so the device draws it from a vertex
    // index rather than from a byte offset.
    b.ring->used = (b.ring->used + stride - 1) / stride * stride;
    if (b.ring->used + bytes > b.ring->capacity) b.ring->used = 0;
    b.current = b.ring;
    b.ring->LockForAppend();
    return true;
}

// Whether a request of that texture joins the open batch of another: untextured triangles beside
// textured ones in the 24-byte layout, drawn by the built-in program.
bool JoinsAcrossTexture(int32_t primitive, BatchTexture texture, int32_t vertexSize)
{
    const BatcherState& b = Batcher_State();
    return primitive == kBatchTriangles && vertexSize == 24 && b.baseTextureStage == 0 &&
           (texture == kBatchNoTexture || b.texture == kBatchNoTexture) && Graphics_Device().TakesUntexturedRuns();
}

// Notes the request's vertices, which start at `first` in the open batch, where the request's
// texture is not the batch's (one of the two is none): an untextured request is a run; a textured
// one gives the batch its texture, and all before it is a run.
void NoteTexture(BatchTexture texture, int32_t first, int32_t count)
{
    BatcherState& b = Batcher_State();
    if (texture == b.texture) return;
    auto& runs = b.untexturedRuns;
    if (b.texture == kBatchNoTexture) {
        b.texture = texture;
        if (first > 0) runs.emplace_back(0, first);
        return;
    }
    if (!runs.empty() && runs.back().first + runs.back().second == first) runs.back().second += count;
    else runs.emplace_back(first, count);
}

// Writes the mark into the untextured vertices of the open batch, which are all written by now.
void MarkUntexturedVertices(uint8_t* vertices, int32_t count)
{
    constexpr float kMark = std::numeric_limits<float>::infinity();
    for (const auto& [first, length] : Batcher_State().untexturedRuns) {
        const int32_t end = std::min(count, first + length);
        for (int32_t i = first; i < end; ++i) std::memcpy(vertices + size_t(i) * 24 + 16, &kMark, sizeof(kMark));
    }
}

void ReleaseBuffers()
{
    BatcherState& b = Batcher_State();
    for (const std::unique_ptr<DeviceVertexBuffer>& buffer : b.buffers) buffer->Release();
    b.buffers.clear();
    b.ring = nullptr;
    b.current = nullptr;
}

}  // namespace

int32_t Batch_Method()
{
    const RunnerOptions& o = g_RunnerOptions;
    return o.noVertexBuffer ? kBatchArray : o.singleVertexBuffer ? kBatchRing : kBatchPool;
}

int32_t Batch_StrideOfFormat(int32_t format)
{
    if (format == 16 || format == 24 || format == 36) return format;
    if (format & kVertexFormatIdBit) {
        const VertexFormat* declared = VertexFormat_Get(format);
        return declared ? declared->vertexSize : 0;
    }
    if (format <= 0 || (format & ~kFormatKnownBits)) return 0;
    int32_t stride = 0;
    if (format & kFormatTransformed) stride += 16;
    else if (format & kFormatPosition) stride += 12;
    if (format & kFormatNormal) stride += 12;
    if (format & kFormatColour) stride += 4;
    if (format & kFormatTexture) stride += 8;
    return stride;
}

int32_t Batch_PrimitiveCount(int32_t primitive, int32_t vertices)
{
    switch (primitive) {
    case kBatchPoints: return vertices;
    case kBatchLines: return vertices / 2;
    case kBatchLineStrip: return vertices - 1;
    case kBatchTriangles: return vertices / 3;
    case kBatchTriangleStrip:
    case kBatchTriangleFan: return vertices - 2;
    default: return 0;
    }
}

namespace {

bool StripOrFan(int32_t primitive)
{
    return primitive == kBatchLineStrip || primitive == kBatchTriangleStrip || primitive == kBatchTriangleFan;
}

// Whether a strip or fan waits in the open device-buffer batch, a draw of its own after the last:
// the batch holds strips or fans of its type, texture and layout (one of the batcher's own), no
// state has changed and the buffer has room. Not with the adapter workaround, which gives every
// draw the rest of its pool buffer.
bool WaitsBesideOpenStrip(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count)
{
    const BatcherState& b = Batcher_State();
    const DeviceVertexBuffer* buffer = b.current;
    return StripOrFan(primitive) && b.primitive == primitive && b.vertexSize == vertexSize && b.texture == texture &&
           OwnLayoutSize(b.format) != 0 && b.method != kBatchArray && !g_RunnerOptions.smallBatch && buffer &&
           buffer->Locked() && buffer->lockPointer && buffer->used + count <= buffer->capacity &&
           (!buffer->ByteAddressed() || buffer->used + int64_t(count) * b.stride <= buffer->capacity) &&
           !GpuStates().AnyDirty();
}

// Batch_AllocVerts whole: joining the open batch, or flushing it and opening another.
__attribute__((noinline)) void* AllocVerts(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count,
                                           BatchAlpha alpha)
{
    BatcherState& b = Batcher_State();
    const bool opaque = alpha == BatchAlpha::Opaque, clear = alpha == BatchAlpha::Clear;
    if (b.closed && WaitsBesideOpenStrip(primitive, texture, vertexSize, count)) {
        b.opaque &= opaque;
        b.clear &= clear;
        b.ownDrawStarts.push_back(Batch_OpenVertexCount());
        return TakeFromBuffer(count);
    }
    if (!b.closed && b.primitive == primitive && b.vertexSize == vertexSize && !GpuStates().AnyDirty() &&
        (b.texture == texture || JoinsAcrossTexture(primitive, texture, vertexSize))) {
        const int64_t bytes = int64_t(count) * b.stride;
        if (b.method == kBatchArray) {
            if (b.array && int64_t(b.arrayCount) * b.stride + bytes <= int64_t(b.arrayCapacity)) {
                uint8_t* room = b.array + size_t(b.arrayCount) * size_t(b.stride);
                if (texture != b.texture) NoteTexture(texture, b.arrayCount, count);
                b.arrayCount += count;
                b.opaque &= opaque;
                b.clear &= clear;
                return room;
            }
        } else if (b.current && b.current->Locked() && b.current->used + count <= b.current->capacity &&
                   (!b.current->ByteAddressed() || b.current->used + bytes <= b.current->capacity)) {
            // A request under the batch's own texture took its room in Batch_AllocVerts: this one
            // joins across textures.
            const int32_t first = Batch_OpenVertexCount();
            void* room = TakeFromBuffer(count);
            if (room) NoteTexture(texture, first, count);
            b.opaque &= opaque;
            b.clear &= clear;
            return room;
        }
    }
    const int32_t format = FormatOfSize(vertexSize);
    const int32_t stride = Batch_StrideOfFormat(format);
    const int64_t bytes = int64_t(count) * stride;
    if (stride < 1 || bytes > INT32_MAX) return nullptr;
    GraphicsFlush();
    // Buffers of a device that has gone are dropped; the ring and the pool are made again.
    if (!b.buffers.empty() && !b.buffers.front()->Live()) ReleaseBuffers();
    // Without a device nothing is drawn: the array takes every batch.
    const int32_t method = Graphics_Device().IsInitialised() ? Batch_Method() : kBatchArray;
    bool ready = false;
    if (method == kBatchArray) ready = RoomInArray(bytes);
    else if (method == kBatchRing) ready = RingReady(bytes, stride);
    else if ((b.current = FindPoolBuffer(count, format)) != nullptr) {
        b.current->LockForAppend();
        ready = true;
    }
    if (!ready) return nullptr;
    b.primitive = primitive;
    b.texture = texture;
    b.vertexSize = vertexSize;
    b.format = format;
    b.stride = stride;
    b.method = method;
    b.opaque = opaque;
    b.clear = clear;
    b.closed = primitive == kBatchLineStrip || primitive == kBatchTriangleStrip || primitive == kBatchTriangleFan;
    if (method == kBatchArray) {
        b.arrayCount = count;
        return b.array;
    }
    void* room = TakeFromBuffer(count);
    // A buffer that cannot be locked takes nothing: the request draws nothing.
    if (!room) CloseBatch();
    return room;
}

}  // namespace

void* Batch_AllocVerts(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count, BatchAlpha alpha)
{
    if (count < 1 || primitive < kBatchPoints || primitive > kBatchTriangleFan) return nullptr;
    // The commonest request joins the open buffer batch under its own texture; it takes its room
    // here, and everything else goes the whole way, without this path's register saves.
    BatcherState& b = Batcher_State();
    const DeviceVertexBuffer* buffer = b.current;
    if (!b.closed && b.primitive == primitive && b.vertexSize == vertexSize && b.texture == texture &&
        b.method != kBatchArray && buffer && buffer->Locked() && buffer->used + count <= buffer->capacity &&
        (!buffer->ByteAddressed() || buffer->used + int64_t(count) * b.stride <= buffer->capacity) &&
        !GpuStates().AnyDirty()) {
        b.opaque &= alpha == BatchAlpha::Opaque;
        b.clear &= alpha == BatchAlpha::Clear;
        return TakeFromBuffer(count);
    }
    return AllocVerts(primitive, texture, vertexSize, count, alpha);
}

int32_t Batch_OpenVertexCount()
{
    const BatcherState& b = Batcher_State();
    if (b.primitive < 0) return 0;
    if (b.method == kBatchArray) return b.arrayCount;
    if (!b.current) return 0;
    const int64_t span = b.current->used - b.current->batchStart;
    return int32_t(b.current->ByteAddressed() ? span / b.stride : span);
}

const uint8_t* Batch_OpenVertices()
{
    const BatcherState& b = Batcher_State();
    if (b.primitive < 0) return nullptr;
    if (b.method == kBatchArray) return b.array;
    return b.current ? b.current->lockPointer : nullptr;
}

namespace {

// Runs end where the open batch now ends: vertices handed out again later are the new request's.
void TrimUntexturedRuns()
{
    auto& runs = Batcher_State().untexturedRuns;
    const int32_t end = Batch_OpenVertexCount();
    while (!runs.empty() && runs.back().first >= end) runs.pop_back();
    if (!runs.empty()) runs.back().second = std::min(runs.back().second, end - runs.back().first);
    auto& starts = Batcher_State().ownDrawStarts;
    while (!starts.empty() && starts.back() >= end) starts.pop_back();
}

}  // namespace

void Batch_Unalloc(int32_t count)
{
    BatcherState& b = Batcher_State();
    if (count < 1 || b.primitive < 0) return;
    if (b.method == kBatchArray) {
        b.arrayCount = count < b.arrayCount ? b.arrayCount - count : 0;
        return TrimUntexturedRuns();
    }
    if (!b.current) return;
    const int64_t back = b.current->ByteAddressed() ? int64_t(count) * b.stride : count;
    b.current->used = std::max(b.current->batchStart, b.current->used - back);
    TrimUntexturedRuns();
}

BatchQuadRoom::~BatchQuadRoom() { GS_ASSERT(m_left == 0, "a run's room was not given back before the batcher drew"); }

void BatchQuadRoom::GiveBack()
{
    if (m_left > 0) Batch_Unalloc(m_left);
    m_left = 0;
    m_next = nullptr;
}

void BatchQuadRoom::Refill(BatchTexture texture)
{
    GiveBack();
    m_next = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, texture, 24, kQuads * 6));
    if (!m_next) return;
    m_texture = texture;
    m_left = kQuads * 6;
}

namespace {

// The strips or fans of the open buffer batch of `vertices`, each a draw of its own, handed to the
// device together.
void DrawOwnDraws(GraphicsDevice& device, const DeviceVertexBuffer& buffer, int32_t vertices)
{
    BatcherState& b = Batcher_State();
    auto& runs = b.drawRuns;
    runs.clear();
    int64_t triangles = 0;
    for (size_t i = 0; i <= b.ownDrawStarts.size(); ++i) {
        const int32_t first = i == 0 ? 0 : b.ownDrawStarts[i - 1];
        const int32_t end = i < b.ownDrawStarts.size() ? b.ownDrawStarts[i] : vertices;
        const int32_t primitives = Batch_PrimitiveCount(b.primitive, end - first);
        if (primitives <= 0) continue;
        runs.push_back({first, VerticesDrawn(b.primitive, primitives)});
        triangles += primitives;
    }
    if (runs.empty()) return;
    GR_D3D_SetTexture(b.baseTextureStage, b.texture);
    const size_t offset = size_t(buffer.ByteAddressed() ? buffer.batchStart : buffer.batchStart * b.stride);
    device.DrawBatchBufferRuns(b.primitive, OwnLayoutSize(b.format), buffer.buffer, offset, runs.data(), int32_t(runs.size()));
    if (b.primitive >= kBatchTriangles) b.trianglesThisFrame += triangles;
    b.drawsThisFrame += int64_t(runs.size());
}

}  // namespace

void Batch_Draw()
{
    BatcherState& b = Batcher_State();
    if (b.primitive < 0) return;
    GraphicsDevice& device = Graphics_Device();
    const bool fromArray = b.method == kBatchArray;
    DeviceVertexBuffer* buffer = fromArray ? nullptr : b.current;
    int32_t vertices = b.arrayCount;
    if (!b.untexturedRuns.empty()) {
        uint8_t* open = fromArray ? b.array : buffer ? buffer->lockPointer : nullptr;
        if (open) MarkUntexturedVertices(open, fromArray ? b.arrayCount : Batch_OpenVertexCount());
    }
    // A batch that can change no pixel (sprites or text faded out to alpha 0 and still drawn) is
    // left out, its texture not bound: its fill would cost as much as a seen one's.
    const bool unseen = b.clear && device.IsInitialised() && device.ClearVerticesLeaveTargetAsIs();
    if (buffer) {
        vertices = Batch_OpenVertexCount();
        if (!buffer->ByteAddressed()) b.largestUse = std::max(b.largestUse, buffer->used);
        if (!buffer->Unlock()) vertices = 0;   // the batch was lost on the device: nothing to draw
    }
    if (unseen) {
        ++b.unseenBatchesLeftOut;
        if (buffer && !buffer->ByteAddressed() && g_RunnerOptions.smallBatch) buffer->used = buffer->capacity;
        CloseBatch();
        return;
    }
    // The device is told when every vertex of a buffer batch was written opaque.
    const bool markedOpaque = b.opaque && buffer && device.IsInitialised();
    if (markedOpaque) device.MarkOpaqueVertices(true);
    if (!b.ownDrawStarts.empty()) {
        if (buffer && vertices > 0 && device.IsInitialised()) DrawOwnDraws(device, *buffer, vertices);
        if (markedOpaque) device.MarkOpaqueVertices(false);
        CloseBatch();
        return;
    }
    const int32_t primitives = Batch_PrimitiveCount(b.primitive, vertices);
    if (primitives > 0 && device.IsInitialised() && (fromArray || buffer)) {
        GR_D3D_SetTexture(b.baseTextureStage, b.texture);
        const int32_t drawn = VerticesDrawn(b.primitive, primitives);
        const int32_t ownSize = OwnLayoutSize(b.format);
        FlexibleLayout scratch;
        DeviceVertexLayout layout;
        const bool described = ownSize != 0 || LayoutOfFormat(b.format, scratch, layout);
        const bool marked = !b.untexturedRuns.empty();
        if (marked) device.MarkUntexturedRuns(true);
        if (described && fromArray) {
            if (ownSize) device.DrawVertices(b.primitive, ownSize, b.array, drawn);
            else device.DrawLayoutVertices(b.primitive, layout, b.array, drawn);
        } else if (described) {
            const size_t offset = size_t(buffer->ByteAddressed() ? buffer->batchStart : buffer->batchStart * b.stride);
            if (ownSize) device.DrawBatchBuffer(b.primitive, ownSize, buffer->buffer, offset, drawn);
            else device.DrawVertexBuffer(b.primitive, layout, buffer->buffer, offset, drawn);
        }
        if (marked) device.MarkUntexturedRuns(false);
        if (b.primitive >= kBatchTriangles) b.trianglesThisFrame += primitives;
        ++b.drawsThisFrame;
    }
    if (markedOpaque) device.MarkOpaqueVertices(false);
    // The adapter workaround leaves the rest of a pool buffer alone for the frame.
    if (buffer && !buffer->ByteAddressed() && g_RunnerOptions.smallBatch) buffer->used = buffer->capacity;
    CloseBatch();
}

void GraphicsFlush()
{
    const bool timed = FlushSections().Open();
    Batch_Draw();
    GpuStates().Flush();
    if (timed) FlushSections().Close();
}

void Batch_EndFrame()
{
    BatcherState& b = Batcher_State();
    b.trianglesThisFrame = 0;
    b.drawsThisFrame = 0;
    for (const std::unique_ptr<DeviceVertexBuffer>& buffer : b.buffers) {
        buffer->Unlock();
        if (buffer->flags & kVertexBufferDiscardedThisFrame) {
            if (!buffer->ByteAddressed()) buffer->used = 0;
            buffer->lastFrame = b.frame;
            buffer->flags &= ~kVertexBufferDiscardedThisFrame;
        }
    }
    ++b.frame;
    b.current = nullptr;
    CloseBatch();
    if (g_RunnerOptions.smallBatch) b.poolMinimum = kBatchSmallPoolMinimum;
}

void Batch_ReleaseAll()
{
    BatcherState& b = Batcher_State();
    CloseBatch();
    ReleaseBuffers();
    delete[] b.array;
    b.array = nullptr;
}

void Batch_DrawVertexBuffer(int32_t primitive, int32_t count, BatchTexture texture, DeviceVertexBuffer& buffer)
{
    if (count < 1 || !buffer.Live()) return;
    GraphicsFlush();
    BatcherState& b = Batcher_State();
    GR_D3D_SetTexture(b.baseTextureStage, texture);
    const int32_t primitives = Batch_PrimitiveCount(primitive, count);
    GraphicsDevice& device = Graphics_Device();
    if (primitives <= 0 || !device.IsInitialised()) return;
    if (!buffer.Unlock()) return;
    const size_t offset = size_t(buffer.batchStart * buffer.stride);
    const int32_t drawn = VerticesDrawn(primitive, primitives);
    FlexibleLayout scratch;
    DeviceVertexLayout layout;
    if (const int32_t ownSize = OwnLayoutSize(buffer.format)) device.DrawBatchBuffer(primitive, ownSize, buffer.buffer, offset, drawn);
    else if (LayoutOfFormat(buffer.format, scratch, layout)) device.DrawVertexBuffer(primitive, layout, buffer.buffer, offset, drawn);
    else return;
    if (primitive >= kBatchTriangles) b.trianglesThisFrame += primitives;
    ++b.drawsThisFrame;
}
