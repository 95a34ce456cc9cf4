#pragma once
// Lays sprites out as the SPRT chunk, fonts as the FONT chunk, the TPAG entries of the sprites'
// frames and of the fonts' glyph sheets, and the TXTR pages that hold their pixels as PNG images
// (used by ContainerWriter::Sprites).
#include <functional>
#include <string>
#include <vector>

#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

// False (with the reason) for a sprite without a size or with a frame of the wrong pixel count, or a
// font whose sheet is not its size. `font` may be null when there are no fonts.
bool EncodeSprites(ChunkPayload& sprt, ChunkPayload* font, ChunkPayload& tpag, ChunkPayload& txtr,
                   const std::vector<SpriteRecord>& sprites, const std::vector<FontRecord>& fonts,
                   const std::function<Label()>& newLabel, std::string& error);

} // namespace container_writer
