#pragma once
// Filling the built-in variable table at start-up. A row's index is its variable id, so the order
// of registration is fixed: the instance rows first, then the global rows, then the six read-only
// rows of the service layer.

// Rows 0..83: x, y, ... layer (instance_variables.cpp).
void BuiltinVariables_RegisterInstance();
// Rows 84..201: argument_relative ... application_surface (global_variables.cpp).
void BuiltinVariables_RegisterGlobal();
// Clears the table, then registers the instance rows, the global rows and os_type, os_device,
// os_version, os_browser, browser_width, browser_height.
void BuiltinVariables_Init();
