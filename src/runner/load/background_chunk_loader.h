#pragma once
// BGND: the background table from the game data. Each record names a background, its flags and its
// texture-page entry; in camera-mode data (major version 2 or later) a record of tile-set version 2
// or later also carries tile-set words, kept as read.
#include <cstddef>

#include "core/byte_span.h"

// Registers the loader for BGND.
void Background_ConnectChunkLoader();

// Reads the chunk into the background table. False (damage reported) when a record, its name or its
// texture-page entry does not lie inside the game data.
bool Background_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
