#include "container_writer/chunk_decoding.h"

namespace container_writer {

namespace {

constexpr size_t kEntrySize15 = 20;
constexpr size_t kEntrySizeOld = 8;
constexpr size_t kVariableRecord15 = 20;
constexpr size_t kReferenceRecord = 12;
constexpr size_t kVariableCounts = 12;

bool ReadWords(RecordReader& reader, uint32_t offset, uint32_t length, const std::string& what,
               std::vector<uint32_t>& words)
{
    if (length == 0)
        return true;
    if (length % 4 != 0)
        return reader.Fail(what, "length " + std::to_string(length) + " is not a whole number of words");
    Block code;
    if (!reader.Read(offset, length, what + " bytecode", code))
        return false;
    for (size_t at = 0; at < length; at += 4)
        words.push_back(code.U32(at));
    return true;
}

} // namespace

bool DecodeCode(RecordReader& reader, const Block& payload, int dataVersion, CodeEntryList& out)
{
    std::vector<uint32_t> offsets;
    if (!ReadPayloadList(reader, payload, "CODE at offset " + HexOffset(payload.offset), offsets))
        return false;
    const bool format15 = dataVersion >= 15;
    out.resize(offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const std::string what = "CODE entry " + std::to_string(i);
        DecodedCodeEntry& entry = out[i];
        Block record;
        if (!reader.Read(offsets[i], format15 ? kEntrySize15 : kEntrySizeOld, what, record) ||
            !reader.Text(record.U32(0), what + " name", entry.name))
            return false;
        entry.length = record.U32(4);
        if (!format15) {
            entry.codeOffset = offsets[i] + uint32_t(kEntrySizeOld);
            if (!ReadWords(reader, entry.codeOffset, entry.length, what, entry.words))
                return false;
            continue;
        }
        entry.locals = static_cast<uint16_t>(record.U32(8));
        entry.arguments = static_cast<uint16_t>(record.U32(8) >> 16);
        entry.blockOffset = record.I32(16);
        const int64_t block = int64_t(offsets[i]) + 12 + record.I32(12);
        if (block <= 0 || block > int64_t(UINT32_MAX) || entry.blockOffset < 0 ||
            uint32_t(entry.blockOffset) > entry.length)
            return reader.Fail(what, "its bytecode block or its offset within it lies outside the container");
        entry.codeOffset = uint32_t(block) + uint32_t(entry.blockOffset);
        if (!ReadWords(reader, entry.codeOffset, entry.length - uint32_t(entry.blockOffset), what, entry.words))
            return false;
    }
    return true;
}

bool DecodeVariables(RecordReader& reader, const Block& payload, int dataVersion, VariableTable& out)
{
    const bool format15 = dataVersion >= 15;
    size_t at = 0;
    if (format15) {
        if (payload.bytes.size < kVariableCounts)
            return reader.Fail("VARI at offset " + HexOffset(payload.offset), "shorter than its three counts");
        out.hasCounts = true;
        out.globals = payload.I32(0);
        out.instances = payload.I32(4);
        out.locals = payload.I32(8);
        at = kVariableCounts;
    }
    const size_t recordSize = format15 ? kVariableRecord15 : kReferenceRecord;
    for (; at + recordSize <= payload.bytes.size; at += recordSize) {
        DecodedReferenceRecord record;
        if (!reader.Text(payload.U32(at), "VARI record " + std::to_string(out.variables.size()) + " name", record.name))
            return false;
        if (format15) {
            record.scope = payload.I32(at + 4);
            record.slot = payload.I32(at + 8);
        }
        record.references = payload.U32(at + recordSize - 8);
        record.firstReference = payload.U32(at + recordSize - 4);
        out.variables.push_back(std::move(record));
    }
    return true;
}

bool DecodeFunctions(RecordReader& reader, const Block& payload, int dataVersion, FunctionTable& out)
{
    size_t at = 0;
    size_t count = payload.bytes.size / kReferenceRecord;
    if (dataVersion >= 15) {
        count = payload.U32(0);
        if (payload.bytes.size < 4 || count > (payload.bytes.size - 4) / kReferenceRecord)
            return reader.Fail("FUNC at offset " + HexOffset(payload.offset),
                               std::to_string(count) + " function records do not fit its " +
                                   std::to_string(payload.bytes.size) + " bytes");
        at = 4;
    }
    for (size_t k = 0; k < count; ++k, at += kReferenceRecord) {
        DecodedReferenceRecord record;
        if (!reader.Text(payload.U32(at), "FUNC record " + std::to_string(k) + " name", record.name))
            return false;
        record.references = payload.U32(at + 4);
        record.firstReference = payload.U32(at + 8);
        out.functions.push_back(std::move(record));
    }
    return true;
}

} // namespace container_writer
