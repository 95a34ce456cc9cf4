/*
 * Fills a table of libcurl function pointers by name and starts the library before handing the
 * table out. CurlLibrary_Get keeps the table in the process state and passes LoadAndStart as its
 * loader, while CurlLibrary_Load alone finds the functions without global_init.
 */
#include "platform/curl_library.h"

#include "platform/dynamic_library.h"
#include "platform/library_table.h"
#include "platform/platform_process.h"

namespace {

bool LoadAndStart(CurlLibrary& library, std::string& error)
{
    if (!CurlLibrary_Load(GS_CURL_SONAME, library, error)) return false;
    const CURLcode code = library.global_init(CURL_GLOBAL_DEFAULT);
    if (code == CURLE_OK) return true;
    error = std::string(GS_CURL_SONAME) + " did not start: " + library.easy_strerror(code);
    return false;
}

}  // namespace

const char* CurlLibrary_Name() { return GS_CURL_SONAME; }

bool CurlLibrary_Load(const char* soname, CurlLibrary& library, std::string& error)
{
    return LibraryTable_Open(soname, library, error, [soname](void* handle, CurlLibrary& found, std::string& reason) {
        bool complete = true;
// Once a name is missing, && skips the remaining lookups, so `reason` stays that of the first
// failure.
#define GS_CURL_FIND(name) complete = complete && DynamicLibrary_Find(handle, soname, "curl_" #name, found.name, reason);
        GS_CURL_FUNCTIONS(GS_CURL_FIND)
#undef GS_CURL_FIND
        return complete;
    });
}

const CurlLibrary* CurlLibrary_Get(std::string& error) { return LibraryTable_Get(PlatformProcess_Get().curl, LoadAndStart, error); }
