#pragma once
// Builds a game-data container chunk by chunk: "FORM", the size of the rest, then each chunk
// (4-character tag, 32-bit payload size, payload) in the order they were added. Texts go to a
// string table (the STRG chunk) that stores each text once; every offset is filled in by Finish,
// once the layout is known.
//
//   ContainerWriter w;
//   w.Gen8({.formatVersion = 15, .roomOrder = {0}});
//   w.Objects({{.name = "obj_wall", .spriteIndex = 2}});
//   w.RawChunk("CODE", {});
//   std::vector<uint8_t> bytes = w.Finish();
//
// Errors (a tag that is not 4 characters, a label bound twice or never, a language with more
// texts than keys) are kept: Finish then answers an empty container and Error() says why.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "container_writer/assembler.h"
#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

// Where a chunk landed in the finished container.
struct ChunkPlacement {
    std::string tag;
    uint32_t headerOffset = 0;  // the tag
    uint32_t payloadOffset = 0; // headerOffset + 8
    uint32_t payloadSize = 0;
};

class ContainerWriter {
public:
    ContainerWriter() = default;
    ContainerWriter(const ContainerWriter&) = delete;
    ContainerWriter& operator=(const ContainerWriter&) = delete;

    // The data version that the OBJT and ROOM records added after this call are laid out for.
    // Gen8 sets it to the header's format version.
    void DataVersion(int version) { m_dataVersion = version; }
    int GetDataVersion() const { return m_dataVersion; }

    void Gen8(const Gen8Header& header);
    void Optn(const GameOptions& options);
    void Lang(const LanguageTable& table);
    void Scripts(const std::vector<ScriptRecord>& scripts);
    void Objects(const std::vector<ObjectRecord>& objects);
    void Rooms(const std::vector<RoomRecord>& rooms);
    void Timelines(const std::vector<TimelineRecord>& timelines);
    void Sounds(const std::vector<SoundRecord>& sounds);
    void AudioGroups(const std::vector<std::string>& names);
    // AUDO: the encoded sound files that sounds name by index.
    void AudioData(const std::vector<std::vector<uint8_t>>& entries);
    void Paths(const std::vector<PathRecord>& paths);
    void Shaders(const std::vector<ShaderRecord>& shaders);
    // The SPRT chunk, the FONT chunk when there are fonts, the BGND chunk when there are backgrounds,
    // then TPAG with an entry per distinct frame image, per font sheet and per background image, and
    // TXTR with the pages.
    void Sprites(const std::vector<SpriteRecord>& sprites, const std::vector<FontRecord>& fonts = {},
                 const std::vector<BackgroundRecord>& backgrounds = {});

    // The CODE, VARI and FUNC chunks of a bytecode program, in that order, assembled from the
    // listing's mnemonics (assembler.h); its string constants join the string table. An entry that
    // does not assemble is kept as the writer's error.
    void Bytecode(const BytecodeProgram& program);

    // Any tag, these bytes as the payload.
    void RawChunk(std::string_view tag, const std::vector<uint8_t>& payload);
    // A chunk to fill by hand (with text references, labels and offsets); the reference stays
    // valid for the writer's life.
    ChunkPayload& Chunk(std::string_view tag);
    // Puts the STRG chunk here. Without this call it follows the last chunk, when there are texts.
    void PlaceStringTable();
    Label NewLabel();

    // The finished container, or an empty one after an error. Nothing can be added afterwards;
    // a second call answers the same bytes.
    std::vector<uint8_t> Finish();
    const std::string& Error() const { return m_error; }

    // After Finish: where things landed.
    const std::vector<ChunkPlacement>& Placements() const { return m_placements; }
    const ChunkPlacement* FindPlacement(std::string_view tag) const;
    uint32_t LabelOffset(Label label) const;
    // Container offset of a text of the string table (just after its length), 0 if absent.
    uint32_t TextOffset(std::string_view text) const;
    // Container offset of word `word` of code entry `entry` of the last bytecode program, 0 if
    // there is no such word.
    uint32_t CodeWordOffset(uint32_t entry, uint32_t word) const;
    // The last bytecode program as assembled.
    const AssembledProgram& Assembled() const { return m_assembled; }

private:
    void Fail(std::string message);
    void FillStringTable(ChunkPayload& payload);
    bool Resolve(std::vector<uint8_t>& out);

    int m_dataVersion = kDefaultDataVersion;
    StringTable m_strings;
    std::deque<ChunkPayload> m_chunks;
    ChunkPayload* m_stringChunk = nullptr;
    uint32_t m_labelCount = 0;
    std::string m_error;
    std::vector<ChunkPlacement> m_placements;
    std::vector<uint32_t> m_labelOffsets;
    std::vector<uint32_t> m_textPositions; // within the STRG payload
    std::vector<uint32_t> m_textOffsets;
    bool m_finished = false;
    std::vector<uint8_t> m_result;
    AssembledProgram m_assembled;
    std::vector<std::vector<uint32_t>> m_codeWordPositions;   // within the CODE payload
    Label m_codeStart{};
    bool m_hasCode = false;
};

} // namespace container_writer
