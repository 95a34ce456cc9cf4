/*
 * Fills a table of libzip functions by looking up their names at run time, and keeps the table
 * used by the whole program in the process state.
 */
#include "platform/zip_library.h"

#include "platform/dynamic_library.h"
#include "platform/library_table.h"
#include "platform/platform_process.h"

const char* ZipLibrary_Name() { return GS_ZIP_SONAME; }

bool ZipLibrary_Load(const char* soname, ZipLibrary& library, std::string& error)
{
    return LibraryTable_Open(soname, library, error, [soname](void* handle, ZipLibrary& found, std::string& reason) {
        bool complete = true;
// The row `open` looks up "zip_open" and stores it in found.open. After a failed lookup, && skips
// the remaining ones, leaving that failure's reason in place.
#define GS_ZIP_FIND(name) complete = complete && DynamicLibrary_Find(handle, soname, "zip_" #name, found.name, reason);
        GS_ZIP_FUNCTIONS(GS_ZIP_FIND)
#undef GS_ZIP_FIND
        return complete;
    });
}

const ZipLibrary* ZipLibrary_Get(std::string& error)
{
    return LibraryTable_Get(
        PlatformProcess_Get().zip, [](ZipLibrary& library, std::string& reason) { return ZipLibrary_Load(GS_ZIP_SONAME, library, reason); },
        error);
}
