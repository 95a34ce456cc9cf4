#pragma once
// Lays sprites out as the SPRT chunk, the TPAG entries of their frames and the TXTR pages that
// hold the frames' pixels as PNG images (used by ContainerWriter::Sprites).
#include <functional>
#include <string>
#include <vector>

#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

// False (with the reason) for a sprite without a size or with a frame of the wrong pixel count.
bool EncodeSprites(ChunkPayload& sprt, ChunkPayload& tpag, ChunkPayload& txtr, const std::vector<SpriteRecord>& sprites,
                   const std::function<Label()>& newLabel, std::string& error);

} // namespace container_writer
