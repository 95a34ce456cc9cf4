/*
 * Finds a library in a constant table by the last part of the given file name, then a function in
 * it by exact name, and hands back its address as an untyped pointer. The tables are static data,
 * so library pointers stay valid for the whole run and need no freeing.
 */
#include "io/ext/built_in_libraries.h"

#include <cstring>
#include <iterator>

#include "platform/main_window.h"

namespace {

// The window-border library. The window is the runner's own, so its handle (the argument of
// InitBorderControl) is not needed: the functions answer 1 when there is a window to act on, else 0.
double InitBorderControl(double /*windowHandle*/) { return MainWindow_Exists() ? 1.0 : 0.0; }
double RemoveBorder() { return MainWindow_SetBorderless(true) ? 1.0 : 0.0; }
double RestoreBorder() { return MainWindow_SetBorderless(false) ? 1.0 : 0.0; }

template <typename Function>
void* Entry(Function* function)
{
    return reinterpret_cast<void*>(function);
}

const BuiltInFunction kWindowBorderFunctions[] = {
    {"InitBorderControl", Entry(InitBorderControl)},
    {"RemoveBorder", Entry(RemoveBorder)},
    {"RestoreBorder", Entry(RestoreBorder)},
};

const BuiltInLibrary kLibraries[] = {
    {"RemoveBorder.dll", kWindowBorderFunctions, std::size(kWindowBorderFunctions)},
};

bool SameIgnoringAsciiCase(const char* a, const char* b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b)) return false;
    // The loop stops at the shorter name's end, so "RemoveBorder.dl" reaches its terminator while
    // "RemoveBorder.dll" still has an 'l', and the two differ.
    return *a == *b;
}

const char* LastPart(const char* file)
{
    const char* last = file;
    // Both slash kinds separate, so "ext\RemoveBorder.dll" gives "RemoveBorder.dll"; a path ending
    // in a slash gives "", which matches no library.
    for (const char* c = file; *c; ++c)
        if (*c == '/' || *c == '\\') last = c + 1;
    return last;
}

}  // namespace

const BuiltInLibrary* BuiltInLibrary_Find(const char* file)
{
    if (!file) return nullptr;
    const char* name = LastPart(file);
    for (const BuiltInLibrary& library : kLibraries)
        if (SameIgnoringAsciiCase(library.fileName, name)) return &library;
    return nullptr;
}

void* BuiltInLibrary_Symbol(const BuiltInLibrary& library, const char* name)
{
    if (!name) return nullptr;
    for (size_t i = 0; i < library.functionCount; ++i)
        if (std::strcmp(library.functions[i].name, name) == 0) return library.functions[i].entry;
    return nullptr;
}
