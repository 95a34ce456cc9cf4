#include "runner/builtins/resource_builtins.h"

#include "runner/builtins/resource_rows.h"

void Resource_RegisterBuiltins()
{
    ResourcePath_RegisterBuiltins();
}
