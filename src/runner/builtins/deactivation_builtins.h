#pragma once
// Deactivating and activating instances. A deactivated instance stays in its room with its state
// but gets no events and is left out of every query. The built-ins switch the instance's flag at
// once and record it in ActivationChangedList; the room moves it between its active and
// deactivated lists after the stage. Instances destroyed in the stage are never switched.
#include "core/builtin_registry.h"

GS_BUILTIN_HANDLER(instance_deactivate_all);
GS_BUILTIN_HANDLER(instance_deactivate_object);
GS_BUILTIN_HANDLER(instance_deactivate_region);
GS_BUILTIN_HANDLER(instance_activate_all);
GS_BUILTIN_HANDLER(instance_activate_object);
GS_BUILTIN_HANDLER(instance_activate_region);

void Instance_Deactivate(CInstance* instance);
void Instance_Activate(CInstance* instance);
