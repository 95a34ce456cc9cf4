#include "core/builtin_variables.h"

#include <cstring>

#include "core/builtin_variables_table.h"
#include "core/console.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/name_store.h"
#include "platform/message_box.h"

BuiltinVariableTable g_BuiltinVariables;

namespace {

constexpr const char* kTooManyVariables = "INTERNAL ERROR: Adding too many variables";

// The rows' names: some 250 made at every start of a game.
constinit NameStore g_names;

}  // namespace

void BuiltinVariable_Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter)
{
    if (g_BuiltinVariables.count == kBuiltinVariableCapacity) {
        DebugConsole.Output("%s\n", kTooManyVariables);
        Platform_ShowMessageBox("", kTooManyVariables, MessageBoxKind::Error);
        return;
    }
    BuiltinVariable& row = g_BuiltinVariables.rows[g_BuiltinVariables.count];
    row.name = g_names.Store(name != nullptr ? name : "");
    row.getter = getter;
    row.setter = setter;
    row.canSet = setter != nullptr;
    ++g_BuiltinVariables.count;
}

int32_t BuiltinVariable_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (int32_t i = 0; i < g_BuiltinVariables.count; ++i) {
        if (std::strcmp(g_BuiltinVariables.rows[i].name, name) == 0)
            return i;
    }
    return -1;
}

const char* BuiltinVariable_NameOf(int32_t index)
{
    if (index < 0 || index >= g_BuiltinVariables.count)
        return "<unknown built-in variable>";
    return g_BuiltinVariables.rows[index].name;
}

int32_t BuiltinVariable_Count() { return g_BuiltinVariables.count; }

const BuiltinVariable* BuiltinVariable_Row(int32_t index)
{
    return index >= 0 && index < g_BuiltinVariables.count ? &g_BuiltinVariables.rows[index] : nullptr;
}

void BuiltinVariable_FreeAll()
{
    for (BuiltinVariable& row : g_BuiltinVariables.rows) row = BuiltinVariable{};
    g_names.Clear();
    g_BuiltinVariables.count = 0;
    GlobalVar_FreeDeclared();
}
