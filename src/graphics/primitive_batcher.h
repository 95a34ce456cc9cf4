#pragma once
// The primitive batcher: everything drawn in two dimensions, and the immediate 3D primitives, is
// handed to it as vertices. A drawing routine asks for room for N vertices of a primitive type,
// texture and vertex layout, writes every vertex into the memory it gets, and returns. Requests with
// the same type, texture and layout follow each other in one batch while no render or sampler state
// has changed; anything else draws the open batch first (GraphicsFlush). Strips and fans are never
// extended, so each is its own draw.
//
// The open batch is kept in one array of system memory that grows by doubling and never shrinks;
// the device streams each batch to its own vertex buffer when it is drawn.
#include <cstdint>

#include "graphics/texture_objects.h"

// Primitive types: 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 triangle strip,
// 6 triangle fan.
enum BatchPrimitive : int32_t {
    kBatchPoints = 1, kBatchLines = 2, kBatchLineStrip = 3, kBatchTriangles = 4, kBatchTriangleStrip = 5,
    kBatchTriangleFan = 6,
};

// Vertex layouts by size, all fields little-endian, colours 0xAARRGGBB:
// 16 bytes: x, y, z, colour; 24 bytes: x, y, z, colour, u, v;
// 36 bytes: x, y, z, nx, ny, nz, colour, u, v.
struct BatchVertex16 {
    float x, y, z;
    uint32_t colour;
};
struct BatchVertex24 {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
struct BatchVertex36 {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(BatchVertex16) == 16 && sizeof(BatchVertex24) == 24 && sizeof(BatchVertex36) == 36);

// A texture as the batcher knows it: a texture object's handle, or kBatchNoTexture.
using BatchTexture = GRTextureHandle;
constexpr BatchTexture kBatchNoTexture = kNoTexture;

// The most one request may ask for; the batcher does not enforce them: callers that may ask for
// more split their work.
constexpr int32_t kBatchMaxVertices = 65536;
constexpr int32_t kBatchMaxBytes = 2359296;
constexpr int32_t kBatchInitialArrayBytes = 294912;

struct BatcherState {
    int32_t primitive = -1;               // type of the open batch, -1 none
    BatchTexture texture = kBatchNoTexture;
    int32_t baseTextureStage = 0;         // the sampler stage the batch's texture is bound to
    int32_t vertexSize = 0;               // 16, 24 or 36; 0 none
    bool closed = true;                   // the next request starts a new batch
    uint8_t* array = nullptr;             // the open batch's vertices
    int32_t arrayCapacity = kBatchInitialArrayBytes;   // bytes
    int32_t arrayCount = 0;               // vertices in the open batch
    int64_t trianglesThisFrame = 0;       // drawn in triangle lists, strips and fans
    int64_t drawsThisFrame = 0;           // draws handed to the device
    uint64_t framesEnded = 0;             // the number of the frame being drawn
};
BatcherState& Batcher_State();
// Frees the array and puts every value back to its start.
void Batcher_ResetState();

// Room for `count` vertices of `vertexSize` bytes (16, 24 or 36) of that type and texture: the
// caller writes all of them. May draw the open batch first. Null for any other vertex size or type,
// for a count below 1, and when the array cannot be made large enough (2 GiB at most).
void* Batch_AllocVerts(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count);
// Gives back the last `count` vertices handed out: the open batch shrinks.
void Batch_Unalloc(int32_t count);
// Draws the open batch, if any, with the states it was filled under; GraphicsFlush does this and
// then sends the changed states.
void Batch_Draw();
// End of the frame's scene: the frame's triangle count starts again and the batch is closed.
void Batch_EndFrame();
// Frees the array (the device is going away); the next request makes it again.
void Batch_ReleaseAll();

// Primitives that n vertices of that type hold: n points, n/2 lines, n-1 strip lines, n/3
// triangles, n-2 strip or fan triangles; 0 for an unknown type.
int32_t Batch_PrimitiveCount(int32_t primitive, int32_t vertices);
