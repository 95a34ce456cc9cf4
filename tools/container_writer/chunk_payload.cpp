#include "container_writer/chunk_payload.h"

#include <bit>

namespace container_writer {

void StoreU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

ChunkPayload::ChunkPayload(std::string tag, StringTable& strings) : m_tag(std::move(tag)), m_strings(&strings) {}

void ChunkPayload::U8(uint8_t value) { m_bytes.push_back(value); }

void ChunkPayload::U16(uint16_t value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void ChunkPayload::U32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void ChunkPayload::U64(uint64_t value)
{
    U32(static_cast<uint32_t>(value));
    U32(static_cast<uint32_t>(value >> 32));
}

void ChunkPayload::F32(float value) { U32(std::bit_cast<uint32_t>(value)); }

void ChunkPayload::Append(const std::vector<uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

void ChunkPayload::Zeros(size_t count) { m_bytes.resize(m_bytes.size() + count, 0); }

void ChunkPayload::PutU32(size_t at, uint32_t value) { StoreU32(m_bytes, at, value); }

void ChunkPayload::TextRef(std::string_view text)
{
    m_fixups.push_back({m_bytes.size(), FixupKind::Text, m_strings->Intern(text)});
    U32(0);
}

void ChunkPayload::Ref(Label label)
{
    m_fixups.push_back({m_bytes.size(), FixupKind::Label, label.id});
    U32(0);
}

size_t ChunkPayload::RefSlot()
{
    size_t at = m_bytes.size();
    U32(0);
    return at;
}

void ChunkPayload::BindSlotHere(size_t slot)
{
    m_fixups.push_back({slot, FixupKind::Local, static_cast<uint32_t>(m_bytes.size())});
}

void ChunkPayload::Bind(Label label) { m_bindings.emplace_back(label.id, m_bytes.size()); }

uint32_t StringTable::Intern(std::string_view text)
{
    auto found = m_index.find(text);
    if (found != m_index.end())
        return found->second;
    uint32_t index = static_cast<uint32_t>(m_texts.size());
    m_texts.emplace_back(text);
    m_index.emplace(std::string(text), index);
    return index;
}

int64_t StringTable::Find(std::string_view text) const
{
    auto found = m_index.find(text);
    return found == m_index.end() ? -1 : found->second;
}

} // namespace container_writer
