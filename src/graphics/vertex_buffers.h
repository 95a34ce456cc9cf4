#pragma once
// Vertex buffers that scripts fill vertex by vertex in a format of theirs, then draw (submit) or
// move onto the device (freeze). A buffer's bytes stay in system memory even when frozen, so the
// device buffer can be made again on a new device. Submitted vertices are drawn straight after
// the waiting batch, counted like the batcher's draws.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/device_vertex_buffer.h"
#include "graphics/vertex_formats.h"
#include "core/pass_slot.h"

constexpr uint32_t kVertexBufferDefaultBytes = 32768;
constexpr uint32_t kVertexBufferMinimumBytes = 256;
constexpr int32_t kVertexBufferInitialSlots = 32;

struct VertexBuffer {
    std::vector<uint8_t> data;        // its size is the capacity
    uint32_t writePosition = 0;       // bytes of completed vertices (each element, in release mode)
    int32_t elementCounter = 0;       // elements of the current vertex written in release mode
    uint32_t vertexMask = 0;          // element bits of the current vertex written
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t buildingFormat = -1;      // format ids; -1 none
    int32_t contentsFormat = -1;
    DeviceVertexBuffer device;        // the frozen vertices on the device
};

struct VertexBufferState {
    std::vector<std::unique_ptr<VertexBuffer>> table;   // emptied slots are null
};
extern constinit PassSlot<VertexBufferState> VertexBuffersPass;
inline VertexBufferState& VertexBuffers_State() { return VertexBuffersPass.Get(); }
// Releases every buffer's device buffer when the pass ends.
void VertexBuffers_Release();

// A new empty buffer of at least 256 bytes in the first free slot (the table starts at 32 slots and
// doubles); its index.
int32_t VertexBuffer_Create(uint32_t bytes);
// A buffer of `capacity` bytes (at least `size`) holding a copy of `bytes` already in `format`'s
// layout: `vertices` complete vertices.
int32_t VertexBuffer_CreateWith(const uint8_t* bytes, uint32_t size, uint32_t capacity, int32_t format, int32_t vertices);
VertexBuffer* VertexBuffer_Get(int32_t index);
void VertexBuffer_Delete(int32_t index);

// Starts writing from the start in that format.
void VertexBuffer_Begin(VertexBuffer& buffer, int32_t format);
// Ends writing: the building format becomes the contents' format.
void VertexBuffer_End(VertexBuffer& buffer);

enum class VertexWrite { Ok, AlreadyWritten, NotInFormat };
// The checked writers: the first element of the building format that matches (usage 0 matches any
// usage) and is not yet written in this vertex takes the value. The buffer must be building.
VertexWrite VertexBuffer_Write(VertexBuffer& buffer, int32_t usage, int32_t type, const void* value);
// The release-mode writers: the value goes at the write position whatever the format says, and
// every element-count values make a vertex. Never outside the buffer: it grows first. A buffer that
// is frozen or not building takes nothing.
void VertexBuffer_WriteUnchecked(VertexBuffer& buffer, int32_t type, const void* value);

// Makes the device buffer; false (and still unfrozen) when the device refuses it.
bool VertexBuffer_Freeze(VertexBuffer& buffer);
// Draws the contents as primitive type 1..6 with a texture-table index (-1 none) on the applied
// shader's base stage. Lists too long for one batch are drawn in batch-sized pieces; such strips and
// fans are not drawn. The caller has checked the type and the contents format.
void VertexBuffer_Submit(VertexBuffer& buffer, int32_t primitive, int32_t texture);
