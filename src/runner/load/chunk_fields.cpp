/*
 * Turns ChunkReader's checked reads into plain return values, so a loader can fill a record field
 * by field. Each failure passes Fail one of three constant texts, and because Fail stores only the
 * pointer, What() stays valid for as long as the program runs.
 */
#include "runner/load/chunk_fields.h"

#include <cstring>

namespace {
constexpr const char* kPastPayload = "a field lies past the end of the chunk";
constexpr const char* kTextOutside = "a text lies outside the game data";
constexpr const char* kListTooLong = "a list is longer than its chunk";
}  // namespace

uint8_t ChunkFields::U8(size_t at)
{
    uint8_t value = 0;
    if (!m_reader.U8(at, value)) Fail(kPastPayload);
    return value;
}

uint32_t ChunkFields::U32(size_t at)
{
    uint32_t value = 0;
    if (!m_reader.U32(at, value)) Fail(kPastPayload);
    return value;
}

uint64_t ChunkFields::U64(size_t at)
{
    uint64_t value = 0;
    if (!m_reader.U64(at, value)) Fail(kPastPayload);
    return value;
}

float ChunkFields::F32(size_t at)
{
    float value = 0.0f;
    if (!m_reader.F32(at, value)) Fail(kPastPayload);
    return value;
}

const char* ChunkFields::TextPointer(size_t at)
{
    uint32_t offset;
    // The offset must be read successfully before it is followed, as it has no value otherwise.
    if (!m_reader.U32(at, offset)) {
        Fail(kPastPayload);
        return nullptr;
    }
    const char* text = nullptr;
    if (!m_reader.Text(offset, text)) Fail(kTextOutside);
    return text;
}

std::string ChunkFields::Text(size_t at)
{
    const char* text = TextPointer(at);
    // Null stands for offset 0 and for a failed read alike; only Failed() tells them apart.
    return text ? std::string(text) : std::string();
}

ContainerList ChunkFields::List(size_t at)
{
    ContainerList list;
    // Tested apart from List so that a missing count word and a count too large for the payload
    // get different reasons.
    if (!m_reader.Contains(at, 4)) {
        Fail(kPastPayload);
    } else if (!m_reader.List(at, list)) {
        Fail(kListTooLong);
    }
    return list;
}

void ChunkFields::Bytes(size_t at, void* out, size_t n)
{
    if (!m_reader.Contains(at, n)) {
        std::memset(out, 0, n);
        Fail(kPastPayload);
        return;
    }
    m_reader.CopyOut(at, out, n);
}
