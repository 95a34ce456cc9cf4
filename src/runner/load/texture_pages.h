#pragma once
// The texture chunks: TPAG (the texture-page entries, kept in place) and TXTR (the textures,
// made on the graphics device and bound to the texture-page entries in place).
#include <cstddef>

#include "core/byte_span.h"

// Size of one texture-page entry; its texture index is the signed 16-bit value at byte 20.
constexpr size_t kTexturePageEntrySize = 22;
constexpr size_t kTexturePageTextureField = 20;

// Keeps the list of entry offsets. False (damage reported) when the list does not fit the chunk or
// an entry does not lie inside the container.
bool Runner_KeepTexturePages(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
// Makes one texture per texture entry {flags, image offset} and rewrites each kept texture-page
// entry's texture index to the id of its texture ("what!!!!\n" for an index outside the textures,
// or for an entry that an earlier rewrite moved outside the container; that entry keeps its value).
// False (damage reported) when the list or an entry lies outside.
bool Runner_LoadTextures(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
