#pragma once
// Builds whole game-data containers byte by byte for the container tests: "FORM", its size, then
// the chunks in the order they were started. Words that name texts or places inside a chunk are
// filled in by Finish, once the layout is known; the texts go to a STRG chunk after the others
// (a count of 0, then each text with its length before it and a zero after it).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace container_builder {

class ContainerBuilder {
public:
    // Starts a chunk; the writes that follow go into its payload.
    ContainerBuilder& Chunk(const std::string& tag)
    {
        m_chunks.push_back(ChunkBytes{tag, {}, {}});
        return *this;
    }

    size_t Here() const { return Current().payload.size(); }

    ContainerBuilder& U8(uint8_t value)
    {
        Current().payload.push_back(value);
        return *this;
    }
    ContainerBuilder& U16(uint16_t value) { return U8(uint8_t(value)).U8(uint8_t(value >> 8)); }
    ContainerBuilder& U32(uint32_t value) { return U16(uint16_t(value)).U16(uint16_t(value >> 16)); }
    ContainerBuilder& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    ContainerBuilder& U64(uint64_t value) { return U32(uint32_t(value)).U32(uint32_t(value >> 32)); }
    ContainerBuilder& F32(float value) { return U32(std::bit_cast<uint32_t>(value)); }
    ContainerBuilder& Zeros(size_t n)
    {
        Current().payload.insert(Current().payload.end(), n, 0);
        return *this;
    }
    ContainerBuilder& Bytes(const std::vector<uint8_t>& bytes)
    {
        Current().payload.insert(Current().payload.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Overwrites a word already written in the current chunk.
    ContainerBuilder& PatchU32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) Current().payload[at + i] = uint8_t(value >> (8 * i));
        return *this;
    }

    // A word holding the container offset of the text (stored once per distinct text).
    ContainerBuilder& TextRef(const std::string& text)
    {
        size_t index = 0;
        while (index < m_texts.size() && m_texts[index] != text) ++index;
        if (index == m_texts.size()) m_texts.push_back(text);
        Current().fixups.push_back({Here(), Fixup::Text, index});
        return U32(0);
    }
    // A word holding the container offset of a place in the current chunk's payload.
    ContainerBuilder& PlaceRef(size_t payloadPosition)
    {
        Current().fixups.push_back({Here(), Fixup::Place, payloadPosition});
        return U32(0);
    }

    // The container; `formSizeDelta` is added to the FORM size (to make it wrong on purpose).
    std::vector<uint8_t> Finish(int64_t formSizeDelta = 0) const
    {
        std::vector<uint8_t> out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
        std::vector<size_t> payloadOffsets;
        for (const ChunkBytes& chunk : m_chunks) payloadOffsets.push_back(Append(out, chunk.tag, chunk.payload));

        std::vector<uint32_t> textOffsets;
        if (!m_texts.empty()) {
            std::vector<uint8_t> strings(4, 0);
            for (const std::string& text : m_texts) {
                const uint32_t length = uint32_t(text.size());
                for (int i = 0; i < 4; ++i) strings.push_back(uint8_t(length >> (8 * i)));
                textOffsets.push_back(uint32_t(strings.size()));
                strings.insert(strings.end(), text.begin(), text.end());
                strings.push_back(0);
            }
            const size_t at = Append(out, "STRG", strings);
            for (uint32_t& offset : textOffsets) offset += uint32_t(at);
        }

        for (size_t c = 0; c < m_chunks.size(); ++c) {
            for (const Fixup& fixup : m_chunks[c].fixups) {
                const uint32_t value = fixup.kind == Fixup::Text ? textOffsets[fixup.value]
                                                                 : uint32_t(payloadOffsets[c] + fixup.value);
                Put(out, payloadOffsets[c] + fixup.at, value);
            }
        }
        Put(out, 4, uint32_t(int64_t(out.size()) - 8 + formSizeDelta));
        return out;
    }

