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

// Whether a real lies beyond the one held, as the general comparison tells it from their
// difference: past the precision (a NaN difference counting as greater), below the held one for the
// least and above it for the greatest. With a precision of 0 or more that is one comparison: for the
// greatest it is made on the difference taken the other way, which is the same difference negated.
template <int kSign, bool kPrecisionAtLeastZero>
bool Beyond(double value, double held, double epsilon)
{
    if (kPrecisionAtLeastZero) return kSign < 0 ? value - held < -epsilon : !(held - value >= -epsilon);
    const double difference = value - held;
    const bool apart = !(std::fabs(difference) <= epsilon);
    return kSign < 0 ? apart && difference < 0.0 : apart && !(difference < 0.0);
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
    // The precision's sign is told once for the whole scan.
    if (DataStructures_Get().precision >= 0.0) return sign < 0 ? ExtremeOf<-1, true>() : ExtremeOf<1, true>();
    return sign < 0 ? ExtremeOf<-1, false>() : ExtremeOf<1, false>();
}

// The scan of every entry, the first one found kept against those the comparison calls equal. A
// run of reals (or bools) after a real is compared in place, as the general comparison compares two
// of them: within the precision they are equal, and a NaN difference counts as greater. Every
// other pair goes to the general comparison.
template <int kSign, bool kPrecisionAtLeastZero>
int32_t CDS_Priority::ExtremeOf() const
{
    const double epsilon = DataStructures_Get().precision;
    const ScriptValue* const priorities = m_priorities;
    const auto realLike = [](const ScriptValue& value) {
        const uint32_t kind = value.Kind();
        return kind == ValueKind::Real || kind == ValueKind::Bool;
    };
    int32_t best = 0;
    int32_t i = 1;
    while (i < m_count) {
        if (realLike(priorities[best])) {
            const double held = priorities[best].real;
            int32_t moved = -1;
            // Eight at a time while they are all reals and none of them lies beyond: one test for
            // the eight.
            constexpr int32_t kBlock = 8;
            static_assert(ValueKind::Real == 0, "reals are told by their kinds' bits together");
            while (i + kBlock <= m_count) {
                const ScriptValue* const block = priorities + i;
                uint32_t kinds = 0;
                bool any = false;
                for (int32_t k = 0; k < kBlock; ++k) {
                    kinds |= block[k].kindWord;
                    any |= Beyond<kSign, kPrecisionAtLeastZero>(block[k].real, held, epsilon);
                }
                if ((kinds & ValueKind::Mask) != 0 || any) break;
                i += kBlock;
            }
            for (; i < m_count && realLike(priorities[i]); ++i) {
                if (Beyond<kSign, kPrecisionAtLeastZero>(priorities[i].real, held, epsilon)) {
                    moved = i++;
                    break;
                }
            }
            if (moved >= 0) {
                best = moved;
                continue;
            }
            if (i >= m_count) break;
        }
        if (DS_Compare(priorities[i], priorities[best]) * kSign > 0) best = i;
        ++i;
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
