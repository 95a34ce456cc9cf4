/*
 * Turns code blocks, arrays, script objects and pointers into 64-bit handles and resolves the
 * handles that come back. The encoding functions record what was sent in one table per pass, and
 * the Find functions check a handle against that table before giving out a pointer. The top
 * sixteen bits tell arrays, objects and pointers apart.
 */
#include "debugger/debug_references.h"

#include "core/counted_array.h"
#include "core/gc_object_table.h"
#include "core/script_object.h"
#include "script/code.h"
#include "script/vm_buffer.h"

namespace {

constexpr uint64_t kArrayTag = 1ull << 48;
constexpr uint64_t kObjectTag = 2ull << 48;
constexpr uint64_t kPointerTag = 3ull << 48;
constexpr uint64_t kTagMask = 0xFFFFull << 48;
constexpr size_t kKeptArrays = 4096;

DebugReferenceTable& References() { return DebugReferencesPass.Get(); }

void ReleaseArray(CountedArray* array)
{
    // Gives back the table's own count; the array is freed here only when nobody else holds it.
    if (--array->refCount == 0)
        CountedArray_Free(array);
}

// Whether a code object still runs this block (blocks go with their code on a restart).
bool BufferIsLive(const VMBuffer* buffer)
{
    // Only addresses are compared, so a block that has already been freed is not read.
    for (const CCode* code = Code_ListHead(); code; code = code->next)
        if (code->bytecode == buffer)
            return true;
    return false;
}

}  // namespace

uint64_t DebugReferences_Code(const VMBuffer* buffer)
{
    if (!buffer)
        return 0;
    std::vector<const VMBuffer*>& buffers = References().buffers;
    size_t n = 0;
    while (n < buffers.size() && buffers[n] != buffer) ++n;
    if (n == buffers.size())
        buffers.push_back(buffer);
    // Counting from 1 keeps 0 for null: the third block sent is 0x300000000, and its instruction
    // at byte 8 is 0x300000008.
    return uint64_t(n + 1) << 32;
}

bool DebugReferences_FindCode(uint64_t reference, const VMBuffer*& buffer, int32_t& offset)
{
    const uint64_t n = reference >> 32;
    const uint64_t at = reference & 0xFFFFFFFFu;
    if (n == 0 || n > References().buffers.size())
        return false;
    const VMBuffer* candidate = References().buffers[n - 1];
    // The liveness test must come first, because the size is read from the block itself. Offsets
    // must be multiples of 4, so 0x200000006 is refused.
    if (!BufferIsLive(candidate) || at >= uint64_t(candidate->size) || (at & 3) != 0)
        return false;
    buffer = candidate;
    offset = static_cast<int32_t>(at);
    return true;
}

uint64_t DebugReferences_Array(CountedArray* array)
{
    DebugReferenceTable& references = References();
    if (!array)
        return 0;
    // An array already in the table keeps its serial and its place in the queue, and takes no
    // second count.
    for (const DebugReferenceTable::SentArray& sent : references.arrays)
        if (sent.array == array)
            return sent.serial | kArrayTag;
    // The array first sent longest ago makes room, and its handle no longer resolves.
    if (references.arrays.size() == kKeptArrays) {
        ReleaseArray(references.arrays.front().array);
        references.arrays.pop_front();
    }
    ++array->refCount;
    const uint64_t serial = references.nextArray++;
    references.arrays.push_back({serial, array});
    return serial | kArrayTag;
}

CountedArray* DebugReferences_FindArray(uint64_t reference)
{
    if ((reference & kTagMask) != kArrayTag)
        return nullptr;
    const uint64_t serial = reference & ~kTagMask;
    for (const DebugReferenceTable::SentArray& sent : References().arrays)
        if (sent.serial == serial)
            return sent.array;
    return nullptr;
}

uint64_t DebugReferences_Object(QMObjectBase* object)
{
    if (!object || object->m_gcIndex < 0)
        return 0;
    // The table takes no hold on the object. A later object sent from the same entry replaces the
    // earlier one.
    References().objects[object->m_gcIndex] = object;
    return uint64_t(uint32_t(object->m_gcIndex)) | kObjectTag;
}

QMObjectBase* DebugReferences_FindObject(uint64_t reference)
{
    if ((reference & kTagMask) != kObjectTag)
        return nullptr;
    const uint64_t index = reference & ~kTagMask;
    // Larger values would change when narrowed to the table's int32_t key.
    if (index > uint64_t(INT32_MAX))
        return nullptr;
    const auto sent = References().objects.find(static_cast<int32_t>(index));
    if (sent == References().objects.end())
        return nullptr;
    // The entry must still hold the object that was sent from it.
    QMObjectBase* object = GCObjectTable::At(static_cast<int32_t>(index));
    return object == sent->second ? object : nullptr;
}

uint64_t DebugReferences_Pointer(const void* pointer)
{
    if (!pointer)
        return 0;
    // The address itself stays out of the reply, and the same pointer gets a new number each time.
    return References().nextPointer++ | kPointerTag;
}

void DebugReferences_Clear()
{
    // The counts go back first, since replacing the table only drops the bare pointers.
    for (const DebugReferenceTable::SentArray& sent : References().arrays) ReleaseArray(sent.array);
    References() = DebugReferenceTable{};
}
