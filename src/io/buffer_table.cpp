/*
 * Keeps a pass's buffers in a vector of owning pointers, where an index is a position and null
 * marks a free slot. Creating and adopting fill slots, lookups are bounds-checked, and freeing
 * deletes the buffer. Pointers handed out are not tracked, so they dangle once their slot is
 * freed.
 */
#include "io/buffer_table.h"

#include <vector>

#include "core/error_report.h"
#include "core/runtime_error.h"

namespace {

constexpr int32_t kFirstCapacity = 32;

BufferTable& Table() { return BuffersPass.Get(); }

}  // namespace

int32_t Buffer_NewSlot()
{
    std::vector<IBuffer*>& slots = Table().slots;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == nullptr)
            return int32_t(i);
    }
    const size_t first = slots.size();
    // Growing keeps every index but may move the storage, so no reference to a slot may be held
    // across it. With 32 slots all taken, the table becomes 64 long and 32 is answered.
    slots.resize(first == 0 ? kFirstCapacity : first * 2, nullptr);
    return int32_t(first);
}

IBuffer* Buffer_Get(int32_t index)
{
    if (index < 0 || size_t(index) >= Table().slots.size())
        return nullptr;
    return Table().slots[size_t(index)];
}

int32_t Buffer_Adopt(IBuffer* buffer)
{
    const int32_t index = Buffer_NewSlot();
    Table().slots[size_t(index)] = buffer;
    return index;
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment)
{
    if (type < BufferType::Fixed || type > BufferType::Vertex) {
        VM_Error("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                 "buffer_vbuffer");
        return -1;
    }
    if (type == BufferType::Fast)
        return Buffer_Adopt(new Buffer_Fast(size, type, alignment));
    return Buffer_Adopt(new Buffer_Standard(size, type, alignment));
}

void Buffer_Free(int32_t index)
{
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr)
        return;
    // Emptied before the delete, so the table never holds a pointer to a deleted buffer.
    Table().slots[size_t(index)] = nullptr;
    delete buffer;
}

int32_t Buffer_TableCapacity() { return int32_t(Table().slots.size()); }

void Buffer_FreeAll()
{
    for (IBuffer*& buffer : Table().slots) {
        delete buffer;
        buffer = nullptr;
    }
}

int32_t buffer_write_typed(int32_t index, int32_t code, const ScriptValue& value)
{
    IBuffer* buffer = Buffer_Get(index);
    if (buffer == nullptr) {
        Error_ReportRuntime("Illegal Buffer Index", false);
        return -1;
    }
    return buffer->Write(code, value);
}
