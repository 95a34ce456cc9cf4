#pragma once
// The primitive batcher: everything drawn in two dimensions, and the immediate 3D primitives, is
// handed to it as vertices. A drawing routine asks for room for N vertices of a primitive type,
// texture and vertex layout, writes every vertex into the memory it gets, and returns. Requests with
// the same type, texture and layout follow each other in one batch while no render or sampler state
// has changed; anything else draws the open batch first (GraphicsFlush). Strips and fans are never
// extended, so each is its own draw; in a device buffer, a strip or fan that follows another of the
// same type, texture and layout with no state changed waits in the open batch beside it, and the
// device is handed them together, each still a draw of its own. Where the device takes them,
// untextured 24-byte triangles join a batch of textured ones (and the other way round): the batch
// draws under the texture, with the untextured vertices marked by an infinite u when it is drawn.
//
// The batch memory is chosen by the vertex-buffer method: 0 one dynamic device buffer used as a ring
// (appended without waiting, discarded only when it wraps to the front), 1 a pool of device buffers
// per vertex format (each serving a frame's batches one after another, taken again only frames
// later), 2 an array of system memory that the device streams from. The array and the ring grow by
// doubling and never shrink. With no device made, batches gather in the array whatever the method.
#include <cstdint>

#include <memory>
#include <utility>
#include <vector>

#include "graphics/device_vertex_buffer.h"
#include "graphics/graphics_device.h"
#include "graphics/texture_objects.h"
#include "core/pass_slot.h"

// Primitive types: 1 point list, 2 line list, 3 line strip, 4 triangle list, 5 triangle strip,
// 6 triangle fan.
enum BatchPrimitive : int32_t {
    kBatchPoints = 1, kBatchLines = 2, kBatchLineStrip = 3, kBatchTriangles = 4, kBatchTriangleStrip = 5,
    kBatchTriangleFan = 6,
};

// Vertex layouts by size, all fields little-endian, colours 0xAARRGGBB:
// 16 bytes: x, y, z, colour; 24 bytes: x, y, z, colour, u, v;
// 36 bytes: x, y, z, nx, ny, nz, colour, u, v.
// Any other vertex size is a format code: a flexible format (bits 0x002 position, 0x004 a
// pre-transformed position, 0x010 normal, 0x040 colour, 0x100 one pair of texture coordinates) or a
// script's vertex format (its id, bit 0x1000000 set).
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

// What a request's writer knows of the colours it writes: Opaque when every vertex's colour has
// alpha 255, Clear when every one has alpha 0. A batch all of whose requests were Opaque is drawn
// with the device told so (GraphicsDevice::MarkOpaqueVertices); one all of whose requests were
// Clear is left out where the device says such vertices change nothing
// (GraphicsDevice::ClearVerticesLeaveTargetAsIs). A request that says nothing is Unknown.
enum class BatchAlpha : uint8_t { Unknown, Opaque, Clear };
// Opaque when `colours`, the colours written ANDed together, has alpha 255.
constexpr BatchAlpha Batch_AlphaOf(uint32_t colours)
{
    return colours >> 24 == 0xFFu ? BatchAlpha::Opaque : BatchAlpha::Unknown;
}
// Clear when `colours`, the colours written ORed together, has alpha 0.
constexpr BatchAlpha Batch_ClearOf(uint32_t colours)
{
    return colours >> 24 == 0 ? BatchAlpha::Clear : BatchAlpha::Unknown;
}

// A texture as the batcher knows it: a texture object's handle, or kBatchNoTexture.
using BatchTexture = GRTextureHandle;
constexpr BatchTexture kBatchNoTexture = kNoTexture;

// The most one request may ask for; the batcher does not enforce them: callers that may ask for
// more split their work.
constexpr int32_t kBatchMaxVertices = 65536;
constexpr int32_t kBatchMaxBytes = 2359296;
constexpr int32_t kBatchInitialArrayBytes = 294912;

constexpr int32_t kBatchFormat16 = 0x42;
constexpr int32_t kBatchFormat24 = 0x142;
constexpr int32_t kBatchFormat36 = 0x152;
constexpr int32_t kBatchPoolMinimum = 16384;
constexpr int32_t kBatchSmallPoolMinimum = 4096;

enum BatchMethod : int32_t { kBatchRing = 0, kBatchPool = 1, kBatchArray = 2 };

