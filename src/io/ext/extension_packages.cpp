/*
 * Turns the package records of the game data into a table of packages, files and functions, then
 * binds function ids to native calls. Extension_Load comes first, Extension_Prepare next, and
 * calls by id after that, all sharing one ExtensionState. Loading follows offsets from package to
 * file to function through a single RecordReader, which remembers the first damage so that the
 * loops can stop. Preparation fills two tables indexed by function id, one telling how to call and
 * one holding the external function's id, and Extension_Call needs nothing else.
 */
#include "io/ext/extension_packages.h"

#include <algorithm>
#include <cstdio>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/random.h"
#include "core/value.h"
#include "io/ext/external_functions.h"
#include "script/script_table.h"

namespace {

// A bound function's kinds in the call table.
constexpr int32_t kCallLibrary = 0;
constexpr int32_t kCallNothing = 2;

// The convention a function of this kind is defined with.
constexpr int32_t kFunctionKindCdecl = 12;

// Function ids index tables sized by the highest id: a container may not ask for more.
constexpr int32_t kExtensionMaxFunctionId = 1 << 20;

constexpr const char* kIgnoredPackage = "QumoGames";

ExtensionState& Extensions() { return ExtensionsPass.Get(); }

// Reads the records of the chunk; every read is checked against the container.
class RecordReader {
public:
    explicit RecordReader(const ByteSpan& data) : m_data(data) {}

