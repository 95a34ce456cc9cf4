// The saved-game record's items on a buffer: each is one typed Write or Read at the position.
#include "core/value_string.h"
#include "io/buffer.h"

namespace {

// A wrap phase is below the alignment (at most 512): it fits above the position's 32 bits.
constexpr int kPlacePhaseShift = 32;
constexpr int64_t kPlacePositionMask = 0xFFFFFFFF;

}  // namespace

void IBuffer::PutS32(int32_t value) { Write(BufferCode::S32, ScriptValue::MakeReal(value)); }
void IBuffer::PutU32(uint32_t value) { Write(BufferCode::U32, ScriptValue::MakeReal(value)); }
void IBuffer::PutS16(int16_t value) { Write(BufferCode::S16, ScriptValue::MakeReal(value)); }
void IBuffer::PutF32(float value) { Write(BufferCode::F32, ScriptValue::MakeReal(value)); }
void IBuffer::PutF64(double value) { Write(BufferCode::F64, ScriptValue::MakeReal(value)); }

void IBuffer::PutText(const char* text)
{
    ScriptValue value;
    ScriptValue_InitString(value, text != nullptr ? text : "");
    Write(BufferCode::String, value);
    value.Release();
}

namespace {

// One number read with the buffer's Read; false when it failed.
bool ReadNumber(IBuffer& buffer, int32_t code, double& number)
{
    ScriptValue value = ScriptValue::MakeReal(0.0);
    if (buffer.Read(code, value) != BufferStatus::Done || !value.Is(ValueKind::Real))
        return false;
    number = value.real;
    return true;
}

}  // namespace

bool IBuffer::GetS32(int32_t& value)
{
    double number = 0;
    if (!ReadNumber(*this, BufferCode::S32, number)) return false;
    value = static_cast<int32_t>(number);
    return true;
}

bool IBuffer::GetU32(uint32_t& value)
{
    double number = 0;
    if (!ReadNumber(*this, BufferCode::U32, number)) return false;
    value = static_cast<uint32_t>(number);
    return true;
}

bool IBuffer::GetS16(int16_t& value)
{
    double number = 0;
    if (!ReadNumber(*this, BufferCode::S16, number)) return false;
    value = static_cast<int16_t>(number);
    return true;
}

bool IBuffer::GetF32(float& value)
{
    double number = 0;
    if (!ReadNumber(*this, BufferCode::F32, number)) return false;
    value = static_cast<float>(number);
    return true;
}

bool IBuffer::GetF64(double& value) { return ReadNumber(*this, BufferCode::F64, value); }

bool IBuffer::GetText(std::string& text)
{
    ScriptValue value = ScriptValue::MakeReal(0.0);
    const bool read = Read(BufferCode::String, value) == BufferStatus::Done;
    const char* got = read ? ScriptValue_GetText(value) : nullptr;
    // A text without its zero byte inside the written bytes runs to their end, and the position
    // then lies past it: the record was cut short.
    const bool whole = got != nullptr && (m_type == BufferType::Wrap || m_position <= m_usedSize);
    if (whole) text = got;
    value.Release();
    return whole;
}

int64_t IBuffer::RemainingBytes() const
{
    if (m_type == BufferType::Wrap) return m_size;
    return m_position < m_size ? int64_t(m_size) - m_position : 0;
}

int64_t IBuffer::ReadPlace() const
{
    return (int64_t(m_wrapPhase) << kPlacePhaseShift) | (int64_t(m_position) & kPlacePositionMask);
}

void IBuffer::ReturnTo(int64_t place)
{
    m_position = int32_t(place & kPlacePositionMask);
    m_wrapPhase = int32_t(place >> kPlacePhaseShift);
}
