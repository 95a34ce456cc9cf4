/*
 * Holds the rows behind built-in variable ids: registration appends a row with its getter and
 * setter, and look-ups go from name to index or from index to row. A row's index is its id, so the
 * order of registration decides the ids. Rows are not removed singly; the table is emptied as a
 * whole, names included.
 */
#include "core/builtin_variables.h"

#include <cstring>

#include "core/builtin_variables_table.h"
#include "core/console.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kTooManyVariables = "INTERNAL ERROR: Adding too many variables";

}  // namespace

void BuiltinVariable_Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter)
{
    BuiltinVariableTable& table = BuiltinVariableTable_Get();
    if (table.count == kBuiltinVariableCapacity) {
        DebugConsole.Output("%s\n", kTooManyVariables);
        Platform_ShowMessageBox("", kTooManyVariables, MessageBoxKind::Error);
        return;
    }
    BuiltinVariable& row = table.rows[table.count];
    // A null name is replaced before it is stored, because BuiltinVariable_Find hands each row's
    // name straight to strcmp.
    row.name = table.names.Store(name != nullptr ? name : "");
    row.getter = getter;
    row.setter = setter;
    row.canSet = setter != nullptr;
    ++table.count;
}

int32_t BuiltinVariable_Find(const char* name)
{
    BuiltinVariableTable& table = BuiltinVariableTable_Get();
    if (name == nullptr)
        return -1;
    // Scanning upwards makes the earliest row win when a name was registered twice.
    for (int32_t i = 0; i < table.count; ++i) {
        if (std::strcmp(table.rows[i].name, name) == 0)
            return i;
    }
    return -1;
}

const char* BuiltinVariable_NameOf(int32_t index)
{
    BuiltinVariableTable& table = BuiltinVariableTable_Get();
    if (index < 0 || index >= table.count)
        return "<unknown built-in variable>";
    return table.rows[index].name;
}

int32_t BuiltinVariable_Count() { return BuiltinVariableTable_Get().count; }

const BuiltinVariable* BuiltinVariable_Row(int32_t index)
{
    BuiltinVariableTable& table = BuiltinVariableTable_Get();
    return index >= 0 && index < table.count ? &table.rows[index] : nullptr;
}

void BuiltinVariable_FreeAll()
{
    BuiltinVariableTable& table = BuiltinVariableTable_Get();
    // The rows are reset along with the name store, so no row keeps a pointer to a name that has
    // been cleared.
    for (BuiltinVariable& row : table.rows) row = BuiltinVariable{};
    table.names.Clear();
    table.count = 0;
    GlobalVar_FreeDeclared();
}
