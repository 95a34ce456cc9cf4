#pragma once
// libcurl, opened the first time an HTTP transfer needs it instead of at program start: it brings
// about thirty further libraries (TLS, compression, name lookup, directory services) that a game
// making no HTTP request never uses. Only curl's types and constants come from its header; every
// call goes through the table below.
#include <curl/curl.h>

#include <string>

#define GS_CURL_FUNCTIONS(X) \
    X(global_init)      \
    X(easy_init)        \
    X(easy_setopt)      \
    X(easy_getinfo)     \
    X(easy_strerror)    \
    X(easy_cleanup)     \
    X(slist_append)     \
    X(slist_free_all)   \
    X(multi_init)       \
    X(multi_add_handle) \
    X(multi_remove_handle) \
    X(multi_perform)    \
    X(multi_poll)       \
    X(multi_wakeup)     \
    X(multi_info_read)  \
    X(multi_cleanup)    \
    X(url)              \
    X(url_set)          \
    X(url_get)          \
    X(url_cleanup)      \
    X(free)

struct CurlLibrary {
#define GS_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    GS_CURL_FUNCTIONS(GS_CURL_SLOT)
#undef GS_CURL_SLOT
};

// The installed libcurl's functions, loaded and globally initialised by the first call (from any
// thread); null when the library or one of its functions is missing, with the reason in `error`.
// Later calls answer the same without trying again.
const CurlLibrary* CurlLibrary_Get(std::string& error);

// The run-time name of the installed libcurl ("libcurl.so.4"), as its -dev package gave it.
const char* CurlLibrary_Name();

// Opens `soname` and finds every function of the table in it. False, with the library's name and
// what is missing in `error`, when it cannot; the library stays loaded on success.
bool CurlLibrary_Load(const char* soname, CurlLibrary& library, std::string& error);
