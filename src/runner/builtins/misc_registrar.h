#pragma once
// The miscellaneous family: events, debug output, alarms, variables by name, dates and game speed.

void Misc_RegisterBuiltins();
