#pragma once
// The built-ins that the script compiler calls by their "@@" names for object-model constructs:
// this, other and the global scope as object values, engine-array literals, typeof, delete, and
// the for-in iterator's steps. Those that need the script-object runtime (object literals,
// accessor properties, new, instanceof, try/throw, function references) belong to it.
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"

// The rows; the object runtime's registrar (JS_RegisterBuiltins) registers them in their order
// among the other compiler-called rows, once per pass with the other built-ins.
std::span<const BuiltinRow> VM_CompilerBuiltinRows();
