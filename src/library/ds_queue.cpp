#include "library/ds_queue.h"

#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "library/ds_value.h"
#include "library/ds_value_text.h"

namespace {

constexpr int32_t kQueueRecordId = 202;
constexpr int32_t kQueueOldRecordId = 201;
constexpr int32_t kSlotGrowth = 16;
// The head must pass this many slots (and half the tail) before the values move down.
constexpr int32_t kCompactAfter = 16;

}  // namespace

CDS_Queue::~CDS_Queue()
{
    Clear();
    MemFree(m_slots);
}

void* CDS_Queue::operator new(size_t size) { return MemAlloc(size); }
void CDS_Queue::operator delete(void* block) { MemFree(block); }

void CDS_Queue::Enqueue(const ScriptValue& value)
{
    if (m_tail >= m_capacity) {
        // After Clear the kept block is reused: growing within it keeps its (undefined) slots.
        m_slots = DS_GrowSlots(m_slots, m_capacity, m_tail + kSlotGrowth);
        m_capacity = m_tail + kSlotGrowth;
    }
    DS_SlotCopy(m_slots[m_tail], value);
    ++m_tail;
}

ScriptValue* CDS_Queue::Dequeue()
{
    if (m_head == m_tail)
        return nullptr;
    ScriptValue* taken = &m_slots[m_head];
    ++m_head;
    if (m_head > kCompactAfter && m_head > m_tail / 2)
        Compact();
    return taken;
}

// The head is above half the tail, so the values land below the slot just dequeued.
void CDS_Queue::Compact()
{
    const int32_t size = m_tail - m_head;
    for (int32_t i = 0; i < size; ++i)
        DS_SlotCopy(m_slots[i], m_slots[m_head + i]);
    m_tail = size;
    m_head = 0;
}

ScriptValue* CDS_Queue::Head() { return m_head == m_tail ? nullptr : &m_slots[m_head]; }

ScriptValue* CDS_Queue::Tail() { return m_head == m_tail ? nullptr : &m_slots[m_tail - 1]; }

void CDS_Queue::Clear()
{
    m_tail = 0;
    m_head = 0;
    for (int32_t i = 0; i < m_capacity; ++i)
        DS_SlotRelease(m_slots[i]);
    m_capacity = 0;
}

void CDS_Queue::Assign(const CDS_Queue* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this)
        return;
    m_tail = source->m_tail;
    m_head = source->m_head;
    DS_AssignSlots(m_slots, m_capacity, source->m_slots, source->m_capacity);
}

char* CDS_Queue::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kQueueRecordId);
    stream.WriteInt32(m_tail);
    stream.WriteInt32(m_head);
    stream.WriteInt32(m_capacity);
    for (int32_t i = 0; i < m_capacity; ++i)
        DS_WriteValue(stream, m_slots[i]);
    return DS_StreamToText(stream);
}

bool CDS_Queue::ReadFromString(const char* text, bool legacy)
{
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kQueueRecordId && id != kQueueOldRecordId)
        return false;
    const int32_t tail = stream.ReadInt32();
    const int32_t head = stream.ReadInt32();
    const int32_t slotCount = stream.ReadInt32();
    // Head and tail index the slots: a text that puts them outside would make every later
    // operation read and write beyond the block.
    if (!DS_CountFits(stream, slotCount) || head < 0 || head > tail || tail > slotCount)
        return false;
    Clear();
    const DsReadMode mode = DS_ReadModeFor(legacy, id == kQueueOldRecordId);
    m_slots = DS_GrowSlots(m_slots, 0, slotCount);
    m_capacity = slotCount;
    for (int32_t i = 0; i < slotCount; ++i) {
        if (!DS_ReadValue(m_slots[i], stream, mode)) {
            Clear();
            return false;
        }
    }
    m_tail = tail;
    m_head = head;
    return true;
}

void CDS_Queue::Mark(uint8_t* mark, int32_t length) const
{
    for (int32_t i = 0; i < m_capacity; ++i)
        ScriptValue_GCMark(m_slots[i], mark, length);
}
