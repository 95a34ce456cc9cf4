#pragma once
// ActivationChangedList: the instances whose deactivated flag the deactivation built-ins switched
// during the current stage. The flag itself takes effect at once; the room moves the instances
// between its active and deactivated lists after the stage (CGameRoom::ApplyActivation), which
// then empties this list. An instance is held once however often it is switched.
//
// Until the lists catch up, an instance activated in this stage is missing from its object's
// instance lists, so instance_exists and the with-iterators look here as well.
#include <cstdint>

class CInstance;

// Appends the instance unless it is held already; answers its index in the list.
int32_t ActivationChanged_Add(CInstance* instance);
// Calls visit for every held instance that still exists, in the order they were added.
void ActivationChanged_ForEach(void (*visit)(void* context, CInstance* instance), void* context);
int32_t ActivationChanged_Count();
bool ActivationChanged_Contains(const CInstance* instance);
void ActivationChanged_Clear();

// Empties the list (a new pass starts).
void ActivationChanged_Connect();
