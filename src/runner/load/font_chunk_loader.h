#pragma once
// FONT: the font table from the game data. Each record names a font and its face, gives its size,
// style, character range, texture-page entry and scales, and lists its glyphs (each with its image
// rectangle, advance, offset and kerning pairs). The chunk's last 512 bytes are the character map
// that sprite fonts made at run time read.
#include <cstddef>

#include "core/byte_span.h"

// Registers the loader for FONT.
void Font_ConnectChunkLoader();

// Reads the chunk into the font table. False (damage reported) when a record, a name, the page entry
// or a glyph does not lie inside the game data, or the glyphs are not in ascending character order.
bool Font_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
