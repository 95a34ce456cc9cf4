#include "library/ds_stack.h"

#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"

namespace {

constexpr int32_t kStackRecordId = 102;
constexpr int32_t kStackOldRecordId = 101;
constexpr int32_t kSlotGrowth = 16;

}  // namespace

CDS_Stack::~CDS_Stack() { Clear(); }

void* CDS_Stack::operator new(size_t size) { return MemAlloc(size); }
void CDS_Stack::operator delete(void* block) { MemFree(block); }

void CDS_Stack::Push(const ScriptValue& value)
{
    if (m_count >= m_capacity) {
        m_slots = DS_GrowSlots(m_slots, m_capacity, m_count + kSlotGrowth);
        m_capacity = m_count + kSlotGrowth;
    }
    DS_SlotCopy(m_slots[m_count], value);
    ++m_count;
}

ScriptValue* CDS_Stack::Pop()
{
    if (m_count == 0)
        return nullptr;
    --m_count;
    return &m_slots[m_count];
}

ScriptValue* CDS_Stack::Top() { return m_count == 0 ? nullptr : &m_slots[m_count - 1]; }

void CDS_Stack::Clear()
{
    // Popped values keep their counts in the slots above the top, so every allocated slot is
    // released, not only the live ones.
    for (int32_t i = 0; i < m_capacity; ++i)
        DS_SlotRelease(m_slots[i]);
    MemFree(m_slots);
    m_slots = nullptr;
    m_count = 0;
    m_capacity = 0;
}

void CDS_Stack::Assign(const CDS_Stack* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this)
        return;
    m_count = source->m_count;
    DS_AssignSlots(m_slots, m_capacity, source->m_slots, source->m_capacity);
}

char* CDS_Stack::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kStackRecordId);
    stream.WriteInt32(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        DS_WriteValue(stream, m_slots[i]);
    return DS_StreamToText(stream);
}

bool CDS_Stack::ReadFromString(const char* text, bool legacy)
{
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kStackRecordId && id != kStackOldRecordId)
        return false;
    const int32_t count = stream.ReadInt32();
    if (!DS_CountFits(stream, count))
        return false;
    Clear();
    const DsReadMode mode = DS_ReadModeFor(legacy, id == kStackOldRecordId);
    m_slots = DS_GrowSlots(nullptr, 0, count);
    m_capacity = count;
    m_count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!DS_ReadValue(m_slots[i], stream, mode)) {
            Clear();
            return false;
        }
    }
    return true;
}

void CDS_Stack::Mark(uint8_t* mark, int32_t length) const
{
    for (int32_t i = 0; i < m_count; ++i)
        ScriptValue_GCMark(m_slots[i], mark, length);
}
