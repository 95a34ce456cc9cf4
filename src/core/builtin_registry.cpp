#include "core/builtin_registry.h"
#include "platform/service_slot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"

BuiltinTable g_BuiltinTable;

namespace {

NullFunctionNames g_nullNames;

// The rows by name: an open-addressed table of row indices (-1 empty) holding the first row of each
// name, made at the first look-up and kept up as rows are added. The game resolves hundreds of
// names at load against some 2,400 rows: each was a walk comparing names row by row.
struct NameIndex {
    std::vector<int32_t> slots;
    std::vector<uint64_t> hashes;   // per slot, the hash of its row's name: names are compared only when it matches
    int32_t indexedRows = 0;        // rows 0 .. indexedRows - 1 are in the index
};
NameIndex g_nameIndex;

// The library's hash of the bytes: every start of a game indexes some 2,400 names again.
uint64_t NameHash(const char* name) { return std::hash<std::string_view>{}(name); }

// The slot holding the first row of that name, or the empty slot where it would go.
size_t NameSlot(const char* name, uint64_t hash)
{
    const size_t mask = g_nameIndex.slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const int32_t row = g_nameIndex.slots[i];
        if (row < 0 || (g_nameIndex.hashes[i] == hash && std::strcmp(g_BuiltinTable.rows[row].name, name) == 0))
            return i;
    }
}

// Brings the rows added since into the index, first row of a name kept; at most half full.
void IndexNewRows()
{
    if (g_nameIndex.indexedRows == g_BuiltinTable.count)
        return;
    size_t wanted = 1024;
    while (wanted < 2 * size_t(g_BuiltinTable.count)) wanted *= 2;
    if (wanted != g_nameIndex.slots.size()) {
        g_nameIndex.slots.assign(wanted, -1);
        g_nameIndex.hashes.assign(wanted, 0);
        g_nameIndex.indexedRows = 0;
    }
    for (int32_t row = g_nameIndex.indexedRows; row < g_BuiltinTable.count; ++row) {
        const uint64_t hash = NameHash(g_BuiltinTable.rows[row].name);
        const size_t slot = NameSlot(g_BuiltinTable.rows[row].name, hash);
        if (g_nameIndex.slots[slot] < 0) {
            g_nameIndex.slots[slot] = row;
            g_nameIndex.hashes[slot] = hash;
        }
    }
    g_nameIndex.indexedRows = g_BuiltinTable.count;
}

// The first row of that name, or -1.
int32_t FindRow(const char* name)
{
    IndexNewRows();
    if (g_nameIndex.slots.empty())
        return -1;
    return g_nameIndex.slots[NameSlot(name, NameHash(name))];
}

// Rows the table's first storage holds: more than the runner's registrars fill (some 2,400 rows), so
// the storage never moves while they run. Rows not yet written are zero pages that cost nothing.
constexpr int32_t kFirstStoredRows = 4096;

// Opens the next 500 rows, zero-filled; the storage moves only when it holds no more.
bool Grow()
{
    const int32_t newCapacity = g_BuiltinTable.capacity + kBuiltinTableGrowth;
    if (newCapacity > g_BuiltinTable.stored) {
        const int32_t stored = std::max({newCapacity, kFirstStoredRows, 2 * g_BuiltinTable.stored});
        // The manager zero-fills what a resize adds.
        void* rows = MemResize(g_BuiltinTable.rows, sizeof(BuiltinFunction) * static_cast<size_t>(stored));
        if (rows == nullptr)
            return false;
        g_BuiltinTable.rows = static_cast<BuiltinFunction*>(rows);
        g_BuiltinTable.stored = stored;
        ++g_BuiltinTable.generation;
    }
    g_BuiltinTable.capacity = newCapacity;
    return true;
}

}  // namespace

constinit ServiceSlot<FunctionNameService> FunctionNames{"FunctionNames", g_nullNames};
const ServiceListing g_namesListed{FunctionNames};

void Code_Function_RegisterRows(std::span<const BuiltinRow> rows)
{
    for (const BuiltinRow& row : rows)
        Code_Function_Register(row.name, row.handler, row.argumentCount, row.flags);
}

int32_t Code_Function_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flags)
{
    if (name == nullptr || handler == nullptr) {
        DebugConsole.Output("Built-in function %s refused: no %s\n", name ? name : "(null)", name ? "handler" : "name");
        return kFunctionIdNone;
    }
    const size_t length = strnlen(name, kBuiltinNameCapacity);
    if (length >= static_cast<size_t>(kBuiltinNameCapacity)) {
        DebugConsole.Output("Built-in function name refused: longer than %d characters: %.*s...\n",
                            kBuiltinNameCapacity - 1, kBuiltinNameCapacity - 1, name);
        return kFunctionIdNone;
    }
    if (g_BuiltinTable.count == g_BuiltinTable.capacity && !Grow())
        return kFunctionIdNone;

    BuiltinFunction& row = g_BuiltinTable.rows[g_BuiltinTable.count];
    std::memcpy(row.name, name, length + 1);
    row.handler = handler;
    row.argumentCount = argumentCount;
    row.flags = flags;
    row.inPlace = nullptr;
    return g_BuiltinTable.count++;
}

void Code_Function_GetInfo(int32_t index, const BuiltinFunction*& row, BuiltinHandler& handler, int32_t& argumentCount)
{
    const BuiltinFunction* found = Code_Function_Row(index);
    if (found == nullptr)
        return;
    row = found;
    handler = found->handler;
    argumentCount = found->argumentCount;
}

void Code_Function_ReplaceHandler(const char* name, BuiltinHandler handler)
{
    if (name == nullptr || handler == nullptr)
        return;
    const int32_t row = FindRow(name);
    if (row >= 0) {
        g_BuiltinTable.rows[row].handler = handler;
        g_BuiltinTable.rows[row].inPlace = nullptr;
    }
}

bool Code_Function_IdFromName(const char* name, int32_t& id)
{
    id = kFunctionIdNone;
    if (name == nullptr || name[0] == '\0')
        return false;

    FunctionNameService& names = FunctionNames();
    const int32_t script = names.ScriptFind(name);
    if (script >= 0) {
        id = kFunctionIdScriptBase + script;
        return true;
    }
    const int32_t extension = names.ExtensionFunctionId(name);
    if (extension >= 0) {
        id = kFunctionIdExtensionBase + extension;
        return true;
    }
    if (names.ScriptExecuteByInterpreter() && std::strcmp(name, "script_execute") == 0) {
        id = kFunctionIdScriptExecute;
        return true;
    }
    const int32_t row = FindRow(name);
    if (row < 0)
        return false;
    id = row;
    return true;
}

void Code_Function_FreeAll()
{
    if (RunningCall_Get().builtin != nullptr && RunningCall_Get().builtin >= g_BuiltinTable.rows && RunningCall_Get().builtin < g_BuiltinTable.rows + g_BuiltinTable.capacity)
        RunningCall_Get().builtin = nullptr;
    MemFree(g_BuiltinTable.rows);
    g_nameIndex = NameIndex{};
    const uint32_t generation = g_BuiltinTable.generation;
    g_BuiltinTable = BuiltinTable{};
    g_BuiltinTable.generation = generation + 1;
}

int32_t Code_Function_Count() { return g_BuiltinTable.count; }
int32_t Code_Function_Capacity() { return g_BuiltinTable.capacity; }
