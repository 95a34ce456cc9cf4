#pragma once
// The release-mode switch of the grid cell built-ins: with guarded true, ds_grid_set and
// ds_grid_get test the grid index and the coordinates and print the bounds line (as registered);
// with guarded false they test and print nothing and act on cell x + y * width directly, yet still
// never outside the grid's storage or on a destroyed grid. ksl_release_mode calls it with
// guarded = (argument < 0.5).
void DataStructures_RebindGridHandlers(bool guarded);
