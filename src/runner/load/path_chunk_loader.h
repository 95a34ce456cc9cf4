#pragma once
// PATH: the path table from the game data. Each record names a path and holds its kind, closed
// flag, precision and control points (x, y, speed).
#include <cstddef>

#include "core/byte_span.h"

// Registers the loader for PATH.
void Path_ConnectChunkLoader();

// Reads the chunk into the path table. False (damage reported) when a record, its name or its
// points do not lie inside the game data.
bool Path_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
