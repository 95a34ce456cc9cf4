#pragma once
// Reading one chunk's records back (used by DecodeContainer). `payload` is the chunk's payload,
// already checked to lie inside the container.
#include "container_writer/container_decoder.h"
#include "container_writer/record_reader.h"

namespace container_writer {

bool DecodeGen8(RecordReader& reader, const Block& payload, Gen8Header& out);
bool DecodeOptions(RecordReader& reader, const Block& payload, GameOptions& out);
bool DecodeLanguages(RecordReader& reader, const Block& payload, LanguageTable& out);
bool DecodeScripts(RecordReader& reader, const Block& payload, ScriptList& out);
bool DecodeStrings(RecordReader& reader, const Block& payload, StringList& out);
bool DecodeObjects(RecordReader& reader, const Block& payload, int dataVersion, ObjectList& out);
bool DecodeRooms(RecordReader& reader, const Block& payload, int dataVersion, RoomList& out);
bool DecodeTimelines(RecordReader& reader, const Block& payload, TimelineList& out);
bool DecodeCode(RecordReader& reader, const Block& payload, int dataVersion, CodeEntryList& out);
bool DecodeVariables(RecordReader& reader, const Block& payload, int dataVersion, VariableTable& out);
bool DecodeFunctions(RecordReader& reader, const Block& payload, int dataVersion, FunctionTable& out);

// The payload-resident list that starts a list chunk (SCPT, OBJT, ROOM, TMLN, STRG).
bool ReadPayloadList(RecordReader& reader, const Block& payload, const std::string& what, std::vector<uint32_t>& entries);

} // namespace container_writer
