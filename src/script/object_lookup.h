#pragma once
// The lookup of an object definition by index. The object table (which sits above the script
// layer) installs its finder when it loads; until then no object exists.
#include <cstdint>

class CGameObject;

// The object definition of that index, or null.
CGameObject* Object_FindByIndex(int32_t index);

using ObjectFinder = CGameObject* (*)(int32_t index);
// Null puts back the default, which finds nothing.
void Object_SetFinder(ObjectFinder finder);
