#pragma once
// Libraries the runner provides itself, matched by file name before any file is looked for: the
// game's window-border library is one. Their functions are native functions of the runner with
// the argument and result shapes a definition declares, and are called like any other.
#include <cstddef>

struct BuiltInFunction {
    const char* name;
    void* entry;
};

struct BuiltInLibrary {
    const char* fileName;
    const BuiltInFunction* functions;
    size_t functionCount;
};

// The built-in library a file name stands for (its last part compared with letter case ignored,
// whatever folder it names), or null.
const BuiltInLibrary* BuiltInLibrary_Find(const char* file);
// The entry exported under exactly `name`, or null.
void* BuiltInLibrary_Symbol(const BuiltInLibrary& library, const char* name);