    static void Put(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    }
    static uint32_t Get(const std::vector<uint8_t>& bytes, size_t at)
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    // Offset of the first chunk with this tag's payload in a finished container (0 when absent).
    static size_t PayloadOffset(const std::vector<uint8_t>& bytes, const std::string& tag)
    {
        size_t at = 8;
        while (at + 8 <= bytes.size()) {
            if (std::memcmp(bytes.data() + at, tag.data(), 4) == 0) return at + 8;
            at += 8 + Get(bytes, at + 4);
        }
        return 0;
    }

private:
    struct Fixup {
        size_t at;
        enum Kind { Text, Place } kind;
        size_t value;
    };
    struct ChunkBytes {
        std::string tag;
        std::vector<uint8_t> payload;
        std::vector<Fixup> fixups;
    };

    ChunkBytes& Current() { return m_chunks.back(); }
    const ChunkBytes& Current() const { return m_chunks.back(); }

    static size_t Append(std::vector<uint8_t>& out, const std::string& tag, const std::vector<uint8_t>& payload)
    {
        out.insert(out.end(), tag.begin(), tag.begin() + 4);
        const size_t sizeAt = out.size();
        out.resize(out.size() + 4);
        Put(out, sizeAt, uint32_t(payload.size()));
        const size_t payloadAt = out.size();
        out.insert(out.end(), payload.begin(), payload.end());
        return payloadAt;
    }

    std::vector<ChunkBytes> m_chunks;
    std::vector<std::string> m_texts;
};

// A GEN8 payload of the given format version with every field the version carries; texts named
// after the field. The room order follows at its version's place; with `gameSpeed` set (format 14
// and major version 2 or more) ten words and the speed follow it.
struct Gen8Fields {
    uint8_t buildFlag = 1;
    uint8_t version = 15;
    std::string name = "gel_name";
    std::string configName = "Default";
    int32_t lastInstanceId = 100123;
    int32_t lastTileId = 10000456;
    int32_t gameId = 7777;
    std::string gameName = "gelshape";
    uint32_t majorVersion = 1;
    int32_t windowWidth = 1024;
    int32_t windowHeight = 768;
    uint32_t flags = 0;
    std::string displayName = "Gel Shape";
    uint64_t value104 = 0x1122334455667788ull;
    uint64_t featureSet = 0x5;
    uint32_t steamAppId = 0;   // a game with an id starts the Steam link
    uint32_t word124 = 9;
    std::vector<int32_t> roomOrder = {2, 0, 1};
    float gameSpeed = 50.0f;
};

inline size_t RoomOrderOffsetFor(uint8_t version)
{
    if (version < 8) return 36;
    if (version < 10) return 100;
    const size_t byVersion[] = {104, 112, 120, 124};
    return version <= 13 ? byVersion[version - 10] : 128;
}

inline void WriteGen8(ContainerBuilder& b, const Gen8Fields& f)
{
    const size_t start = b.Here();
    const size_t orderAt = RoomOrderOffsetFor(f.version);
    b.U8(f.buildFlag).U8(f.version).U16(0);
    b.TextRef(f.name).TextRef(f.configName).I32(f.lastInstanceId).I32(f.lastTileId).I32(f.gameId);
    for (int i = 0; i < 16; ++i) b.U8(uint8_t(0xA0 + i));   // offset 24: kept bytes
    if (orderAt == 36) {
        // Format 7 and earlier keep the room order where the name offset and the rest would lie.
        b.PatchU32(start + 36, uint32_t(f.roomOrder.size()));
    }
    auto fill = [&](size_t until) { b.Zeros(start + until - b.Here()); };
    if (orderAt != 36) {
        b.TextRef(f.gameName).U32(f.majorVersion).U32(0).U32(0).U32(0);   // 40 .. 59
        if (f.version >= 8) b.I32(f.windowWidth).I32(f.windowHeight).U32(f.flags);
        fill(orderAt < 100 ? orderAt : 100);
        if (f.version >= 10) b.TextRef(f.displayName);
        if (f.version >= 11) b.U64(f.value104);
        if (f.version >= 12) b.U64(f.featureSet);
        if (f.version >= 13) b.U32(f.steamAppId);
        if (f.version >= 14) b.U32(f.word124);
        fill(orderAt);
    }
    if (orderAt != 36) b.U32(uint32_t(f.roomOrder.size()));
    for (int32_t room : f.roomOrder) b.I32(room);
    if (f.version >= 14 && f.majorVersion >= 2) {
        b.Zeros(40);
        b.F32(f.gameSpeed);
    }
}

}  // namespace container_builder
