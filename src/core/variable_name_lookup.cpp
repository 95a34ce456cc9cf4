/*
 * Forwards name lookups to functions installed in one global struct, testing the pointer at call
 * time.
 */
#include "core/variable_name_lookup.h"

VariableNameLookup g_VariableNameLookup;

int32_t VariableNames_LookupSlot(const QMObjectBase& object, const char* name)
{
    return g_VariableNameLookup.lookupSlot != nullptr ? g_VariableNameLookup.lookupSlot(object, name) : -1;
}

const char* VariableNames_InstanceNameOf(int32_t id)
{
    // An absent lookup and a lookup that answers null both end in the placeholder, so callers can
    // use the text without a null test.
    const char* name = g_VariableNameLookup.instanceNameOf != nullptr ? g_VariableNameLookup.instanceNameOf(id) : nullptr;
    return name != nullptr ? name : "<unknown variable>";
}

int32_t VariableNames_FindName(const char* name)
{
    return g_VariableNameLookup.findName != nullptr ? g_VariableNameLookup.findName(name) : -1;
}
