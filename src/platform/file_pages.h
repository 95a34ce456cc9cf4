#pragma once
#include <cstddef>

// The program's and its libraries' code and constant data are read-only private mappings of their
// files. Starting touches far more of them than a frame runs again: every library's constructors,
// the GL driver's shader compiler (code spread over a compiler library of a hundred megabytes), the
// loaders. Those pages stay resident in the process until memory runs short.

// Gives back the resident pages of every read-only private file mapping that holds no page of its
// own (none written since it was mapped: mappings that relocations wrote into are left as they
// are). A page used again is mapped again from the file at its next use, as after the kernel took
// it back under memory pressure; what the pages read never changes. Answers the bytes given back.
size_t Platform_GiveBackReadOnlyFilePages();
