#pragma once
// A file mapped privately into memory: its pages are read from the page cache when first touched,
// and writes go to private copies of the pages they touch (the file never changes).
#include <cstddef>
#include <cstdint>

struct MappedFile {
    uint8_t* bytes = nullptr;   // readable and writable; null when nothing is mapped
    size_t size = 0;
};

// Maps the whole of a regular file. False when it cannot be opened or mapped; an empty file maps to
// no bytes and answers true.
bool Platform_MapFilePrivate(const char* path, MappedFile& mapped);
// Unmaps what Platform_MapFilePrivate mapped (nothing for no bytes) and empties `mapped`.
void Platform_UnmapFile(MappedFile& mapped);
