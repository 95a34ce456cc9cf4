#pragma once
// A file mapped privately into memory: its pages are read from the page cache when first touched,
// and writes go to private copies of the pages they touch (the file never changes).
#include <cstddef>
#include <cstdint>

struct MappedFile {
    uint8_t* bytes = nullptr;   // readable and writable; null when nothing is mapped
    size_t size = 0;
    size_t lead = 0;            // mapped bytes before `bytes` (a mapping starts on a page boundary)
};

// Maps the whole of a regular file. False when it cannot be opened or mapped; an empty file maps to
// no bytes and answers true.
bool Platform_MapFilePrivate(const char* path, MappedFile& mapped);

// Maps privately the bytes of the program's own file (the executable or a shared library) that
// were loaded at [address, address + size): the file's contents of that range as they are on disk,
// before any run-time relocation. The loaded memory is neither read nor changed. False when the
// range is not file contents of one loaded segment (heap, stack, zero-filled data, size 0) or the
// file cannot be mapped.
bool Platform_MapLoadedBytesPrivate(const void* address, size_t size, MappedFile& mapped);

// Readies the pages under [bytes, bytes + size) of a private mapping for writes spread over them:
// their private copies are made in one step instead of one fault per page. The bytes do not
// change; where the system cannot do it, nothing happens and the writes copy the pages as they
// come (the answer is then false). For bytes of any other writable memory it only makes sure its
// pages are present.
bool Platform_PrepareWrites(uint8_t* bytes, size_t size);

// Gives back the pages of a private mapping made above that the process only read: they leave its
// resident memory, and the next read of them finds the file's bytes again in the page cache. Pages
// written to keep their private copies and bytes; pages not present are left alone. No other thread
// may write into the mapping meanwhile (a page it copied in between would lose the write). The bytes
// given back; 0 where the system cannot tell written pages from read ones.
size_t Platform_ReleaseReadPages(const MappedFile& mapped);

// Unmaps what the functions above mapped (nothing for no bytes) and empties `mapped`.
void Platform_UnmapFile(MappedFile& mapped);
