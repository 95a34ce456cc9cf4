#pragma once
// Reads a game-data container back into its records, for the inspector and for tests. Every
// offset, count and size is checked against the bytes before it is followed; a malformed
// container is refused with a message naming the chunk, the record and the offset at fault.
//
// Decoded chunks: GEN8, OPTN, LANG, SCPT, OBJT, ROOM, TMLN and STRG. Other tags are listed with
// their size only. OBJT and ROOM records are read for the data version of the (last) GEN8 chunk,
// or version 15 when there is none.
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

struct DecodedChunk {
    std::string tag;            // the four tag bytes as they are
    uint32_t headerOffset = 0;
    uint32_t payloadSize = 0;
    std::variant<std::monostate, Gen8Header, GameOptions, LanguageTable, ScriptList, ObjectList, RoomList,
                 TimelineList, StringList>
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
