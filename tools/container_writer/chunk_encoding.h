#pragma once
// Lay the records of one chunk out into its payload (used by ContainerWriter).
#include <string>
#include <vector>

#include <functional>

#include "container_writer/assembler.h"
#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

void EncodeGen8(ChunkPayload& payload, const Gen8Header& header);
void EncodeOptions(ChunkPayload& payload, const GameOptions& options);
// False (with the reason) for a language with more texts than there are keys.
bool EncodeLanguages(ChunkPayload& payload, const LanguageTable& table, std::string& error);
void EncodeScripts(ChunkPayload& payload, const std::vector<ScriptRecord>& scripts);
void EncodeObjects(ChunkPayload& payload, const std::vector<ObjectRecord>& objects, int dataVersion);
void EncodeRooms(ChunkPayload& payload, const std::vector<RoomRecord>& rooms, int dataVersion);
void EncodeTimelines(ChunkPayload& payload, const std::vector<TimelineRecord>& timelines);

// Lays an assembled program out as its CODE, VARI and FUNC payloads for a format version, with
// the reference chains threaded through the code. `wordPositions` receives the position of every
// word of every entry within the CODE payload. False (with the reason) when a chain distance does
// not fit its operand.
bool EncodeBytecode(ChunkPayload& code, ChunkPayload& variables, ChunkPayload& functions,
                    AssembledProgram program, int formatVersion, const std::function<Label()>& newLabel,
                    std::vector<std::vector<uint32_t>>& wordPositions, std::string& error);

} // namespace container_writer
