#include "runner/activation_changes.h"

#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "script/instance_directory.h"

namespace {

// Each entry keeps the id it was added with: an instance deleted before the list is emptied (a
// room change, a saved game loaded) is recognised by its id no longer leading to it, so the list
// never reads a deleted instance.
struct Entry {
    CInstance* instance;
    int32_t id;
};

std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        list.reserve(64);
        return list;
    }();
    return entries;
}

bool StillExists(const Entry& entry) { return Instance_FindById(entry.id) == entry.instance; }

}  // namespace

int32_t ActivationChanged_Add(CInstance* instance)
{
    std::vector<Entry>& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].instance == instance) {
            entries[i].id = instance->id;
            return static_cast<int32_t>(i);
        }
    }
    entries.push_back({instance, instance->id});
    return static_cast<int32_t>(entries.size() - 1);
}

void ActivationChanged_ForEach(void (*visit)(void* context, CInstance* instance), void* context)
{
    for (const Entry& entry : Entries())
        if (StillExists(entry))
            visit(context, entry.instance);
}

int32_t ActivationChanged_Count() { return static_cast<int32_t>(Entries().size()); }

bool ActivationChanged_Contains(const CInstance* instance)
{
    for (const Entry& entry : Entries())
        if (entry.instance == instance && StillExists(entry))
            return true;
    return false;
}

void ActivationChanged_Clear() { Entries().clear(); }

void ActivationChanged_Connect()
{
    Entries().clear();
    g_InstanceDirectory.forEachActivationQueued = ActivationChanged_ForEach;
}
