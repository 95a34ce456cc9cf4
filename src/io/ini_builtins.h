#pragma once
// The ini_* built-ins: scripts work on one open INI file at a time, opened by name (read through
// the save area) or from a string, and closed with its whole text as the result. Changes reach the
// save area when the file is closed, when another one is opened, or on the flush command.
//
// The compiled game calls three of them directly, with plain arguments.

// Closes the open file (writing it when changed) and opens `name`; a missing file opens empty.
// A null name does nothing.
void ini_open_typed(const char* name);
// The key's value read as a number (blanks skipped, the longest numeric prefix, 0 without one),
// or `fallback` when the key is absent or no file is open (which is reported).
double ini_read_real_typed(const char* section, const char* key, double fallback);
// Writes the value as six-decimal text ("3.000000").
void ini_write_real_typed(const char* section, const char* key, double value);

void Ini_RegisterBuiltins();
