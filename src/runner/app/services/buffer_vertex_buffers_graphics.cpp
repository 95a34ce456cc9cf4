/*
 * Describes a vertex buffer to the byte buffers without copying its contents.
 */
#include "runner/app/services/buffer_vertex_buffers_graphics.h"

#include "graphics/vertex_buffers.h"
#include "graphics/vertex_formats.h"
#include "io/buffer_vertex_buffers.h"

namespace {

class GraphicsBufferVertexBuffers final : public BufferVertexService {
public:
    bool Find(int32_t index, VertexBufferBytes& bytes) override
    {
        const VertexBuffer* buffer = VertexBuffer_Get(index);
        if (buffer == nullptr) return false;
        const VertexFormat* format = VertexFormat_Get(buffer->contentsFormat);
        bytes.frozen = buffer->frozen;
        bytes.vertexCount = buffer->vertexCount;
        // A format that is not found gives a vertex size of 0, so check it before dividing by it.
        bytes.vertexSize = format != nullptr ? format->vertexSize : 0;
        // Borrowed from the vertex buffer: the pointer holds only until that buffer's data is
        // resized or freed.
        bytes.data = buffer->data.data();
        bytes.length = int64_t(buffer->data.size());
        return true;
    }
};

GraphicsBufferVertexBuffers g_vertexBuffers;

}  // namespace

BufferVertexService& BufferVertexBuffers_Graphics() { return g_vertexBuffers; }
