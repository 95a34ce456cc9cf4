#pragma once
// The runner's side of extension packages: the EXTN chunk's loader, and the function-name lookup
// that finds extension functions after scripts.
#include <cstddef>

#include "core/byte_span.h"

class FunctionNameService;

// Reads the package table; a record outside the container is reported as damage of the chunk.
bool Extension_LoadChunk(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);

// The script table's name lookups with the extension functions added.
FunctionNameService& Runner_FunctionNames();
