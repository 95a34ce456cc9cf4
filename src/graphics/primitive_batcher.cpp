#include "graphics/primitive_batcher.h"

#include <cstdint>
#include <new>

#include "graphics/gpu_state_cache.h"
#include "graphics/graphics_device.h"

namespace {

BatcherState g_batcher;

bool IsLayout(int32_t vertexSize) { return vertexSize == 16 || vertexSize == 24 || vertexSize == 36; }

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
    g_batcher.primitive = -1;
    g_batcher.closed = true;
    g_batcher.texture = kBatchNoTexture;
    g_batcher.vertexSize = 0;
    g_batcher.arrayCount = 0;
}

}  // namespace

BatcherState& Batcher_State() { return g_batcher; }

void Batcher_ResetState()
{
    Batch_ReleaseAll();
    g_batcher = BatcherState{};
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

void* Batch_AllocVerts(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count)
{
    if (!IsLayout(vertexSize) || count < 1 || primitive < kBatchPoints || primitive > kBatchTriangleFan)
        return nullptr;
    BatcherState& b = g_batcher;
    const int64_t bytes = int64_t(count) * vertexSize;
    if (!b.closed && b.primitive == primitive && b.texture == texture && b.vertexSize == vertexSize &&
        !g_GPUStates.AnyDirty() && b.array &&
        int64_t(b.arrayCount) * vertexSize + bytes <= int64_t(b.arrayCapacity)) {
        uint8_t* room = b.array + size_t(b.arrayCount) * size_t(vertexSize);
        b.arrayCount += count;
        return room;
    }
    GraphicsFlush();
    if (int64_t(b.arrayCapacity) < bytes || !b.array) {
        // The old contents are drawn already: the array is made again at the new size.
        int64_t capacity = b.arrayCapacity;
        while (capacity < bytes) capacity *= 2;
        if (capacity > INT32_MAX) return nullptr;
        delete[] b.array;
        b.array = new (std::nothrow) uint8_t[size_t(capacity)];
        if (!b.array) return nullptr;
        b.arrayCapacity = int32_t(capacity);
    }
    b.primitive = primitive;
    b.texture = texture;
    b.vertexSize = vertexSize;
    b.arrayCount = count;
    b.closed = primitive == kBatchLineStrip || primitive == kBatchTriangleStrip || primitive == kBatchTriangleFan;
    return b.array;
}

void Batch_Unalloc(int32_t count)
{
    if (count < 1) return;
    g_batcher.arrayCount = count < g_batcher.arrayCount ? g_batcher.arrayCount - count : 0;
}

void Batch_Draw()
{
    BatcherState& b = g_batcher;
    if (b.primitive < 0) return;
    const int32_t primitives = Batch_PrimitiveCount(b.primitive, b.arrayCount);
    GraphicsDevice& device = Graphics_Device();
    if (primitives > 0 && device.IsInitialised()) {
        GR_D3D_SetTexture(b.baseTextureStage, b.texture);
        device.DrawVertices(b.primitive, b.vertexSize, b.array, VerticesDrawn(b.primitive, primitives));
        if (b.primitive >= kBatchTriangles) b.trianglesThisFrame += primitives;
        ++b.drawsThisFrame;
    }
    CloseBatch();
}

void GraphicsFlush()
{
    Batch_Draw();
    g_GPUStates.Flush();
}

void Batch_EndFrame()
{
    g_batcher.trianglesThisFrame = 0;
    g_batcher.drawsThisFrame = 0;
    ++g_batcher.framesEnded;
    CloseBatch();
}

void Batch_ReleaseAll()
{
    CloseBatch();
    delete[] g_batcher.array;
    g_batcher.array = nullptr;
}
