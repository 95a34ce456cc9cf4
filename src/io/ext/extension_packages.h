#pragma once
// Extension packages: named groups of files whose functions scripts call like built-ins. They
// arrive in the container's EXTN chunk; preparation binds every function of a library file to an
// external function (external_functions.h), so both share one id space. Name lookups give an
// extension function the call id 500000 + its function id, and calls above 500000 come here.
// Each file may name an initialisation function, run when the game starts, and a finalisation
// function, run when it ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/byte_span.h"
#include "core/pass_slot.h"

struct ScriptValue;

// File kinds.
constexpr int32_t kExtensionFileLibrary = 1;
constexpr int32_t kExtensionFileUnbound = 4;   // a kind with no native binding here: calls do nothing

// Argument and result types.
constexpr int32_t kExtensionTypeString = 1;
constexpr int32_t kExtensionTypeReal = 2;

constexpr int32_t kExtensionTypeSlots = 16;

struct CExtensionFunction {
    std::string name;
    std::string externalName;
    int32_t kind = 0;
    int32_t id = 0;
    int32_t argumentCount = -1;
    int32_t returnType = kExtensionTypeReal;
    int32_t argumentTypes[kExtensionTypeSlots] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

    // A type past the stored slots reads as real; writing one is ignored.
    int32_t ArgumentType(int32_t index) const;
    void SetArgumentType(int32_t index, int32_t type);
};

struct CExtensionFile {
    std::string fileName;
    int32_t kind = 0;
    std::string initFunction;
    std::string finalFunction;
    std::vector<CExtensionFunction> functions;
};

struct CExtensionPackage {
    std::string name;
    std::string folder;    // the two further texts of the record, kept and not used
    std::string options;
    std::vector<CExtensionFile> files;

    // The first function of that name over the files in order (exact, case-sensitive; an unnamed
    // function never matches), or null.
    const CExtensionFunction* FindFunction(const char* name) const;
};

// Builds the package table from the EXTN chunk (offsets count from the container's start). Each
// package record draws one number from the random generator for its placeholder name. False, with
// what is wrong in `damage`, when a record lies outside the container; the table then holds what
// was read before.
bool Extension_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize, const char*& damage);

// Removes the packages named "QumoGames", sizes the id tables and
// binds every function of a library file to an external function. True.
bool Extension_Prepare();

// The function id of the first package having a function of that name, or -1.
int32_t Extension_FindFunction(const char* name);

// Calls extension function `id`: a bound function through its external function, a function of a
// file kind without binding leaves the result as it is. False (not handled) for an id out of range
// or a function whose kind is neither.
bool Extension_Call(int32_t id, int32_t argumentCount, ScriptValue* arguments, ScriptValue& result);

// Runs every file's initialisation (or finalisation) function in package and file order: a script
// of that name when there is one, else the function of that name in the same package. A failing
// script or a missing function is shown as an error that aborts the game, and the walk stops there
// with false.
bool Extension_CallInitFunctions();
bool Extension_CallFinalFunctions();

// The package table, for inspection; empty slots are null.
const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages();
int32_t Extension_HighestFunctionId();

// The packages and id tables of a pass (io/io_pass.h).
struct ExtensionState {
    std::vector<std::unique_ptr<CExtensionPackage>> packages;
    int32_t highestId = 0;
    // Indexed by function id, 0 to the highest id.
    std::vector<int32_t> dllIds;
    std::vector<int32_t> callKinds;
};
extern constinit PassSlot<ExtensionState> ExtensionsPass;
