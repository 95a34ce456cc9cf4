#pragma once
// The data-structure built-in families. DataStructures_RegisterBuiltins registers ds_set_precision
// and ds_exists, then each family in this order: stack, queue, list, map, priority queue, grid, so
// that every built-in keeps its id from pass to pass.

void DataStructures_RegisterBuiltins();

void DsStack_RegisterBuiltins();
void DsQueue_RegisterBuiltins();
void DsList_RegisterBuiltins();
void DsMap_RegisterBuiltins();
void DsPriority_RegisterBuiltins();
void DsGrid_RegisterBuiltins();
