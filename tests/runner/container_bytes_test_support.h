#pragma once
// Shared by the asset-table tests: a little-endian builder of game-data bytes (records are
// appended and referred to by their offsets from the start), and a scope that gives the runner
// code objects for one test.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "runner/load/game_header.h"
#include "script/code.h"
#include "runner/load/load_state.h"

namespace container_test {

// A chunk's payload within the bytes, as the container reader hands it to a loader.
struct Chunk {
    ByteSpan data;
    size_t payloadOffset = 0;
    size_t payloadSize = 0;

    // Runs the loader with the header's format version set to dataVersion.
    bool LoadWith(bool (*loader)(const ByteSpan&, size_t, size_t), int32_t dataVersion = 15) const
    {
        LoadState_Get().header.formatVersion = static_cast<uint8_t>(dataVersion);
        return loader(data, payloadOffset, payloadSize);
    }
};

class ContainerBytes {
public:
    // Eight header bytes first, so that no record sits at offset 0 (which means "none").
    ContainerBytes() { bytes.assign(8, 0); }

    uint32_t Here() const { return static_cast<uint32_t>(bytes.size()); }

    uint32_t Word(uint32_t value)
    {
        const uint32_t at = Here();
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return at;
    }
    uint32_t Int(int32_t value) { return Word(static_cast<uint32_t>(value)); }
    uint32_t Float(float value) { return Word(std::bit_cast<uint32_t>(value)); }
    uint32_t Words(const std::vector<uint32_t>& values)
    {
        const uint32_t at = Here();
        for (uint32_t value : values)
            Word(value);
        return at;
    }
    // Its length, then the text and a zero; answers the offset of the text.
    uint32_t Text(const std::string& text)
    {
        Word(static_cast<uint32_t>(text.size()));
        const uint32_t at = Here();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return at;
    }
    // A count and the offsets.
    uint32_t List(const std::vector<uint32_t>& offsets)
    {
        const uint32_t at = Word(static_cast<uint32_t>(offsets.size()));
        for (uint32_t offset : offsets)
            Word(offset);
        return at;
    }
    // An action list of one 14-word action record whose word 8 is the code id.
    uint32_t ActionList(int32_t codeId)
    {
        std::vector<uint32_t> action(14, 0);
        action[8] = static_cast<uint32_t>(codeId);
        const uint32_t record = Words(action);
        return List({record});
    }
    uint32_t WordAt(uint32_t at) const
    {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    }
    void Patch(uint32_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    // The chunk whose payload is the list of record offsets, appended last.
    container_test::Chunk Chunk(const std::vector<uint32_t>& records)
    {
        const uint32_t payload = List(records);
        return container_test::Chunk{Span(), payload, bytes.size() - payload};
    }
    ByteSpan Span() const { return ByteSpan{bytes.data(), bytes.size()}; }

    std::vector<uint8_t> bytes;
};

// Keeps the game header (format version, room order, id counters) as it was before the test.
class HeaderScope {
public:
    HeaderScope() : m_saved(LoadState_Get().header) {}
    ~HeaderScope() { LoadState_Get().header = m_saved; }

private:
    GameHeader m_saved;
};

// Gives the runner a compiled game of `count` entries for the life of the scope, so that events
// and creation code get code objects; the code-object table is emptied on the way out.
class CompiledGameScope {
public:
    explicit CompiledGameScope(int32_t count = 16) : m_saved(Code_Build())
    {
        m_entries.resize(count);
        for (int32_t i = 0; i < count; ++i)
            m_entries[i] = CompiledEntry{"entry", &Nothing, nullptr};
        Code_Build().compiledEntries = m_entries.data();
        Code_Build().compiledEntryCount = count;
    }
    ~CompiledGameScope()
    {
        Code_DeleteCodeObjects();
        Code_Build() = m_saved;
    }

private:
    static void Nothing(CInstance*, CInstance*) {}

    CodeBuild m_saved;
    std::vector<CompiledEntry> m_entries;
};

}  // namespace container_test
