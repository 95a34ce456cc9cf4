#pragma once
// The table of external functions: native functions of shared libraries that scripts and extension
// packages call by id. A definition names a library file and an exported function, declares each
// argument as a real or a string and the result as a real or a string, and answers the function's
// index in the table. Records are never removed, so an id stays valid; freeing a library only
// takes the module away from the records defined from it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/pass_slot.h"

struct ScriptValue;

constexpr int32_t kExternalMaxArguments = 16;
// Above this many arguments every argument must be a real.
constexpr int32_t kExternalMaxMixedArguments = 4;

// Defines `name` of library `file` with `argumentCount` arguments (stringArguments[i] true for a
// string argument; may be null when there are none) and a real or string result. The convention
// is accepted and not used: the exported name that is found decides. Answers the new id, or -1
// with a line on DebugConsole when the arguments are out of range, the library is refused or
// cannot be loaded, or it exports no such function. A name containing "RegisterCallbacks" is
// called once, right after it is defined, with the runner's entry points (extension_callbacks.h),
// also while the command line turned external calls off.
int32_t DLL_Define(const char* file, const char* name, int32_t convention, int32_t argumentCount,
                   const bool* stringArguments, bool resultIsString);

// Calls function `id` with the arguments; the result is always written: real 0 for an id out of
// range, an argument count that differs from the definition, a freed library or while the
// command line turned external calls off.
void DLL_Call(int32_t id, int32_t argumentCount, const ScriptValue* arguments, ScriptValue& result);

// Takes the module away from every record defined from exactly this path and unloads it once.
void DLL_Free(const char* path);

int32_t DLL_Count();

// Unloads every library and empties the table (the end of a pass).
void ExternalFunctions_UnloadAll();

struct DllFunction;
// The functions a pass defined and the libraries it opened (io/io_pass.h).
struct ExternalFunctionState {
    ExternalFunctionState();
    ExternalFunctionState(const ExternalFunctionState&) = delete;
    ExternalFunctionState& operator=(const ExternalFunctionState&) = delete;
    ~ExternalFunctionState();

    std::vector<std::unique_ptr<DllFunction>> functions;
    // One entry per time the loader opened a library; each is closed once.
    std::vector<void*> openedLibraries;
};
extern constinit PassSlot<ExternalFunctionState> ExternalFunctionsPass;
