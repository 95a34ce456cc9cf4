#pragma once
// Reads a game-data container back into its records, for the inspector and for tests. Every
// offset, count and size is checked against the bytes before it is followed; a malformed
// container is refused with a message naming the chunk, the record and the offset at fault.
//
// Decoded chunks: GEN8, OPTN, LANG, SCPT, OBJT, ROOM, TMLN, STRG, CODE, VARI and FUNC. Other tags
// are listed with their size only. OBJT, ROOM and the bytecode chunks are read for the data version
// of the (last) GEN8 chunk, or version 15 when there is none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "container_writer/container_records.h"

namespace container_writer {

using ScriptList = std::vector<ScriptRecord>;
using ObjectList = std::vector<ObjectRecord>;
using RoomList = std::vector<RoomRecord>;
using TimelineList = std::vector<TimelineRecord>;
using StringList = std::vector<std::string>;

// CODE: one code entry. Format 15 and later: the counts and the block offset are read, and the
// words are those of its block from its offset on; before: the bytecode that follows the record.
struct DecodedCodeEntry {
    std::string name;
    uint32_t length = 0;
    uint16_t locals = 0;
    uint16_t arguments = 0;
    int32_t blockOffset = 0;
    uint32_t codeOffset = 0;   // where its words start in the container
    std::vector<uint32_t> words;
};
using CodeEntryList = std::vector<DecodedCodeEntry>;

// A VARI or FUNC record: the name, (VARI, format 15 and later) scope and slot, and the chain's
// count and first reference.
struct DecodedReferenceRecord {
    std::string name;
    int32_t scope = 0;
    int32_t slot = 0;
    uint32_t references = 0;
    uint32_t firstReference = 0;
};
struct VariableTable {
    bool hasCounts = false;   // format 15 and later
    int32_t globals = 0;
    int32_t instances = 0;
    int32_t locals = 0;
    std::vector<DecodedReferenceRecord> variables;
};
struct FunctionTable {
    std::vector<DecodedReferenceRecord> functions;
};

struct DecodedChunk {
    std::string tag;            // the four tag bytes as they are
    uint32_t headerOffset = 0;
    uint32_t payloadSize = 0;
    std::variant<std::monostate, Gen8Header, GameOptions, LanguageTable, ScriptList, ObjectList, RoomList,
                 TimelineList, StringList, CodeEntryList, VariableTable, FunctionTable>
        content;
};

struct DecodedContainer {
    uint32_t formSize = 0;
    int dataVersion = kDefaultDataVersion;
    bool hasHeader = false;     // a GEN8 chunk gave the data version
    std::vector<DecodedChunk> chunks;

    // The first chunk with this tag, or null.
    const DecodedChunk* Find(std::string_view tag) const;
};

// False, with the reason in `error`, for a container that is malformed anywhere.
bool DecodeContainer(const uint8_t* data, size_t size, DecodedContainer& out, std::string& error);

} // namespace container_writer
