#pragma once
// Vertex buffers copied into byte buffers. The vertex buffers belong to the graphics layer,
// reached through a service the runner's wiring installs; the null one knows no vertex buffer and
// fails loudly in test builds, since a program without it is wired wrongly.
#include <cstdint>

#include "platform/service_slot.h"

// What a copy needs of one vertex buffer.
struct VertexBufferBytes {
    bool frozen = false;
    int32_t vertexCount = 0;
    int32_t vertexSize = 0;          // bytes a vertex; 0 when its contents have no format
    const uint8_t* data = nullptr;
    int64_t length = 0;              // bytes the block holds
};

class BufferVertexService {
public:
    virtual ~BufferVertexService() = default;
    // False when there is no vertex buffer of that index.
    virtual bool Find(int32_t index, VertexBufferBytes& bytes) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<BufferVertexService> BufferVertexBuffers;

// The three built-ins' work; each reports its own messages and answers what the row answers.
// A new buffer of the vertex buffer's whole contents: its index, or -1.
int32_t Buffer_CreateFromVertexBuffer(int32_t vertexBuffer, int32_t type, int32_t alignment);
// A new buffer of `count` vertices from `first` on (cut to what the vertex buffer holds), or -1.
int32_t Buffer_CreateFromVertexBufferExt(int32_t vertexBuffer, int32_t type, int32_t alignment, int32_t first,
                                         int32_t count);
// `count` vertices from `first` on into the destination at its offset, growing a grow buffer or
// one of size 0 and wrapping around a wrap buffer.
void Buffer_CopyFromVertexBuffer(int32_t vertexBuffer, int32_t first, int32_t count, int32_t destination,
                                 int32_t destinationOffset);
