#pragma once
// SHDR: the shader table from the game data. Each record names a shader and holds its source
// texts for several kinds of back end, its vertex attribute names and, when the type's top bit is
// set, a version block of further back ends' data.
#include <cstddef>

#include "core/byte_span.h"

// Registers the loader for SHDR.
void Shader_ConnectChunkLoader();

// Reads the chunk into the shader table. A record offset of 0 leaves its slot empty, so the shaders
// after it keep their indices. False (damage reported) when a record, a text or an attribute name
// does not lie inside the game data.
bool Shader_LoadChunk(const ByteSpan& data, size_t payloadOffset, size_t payloadSize);
