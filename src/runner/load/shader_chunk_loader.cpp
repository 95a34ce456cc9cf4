/*
 * Reads the SHDR records into a local list and passes them to Shader_Load in a single call. A
 * damaged record returns before that call, so no part of a damaged chunk reaches the shader table.
 * Names, sources and attributes are held as text pointers, not as string copies.
 */
#include "runner/load/shader_chunk_loader.h"

#include <vector>

#include "graphics/shaders.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/record_words.h"

namespace {

// Top bit of a record's type word: set when a version block follows the attribute names.
// 0x80000001 means type 1 with a block.
constexpr uint32_t kVersionBlockBit = 0x80000000u;
constexpr size_t kVersionOneWords = 8;   // four (offset, length) pairs
constexpr size_t kVersionTwoWords = 4;   // two more

// A text offset: 0 is none; anything else must name a text inside the game data.
bool Text(const ByteSpan& data, uint32_t offset, const char*& out)
{
    // A null result has two meanings, no text or a bad offset; the return value tells them apart.
    out = offset == 0 ? nullptr : data.TextAt(offset);
    return offset == 0 || out != nullptr;
}

// Reads one record; null when it is whole, else what is wrong.
const char* ReadRecord(const ByteSpan& data, size_t offset, ShaderRecordFields& record)
{
    WordReader words{data, offset};
    const uint32_t nameOffset = words.Next();
    const uint32_t type = words.Next();
    uint32_t sourceOffsets[kShaderSourceSlots];
    for (uint32_t& source : sourceOffsets) source = words.Next();
    record.precompiled[0] = words.Next();
    record.precompiled[1] = words.Next();
    const uint32_t attributeCount = words.Next();
    if (!words.ok) return "a shader record lies outside the game data";
    // Bounds the count before the resize below, and covers the reads of the attribute offsets in
    // the loop.
    if (!data.Contains(words.offset, size_t(attributeCount) * 4)) return "a shader's attribute names lie outside the game data";
    record.name = data.TextAt(nameOffset);
    if (!record.name) return "a shader's name lies outside the game data";
    record.type = int32_t(type & ~kVersionBlockBit);
    for (int32_t slot = 0; slot < kShaderSourceSlots; ++slot)
        if (!Text(data, sourceOffsets[slot], record.sources[slot])) return "a shader's text lies outside the game data";
    record.attributes.resize(attributeCount);
    for (const char*& attribute : record.attributes) {
        attribute = data.TextAt(words.Next());
        if (!attribute) return "a shader's attribute name lies outside the game data";
    }
    if (type & kVersionBlockBit) {
        const uint32_t version = words.Next();
        // The blocks add up: version 0 has no further words, version 1 has 8, version 2 and above
        // 8 + 4 = 12. The version number itself is not stored in versionData.
        const size_t extra = (version >= 1 ? kVersionOneWords : 0) + (version >= 2 ? kVersionTwoWords : 0);
        for (size_t i = 0; i < extra; ++i) record.versionData.push_back(words.Next());
        // A version word outside the data reads as 0 and adds no words, so this test catches that
        // case too.
        if (!words.ok) return "a shader's version block lies outside the game data";
    }
    return nullptr;
}

}  // namespace

void Shader_ConnectChunkLoader() { Runner_SetChunkLoader("SHDR", Shader_LoadChunk); }

bool Shader_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize)
{
    ContainerList list;
    if (!Chunk_PayloadList(data, payloadOffset, payloadSize, list)) {
        Chunk_ReportDamage("SHDR", "a list is longer than its chunk");
        return false;
    }
    // An offset of 0 holds no record and takes no slot: the shaders after it keep their places in
    // the table without a gap.
    std::vector<ShaderRecordFields> records;
    // Room for the whole list up front keeps the records from being moved as more are added.
    records.reserve(list.count);
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t offset = ContainerList_Entry(data, list, i);
        if (offset == 0) continue;
        ShaderRecordFields& record = records.emplace_back();
        if (const char* damage = ReadRecord(data, offset, record)) {
            Chunk_ReportDamage("SHDR", damage);
            return false;
        }
    }
    // The pointers are taken once the list is complete, since growth could move the records. They
    // point into a local vector and are valid only until this function returns.
    std::vector<const ShaderRecordFields*> slots;
    slots.reserve(records.size());
    for (const ShaderRecordFields& record : records) slots.push_back(&record);
    Shader_Load(slots);
    return true;
}
