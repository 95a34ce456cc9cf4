#pragma once
// Lays sprites out as the SPRT chunk, fonts as the FONT chunk, backgrounds as the BGND chunk, the
// TPAG entries of the sprites' frames, the fonts' glyph sheets and the backgrounds' images, and the TXTR pages that hold their pixels as PNG images
// (used by ContainerWriter::Sprites).
#include <cstdint>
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

// The picture of a frame (width x height pixels, bytes R, G, B, A) as a page of its own holds it,
// smaller than the frame where it can be: a frame of one colour as a 4 x 4 block of that colour,
// drawn stretched from its middle 2 x 2 (no lookup inside the frame reaches past the block);
// otherwise the box of its solid pixels with a clear border of one pixel where the frame has room
// for it (lookups at the box's edge read the clear pixels they read in the whole frame). Drawn
// without texture filtering, either gives the pixels of the whole frame; filtered, a block drawn
// larger than its frame's size no longer fades into the clear pixels around the frame at its edge.
// The source rectangle lies in `pixels`; the target rectangle in the frame.
struct KeptPicture {
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    uint32_t sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
    uint32_t targetX = 0, targetY = 0, targetWidth = 0, targetHeight = 0;
};
KeptPicture KeepOnOwnPage(const std::vector<uint32_t>& frame, uint32_t width, uint32_t height);

} // namespace container_writer
