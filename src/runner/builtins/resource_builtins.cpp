/*
 * Registers the resource built-ins by calling each family's own registration in one fixed order,
 * sprites first and the lookup of assets by name last.
 */
#include "runner/builtins/resource_builtins.h"

#include "runner/builtins/resource_rows.h"

void Resource_RegisterBuiltins()
{
    ResourceSprite_RegisterBuiltins();
    ResourceBackground_RegisterBuiltins();
    ResourceFont_RegisterBuiltins();
    ResourcePath_RegisterBuiltins();
    ResourceSound_RegisterBuiltins();
    ResourceScript_RegisterBuiltins();
    ResourceTimeLine_RegisterBuiltins();
    ResourceObject_RegisterBuiltins();
    ResourceRoom_RegisterBuiltins();
    ResourceAsset_RegisterBuiltins();
}
