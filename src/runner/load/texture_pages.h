#pragma once
// The texture chunks: TPAG (the texture-page entries, kept in place) and TXTR (the textures, made
// on the graphics device and bound to the texture-page entries in place). The table itself lives
// in graphics/texture_pages.h; these loaders read the chunks' lists and hand them over.
#include <cstddef>

#include "core/byte_span.h"

// Keeps the list of entry offsets. False (damage reported) when the list does not fit the chunk or
// an entry does not lie inside the container.
bool Runner_KeepTexturePages(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
// Makes one texture per texture entry {flags, image offset} and rewrites each kept texture-page
// entry's texture index to the id of its texture (TexturePages_BindTextures). False (damage
// reported) when the list or an entry lies outside.
bool Runner_LoadTextures(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
