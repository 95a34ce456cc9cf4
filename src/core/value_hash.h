#pragma once
// The key hash of a value, used by the named variable store.
#include <cstdint>

#include "core/value.h"

uint32_t ScriptValue_Hash(const ScriptValue& value);
