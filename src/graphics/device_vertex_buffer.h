#pragma once
// One vertex buffer on the device with its lock state, as the primitive batcher appends to it (its
// ring and its pool) and as frozen script vertex buffers keep their vertices on the device. Sizes
// and positions count vertices of the buffer's format, or bytes when the buffer is byte-addressed
// (the ring, whose batches may differ in layout).
#include <cstddef>
#include <cstdint>

enum DeviceVertexBufferFlag : uint32_t {
    kVertexBufferLocked = 1u << 0,
    kVertexBufferDynamic = 1u << 1,          // made to be written again each frame
    kVertexBufferDiscardedThisFrame = 1u << 2,
    kVertexBufferByteAddressed = 1u << 3,
};

struct DeviceVertexBuffer {
    uint32_t flags = 0;
    uint32_t buffer = 0;          // the device's number, valid on the device of `epoch`
    uint64_t epoch = 0;
    int32_t format = 0;           // the format code it was made for (0 for the ring)
    int32_t stride = 0;           // bytes per vertex of that format
    int64_t batchStart = 0;       // where the open batch began
    int64_t used = 0;             // after the last vertex handed out
    int64_t capacity = 0;
    uint8_t* lockPointer = nullptr;   // the locked range's first byte, null when unlocked
    uint64_t lastFrame = 0;       // the frame in which it was last locked with discard

    bool ByteAddressed() const { return flags & kVertexBufferByteAddressed; }
    bool Locked() const { return flags & kVertexBufferLocked; }
    // Bytes the buffer holds.
    int64_t Bytes() const { return ByteAddressed() ? capacity : capacity * stride; }
    // Whether the device it was made on is still the one in use.
    bool Live() const;

    // Makes the device buffer for `size` vertices of the format (bytes with kVertexBufferByteAddressed);
    // flags may ask for kVertexBufferDynamic and kVertexBufferByteAddressed. A dynamic request the
    // device refuses is asked again as a plain buffer. False, with nothing made, when the device
    // refuses both or the format has no stride.
    bool Create(int32_t formatCode, int64_t size, uint32_t requestedFlags);
    // Locks the free part (from `used` to the end) for writing; nothing when already locked. The
    // open batch starts at `used`. The first lock of a vertex-addressed buffer in a frame, and a
    // lock of a dynamic buffer at its start, discard its contents; later locks of a dynamic buffer
    // leave what earlier draws read alone.
    void LockForAppend();
    // False, after the runtime error "Error: Could not unlock vertex buffer", when the device lost
    // what was written: the open batch is dropped (used goes back to its start).
    bool Unlock();
    // Copies `bytes` (at most the buffer's size) into the buffer from its start; nothing while
    // locked or for no data. Failures are reported as runtime errors.
    void Upload(const void* data, int64_t bytes);
    void Release();
};
