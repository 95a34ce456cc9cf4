#pragma once
// Blocks for value texts and records, tagged in the memory log with the value code's own tag.
// Compiled code and built-ins allocate their string buffers here too.
#include <cstddef>

// Not cleared. Null for size 0.
void* Code_Main_Alloc(size_t size);
// Zero-filled.
void* Code_Main_AllocClear(size_t size);
// Grows a block keeping its contents (never shrinks); a null block gives a new cleared one.
void* Code_Main_ReAlloc(void* block, size_t size);
// Null is ignored.
void Code_Main_Free(void* block);
