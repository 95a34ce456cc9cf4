#pragma once
// The built-in function table: one row per script-callable function of the runner, appended by the
// registrars at start-up in a fixed order, so a built-in's id (its row index) is the same in every
// pass. Scripts and extension functions share the id space, so one lookup by name serves every
// kind of callable.
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "core/current_builtin.h"
#include "core/pass_slot.h"
#include "platform/service_slot.h"

// Function ids.
constexpr int32_t kFunctionIdNone = -1;
constexpr int32_t kFunctionIdScriptBase = 100000;      // + script number
constexpr int32_t kFunctionIdScriptExecute = 499999;   // "script_execute" run by the interpreter itself
constexpr int32_t kFunctionIdExtensionBase = 500000;   // + extension function id

// The table grows by this many rows whenever it is full.
constexpr int32_t kBuiltinTableGrowth = 500;
// A name must leave room for its terminating zero in the row.
constexpr int32_t kBuiltinNameCapacity = static_cast<int32_t>(sizeof(BuiltinFunction::name));

// Appends one row and answers its id. A null handler, or a null name or one of 64 characters or
// more (it would not fit the row with its zero), is refused with a line on DebugConsole and the
// answer -1; no row is added. The flag byte is only kept in the row.
// `reach` is the row's BuiltinFunction::runsNoScript mark.
enum class BuiltinReach : uint8_t { MayRunScript, RunsNoScript };
int32_t Code_Function_Register(const char* name, BuiltinHandler handler, int32_t argumentCount, uint8_t flags = 0,
                               BuiltinReach reach = BuiltinReach::MayRunScript);

// One built-in as a registrar lists it in its table.
struct BuiltinRow {
    const char* name;
    BuiltinHandler handler;
    int32_t argumentCount;
    uint8_t flags = 0;
    BuiltinReach reach = BuiltinReach::MayRunScript;
    // Set on a row that gets its self and other as they are even inside a BuiltinInstanceRowsScope.
    bool takesAnyObject = false;
    // Set on a row that acts on its self as an instance in a family that otherwise takes any object:
    // marked as the rows registered inside a BuiltinInstanceRowsScope are.
    bool needsInstance = false;
};
// The row of a built-in whose handler runs no script code (BuiltinFunction::runsNoScript): only
// for a handler read through, with everything it calls, that can vouch for it.
constexpr BuiltinRow RunsNoScript(const char* name, BuiltinHandler handler, int32_t argumentCount)
{
    return BuiltinRow{name, handler, argumentCount, 0, BuiltinReach::RunsNoScript};
}

// The row of a built-in of an instance family that hands its self on to script code (which runs
// for any object) rather than acting on it.
constexpr BuiltinRow TakesAnyObject(const char* name, BuiltinHandler handler, int32_t argumentCount)
{
    return BuiltinRow{name, handler, argumentCount, 0, BuiltinReach::MayRunScript, true};
}

// The row of a built-in that acts on its self as an instance in a family whose other rows take any
// object.
constexpr BuiltinRow NeedsInstance(const char* name, BuiltinHandler handler, int32_t argumentCount)
{
    return BuiltinRow{name, handler, argumentCount, 0, BuiltinReach::MayRunScript, false, true};
}

// Declares or defines the handler Builtin_<name> of a row.
#define GS_BUILTIN_HANDLER(name)                                                                        \
    void Builtin_##name([[maybe_unused]] ScriptValue& result, [[maybe_unused]] CInstance* self,         \
                        [[maybe_unused]] CInstance* other, [[maybe_unused]] int32_t argc,                \
                        [[maybe_unused]] ScriptValue* args)

// Marks every row registered while it lives as acting on its self as an instance
// (BuiltinFunction::needsInstance): a registrar of such a family registers inside one.
class BuiltinInstanceRowsScope {
public:
    BuiltinInstanceRowsScope();
    ~BuiltinInstanceRowsScope();
    BuiltinInstanceRowsScope(const BuiltinInstanceRowsScope&) = delete;
    BuiltinInstanceRowsScope& operator=(const BuiltinInstanceRowsScope&) = delete;

private:
    bool m_saved;
};

// Registers the rows in table order, each through Code_Function_Register.
void Code_Function_RegisterRows(std::span<const BuiltinRow> rows);

