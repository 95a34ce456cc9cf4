#pragma once
// Lay sounds, audio groups, sound data, paths and shaders out into their chunks' payloads.
#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

void EncodeSounds(ChunkPayload& payload, const std::vector<SoundRecord>& sounds);
void EncodeAudioGroups(ChunkPayload& payload, const std::vector<std::string>& names);
// Each entry: its length, then its bytes (an encoded sound file).
void EncodeAudioData(ChunkPayload& payload, const std::vector<std::vector<uint8_t>>& entries);
void EncodePaths(ChunkPayload& payload, const std::vector<PathRecord>& paths);
void EncodeShaders(ChunkPayload& payload, const std::vector<ShaderRecord>& shaders);

} // namespace container_writer
