/*
 * Wraps the dl calls; each handle opened here is the caller's to close.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>

void* DynamicLibrary_Open(const char* path, std::string& error)
{
    void* library = dlopen(path, RTLD_LOCAL | RTLD_NOW);
    if (!library) {
        // Read once into a variable, because dlerror clears its message when it is called.
        const char* reason = dlerror();
        error = reason ? reason : "unknown reason";
    }
    return library;
}

void* DynamicLibrary_Symbol(void* library, const char* name)
{
    if (!library || !name) return nullptr;
    return dlsym(library, name);
}

void DynamicLibrary_Close(void* library)
{
    if (library) dlclose(library);
}

bool DynamicLibrary_IsLoaded(const char* soname)
{
    void* library = dlopen(soname, RTLD_LOCAL | RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        dlerror();   // the miss is the answer, not an error to leave behind
        return false;
    }
    // A successful dlopen adds a reference even with RTLD_NOLOAD; without this the library could
    // never be unloaded.
    dlclose(library);
    return true;
}
