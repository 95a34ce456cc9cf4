#pragma once
// libzip, opened the first time an archive is unpacked instead of at program start: it brings the
// cryptography and bzip2 libraries, which a game that unpacks nothing never uses. Only libzip's
// types and constants come from its header; every call goes through the table below, whose
// members drop the "zip_" prefix.
#include <zip.h>

#include <string>

#define GS_ZIP_FUNCTIONS(X) \
    X(open)                 \
    X(get_num_entries)      \
    X(stat_init)            \
    X(stat_index)           \
    X(fopen_index)          \
    X(fread)                \
    X(fclose)               \
    X(discard)

struct ZipLibrary {
#define GS_ZIP_SLOT(name) decltype(&::zip_##name) name = nullptr;
    GS_ZIP_FUNCTIONS(GS_ZIP_SLOT)
#undef GS_ZIP_SLOT
};

// The installed libzip's functions, loaded by the first call (from any thread); null when the
// library or one of its functions is missing, with the reason in `error`. Later calls answer the
// same without trying again.
const ZipLibrary* ZipLibrary_Get(std::string& error);

// The run-time name of the installed libzip ("libzip.so.4"), as its -dev package gave it.
const char* ZipLibrary_Name();

// Opens `soname` and finds every function of the table in it. False, with the library's name and
// what is missing in `error`, when it cannot; the library stays loaded on success.
bool ZipLibrary_Load(const char* soname, ZipLibrary& library, std::string& error);
