#pragma once
// Lays sprites out as the SPRT chunk, fonts as the FONT chunk, backgrounds as the BGND chunk, the
// TPAG entries of the sprites' frames, the fonts' glyph sheets and the backgrounds' images, and the TXTR pages that hold their pixels as PNG images
// (used by ContainerWriter::Sprites).
#include <functional>
#include <string>
#include <vector>

#include "container_writer/chunk_payload.h"
#include "container_writer/container_records.h"

namespace container_writer {

// False (with the reason) for a sprite without a size or with a frame of the wrong pixel count, a
// font whose sheet is not its size, or a background whose pixels or tile table are not its size.
// `font` may be null when there are no fonts, `bgnd` when there are no backgrounds.
bool EncodeSprites(ChunkPayload& sprt, ChunkPayload* font, ChunkPayload* bgnd, ChunkPayload& tpag, ChunkPayload& txtr,
                   const std::vector<SpriteRecord>& sprites, const std::vector<FontRecord>& fonts,
                   const std::vector<BackgroundRecord>& backgrounds, const std::function<Label()>& newLabel,
                   std::string& error);

} // namespace container_writer
