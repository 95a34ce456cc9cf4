// SOND, AGRP, AUDO, PATH and SHDR: records of the audio system, paths and shaders.
#include "container_writer/audio_chunk_encoding.h"

namespace container_writer {

namespace {

// The count, then one offset slot per record (0 for an empty slot), then each present record.
template <typename Record, typename WriteRecord>
void RecordList(ChunkPayload& p, const std::vector<Record>& records, WriteRecord writeRecord)
{
    p.U32(static_cast<uint32_t>(records.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < records.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].emptySlot)
            continue;
        p.BindSlotHere(slots[i]);
        writeRecord(records[i]);
    }
}

} // namespace

void EncodeSounds(ChunkPayload& p, const std::vector<SoundRecord>& sounds)
{
    RecordList(p, sounds, [&](const SoundRecord& s) {
        p.TextRef(s.name);
        p.I32(s.kind);
        p.TextRef(s.type);
        p.TextRef(s.fileName);
        p.U32(0);   // effects
        p.F32(s.volume);
        p.U32(0);
        p.I32(s.group);
        p.I32(s.audioIndex);
    });
}

void EncodeAudioGroups(ChunkPayload& p, const std::vector<std::string>& names)
{
    p.U32(static_cast<uint32_t>(names.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < names.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < names.size(); ++i) {
        p.BindSlotHere(slots[i]);
        p.TextRef(names[i]);
    }
}

void EncodeAudioData(ChunkPayload& p, const std::vector<std::vector<uint8_t>>& entries)
{
    p.U32(static_cast<uint32_t>(entries.size()));
    std::vector<size_t> slots;
    for (size_t i = 0; i < entries.size(); ++i)
        slots.push_back(p.RefSlot());
    for (size_t i = 0; i < entries.size(); ++i) {
        p.BindSlotHere(slots[i]);
        p.U32(static_cast<uint32_t>(entries[i].size()));
        p.Append(entries[i]);
        p.Zeros((4 - p.Size() % 4) % 4);
    }
}

void EncodePaths(ChunkPayload& p, const std::vector<PathRecord>& paths)
{
    RecordList(p, paths, [&](const PathRecord& path) {
        p.TextRef(path.name);
        p.I32(path.kind);
        p.U32(path.closed);
        p.I32(path.precision);
        p.U32(static_cast<uint32_t>(path.points.size()));
        for (const PathPoint& point : path.points) {
            p.F32(point.x);
            p.F32(point.y);
            p.F32(point.speed);
        }
    });
}

void EncodeShaders(ChunkPayload& p, const std::vector<ShaderRecord>& shaders)
{
    constexpr uint32_t kHasVersionBlock = 0x80000000u;
    constexpr uint32_t kVersion = 2;
    RecordList(p, shaders, [&](const ShaderRecord& s) {
        p.TextRef(s.name);
        p.U32(static_cast<uint32_t>(s.type) | kHasVersionBlock);
        for (const std::string* text : {&s.glslEsVertex, &s.glslEsFragment, &s.glslVertex, &s.glslFragment,
                                        &s.hlslVertex, &s.hlslFragment})
            p.TextRef(*text);
        p.U32(0);   // no precompiled data
        p.U32(0);
        p.U32(static_cast<uint32_t>(s.attributes.size()));
        for (const std::string& attribute : s.attributes)
            p.TextRef(attribute);
        p.U32(kVersion);
        p.Zeros(4 * 2 * 6);   // six (data offset, length) pairs, all empty
    });
}

} // namespace container_writer
