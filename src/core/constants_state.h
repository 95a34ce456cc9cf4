#pragma once
// The constants table of one pass (core/constants.h).
#include <cstdint>

#include "core/name_store.h"
#include "core/pass_slot.h"

struct ScriptValue;

// `count` names and their values, in the order they were defined, in storage for `capacity` of each.
struct ConstantTable {
    char** names = nullptr;   // each in nameTexts
    // The names' texts: each start of a game defines some 400 constants.
    NameStore nameTexts;
    ScriptValue* values = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

extern constinit PassSlot<ConstantTable> ConstantsPass;
inline ConstantTable& ConstantTable_Get() { return ConstantsPass.Get(); }
