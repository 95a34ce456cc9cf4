/*
 * Fills the table of EGL functions from the shared library, with the table kept in the
 * process-wide PlatformProcess.
 */
#include "platform/egl_library.h"

#include "platform/dynamic_library.h"
#include "platform/library_table.h"
#include "platform/platform_process.h"

const char* EglLibrary_Name() { return GS_EGL_SONAME; }

bool EglLibrary_Load(const char* soname, EglLibrary& library, std::string& error)
{
    return LibraryTable_Open(soname, library, error, [soname](void* handle, EglLibrary& found, std::string& reason) {
        bool complete = true;
// Once one function is missing, the && skips the remaining lookups, so `reason` names the first
// one missing and the later slots stay unfilled.
#define GS_EGL_FIND(name) complete = complete && DynamicLibrary_Find(handle, soname, "egl" #name, found.name, reason);
        GS_EGL_FUNCTIONS(GS_EGL_FIND)
#undef GS_EGL_FIND
        return complete;
    });
}

const EglLibrary* EglLibrary_Get(std::string& error)
{
    return LibraryTable_Get(
        PlatformProcess_Get().egl, [](EglLibrary& library, std::string& reason) { return EglLibrary_Load(GS_EGL_SONAME, library, reason); },
        error);
}
