#include "library/ds_priority.h"

#include <cmath>

#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/script_object.h"
#include "library/ds_value.h"
#include "library/ds_state.h"
#include "library/ds_value_text.h"

namespace {

constexpr int32_t kPriorityRecordId = 502;
constexpr int32_t kPriorityOldRecordId = 501;
constexpr int32_t kSlotGrowth = 16;

void ReleaseBlock(ScriptValue*& slots, int32_t& capacity)
{
    for (int32_t i = 0; i < capacity; ++i)
        DS_SlotRelease(slots[i]);
    MemFree(slots);
    slots = nullptr;
    capacity = 0;
}

}  // namespace

CDS_Priority::~CDS_Priority() { Clear(); }

void* CDS_Priority::operator new(size_t size) { return MemAlloc(size); }
void CDS_Priority::operator delete(void* block) { MemFree(block); }

void CDS_Priority::Add(const ScriptValue& value, const ScriptValue& priority)
{
    if (m_count >= m_valueCapacity || m_count >= m_priorityCapacity) {
        const int32_t grown = m_count + kSlotGrowth;
        m_values = DS_GrowSlots(m_values, m_valueCapacity, grown);
        m_priorities = DS_GrowSlots(m_priorities, m_priorityCapacity, grown);
        m_valueCapacity = grown;
        m_priorityCapacity = grown;
    }
    DS_SlotCopy(m_values[m_count], value);
    DS_SlotCopy(m_priorities[m_count], priority);
    ++m_count;
}

int32_t CDS_Priority::FirstEqualValue(const ScriptValue& value) const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (DS_Compare(m_values[i], value) == 0)
            return i;
    }
    return -1;
}

int32_t CDS_Priority::Extreme(int sign) const
{
    if (m_count == 0)
        return -1;
    return sign < 0 ? ExtremeOf<-1>() : ExtremeOf<1>();
}

// The scan of every entry, the first one found kept against those the comparison calls equal. Two
// reals (or bools) are compared here as the general comparison compares them, within the
// precision, a NaN difference counting as greater; every other pair goes to the general one.
template <int kSign>
int32_t CDS_Priority::ExtremeOf() const
{
    const double epsilon = DataStructures_Get().precision;
    const auto realLike = [](const ScriptValue& value) {
        const uint32_t kind = value.Kind();
        return kind == ValueKind::Real || kind == ValueKind::Bool;
    };
    int32_t best = 0;
    bool bestIsReal = realLike(m_priorities[0]);
    double bestReal = m_priorities[0].real;
    for (int32_t i = 1; i < m_count; ++i) {
        const ScriptValue& candidate = m_priorities[i];
        bool beyond;
        if (bestIsReal && realLike(candidate)) {
            const double difference = candidate.real - bestReal;
            const bool apart = !(std::fabs(difference) <= epsilon);
            beyond = kSign < 0 ? apart && difference < 0.0 : apart && !(difference < 0.0);
        } else {
            beyond = DS_Compare(candidate, m_priorities[best]) * kSign > 0;
        }
        if (beyond) {
            best = i;
            bestIsReal = realLike(candidate);
            bestReal = candidate.real;
        }
    }
    return best;
}

ScriptValue* CDS_Priority::FindPriority(const ScriptValue& value)
{
    const int32_t i = FirstEqualValue(value);
    return i < 0 ? nullptr : &m_priorities[i];
}

ScriptValue* CDS_Priority::FindMin()
{
    const int32_t i = Extreme(-1);
    return i < 0 ? nullptr : &m_values[i];
}

ScriptValue* CDS_Priority::FindMax()
{
    const int32_t i = Extreme(1);
    return i < 0 ? nullptr : &m_values[i];
}

void CDS_Priority::ChangePriority(const ScriptValue& value, const ScriptValue& priority)
{
    const int32_t i = FirstEqualValue(value);
    if (i >= 0)
        DS_SlotCopy(m_priorities[i], priority);
}

