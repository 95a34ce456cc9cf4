#pragma once
// ActivationChangedList: the instances whose deactivated flag the deactivation built-ins switched
// during the current stage. The flag itself takes effect at once; the room moves the instances
// between its active and deactivated lists after the stage (CGameRoom::ApplyActivation), which
// then empties this list. An instance is held once however often it is switched.
//
// Until the lists catch up, an instance activated in this stage is missing from its object's
// instance lists, so instance_exists and the with-iterators look here as well.
#include <cstdint>
#include <vector>

class CInstance;

// Each entry keeps the id it was added with: an instance deleted before the list is emptied (a
// room change, a saved game loaded) is recognised by its id no longer leading to it, so the list
// never reads a deleted instance.
struct ActivationChangedEntry {
    CInstance* instance;
    int32_t id;
};
// The list as the game pass holds it (instances_state.h): the entries in the order added, and the
// index of the entry each instance has (activation_changes.cpp), kept warm between stages.
struct ActivationChangedList {
    std::vector<ActivationChangedEntry> entries;
    std::vector<int32_t> indexSlots;
    bool indexUsed = false;
};

// Appends the instance unless it is held already; answers its index in the list.
int32_t ActivationChanged_Add(CInstance* instance);
// Calls visit for every held instance that still exists, in the order they were added.
void ActivationChanged_ForEach(void (*visit)(void* context, CInstance* instance), void* context);
int32_t ActivationChanged_Count();
bool ActivationChanged_Contains(const CInstance* instance);
void ActivationChanged_Clear();

// Empties the list (a new pass starts).
void ActivationChanged_Connect();
