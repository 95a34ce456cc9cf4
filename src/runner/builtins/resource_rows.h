#pragma once
// The row groups of the resource family, registered in this order by Resource_RegisterBuiltins.

void ResourcePath_RegisterBuiltins();
