/*
 * Turns typed records into chunk payloads, in call order, and joins them into one FORM container.
 * Each record method opens its chunk through Chunk and lets an encoder write into it; offsets not
 * yet known stay behind as fixups against positions, labels or texts. Finish writes the string
 * table, then Resolve lays out the chunks, patches the fixups and emits the bytes. Problems go to
 * Fail, and once an error is kept Finish answers empty. The offset queries give useful values only
 * after Finish.
 */
#include "container_writer/container_writer.h"

#include <limits>

#include "container_writer/audio_chunk_encoding.h"
#include "container_writer/chunk_encoding.h"
#include "container_writer/sprite_chunk_encoding.h"

namespace container_writer {

namespace {
// Marks a label id with no position yet in m_labelOffsets; the public queries translate it to 0.
constexpr uint32_t kUnbound = std::numeric_limits<uint32_t>::max();
}

void ContainerWriter::Fail(std::string message)
{
    // The first message wins, so Error() names the original cause and not a consequence of it.
    if (m_error.empty())
        m_error = std::move(message);
}

ChunkPayload& ContainerWriter::Chunk(std::string_view tag)
{
    if (m_finished)
        Fail("chunk " + std::string(tag) + " is added after the container was finished");
    if (tag.size() != 4)
        Fail("chunk tag \"" + std::string(tag) + "\" is not 4 characters long");
    // Even after a failure a payload is added and returned, so callers can write on without
    // checking; the kept error empties the result. The deque keeps earlier references valid as
    // chunks are appended, which Bytecode and Sprites need because they hold several at once.
    return m_chunks.emplace_back(std::string(tag), m_strings);
}

void ContainerWriter::Bytecode(const BytecodeProgram& program)
{
    std::string error;
    // Assembly comes before the chunks are opened, so a program that does not assemble adds none
    // of the three.
    if (!AssembleProgram(program, [this](std::string_view text) { return m_strings.Intern(text); }, m_assembled,
                         error)) {
        Fail(error);
        return;
    }
    ChunkPayload& code = Chunk("CODE");
    ChunkPayload& variables = Chunk("VARI");
    ChunkPayload& functions = Chunk("FUNC");
    // The start of CODE is not known until layout, so a label holds it for CodeWordOffset.
    m_codeStart = NewLabel();
    code.Bind(m_codeStart);
    m_hasCode = true;
    if (!EncodeBytecode(code, variables, functions, m_assembled, program.formatVersion, [this] { return NewLabel(); },
                        m_codeWordPositions, error))
        Fail(error);
}

void ContainerWriter::Sounds(const std::vector<SoundRecord>& sounds) { EncodeSounds(Chunk("SOND"), sounds); }

void ContainerWriter::AudioGroups(const std::vector<std::string>& names) { EncodeAudioGroups(Chunk("AGRP"), names); }

void ContainerWriter::AudioData(const std::vector<std::vector<uint8_t>>& entries)
{
    EncodeAudioData(Chunk("AUDO"), entries);
}

void ContainerWriter::Paths(const std::vector<PathRecord>& paths) { EncodePaths(Chunk("PATH"), paths); }

void ContainerWriter::Shaders(const std::vector<ShaderRecord>& shaders) { EncodeShaders(Chunk("SHDR"), shaders); }

void ContainerWriter::Sprites(const std::vector<SpriteRecord>& sprites, const std::vector<FontRecord>& fonts,
                              const std::vector<BackgroundRecord>& backgrounds)
{
    std::string error;
    ChunkPayload& sprt = Chunk("SPRT");
    // The order of these Chunk calls is the order in the container; an empty list opens no chunk.
    ChunkPayload* font = fonts.empty() ? nullptr : &Chunk("FONT");
    ChunkPayload* bgnd = backgrounds.empty() ? nullptr : &Chunk("BGND");
    ChunkPayload& tpag = Chunk("TPAG");
    ChunkPayload& txtr = Chunk("TXTR");
    if (!EncodeSprites(sprt, font, bgnd, tpag, txtr, sprites, fonts, backgrounds, [this] { return NewLabel(); }, error))
        Fail(error);
}

uint32_t ContainerWriter::CodeWordOffset(uint32_t entry, uint32_t word) const
{
    if (!m_hasCode || entry >= m_codeWordPositions.size() || word >= m_codeWordPositions[entry].size())
        return 0;
    const uint32_t start = LabelOffset(m_codeStart);
    // The stored positions count from the start of the CODE payload. If that payload starts at 16,
    // a word at position 12 is at container offset 28.
    return start == 0 ? 0 : start + m_codeWordPositions[entry][word];
}

void ContainerWriter::RawChunk(std::string_view tag, const std::vector<uint8_t>& payload) { Chunk(tag).Append(payload); }

void ContainerWriter::PlaceStringTable()
{
    if (m_stringChunk) {
        Fail("the string table is placed twice");
        return;
    }
    // Only the place is reserved: the payload stays empty until Finish, so texts interned by later
    // chunks are still included.
    m_stringChunk = &Chunk("STRG");
}

Label ContainerWriter::NewLabel() { return Label{m_labelCount++}; }

void ContainerWriter::Gen8(const Gen8Header& header)
{
    // Objects and Rooms read this version when they are called, so records added before this call
    // keep the earlier layout.
    m_dataVersion = header.formatVersion;
    EncodeGen8(Chunk("GEN8"), header);
}

void ContainerWriter::Optn(const GameOptions& options) { EncodeOptions(Chunk("OPTN"), options); }

void ContainerWriter::Lang(const LanguageTable& table)
{
    std::string error;
    if (!EncodeLanguages(Chunk("LANG"), table, error))
        Fail(error);
}

void ContainerWriter::Scripts(const std::vector<ScriptRecord>& scripts) { EncodeScripts(Chunk("SCPT"), scripts); }

void ContainerWriter::Objects(const std::vector<ObjectRecord>& objects)
{
    EncodeObjects(Chunk("OBJT"), objects, m_dataVersion);
}

void ContainerWriter::Rooms(const std::vector<RoomRecord>& rooms) { EncodeRooms(Chunk("ROOM"), rooms, m_dataVersion); }

void ContainerWriter::Timelines(const std::vector<TimelineRecord>& timelines)
{
    EncodeTimelines(Chunk("TMLN"), timelines);
}

// STRG: the count, one offset per text (pointing at its length word), then each text as its
// 32-bit length, its bytes and a zero byte. References elsewhere point just past the length.
void ContainerWriter::FillStringTable(ChunkPayload& p)
{
    const std::vector<std::string>& texts = m_strings.Texts();
    p.U32(static_cast<uint32_t>(texts.size()));
    // The offsets precede the texts they point at, so their slots are reserved first and bound one
    // by one as the texts are written.
    std::vector<size_t> slots;
    for (size_t i = 0; i < texts.size(); ++i)
        slots.push_back(p.RefSlot());
    m_textPositions.assign(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        p.BindSlotHere(slots[i]);
        p.U32(static_cast<uint32_t>(texts[i].size()));
        // Taken after the length word. With the single text "ab", the count is at 0, the slot at
        // 4, the length at 8 and the text at 12: the slot refers to 8, text references to 12.
        m_textPositions[i] = static_cast<uint32_t>(p.Size());
        p.Append(std::vector<uint8_t>(texts[i].begin(), texts[i].end()));
        p.U8(0);
    }
}

std::vector<uint8_t> ContainerWriter::Finish()
{
    if (m_finished)
        return m_error.empty() ? m_result : std::vector<uint8_t>();
    if (m_error.empty()) {
        if (!m_stringChunk && !m_strings.Texts().empty())
            m_stringChunk = &Chunk("STRG");
        if (m_stringChunk)
            FillStringTable(*m_stringChunk);
        if (!Resolve(m_result))
            m_result.clear();
    }
    // Set only now, because Chunk reports an error once this flag is on and the STRG chunk may
    // have just been opened above.
    m_finished = true;
    return m_error.empty() ? m_result : std::vector<uint8_t>();
}

bool ContainerWriter::Resolve(std::vector<uint8_t>& out)
{
    // Starts past "FORM" and its size. Payloads of 4 and 10 bytes land at 16 and 28 and end at 38,
    // giving a FORM size of 30. The sum is 64-bit so that it cannot wrap before the limit check.
    uint64_t offset = 8;
    std::vector<uint32_t> payloadOffsets;
    for (const ChunkPayload& chunk : m_chunks) {
        payloadOffsets.push_back(static_cast<uint32_t>(offset + 8));
        offset += 8 + uint64_t(chunk.Size());
        if (offset > std::numeric_limits<uint32_t>::max()) {
            Fail("the container does not fit 32-bit offsets");
            return false;
        }
    }

    m_labelOffsets.assign(m_labelCount, kUnbound);
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        for (const auto& [id, position] : m_chunks[c].Bindings()) {
            if (id >= m_labelCount) {
                Fail("label " + std::to_string(id) + " was not made by this writer");
                return false;
            }
            if (m_labelOffsets[id] != kUnbound) {
                Fail("label " + std::to_string(id) + " is bound twice");
                return false;
            }
            m_labelOffsets[id] = payloadOffsets[c] + static_cast<uint32_t>(position);
        }
    }
    m_textOffsets.assign(m_textPositions.size(), 0);
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        // Compared by address, not by tag, since RawChunk can add another chunk tagged STRG.
        if (&m_chunks[c] != m_stringChunk)
            continue;
        for (size_t i = 0; i < m_textPositions.size(); ++i)
            m_textOffsets[i] = payloadOffsets[c] + m_textPositions[i];
    }

    out = {'F', 'O', 'R', 'M', 0, 0, 0, 0};
    out.reserve(offset);
    StoreU32(out, 4, static_cast<uint32_t>(offset - 8));
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        ChunkPayload& chunk = m_chunks[c];
        // Fixups are patched in the payload itself, before it is copied to the output.
        std::vector<uint8_t>& bytes = chunk.MutableBytes();
        for (const ChunkPayload::Fixup& fixup : chunk.Fixups()) {
            uint32_t value = 0;
            switch (fixup.kind) {
            case ChunkPayload::FixupKind::Local: value = payloadOffsets[c] + fixup.value; break;
            case ChunkPayload::FixupKind::Label:
                // Only a label that is used must be bound; one that was made and never referenced
                // is no error.
                if (fixup.value >= m_labelCount || m_labelOffsets[fixup.value] == kUnbound) {
                    Fail("label " + std::to_string(fixup.value) + " is used in " + chunk.Tag() + " but never bound");
                    return false;
                }
                value = m_labelOffsets[fixup.value];
                break;
            case ChunkPayload::FixupKind::Text: value = m_textOffsets[fixup.value]; break;
            }
            StoreU32(bytes, fixup.at, value);
        }
        size_t header = out.size();
        out.insert(out.end(), chunk.Tag().begin(), chunk.Tag().end());
        // Adds four bytes for the size after the tag, which Chunk has checked to be 4 characters
        // long.
        out.resize(header + 8);
        StoreU32(out, header + 4, static_cast<uint32_t>(bytes.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
        m_placements.push_back({chunk.Tag(), static_cast<uint32_t>(header), payloadOffsets[c],
                                static_cast<uint32_t>(bytes.size())});
    }
    return true;
}

const ChunkPlacement* ContainerWriter::FindPlacement(std::string_view tag) const
{
    // When several chunks share a tag, the first in the container is found; before Finish the list
    // is empty.
    for (const ChunkPlacement& placement : m_placements)
        if (placement.tag == tag)
            return &placement;
    return nullptr;
}

uint32_t ContainerWriter::LabelOffset(Label label) const
{
    // 0 is free to mean "no offset", as no payload starts before 16.
    if (label.id >= m_labelOffsets.size() || m_labelOffsets[label.id] == kUnbound)
        return 0;
    return m_labelOffsets[label.id];
}

uint32_t ContainerWriter::TextOffset(std::string_view text) const
{
    int64_t index = m_strings.Find(text);
    // The size check also covers texts interned before Finish has worked out the offsets.
    if (index < 0 || size_t(index) >= m_textOffsets.size())
        return 0;
    return m_textOffsets[size_t(index)];
}

} // namespace container_writer
