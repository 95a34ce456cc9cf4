#pragma once
// Native shared libraries loaded at run time: opened with every symbol bound at once and kept
// private to this program (no symbol of one library satisfies another's).
#include <string>

// The library's handle, or null with the loader's reason in `error`.
void* DynamicLibrary_Open(const char* path, std::string& error);
// The address exported under `name`, or null.
void* DynamicLibrary_Symbol(void* library, const char* name);
void DynamicLibrary_Close(void* library);
// True when the library of that run-time name is in the process already; nothing is loaded.
bool DynamicLibrary_IsLoaded(const char* soname);

// Stores the function exported under `name` in `slot`. False, with `error` naming the function and
// `libraryName`, when the library does not export it.
template <typename Function>
bool DynamicLibrary_Find(void* library, const char* libraryName, const char* name, Function& slot, std::string& error)
{
    slot = reinterpret_cast<Function>(DynamicLibrary_Symbol(library, name));
    if (slot != nullptr) return true;
    error = std::string(libraryName) + " has no function " + name;
    return false;
}
