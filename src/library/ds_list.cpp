/*
 * Keeps script values in one block of slots, where the length separates the live values from
 * vacant room. Values enter through slot copies and leave through slot releases, while the raw
 * moves of Insert and Delete pass ownership along without touching counts. Storage growth goes
 * through Reserve, except when a text is read back. Clear must run before storage is freed,
 * because freeing the block releases no value in it.
 */
#include "library/ds_list.h"

#include <algorithm>

#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/random.h"
#include "core/script_object.h"
#include "library/ds_nested.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"

namespace {

constexpr int32_t kStepGrowth = 16;

}  // namespace

void* CDS_List::operator new(size_t size) { return MemAlloc(size); }

void CDS_List::operator delete(void* block) { MemFree(block); }

CDS_List::~CDS_List()
{
    Clear();
    FreeStorage();
}

void CDS_List::Reserve(int32_t capacity)
{
    if (capacity <= m_capacity)
        return;
    // Growth replaces the block, so a pointer obtained earlier from GetItem must not be used after
    // a call that may grow the list.
    m_slots = DS_GrowSlots(m_slots, m_capacity, capacity);
    m_capacity = capacity;
}

void CDS_List::FreeStorage()
{
    MemFree(m_slots);
    m_slots = nullptr;
    m_capacity = 0;
}

// With capacity 0 or 128 the step is 16; with capacity 800 it is 100, giving 900.
void CDS_List::GrowForAdd() { Reserve(m_length + std::max(kStepGrowth, m_capacity / 8)); }

void CDS_List::Add(const ScriptValue& value)
{
    if (m_length >= m_capacity)
        GrowForAdd();
    DS_SlotCopy(m_slots[m_length], value);
    ++m_length;
}

void CDS_List::Insert(int32_t index, const ScriptValue& value)
{
    if (index < 0 || index > m_length)
        return;
    if (m_length >= m_capacity)
        Reserve(m_length + kStepGrowth);
    // Inserting at 1 in a list of 3 moves two slots up, and inserting at the length moves none.
    DS_MoveSlots(m_slots + index + 1, m_slots + index, m_length - index);
    // The old bits here now belong to the slot above. Overwriting them with a plain real keeps the
    // copy below from releasing that value a second time.
    m_slots[index] = ScriptValue::MakeReal(0.0);
    DS_SlotCopy(m_slots[index], value);
    ++m_length;
}

bool CDS_List::Set(int32_t index, const ScriptValue& value, ScriptValue* oldValue)
{
    if (index < 0 || (index >= m_length && index >= kDsListPositionLimit))
        return false;
    if (index >= m_length)
        m_length = index + 1;
    // The test uses the length after any extension. Setting position 100 in a list of length 10
    // and capacity 26 makes the length 101 and the capacity 117. A full list also grows when an
    // existing slot is set.
    if (m_length >= m_capacity)
        Reserve(m_length + kStepGrowth);
    if (oldValue != nullptr)
        oldValue->Assign(m_slots[index]);
    DS_SlotCopy(m_slots[index], value);
    return true;
}

void CDS_List::Replace(int32_t index, const ScriptValue& value)
{
    if (index < 0 || index >= m_length)
        return;
    DS_SlotCopy(m_slots[index], value);
}

void CDS_List::Delete(int32_t index)
{
    if (index < 0 || index >= m_length)
        return;
    DS_SlotRelease(m_slots[index]);
    DS_MoveSlots(m_slots + index, m_slots + index + 1, m_length - index - 1);
    // After the move the last slot duplicates the bits of the one below it. It is overwritten
    // rather than released, since the value has one owner still.
    m_slots[m_length - 1] = ScriptValue::MakeReal(0.0);
    --m_length;
}

int32_t CDS_List::FindIndex(const ScriptValue& value) const
{
    for (int32_t i = 0; i < m_length; ++i) {
        if (DS_Compare(m_slots[i], value) == 0)
            return i;
    }
    return -1;
}

ScriptValue* CDS_List::GetItem(int32_t index) const
{
    if (index < 0 || index >= m_length)
        return nullptr;
    return &m_slots[index];
}

void CDS_List::Sort(bool ascending)
{
    for (int32_t i = 1; i < m_length; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            const int order = DS_Compare(m_slots[j - 1], m_slots[j]);
            // Ascending stops at an equal neighbour, while descending swaps past it; that is what
            // reverses equal values.
            if (ascending ? order <= 0 : order > 0)
                break;
            DS_SwapSlots(m_slots[j - 1], m_slots[j]);
        }
    }
}

void CDS_List::Shuffle()
{
    // The count is 64-bit because eight times a large length can exceed 32 bits. An empty list
    // makes no draw at all.
    const int64_t exchanges = static_cast<int64_t>(m_length) * 8;
    for (int64_t n = 0; n < exchanges; ++n) {
        const uint32_t a = Random_Int(m_length);
        const uint32_t b = Random_Int(m_length);
        DS_SwapSlots(m_slots[a], m_slots[b]);
    }
}

void CDS_List::Clear()
{
    ++m_clearing;
    for (int32_t i = 0; i < m_length; ++i) {
        ScriptValue& slot = m_slots[i];
        if (DS_IsMarked(slot))
            DS_DestroyMarked(slot);
        // Keeping only the low 16 bits drops the mark before the slot is released.
        slot.kindWord &= 0xFFFFu;
        DS_SlotRelease(slot);
    }
    m_length = 0;
    DS_FinishDestroying();
    --m_clearing;
}

void CDS_List::Assign(const CDS_List* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this)
        return;
    // Every value held is given back first: slots past the source's capacity would otherwise keep
    // their counts for ever. The storage is then the source's size, so that a Set past it later
    // grows the list into slots never used, as it would the source.
    for (int32_t i = 0; i < m_length; ++i)
        DS_SlotRelease(m_slots[i]);
    FreeStorage();
    // The capacity is 0 here, so this allocates exactly the source's capacity, or nothing if the
    // source has no storage.
    Reserve(source->m_capacity);
    for (int32_t i = 0; i < source->m_capacity; ++i)
        m_slots[i].InitCopy(source->m_slots[i]);
    m_length = source->m_length;
}

char* CDS_List::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kDsListRecordId);
    stream.WriteInt32(m_length);
    for (int32_t i = 0; i < m_length; ++i)
        DS_WriteValue(stream, m_slots[i]);
    return DS_StreamToText(stream);
}

bool CDS_List::ReadFromString(const char* text, bool legacy)
{
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kDsListRecordId && id != kDsListOldRecordId)
        return false;
    Clear();
    const int32_t length = stream.ReadInt32();
    if (!DS_CountFits(stream, length))
        return false;
    FreeStorage();
    if (length > 0) {
        m_slots = DS_GrowSlots(nullptr, 0, length);
        m_capacity = length;
    }
    const DsReadMode mode = DS_ReadModeFor(legacy, id == kDsListOldRecordId);
    // The length is set before any value is read, so that a failure partway lets Clear walk the
    // values already read together with the untouched slots.
    m_length = length;
    for (int32_t i = 0; i < length; ++i) {
        if (!DS_ReadValue(m_slots[i], stream, mode)) {
            Clear();
            return false;
        }
    }
    return true;
}

void CDS_List::Mark(uint8_t* mark, int32_t length) const
{
    for (int32_t i = 0; i < m_length; ++i)
        ScriptValue_GCMark(m_slots[i], mark, length);
}
