/*
 * Copies vertex buffer bytes into script buffers, either a newly created one or an existing one.
 * The source is found through the BufferVertexBuffers service, which fills in a VertexBufferBytes
 * with the data pointer, sizes and frozen flag. The public functions run UsableSource first, then
 * their own alignment, range or destination checks, and bytes move only when all of these pass.
 * The first check to fail is reported and ends the call.
 */
#include "io/buffer_vertex_buffers.h"
#include "platform/service_slot.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/error_report.h"
#include "io/buffer.h"
#include "io/buffer_table.h"
#include "platform/gs_assert.h"

namespace {

// Stands in until a real service is installed; its false makes callers report a missing vertex
// buffer.
class NoBufferVertexBuffers final : public BufferVertexService {
public:
    bool Find(int32_t, VertexBufferBytes&) override
    {
        GS_UNWIRED("BufferVertexBuffers::Find");
        return false;
    }
};

NoBufferVertexBuffers g_none;

constexpr const char* kCreate = "buffer_create_from_vertex_buffer: ";
constexpr const char* kCreateExt = "buffer_create_from_vertex_buffer_ext: ";
constexpr const char* kCopy = "buffer_copy_from_vertex_buffer: ";

void Report(const char* prefix, const char* message)
{
    Error_ReportRuntime((std::string(prefix) + message).c_str(), false);
}

// The checks the three rows share, in their order; false after reporting the first that fails.
bool UsableSource(int32_t index, const char* prefix, const char* missing, const char* frozen, const char* empty,
                  VertexBufferBytes& bytes)
{
    if (!BufferVertexBuffers().Find(index, bytes)) {
        Report(prefix, missing);
        return false;
    }
    // Tested before emptiness, so a source that is both frozen and empty gets the frozen message.
    if (bytes.frozen) {
        Report(prefix, frozen);
        return false;
    }
    if (bytes.vertexCount <= 0 || bytes.vertexSize <= 0 || bytes.data == nullptr) {
        Report(prefix, empty);
        return false;
    }
    return true;
}

bool CreationSource(int32_t index, int32_t alignment, const char* prefix, VertexBufferBytes& bytes)
{
    if (!UsableSource(index, prefix, "Specified vertex buffer doesn't exist.",
                      "Can't create buffer from frozen vertex buffer.", "Can't create buffer from empty vertex buffer.",
                      bytes))
        return false;
    // The same range as in buffer_create, repeated because this path goes straight to
    // Buffer_Create, which does not check alignment.
    if (alignment <= 0 || alignment > 1024) {
        Report(prefix, "Illegal alignment size");
        return false;
    }
    return true;
}

// Vertices [first, first + count) of the source; count and first already checked against it.
int32_t CreateFilled(const VertexBufferBytes& bytes, int32_t type, int32_t alignment, int32_t first, int32_t count)
{
    // Computed in 64 bits: 100,000,000 vertices of 36 bytes make 3,600,000,000, which is over
    // INT32_MAX, so no buffer is created and -1 is answered.
    const int64_t size = int64_t(count) * bytes.vertexSize;
    IBuffer* buffer = nullptr;
    int32_t index = -1;
    if (size <= INT32_MAX) {
        index = Buffer_Create(int32_t(size), type, alignment);
        // After an unknown type the index is -1, for which Buffer_Get answers null, so that case
        // joins the report below.
        buffer = Buffer_Get(index);
    }
    if (buffer == nullptr) {
        Report(kCreate, "Error occurred created buffer");
        return index;
    }
    // Bounds the source by the bytes really held: 10 vertices of 20 bytes with a length of 120
    // give 120, not 200.
    const int64_t sourceLength = std::min(int64_t(bytes.vertexCount) * bytes.vertexSize, bytes.length);
    buffer->CopyFromMemory(bytes.data, sourceLength, int64_t(first) * bytes.vertexSize, size, 0, false, false, false);
    return index;
}

// Checks the vertex range; count is cut to the vertices from first on.
bool VertexRange(const VertexBufferBytes& bytes, const char* prefix, int32_t first, int32_t& count)
{
    if (count <= 0) {
        Report(prefix, "Specified number of verts invalid.");
        return false;
    }
    if (first < 0 || first >= bytes.vertexCount) {
        Report(prefix, "Specified start vertex out of range.");
        return false;
    }
    // With 10 vertices, first 8 and count 5 this leaves 2. The test above keeps first below the
    // vertex count, so at least 1 remains.
    count = std::min(count, bytes.vertexCount - first);
    return true;
}

}  // namespace

constinit ServiceSlot<BufferVertexService> BufferVertexBuffers{"BufferVertexBuffers", g_none};
const ServiceListing g_serviceListed{BufferVertexBuffers};

int32_t Buffer_CreateFromVertexBuffer(int32_t vertexBuffer, int32_t type, int32_t alignment)
{
    VertexBufferBytes bytes;
    if (!CreationSource(vertexBuffer, alignment, kCreate, bytes)) return -1;
    return CreateFilled(bytes, type, alignment, 0, bytes.vertexCount);
}

int32_t Buffer_CreateFromVertexBufferExt(int32_t vertexBuffer, int32_t type, int32_t alignment, int32_t first,
                                         int32_t count)
{
    VertexBufferBytes bytes;
    // CreationSource must run first, since VertexRange reads the bytes it fills in and then cuts
    // count for the call below.
    if (!CreationSource(vertexBuffer, alignment, kCreateExt, bytes) || !VertexRange(bytes, kCreateExt, first, count))
        return -1;
    return CreateFilled(bytes, type, alignment, first, count);
}

void Buffer_CopyFromVertexBuffer(int32_t vertexBuffer, int32_t first, int32_t count, int32_t destination,
                                 int32_t destinationOffset)
{
    VertexBufferBytes bytes;
    if (!UsableSource(vertexBuffer, kCopy, "Illegal Vertex Buffer Index", "Can't copy from frozen vertex buffer.",
                      "Can't copy from empty vertex buffer.", bytes) ||
        !VertexRange(bytes, kCopy, first, count))
        return;
    // Looked up after the source checks, so a call with both sides wrong reports the source.
    IBuffer* target = Buffer_Get(destination);
    if (target == nullptr) {
        Report(kCopy, "Illegal Destination Buffer Index");
        return;
    }
    const int64_t sourceLength = std::min(int64_t(bytes.vertexCount) * bytes.vertexSize, bytes.length);
    target->CopyIn(bytes.data, sourceLength, int64_t(first) * bytes.vertexSize, int64_t(count) * bytes.vertexSize,
                   destinationOffset);
}