struct BatcherState {
    int32_t primitive = -1;               // type of the open batch, -1 none
    BatchTexture texture = kBatchNoTexture;
    int32_t baseTextureStage = 0;         // the sampler stage the batch's texture is bound to
    int32_t vertexSize = 0;               // 16, 24, 36 or a format code; 0 none
    int32_t format = 0;                   // the batch's format code (16, 24 and 36 as theirs)
    int32_t stride = 0;                   // bytes per vertex of the open batch
    bool closed = true;                   // the next request starts a new batch
    bool opaque = false;                  // every request of the open batch was BatchAlpha::Opaque
    bool clear = false;                   // every request of the open batch was BatchAlpha::Clear
    int32_t method = kBatchRing;          // of the open batch
    uint8_t* array = nullptr;             // the system-memory batch
    int32_t arrayCapacity = kBatchInitialArrayBytes;   // bytes
    int32_t arrayCount = 0;               // vertices in the system-memory batch
    // Device buffers in creation order: the ring and the pool's.
    std::vector<std::unique_ptr<DeviceVertexBuffer>> buffers;
    DeviceVertexBuffer* ring = nullptr;
    int64_t ringSize = kBatchInitialArrayBytes;   // bytes
    DeviceVertexBuffer* current = nullptr;        // the open batch's buffer (ring and pool)
    int32_t poolMinimum = kBatchPoolMinimum;      // vertices of the smallest pool buffer made
    uint64_t frame = 10;                  // the batcher's frame number
    // Statistics.
    int64_t buffersMade = 0;
    int64_t bufferBytes = 0;
    int64_t largestUse = 0;               // vertices, of a pool buffer
    // Runs of untextured vertices (first, count) in the open batch, which has a texture.
    std::vector<std::pair<int32_t, int32_t>> untexturedRuns;
    // Where each strip or fan of the open batch after its first starts (vertices from the batch's
    // start); each is a draw of its own.
    std::vector<int32_t> ownDrawStarts;
    std::vector<DeviceDrawRun> drawRuns;  // the open batch's draws as it is drawn (kept for its room)
    int64_t trianglesThisFrame = 0;       // drawn in triangle lists, strips and fans
    int64_t drawsThisFrame = 0;           // draws handed to the device
    int64_t unseenBatchesLeftOut = 0;     // batches of BatchAlpha::Clear requests the device said change nothing
};
extern constinit PassSlot<BatcherState> BatcherPass;
inline BatcherState& Batcher_State() { return BatcherPass.Get(); }

// The method the vertex-buffer settings choose: buffers off the array, one buffer the ring, several
// the pool.
int32_t Batch_Method();
// Bytes per vertex of a vertex size or format code; 0 for a code that names nothing.
int32_t Batch_StrideOfFormat(int32_t format);

// Room for `count` vertices of `vertexSize` (16, 24, 36 or a format code) of that type and texture:
// the caller writes all of them. May draw the open batch first. Null for a format code that names
// nothing, an unknown type, a count below 1, and when no memory or device buffer can hold them (a
// device that refuses a buffer twice is a fatal error). `alpha` is what the caller knows of the
// colours it writes there.
void* Batch_AllocVerts(int32_t primitive, BatchTexture texture, int32_t vertexSize, int32_t count,
                       BatchAlpha alpha = BatchAlpha::Unknown);
// The open batch: its vertices so far and where they start (null with none open).
int32_t Batch_OpenVertexCount();
const uint8_t* Batch_OpenVertices();
// Gives back the last `count` vertices handed out: the open batch shrinks.
void Batch_Unalloc(int32_t count);
// Draws the open batch, if any, with the states it was filled under; GraphicsFlush does this and
// then sends the changed states.
void Batch_Draw();
// End of the frame's scene: the frame's triangle count starts again, every buffer is unlocked, the
// buffers used this frame start empty and wait their turn, and the batch is closed.
void Batch_EndFrame();
// Frees the array and every device buffer (the device is going away or being reset); the next
// request makes them again.
void Batch_ReleaseAll();
// Draws `count` vertices of a frozen script buffer whole, with the texture on the base stage.
void Batch_DrawVertexBuffer(int32_t primitive, int32_t count, BatchTexture texture, DeviceVertexBuffer& buffer);

// Room for a run of quads (six 24-byte triangle-list vertices each) taken from the batcher many
// quads at a time: each quad's vertices land where a request of its own would have put them. What
// is left untaken must be given back before anything else asks the batcher for room or draws.
class BatchQuadRoom {
public:
    BatchQuadRoom() = default;
    BatchQuadRoom(const BatchQuadRoom&) = delete;
    BatchQuadRoom& operator=(const BatchQuadRoom&) = delete;
    ~BatchQuadRoom();

    // Six vertices for a quad of the texture; null, as Batch_AllocVerts answers, when the batcher
    // has no room.
    BatchVertex24* Take(BatchTexture texture)
    {
        if (m_left == 0 || texture != m_texture) Refill(texture);
        if (m_left == 0) return nullptr;
        BatchVertex24* v = m_next;
        m_next += 6;
        m_left -= 6;
        return v;
    }
    // The room not taken goes back to the open batch.
    void GiveBack();

private:
    static constexpr int32_t kQuads = 64;
    void Refill(BatchTexture texture);

    BatchVertex24* m_next = nullptr;
    int32_t m_left = 0;   // vertices
    BatchTexture m_texture = kBatchNoTexture;
};

// Primitives that n vertices of that type hold: n points, n/2 lines, n-1 strip lines, n/3
// triangles, n-2 strip or fan triangles; 0 for an unknown type.
int32_t Batch_PrimitiveCount(int32_t primitive, int32_t vertices);