void CDS_Priority::DeleteValue(const ScriptValue& value)
{
    const int32_t i = FirstEqualValue(value);
    if (i < 0)
        return;
    const int32_t last = m_count - 1;
    if (i != last) {
        // The last slots keep their copies (with their counts) until overwritten or cleared.
        DS_SlotCopy(m_values[i], m_values[last]);
        DS_SlotCopy(m_priorities[i], m_priorities[last]);
    } else {
        DS_SlotRelease(m_values[i]);
        DS_SlotRelease(m_priorities[i]);
    }
    --m_count;
}

void CDS_Priority::DeleteExtreme(int sign, ScriptValue& result)
{
    result.SetReal(0.0);
    const int32_t i = Extreme(sign);
    if (i < 0)
        return;
    DS_SlotCopy(result, m_values[i]);
    DS_SlotRelease(m_values[i]);
    DS_SlotRelease(m_priorities[i]);
    const int32_t last = m_count - 1;
    if (i != last) {
        DS_MoveSlots(&m_values[i], &m_values[last], 1);
        DS_MoveSlots(&m_priorities[i], &m_priorities[last], 1);
    }
    // The moved-out cells hold nothing of their own any more.
    m_values[last] = ScriptValue::MakeReal(0.0);
    m_priorities[last] = ScriptValue::MakeReal(0.0);
    --m_count;
}

void CDS_Priority::DeleteMin(ScriptValue& result) { DeleteExtreme(-1, result); }
void CDS_Priority::DeleteMax(ScriptValue& result) { DeleteExtreme(1, result); }

void CDS_Priority::Clear()
{
    m_count = 0;
    ReleaseBlock(m_values, m_valueCapacity);
    ReleaseBlock(m_priorities, m_priorityCapacity);
}

void CDS_Priority::Assign(const CDS_Priority* source)
{
    if (source == nullptr) {
        Clear();
        return;
    }
    if (source == this)
        return;
    m_count = source->m_count;
    DS_AssignSlots(m_values, m_valueCapacity, source->m_values, source->m_valueCapacity);
    DS_AssignSlots(m_priorities, m_priorityCapacity, source->m_priorities, source->m_priorityCapacity);
}

char* CDS_Priority::WriteToString() const
{
    CByteStream stream;
    stream.WriteInt32(kPriorityRecordId);
    stream.WriteInt32(m_count);
    for (int32_t i = 0; i < m_count; ++i)
        DS_WriteValue(stream, m_priorities[i]);
    for (int32_t i = 0; i < m_count; ++i)
        DS_WriteValue(stream, m_values[i]);
    return DS_StreamToText(stream);
}

bool CDS_Priority::ReadFromString(const char* text, bool legacy)
{
    CByteStream stream;
    DS_TextToStream(text, stream);
    const int32_t id = stream.ReadInt32();
    if (id != kPriorityRecordId && id != kPriorityOldRecordId)
        return false;
    Clear();
    const int32_t count = stream.ReadInt32();
    // Two records per entry, a priority and a value: a count the text cannot hold would size both
    // blocks without bound and read past the text's end.
    if (!DS_CountFits(stream, count, 8))
        return false;
    const DsReadMode mode = DS_ReadModeFor(legacy, id == kPriorityOldRecordId);
    m_priorities = DS_GrowSlots(nullptr, 0, count);
    m_priorityCapacity = count;
    m_values = DS_GrowSlots(nullptr, 0, count);
    m_valueCapacity = count;
    m_count = count;
    for (int32_t i = 0; i < count; ++i) {
        if (!DS_ReadValue(m_priorities[i], stream, mode)) {
            Clear();
            return false;
        }
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!DS_ReadValue(m_values[i], stream, mode)) {
            Clear();
            return false;
        }
    }
    return true;
}

void CDS_Priority::Mark(uint8_t* mark, int32_t length) const
{
    for (int32_t i = 0; i < m_valueCapacity; ++i)
        ScriptValue_GCMark(m_values[i], mark, length);
    for (int32_t i = 0; i < m_priorityCapacity; ++i)
        ScriptValue_GCMark(m_priorities[i], mark, length);
}