// For an index from 0 to count - 1 writes the row, its handler and its argument count; for any
// other index writes nothing (callers initialise the outputs).
void Code_Function_GetInfo(int32_t index, const BuiltinFunction*& row, BuiltinHandler& handler,
                           int32_t& argumentCount);

// Gives the first row of that name the new handler, without the old one's in-place form, and with
// `reach` as its mark (the old handler's vouches for nothing of the new one's); nothing when no
// row has the name or the handler is null.
void Code_Function_ReplaceHandler(const char* name, BuiltinHandler handler,
                                  BuiltinReach reach = BuiltinReach::MayRunScript);

// The function id of a name, first match wins: a script of that name, an extension function, in a
// bytecode build "script_execute", then the first row of that name. False and -1 for a null or
// empty name or one that nothing has. Prints nothing.
bool Code_Function_IdFromName(const char* name, int32_t& id);

// Frees the table; count and capacity become 0 (an empty table) under a new generation. The running
// built-in is cleared when it named a row. The registrars fill the table once per pass of the
// restart loop, at start-up, and the end of the pass frees it.
void Code_Function_FreeAll();

// Whether the handler is that of a row marked BuiltinFunction::needsInstance.
bool Code_Function_IsInstanceHandler(BuiltinHandler handler);

int32_t Code_Function_Count();
int32_t Code_Function_Capacity();

// Who answers the name lookups that the registry does not own. Without it there are no scripts,
// no extensions, and "script_execute" is the registered built-in.
class FunctionNameService {
public:
    virtual ~FunctionNameService() = default;
    // The script number of a name, or -1.
    virtual int32_t ScriptFind(const char* name) = 0;
    // The extension function id of a name, or -1.
    virtual int32_t ExtensionFunctionId(const char* name) = 0;
    // True in a runner whose scripts run as bytecode: "script_execute" is then the interpreter's own.
    virtual bool ScriptExecuteByInterpreter() = 0;
};
class NullFunctionNames : public FunctionNameService {
public:
    int32_t ScriptFind(const char*) override { return -1; }
    int32_t ExtensionFunctionId(const char*) override { return -1; }
    bool ScriptExecuteByInterpreter() override { return false; }
};
// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<FunctionNameService> FunctionNames;

// The rows by name: an open-addressed table of row indices (-1 empty) holding the first row of each
// name, made at the first look-up and kept up as rows are added. The game resolves hundreds of
// names at load against some 2,400 rows: each was a walk comparing names row by row.
struct BuiltinNameIndex {
    std::vector<int32_t> slots;
    std::vector<uint64_t> hashes;   // per slot, the hash of its row's name: names are compared only when it matches
    int32_t indexedRows = 0;        // rows 0 .. indexedRows - 1 are in the index
};

// The table's rows: `count` in use of `capacity` opened, in storage for `stored` rows (all zero
// past the count). `generation` changes whenever the storage moves, the table is freed or a new
// pass makes a new table, and never goes back to a value any table of the process had
// (CoreProcess::builtinGeneration counts them): a row found at one generation lies at the same
// address, with the same name and argument count and a handler, for as long as the generation
// stays (its handler may be replaced by another; rows added meanwhile leave it alone). The first
// is 1, so 0 can stand for "no row found". The process's count moves on when a table goes too, so
// while it equals a table's generation that table is the one in use. The core pass owns the table: the registrars fill it
// at each game start.
struct BuiltinTable {
    BuiltinFunction* rows = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    int32_t stored = 0;
    uint32_t generation;
    BuiltinNameIndex names;
    // While set, the rows registered are marked BuiltinFunction::needsInstance.
    bool registeringInstanceRows = false;
    // The handlers of the marked rows, for calls that reach a handler without its row (a built-in
    // taken as a function value).
    std::unordered_set<BuiltinHandler> instanceHandlers;

    BuiltinTable();
    ~BuiltinTable();
    BuiltinTable(const BuiltinTable&) = delete;
    BuiltinTable& operator=(const BuiltinTable&) = delete;
};
extern constinit PassSlot<BuiltinTable> BuiltinTablePass;
inline BuiltinTable& BuiltinTable_Get() { return BuiltinTablePass.Get(); }

// The row of a built-in id, or null for any id outside the table. One compare and one index: the
// call path runs it for every call.
inline const BuiltinFunction* Code_Function_Row(int32_t id)
{
    const BuiltinTable& table = BuiltinTable_Get();
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(table.count) ? &table.rows[id] : nullptr;
}
