/*
 * Keeps the table of built-in functions: registering appends a row, the row's number is the
 * function's id, and names are found through a hash index brought up to date at the next lookup.
 * The row storage can move or be freed, so a pointer to a row holds only while the generation
 * stays the same. Code that frees the rows first clears the running call's pointer into them. A
 * name registered twice keeps both rows, but lookup by name reaches the first.
 */
#include "core/builtin_registry.h"
#include "platform/service_slot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "core/console.h"
#include "core/core_process.h"
#include "core/memory_manager.h"

// The number comes from a counter of the whole process, so a new table does not repeat the
// generation of an earlier one.
BuiltinTable::BuiltinTable() : generation(++CoreProcess_Get().builtinGeneration) {}

BuiltinTable::~BuiltinTable()
{
    // The running call may point at a row of this table. The range test leaves a pointer into any
    // other storage alone.
    RunningCall& call = RunningCall_Get();
    if (call.builtin != nullptr && call.builtin >= rows && call.builtin < rows + capacity)
        call.builtin = nullptr;
    MemFree(rows);
    // A row found in this table must not be taken for one of the next: callers that keep rows
    // compare the process's last generation.
    ++CoreProcess_Get().builtinGeneration;
}

namespace {

NullFunctionNames g_nullNames;

// The library's hash of the bytes: every start of a game indexes some 2,400 names again.
uint64_t NameHash(const char* name) { return std::hash<std::string_view>{}(name); }

// The slot holding the first row of that name, or the empty slot where it would go.
size_t NameSlot(const BuiltinTable& table, const char* name, uint64_t hash)
{
    // The slot count is a power of two, so the mask replaces a modulo. Probing steps to the next
    // slot and wraps round; it ends because at least half of the slots are empty. The hashes are
    // compared first to spare most string comparisons.
    const size_t mask = table.names.slots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        const int32_t row = table.names.slots[i];
        if (row < 0 || (table.names.hashes[i] == hash && std::strcmp(table.rows[row].name, name) == 0))
            return i;
    }
}

// Brings the rows added since into the index, first row of a name kept; at most half full.
void IndexNewRows(BuiltinTable& table)
{
    if (table.names.indexedRows == table.count)
        return;
    // Doubles from 1024 until it is at least twice the row count: 2400 rows get 8192 slots, as
    // 4096 is less than 4800.
    size_t wanted = 1024;
    while (wanted < 2 * size_t(table.count)) wanted *= 2;
    // A name's slot depends on the table size, so a new size means indexing again from row 0.
    if (wanted != table.names.slots.size()) {
        table.names.slots.assign(wanted, -1);
        table.names.hashes.assign(wanted, 0);
        table.names.indexedRows = 0;
    }
    for (int32_t row = table.names.indexedRows; row < table.count; ++row) {
        const uint64_t hash = NameHash(table.rows[row].name);
        const size_t slot = NameSlot(table, table.rows[row].name, hash);
        // A slot already taken holds an earlier row of the same name. The later row can then be
        // reached by its id only.
        if (table.names.slots[slot] < 0) {
            table.names.slots[slot] = row;
            table.names.hashes[slot] = hash;
        }
    }
    table.names.indexedRows = table.count;
}

// The first row of that name, or -1.
int32_t FindRow(BuiltinTable& table, const char* name)
{
    IndexNewRows(table);
    // NameSlot needs at least one slot to probe, and an index not yet built has none.
    if (table.names.slots.empty())
        return -1;
    return table.names.slots[NameSlot(table, name, NameHash(name))];
}

// Rows the table's first storage holds: more than the runner's registrars fill (some 2,400 rows), so
// the storage never moves while they run. Rows not yet written are zero pages that cost nothing.
constexpr int32_t kFirstStoredRows = 4096;

// Opens the next 500 rows, zero-filled; the storage moves only when it holds no more.
bool Grow(BuiltinTable& table)
{
    // Capacity and storage grow apart: the first call opens 500 rows in storage for 4096. Going
    // from 4000 to 4500 exceeds that, and the storage doubles to 8192.
    const int32_t newCapacity = table.capacity + kBuiltinTableGrowth;
    if (newCapacity > table.stored) {
        const int32_t stored = std::max({newCapacity, kFirstStoredRows, 2 * table.stored});
        // The manager zero-fills what a resize adds.
        void* rows = MemResize(table.rows, sizeof(BuiltinFunction) * static_cast<size_t>(stored));
        if (rows == nullptr)
            return false;
        table.rows = static_cast<BuiltinFunction*>(rows);
        table.stored = stored;
        // The rows may lie elsewhere now, so callers that keep row pointers must look them up
        // again.
        table.generation = ++CoreProcess_Get().builtinGeneration;
    }
    table.capacity = newCapacity;
    return true;
}

}  // namespace

constinit ServiceSlot<FunctionNameService> FunctionNames{"FunctionNames", g_nullNames};
const ServiceListing g_namesListed{FunctionNames};

