#include "debugger/debug_data_pages.h"

#include <algorithm>

#include "core/counted_array.h"
#include "debugger/debug_references.h"
#include "debugger/debug_values.h"
#include "debugger/debug_wire.h"
#include "io/buffer.h"
#include "io/buffer_table.h"

namespace {

void WriteArrayPage(DebugReply& reply, uint64_t reference, int32_t first)
{
    reply.U64(reference);
    const CountedArray* array = DebugReferences_FindArray(reference);
    // An array we did not send (or no longer hold) reads as one without rows.
    const int32_t rows = array && array->rows ? array->rowCount : 0;
    const int32_t n = Debug_PageLength(rows, first, kDebugArrayPage);
    reply.U32(static_cast<uint32_t>(rows));
    reply.U32(static_cast<uint32_t>(first));
    reply.U32(static_cast<uint32_t>(n));
    for (int32_t r = first; r < first + n; ++r) {
        const CountedArrayRow& row = array->rows[r];
        const int32_t length = row.values ? row.length : 0;
        reply.U32(static_cast<uint32_t>(length));
        for (int32_t c = 0; c < length; ++c) Debug_WriteValue(reply, row.values[c]);
    }
}

void WriteBufferPage(DebugReply& reply, int32_t index, uint32_t page)
{
    reply.U32(static_cast<uint32_t>(index));
    const IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        reply.U32(0xFFFFFFFFu);
        return;
    }
    const int64_t size = buffer->Size();
    int64_t offset = int64_t(page) * kDebugBufferPage;
    if (offset >= size)
        offset = (size - 1) / kDebugBufferPage * kDebugBufferPage;
    if (offset < 0)
        offset = 0;
    const int64_t n = std::clamp<int64_t>(size - offset, 0, kDebugBufferPage);
    reply.U32(static_cast<uint32_t>(size));
    reply.U32(static_cast<uint32_t>(buffer->Type()));
    reply.U32(static_cast<uint32_t>(buffer->Alignment()));
    reply.U32(static_cast<uint32_t>(buffer->Position()));
    reply.U32(static_cast<uint32_t>(offset));
    reply.U32(static_cast<uint32_t>(n));
    if (n > 0 && buffer->Data())
        reply.Raw(buffer->Data() + offset, static_cast<size_t>(n));
}

}  // namespace

void Debug_ReadArrays(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(12);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t reference = request.U64();
        const int32_t first = request.S32();
        WriteArrayPage(reply, reference, first);
    }
}

void Debug_ReadBuffers(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(8);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t index = request.S32();
        const uint32_t page = request.U32();
        WriteBufferPage(reply, index, page);
    }
}
