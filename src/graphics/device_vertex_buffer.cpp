/*
 * Keeps one device buffer together with the lock that batches write through. Create makes the
 * buffer, LockForAppend maps everything from `used` to the end, and Unlock hands the writes back
 * to the device; Upload instead rewrites the buffer from its start while no lock is open. Nothing
 * here advances `used`, so the code that fills the locked range has to. The epoch kept at creation
 * tells whether the buffer number still means anything on the present device.
 */
#include "graphics/device_vertex_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/error_report.h"
#include "graphics/graphics_device.h"
#include "graphics/primitive_batcher.h"

bool DeviceVertexBuffer::Live() const { return buffer != 0 && epoch == Graphics_Device().Epoch(); }

bool DeviceVertexBuffer::Create(int32_t formatCode, int64_t size, uint32_t requestedFlags)
{
    // Frees the old buffer before the request is checked, so a refused request also leaves this
    // one empty.
    Release();
    const bool byteAddressed = requestedFlags & kVertexBufferByteAddressed;
    const int32_t formatStride = Batch_StrideOfFormat(formatCode);
    if (size < 1 || (!byteAddressed && formatStride < 1)) return false;
    const int64_t bytes = byteAddressed ? size : size * formatStride;
    GraphicsDevice& device = Graphics_Device();
    const bool dynamic = requestedFlags & kVertexBufferDynamic;
    uint32_t made = device.CreateVertexBuffer(nullptr, size_t(bytes), dynamic);
    // Records what the device gave, not what was asked for: a plain buffer made as the fallback
    // must not be locked with discard later.
    bool madeDynamic = dynamic && made != 0;
    if (made == 0 && dynamic) made = device.CreateVertexBuffer(nullptr, size_t(bytes), false);
    if (made == 0) return false;
    *this = DeviceVertexBuffer{};
    buffer = made;
    epoch = device.Epoch();
    format = byteAddressed ? 0 : formatCode;
    stride = byteAddressed ? 1 : formatStride;
    capacity = size;
    flags = (madeDynamic ? kVertexBufferDynamic : 0u) | (byteAddressed ? kVertexBufferByteAddressed : 0u);
    return true;
}

void DeviceVertexBuffer::LockForAppend()
{
    if (Locked() || !Live()) return;
    batchStart = used;
    VertexBufferLock lock = VertexBufferLock::Plain;
    const bool dynamic = flags & kVertexBufferDynamic;
    // Set for plain buffers too, though only dynamic ones discard.
    if (!ByteAddressed() && !(flags & kVertexBufferDiscardedThisFrame)) {
        flags |= kVertexBufferDiscardedThisFrame;
        if (dynamic) lock = VertexBufferLock::Discard;
    } else if (dynamic) {
        // A dynamic ring with `used` at 0 discards; at 4096 it promises not to touch the bytes
        // earlier draws read.
        lock = used != 0 ? VertexBufferLock::NoOverwrite : VertexBufferLock::Discard;
    }
    // With stride 24, capacity 1000 and `used` 100, the lock starts at byte 2400 and covers 21600
    // bytes.
    const int64_t unit = ByteAddressed() ? 1 : stride;
    void* bytes = Graphics_Device().LockVertexBuffer(buffer, size_t(used * unit), size_t((capacity - used) * unit), lock);
    lockPointer = static_cast<uint8_t*>(bytes);
    if (lockPointer) flags |= kVertexBufferLocked;
}

bool DeviceVertexBuffer::Unlock()
{
    if (!Locked()) return true;
    const bool kept = !Live() || Graphics_Device().UnlockVertexBuffer(buffer);
    flags &= ~kVertexBufferLocked;
    lockPointer = nullptr;
    if (kept) return true;
    Error_ReportRuntime("Error: Could not unlock vertex buffer", false);
    used = batchStart;
    return false;
}

void DeviceVertexBuffer::Upload(const void* data, int64_t bytes)
{
    if (Locked() || !data || bytes <= 0 || !Live()) return;
    bytes = std::min(bytes, Bytes());
    const VertexBufferLock lock = (flags & kVertexBufferDynamic) ? VertexBufferLock::Discard : VertexBufferLock::Plain;
    void* target = Graphics_Device().LockVertexBuffer(buffer, 0, size_t(bytes), lock);
    if (!target) {
        Error_ReportRuntime("Error: Could not update vertex buffer", false);
        return;
    }
    std::memcpy(target, data, size_t(bytes));
    if (!Graphics_Device().UnlockVertexBuffer(buffer)) Error_ReportRuntime("Error: Could not unlock vertex buffer", false);
}

void DeviceVertexBuffer::Release()
{
    // On another device the number is not this buffer's, so a stale one is only forgotten.
    if (Live()) {
        if (Locked()) Graphics_Device().UnlockVertexBuffer(buffer);
        Graphics_Device().ReleaseVertexBuffer(buffer);
    }
    *this = DeviceVertexBuffer{};
}
