#pragma once
// A shared library opened by its run-time name the first time one of its functions is needed, with
// its functions found by name once into a table. Libraries only some games use are loaded this way
// so that starting the program does not pay for loading them and everything they bring.
#include <mutex>
#include <string>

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