    uint32_t Word(size_t at)
    {
        uint32_t word = 0;
        if (!m_data.ReadU32(at, word)) Fail("a record lies outside the container");
        return word;
    }
    int32_t Int(size_t at) { return static_cast<int32_t>(Word(at)); }
    // The text whose offset is stored at `at`; "" for offset 0.
    std::string Text(size_t at)
    {
        // A read outside the container also gives 0, so it ends as an empty text with the damage
        // already recorded.
        const uint32_t offset = Word(at);
        if (offset == 0) return {};
        const char* text = m_data.TextAt(offset);
        if (!text) Fail("a text lies outside the container");
        return text ? text : "";
    }
    // A count at `at` whose words follow it inside the container; 0 when they do not.
    uint32_t Count(size_t at)
    {
        const uint32_t count = Word(at);
        // A count of 3 at offset 100 needs bytes 104 to 115 inside the container. Callers size
        // vectors by the result, so this check also limits how much they allocate.
        if (!m_data.Contains(at + 4, size_t(count) * 4)) {
            Fail("a list is longer than the container");
            return 0;
        }
        return count;
    }
    void Fail(const char* what)
    {
        // Keeps the first failure, as later ones may just follow from it. Reading goes on with
        // zeros and empty texts until a loop asks Damage().
        if (!m_damage) m_damage = what;
    }
    const char* Damage() const { return m_damage; }

private:
    ByteSpan m_data;
    const char* m_damage = nullptr;
};

void ReadFunction(RecordReader& in, size_t at, CExtensionFunction& function)
{
    function.name = in.Text(at);
    function.id = in.Int(at + 4);
    // Extension_Prepare sizes its tables by the highest id and uses ids as indexes, so a negative
    // or huge one must be reported here.
    if (function.id < 0 || function.id > kExtensionMaxFunctionId) in.Fail("a function id is out of range");
    function.kind = in.Int(at + 8);
    function.returnType = in.Int(at + 12);
    function.externalName = in.Text(at + 16);
    function.argumentCount = in.Int(at + 20);
    // A function taking any number of arguments (count -1) lists no argument types.
    const uint32_t types = function.argumentCount > 0 ? in.Count(at + 20) : 0;
    // Types beyond the 16 slots are dropped while argumentCount keeps its full value, so
    // DLL_Define still sees a count of 20 as 20 and refuses it.
    for (uint32_t i = 0; i < types && i < uint32_t(kExtensionTypeSlots); ++i)
        function.SetArgumentType(int32_t(i), in.Int(at + 24 + 4 * size_t(i)));
}

void ReadFile(RecordReader& in, size_t at, CExtensionFile& file)
{
    file.fileName = in.Text(at);
    file.finalFunction = in.Text(at + 4);
    file.initFunction = in.Text(at + 8);
    file.kind = in.Int(at + 12);
    const uint32_t count = in.Count(at + 16);
    file.functions.resize(count);
    for (uint32_t i = 0; i < count && !in.Damage(); ++i) {
        const uint32_t offset = in.Word(at + 20 + 4 * size_t(i));
        // A zero offset leaves the slot default-built, with no name, so the functions after it
        // keep their positions.
        if (offset != 0) ReadFunction(in, offset, file.functions[i]);
    }
}

std::unique_ptr<CExtensionPackage> ReadPackage(RecordReader& in, size_t at)
{
    auto package = std::make_unique<CExtensionPackage>();
    // Every package draws its placeholder name, kept when the record names none.
    package->name = "temp" + std::to_string(Random_Int(999));
    if (in.Word(at) != 0) package->name = in.Text(at);
    package->folder = in.Text(at + 4);
    package->options = in.Text(at + 8);
    const uint32_t count = in.Count(at + 12);
    package->files.resize(count);
    for (uint32_t j = 0; j < count && !in.Damage(); ++j) {
        const uint32_t offset = in.Word(at + 16 + 4 * size_t(j));
        if (offset != 0) ReadFile(in, offset, package->files[j]);
    }
    return package;
}

// Writes the id's slot in both tables. Files that are neither library nor unbound keep the
// defaults from Extension_Prepare, external id -1 with the library kind, so calling their
// functions reaches DLL_Call, which answers real 0 for that id.
void BindFunction(const CExtensionFile& file, const CExtensionFunction& function)
{
    const size_t slot = size_t(function.id);
    if (file.kind == kExtensionFileUnbound) {
        Extensions().callKinds[slot] = kCallNothing;
        return;
    }
    if (file.kind != kExtensionFileLibrary) return;
    bool strings[kExtensionTypeSlots] = {};
    // Covers all 16 slots whatever the argument count; DLL_Define rejects a count that is negative
    // or above its limit before it reads this array.
    for (int32_t i = 0; i < kExtensionTypeSlots; ++i) strings[i] = function.ArgumentType(i) == kExtensionTypeString;
    const int32_t convention = function.kind == kFunctionKindCdecl ? 0 : 1;
    // A function that cannot be defined is silent here; its calls give real 0.
    Extensions().dllIds[slot] = DLL_Define(file.fileName.c_str(), function.externalName.c_str(), convention,
                                           function.argumentCount, strings,
                                           function.returnType == kExtensionTypeString);
    Extensions().callKinds[slot] = kCallLibrary;
}

// The initialisation or finalisation walk.
bool CallFileFunctions(std::string CExtensionFile::*which, const char* missingMessage)
{
    for (const auto& package : Extensions().packages) {
        if (!package) continue;
        for (const CExtensionFile& file : package->files) {
            const std::string& name = file.*which;
            if (name.empty()) continue;
            // A fresh instance serves as both self and other for one script and is destroyed at
            // the end of the round, so nothing stored on it reaches the next file's script.
            CInstance self(0.0f, 0.0f, 0, 0);
            ScriptValue result = ScriptValue::MakeReal(0.0);
            bool ran = true;
            const int32_t script = Script_Find(name.c_str());
            if (script >= 0) {
                ran = Script_Run(script, &self, &self, 0, &result, nullptr);
                if (!ran) Error_Show(Error_LastText().c_str(), true);
            } else if (const CExtensionFunction* function = package->FindFunction(name.c_str())) {
                // No arguments are passed, and DLL_Call compares counts: a library function
                // defined with one or more is not run, and the walk simply goes on.
                Extension_Call(function->id, 0, nullptr, result);
            } else {
                char message[1024];
                std::snprintf(message, sizeof message, missingMessage, name.c_str());
                Error_Show(message, true);
                ran = false;
            }
            // Released before the early return, so a result the script left behind is let go on
            // the failing path too.
            result.Release();
            if (!ran) return false;
        }
    }
    return true;
}

}  // namespace

int32_t CExtensionFunction::ArgumentType(int32_t index) const
{
    return index >= 0 && index < kExtensionTypeSlots ? argumentTypes[index] : kExtensionTypeReal;
}

