#include "platform/curl_library.h"

#include <mutex>

#include "platform/dynamic_library.h"

namespace {

struct CurlState {
    std::once_flag loaded;
    CurlLibrary library;
    bool ready = false;
    std::string error;
};

CurlState g_curl;

}  // namespace

const char* CurlLibrary_Name() { return GS_CURL_SONAME; }

bool CurlLibrary_Load(const char* soname, CurlLibrary& library, std::string& error)
{
    void* handle = DynamicLibrary_Open(soname, error);
    if (handle == nullptr) return false;
    CurlLibrary found;
    bool complete = true;
#define GS_CURL_FIND(name) complete = complete && DynamicLibrary_Find(handle, soname, "curl_" #name, found.name, error);
    GS_CURL_FUNCTIONS(GS_CURL_FIND)
#undef GS_CURL_FIND
    if (!complete) {
        DynamicLibrary_Close(handle);
        return false;
    }
    library = found;
    return true;
}

const CurlLibrary* CurlLibrary_Get(std::string& error)
{
    std::call_once(g_curl.loaded, [] {
        if (!CurlLibrary_Load(GS_CURL_SONAME, g_curl.library, g_curl.error)) return;
        const CURLcode code = g_curl.library.global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            g_curl.error = std::string(GS_CURL_SONAME) + " did not start: " + g_curl.library.easy_strerror(code);
            return;
        }
        g_curl.ready = true;
    });
    if (!g_curl.ready) {
        error = g_curl.error;
        return nullptr;
    }
    return &g_curl.library;
}
