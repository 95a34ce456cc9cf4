#pragma once
// The built-ins that the script compiler calls by their "@@" names for object-model constructs:
// this, other and the global scope as object values, engine-array literals, typeof, delete, and
// the for-in iterator's steps. Those that need the script-object runtime (object literals,
// accessor properties, new, instanceof, try/throw, function references) belong to it.
#include <cstdint>

// Registers the rows (once per pass, with the other built-ins).
void VM_RegisterCompilerBuiltins();
