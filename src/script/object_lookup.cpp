/*
 * Keeps one function pointer that is never null, so a lookup calls it without a check.
 */
#include "script/object_lookup.h"

namespace {

CGameObject* FindNothing(int32_t) { return nullptr; }
ObjectFinder g_finder = FindNothing;

}  // namespace

CGameObject* Object_FindByIndex(int32_t index) { return g_finder(index); }

void Object_SetFinder(ObjectFinder finder) { g_finder = finder ? finder : FindNothing; }
