#include "container_writer/container_decoder.h"

#include "container_writer/chunk_decoding.h"

namespace container_writer {

const DecodedChunk* DecodedContainer::Find(std::string_view tag) const
{
    for (const DecodedChunk& chunk : chunks)
        if (chunk.tag == tag)
            return &chunk;
    return nullptr;
}

bool ReadPayloadList(RecordReader& reader, const Block& payload, const std::string& what, std::vector<uint32_t>& entries)
{
    return reader.List(payload.offset, size_t(payload.offset) + payload.bytes.size, what, entries);
}

namespace {

template <typename Content, typename Decode>
bool DecodeInto(DecodedChunk& chunk, Decode decode)
{
    Content content;
    if (!decode(content))
        return false;
    chunk.content = std::move(content);
    return true;
}

bool DecodeChunk(RecordReader& reader, const Block& payload, int dataVersion, DecodedChunk& chunk)
{
    // A chunk of size 0 is skipped by the runner: nothing to decode.
    if (payload.bytes.size == 0)
        return true;
    const std::string& tag = chunk.tag;
    if (tag == "GEN8")
        return DecodeInto<Gen8Header>(chunk, [&](auto& c) { return DecodeGen8(reader, payload, c); });
    if (tag == "OPTN")
        return DecodeInto<GameOptions>(chunk, [&](auto& c) { return DecodeOptions(reader, payload, c); });
    if (tag == "LANG")
        return DecodeInto<LanguageTable>(chunk, [&](auto& c) { return DecodeLanguages(reader, payload, c); });
    if (tag == "SCPT")
        return DecodeInto<ScriptList>(chunk, [&](auto& c) { return DecodeScripts(reader, payload, c); });
    if (tag == "STRG")
        return DecodeInto<StringList>(chunk, [&](auto& c) { return DecodeStrings(reader, payload, c); });
    if (tag == "OBJT")
        return DecodeInto<ObjectList>(chunk, [&](auto& c) { return DecodeObjects(reader, payload, dataVersion, c); });
    if (tag == "ROOM")
        return DecodeInto<RoomList>(chunk, [&](auto& c) { return DecodeRooms(reader, payload, dataVersion, c); });
    if (tag == "TMLN")
        return DecodeInto<TimelineList>(chunk, [&](auto& c) { return DecodeTimelines(reader, payload, c); });
    if (tag == "CODE")
        return DecodeInto<CodeEntryList>(chunk, [&](auto& c) { return DecodeCode(reader, payload, dataVersion, c); });
    if (tag == "VARI")
        return DecodeInto<VariableTable>(chunk, [&](auto& c) { return DecodeVariables(reader, payload, dataVersion, c); });
    if (tag == "FUNC")
        return DecodeInto<FunctionTable>(chunk, [&](auto& c) { return DecodeFunctions(reader, payload, dataVersion, c); });
    return true;
}

} // namespace

bool DecodeContainer(const uint8_t* data, size_t size, DecodedContainer& out, std::string& error)
{
    out = DecodedContainer();
    error.clear();
    const ByteSpan all{data, size};
    RecordReader reader(all, error);
    if (size < 8)
        return reader.Fail("container", std::to_string(size) + " bytes are too few for the FORM header");
    if (std::string_view(reinterpret_cast<const char*>(data), 4) != "FORM")
        return reader.Fail("container", "does not start with the tag FORM");
    all.ReadU32(4, out.formSize);
    if (uint64_t(out.formSize) + 8 != size)
        return reader.Fail("container", "FORM size " + std::to_string(out.formSize) + " plus 8 does not match its length of " +
                                            std::to_string(size) + " bytes");

    // The chunk framing first, so that the header's data version is known before records are read.
    std::vector<Block> payloads;
    for (size_t at = 8; at < size;) {
        if (size - at < 8)
            return reader.Fail("chunk header at offset " + HexOffset(at),
                               "cut off: only " + std::to_string(size - at) + " bytes remain");
        DecodedChunk chunk;
        chunk.tag.assign(reinterpret_cast<const char*>(data + at), 4);
        chunk.headerOffset = static_cast<uint32_t>(at);
        all.ReadU32(at + 4, chunk.payloadSize);
        if (chunk.payloadSize > size - at - 8)
            return reader.Fail("chunk " + PrintableTag(chunk.tag) + " at offset " + HexOffset(at),
                               "claims " + std::to_string(chunk.payloadSize) + " payload bytes, only " +
                                   std::to_string(size - at - 8) + " remain");
        payloads.push_back(Block{ByteSpan{data + at + 8, chunk.payloadSize}, static_cast<uint32_t>(at + 8)});
        if (chunk.tag == "GEN8" && chunk.payloadSize >= 2) {
            out.dataVersion = data[at + 9];
            out.hasHeader = true;
        }
        at += 8 + size_t(chunk.payloadSize);
        out.chunks.push_back(std::move(chunk));
    }

    for (size_t i = 0; i < out.chunks.size(); ++i)
        if (!DecodeChunk(reader, payloads[i], out.dataVersion, out.chunks[i]))
            return false;
    return true;
}

} // namespace container_writer
