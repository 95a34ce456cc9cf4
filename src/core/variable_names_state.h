#pragma once
// What the variable-name registry holds: the name list, the global and instance name tables and the
// per-script local tables. A restart keeps it, so it lives with the process.
#include <cstdint>

struct NameTable {
    char** names = nullptr;
    int32_t* hashes = nullptr;   // CRC_HashString of each name (of "" where there is none)
    int32_t count = 0;
    // The first slot of each name by its hash (open addressing, -1 empty), built on the first slot
    // lookup after the table changed.
    int32_t* index = nullptr;
    uint32_t indexMask = 0;
    bool indexStale = true;
};

struct LocalNameTable {
    char* codeName = nullptr;
    NameTable locals;
};

// Everything the registry holds; at process start all empty.
struct VariableNamesState {
    NameTable nameList;
    NameTable globalNames;
    NameTable instanceNames;
    LocalNameTable* localTables = nullptr;
    int32_t localTableCount = 0;
    int32_t formatVersion = 0;
    // The VARI chunk sized the global and instance tables: ids of game variables are slots of
    // their scope, not positions in the name list.
    bool scopeTablesSized = false;
};
