#pragma once
// The phy_ rows of the built-in variable table: an instance's physics body in room units.
// Registered by BuiltinVariables_RegisterInstance between async_load and display_aa.

// Registers the 28 rows phy_rotation ... phy_col_normal_y, in their fixed order.
void BuiltinVariables_RegisterPhysics();
