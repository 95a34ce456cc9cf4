#pragma once
// A shared library opened by its run-time name the first time one of its functions is needed, with
// its functions found by name once into a table. Libraries only some games use are loaded this way
// so that starting the program does not pay for loading them and everything they bring.
#include <mutex>
#include <string>

#include "platform/dynamic_library.h"

template <typename Functions>
struct LibraryTable {
    std::once_flag loaded;
    Functions functions;
    bool ready = false;
    std::string error;
};

// The table's functions, filled by `load` (bool(Functions&, std::string& error)) on the first call
// from any thread; null with load's reason in `error` when it failed. Later calls answer the same
// without trying again.
template <typename Functions, typename Load>
const Functions* LibraryTable_Get(LibraryTable<Functions>& table, Load load, std::string& error)
{
    std::call_once(table.loaded, [&] { table.ready = load(table.functions, table.error); });
    if (!table.ready) {
        error = table.error;
        return nullptr;
    }
    return &table.functions;
}

// Opens the library by its run-time name and fills a copy of the table with `findAll`
// (bool(void* handle, Functions&, std::string& error)). The table takes the copy only when every
// function was found; otherwise the library is closed again and `error` says what was missing.
template <typename Functions, typename FindAll>
bool LibraryTable_Open(const char* soname, Functions& table, std::string& error, FindAll findAll)
{
    void* handle = DynamicLibrary_Open(soname, error);
    if (handle == nullptr) return false;
    Functions found;
    if (!findAll(handle, found, error)) {
        DynamicLibrary_Close(handle);
        return false;
    }
    table = found;
    return true;
}