void CExtensionFunction::SetArgumentType(int32_t index, int32_t type)
{
    if (index >= 0 && index < kExtensionTypeSlots) argumentTypes[index] = type;
}

const CExtensionFunction* CExtensionPackage::FindFunction(const char* name) const
{
    if (!name) return nullptr;
    for (const CExtensionFile& file : files)
        for (const CExtensionFunction& function : file.functions)
            if (!function.name.empty() && function.name == name) return &function;
    return nullptr;
}

bool Extension_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize, const char*& damage)
{
    // Drops the packages and id tables of an earlier load, so Extension_Prepare has to run again
    // after each load.
    Extensions() = ExtensionState{};
    RecordReader in(gameData);
    damage = nullptr;
    // This span starts at the container's start, so offsets keep their meaning, but ends with the
    // chunk. For a chunk at 1000 of 200 bytes it ends at 1200: 49 package offsets fit after the
    // count, 50 do not. A chunk running past the container gives size 0, and the read below fails.
    const ByteSpan payload{gameData.data, payloadOffset + payloadSize <= gameData.size ? payloadOffset + payloadSize : 0};
    uint32_t count = 0;
    if (!payload.ReadU32(payloadOffset, count) || !payload.Contains(payloadOffset + 4, size_t(count) * 4)) {
        damage = "the package list is longer than its chunk";
        return false;
    }
    Extensions().packages.resize(count);
    for (uint32_t i = 0; i < count && !in.Damage(); ++i) {
        const uint32_t offset = in.Word(payloadOffset + 4 + 4 * size_t(i));
        if (offset != 0) Extensions().packages[i] = ReadPackage(in, offset);
    }
    damage = in.Damage();
    return damage == nullptr;
}

bool Extension_Prepare()
{
    // Must come before the tables are sized and bound, so that these packages add no ids. The slot
    // becomes null instead of being erased, which is why the other walks test for null.
    for (auto& package : Extensions().packages)
        if (package && package->name == kIgnoredPackage) package.reset();
    int32_t highest = 0;
    for (const auto& package : Extensions().packages) {
        if (!package) continue;
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& function : file.functions) highest = std::max(highest, function.id);
    }
    Extensions().highestId = highest;
    // Ids run up to and including the highest, so 7 needs 8 slots. An id no function uses keeps -1
    // and gives real 0 when called; with no functions at all there is still slot 0.
    Extensions().dllIds.assign(size_t(highest) + 1, -1);
    Extensions().callKinds.assign(size_t(highest) + 1, kCallLibrary);
    for (const auto& package : Extensions().packages) {
        if (!package) continue;
        for (const CExtensionFile& file : package->files)
            for (const CExtensionFunction& function : file.functions) BindFunction(file, function);
    }
    return true;
}

int32_t Extension_FindFunction(const char* name)
{
    for (const auto& package : Extensions().packages) {
        if (!package) continue;
        if (const CExtensionFunction* function = package->FindFunction(name)) return function->id;
    }
    return -1;
}

bool Extension_Call(int32_t id, int32_t argumentCount, ScriptValue* arguments, ScriptValue& result)
{
    // The size test matters before Extension_Prepare has run: highestId is then 0 and would let id
    // 0 through to an empty table.
    if (id < 0 || id > Extensions().highestId || size_t(id) >= Extensions().callKinds.size()) return false;
    switch (Extensions().callKinds[size_t(id)]) {
    case kCallLibrary:
        DLL_Call(Extensions().dllIds[size_t(id)], argumentCount, arguments, result);
        return true;
    case kCallNothing:
        return true;
    default:
        return false;
    }
}

bool Extension_CallInitFunctions()
{
    return CallFileFunctions(&CExtensionFile::initFunction, "Could not locate initialization function %s");
}

bool Extension_CallFinalFunctions()
{
    return CallFileFunctions(&CExtensionFile::finalFunction, "Could not locate finalization function %s");
}

const std::vector<std::unique_ptr<CExtensionPackage>>& Extension_Packages() { return Extensions().packages; }

int32_t Extension_HighestFunctionId() { return Extensions().highestId; }