void Code_Function_RegisterRows(std::span<const BuiltinRow> rows)
{
    BuiltinTable& table = BuiltinTable_Get();
    for (const BuiltinRow& row : rows) {
        // A row's own marks hold for its own registration only, after which the surrounding
        // setting returns. A row with neither mark takes that setting, and with both marks
        // needsInstance wins because it is tested last.
        const bool marking = table.registeringInstanceRows;
        if (row.takesAnyObject) table.registeringInstanceRows = false;
        if (row.needsInstance) table.registeringInstanceRows = true;
        Code_Function_Register(row.name, row.handler, row.argumentCount, row.flags, row.reach);
        table.registeringInstanceRows = marking;
    }
}

// The old setting is saved and put back at the end, so that scopes can nest.
BuiltinInstanceRowsScope::BuiltinInstanceRowsScope() : m_saved(BuiltinTable_Get().registeringInstanceRows)
{
    BuiltinTable_Get().registeringInstanceRows = true;
}

BuiltinInstanceRowsScope::~BuiltinInstanceRowsScope() { BuiltinTable_Get().registeringInstanceRows = m_saved; }

int32_t Code_Function_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flags,
                               BuiltinReach reach)
{
    if (name == nullptr || handler == nullptr) {
        DebugConsole.Output("Built-in function %s refused: no %s\n", name ? name : "(null)", name ? "handler" : "name");
        return kFunctionIdNone;
    }
    const size_t length = strnlen(name, kBuiltinNameCapacity);
    // A name of exactly the capacity is refused too, as its terminating zero would not fit in the
    // row.
    if (length >= static_cast<size_t>(kBuiltinNameCapacity)) {
        DebugConsole.Output("Built-in function name refused: longer than %d characters: %.*s...\n",
                            kBuiltinNameCapacity - 1, kBuiltinNameCapacity - 1, name);
        return kFunctionIdNone;
    }
    BuiltinTable& table = BuiltinTable_Get();
    if (table.count == table.capacity && !Grow(table))
        return kFunctionIdNone;

    BuiltinFunction& row = table.rows[table.count];
    std::memcpy(row.name, name, length + 1);
    row.handler = handler;
    row.argumentCount = argumentCount;
    row.flags = flags;
    row.runsNoScript = reach == BuiltinReach::RunsNoScript;
    row.needsInstance = table.registeringInstanceRows;
    if (row.needsInstance) table.instanceHandlers.insert(handler);
    row.inPlace = nullptr;
    row.quick = nullptr;
    row.quickReal = nullptr;
    return table.count++;
}

void Code_Function_GetInfo(int32_t index, const BuiltinFunction*& row, BuiltinHandler& handler, int32_t& argumentCount)
{
    const BuiltinFunction* found = Code_Function_Row(index);
    // An unknown index leaves all three outputs as they were, so the caller sets them beforehand.
    if (found == nullptr)
        return;
    row = found;
    handler = found->handler;
    argumentCount = found->argumentCount;
}

void Code_Function_ReplaceHandler(const char* name, BuiltinHandler handler, BuiltinReach reach)
{
    if (name == nullptr || handler == nullptr)
        return;
    BuiltinTable& table = BuiltinTable_Get();
    const int32_t row = FindRow(table, name);
    // Changes the first row of that name only; an unknown name is ignored without a message.
    if (row >= 0) {
        table.rows[row].handler = handler;
        // Registration left these three null, so anything in them was set for the handler now
        // replaced and must not stay beside the new one.
        table.rows[row].inPlace = nullptr;
        table.rows[row].quick = nullptr;
        table.rows[row].quickReal = nullptr;
        table.rows[row].runsNoScript = reach == BuiltinReach::RunsNoScript;
        // The old handler stays in the set, since another row may still use it.
        if (table.rows[row].needsInstance) table.instanceHandlers.insert(handler);
    }
}

bool Code_Function_IsInstanceHandler(BuiltinHandler handler)
{
    return BuiltinTable_Get().instanceHandlers.contains(handler);
}

bool Code_Function_IdFromName(const char* name, int32_t& id)
{
    // Set first, so that every false answer leaves the id at none.
    id = kFunctionIdNone;
    if (name == nullptr || name[0] == '\0')
        return false;

    FunctionNameService& names = FunctionNames();
    // The order decides who owns a name: a script hides an extension function, and both hide a
    // built-in row. Scripts and extension functions are offset by their own base, while a
    // built-in's id is its bare row number.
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
    const int32_t row = FindRow(BuiltinTable_Get(), name);
    if (row < 0)
        return false;
    id = row;
    return true;
}

void Code_Function_FreeAll()
{
    BuiltinTable& table = BuiltinTable_Get();
    RunningCall& call = RunningCall_Get();
    if (call.builtin != nullptr && call.builtin >= table.rows && call.builtin < table.rows + table.capacity)
        call.builtin = nullptr;
    MemFree(table.rows);
    // With the counts back at zero the table can be filled again, and ids start from 0.
    table.rows = nullptr;
    table.count = 0;
    table.capacity = 0;
    table.stored = 0;
    // The index stores row numbers, so it has to go with the rows; a kept one would lead lookups
    // into freed storage.
    table.names = BuiltinNameIndex{};
    table.instanceHandlers.clear();
    table.generation = ++CoreProcess_Get().builtinGeneration;
}

int32_t Code_Function_Count() { return BuiltinTable_Get().count; }
int32_t Code_Function_Capacity() { return BuiltinTable_Get().capacity; }
