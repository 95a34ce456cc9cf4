#pragma once
// What the object and variable-list code needs from the variable-name registry, which comes later:
// the registry installs its lookups here. Until then every lookup answers "not found".
#include <cstdint>

class QMObjectBase;

struct VariableNameLookup {
    // The variable slot of a name for this object (global names for the global object, instance
    // names otherwise), or -1.
    int32_t (*lookupSlot)(const QMObjectBase& object, const char* name) = nullptr;
    // The name of a variable id in the instance scope ("<unknown variable>" when it has none).
    const char* (*instanceNameOf)(int32_t id) = nullptr;
    // The id of a game-variable name, or -1.
    int32_t (*findName)(const char* name) = nullptr;
};
extern VariableNameLookup g_VariableNameLookup;

int32_t VariableNames_LookupSlot(const QMObjectBase& object, const char* name);
const char* VariableNames_InstanceNameOf(int32_t id);
int32_t VariableNames_FindName(const char* name);
