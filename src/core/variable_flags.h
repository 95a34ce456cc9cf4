#pragma once
// Process-wide state shared by the variable stores.
// The game option "unset variables are errors" (OPTN bit 0x400000): reads of variables that were
// never set answer the sentinel 12345678.9 and fail, instead of reading real 0.
extern bool UnsetVariablesAreErrors;
