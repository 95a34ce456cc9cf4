#pragma once
// The game's switches for values and variables, as the loaded game sets them (GEN8, OPTN) or a
// script changes them (math_set_epsilon); each pass of the restart loop starts with them off.
#include "core/pass_slot.h"

// The tolerance callers pass for script comparisons: 1e-10 until math_set_epsilon changes it.
constexpr double kDefaultMathEpsilon = 1e-10;

struct CoreSettings {
    double mathEpsilon = kDefaultMathEpsilon;
    // The script-object model (GEN8 flag bit 15): under it every object carries a named variable
    // list and the collector runs.
    bool objectModelMode = false;
    // The game option "unset variables are errors" (OPTN bit 0x400000): reads of variables that
    // were never set answer the sentinel 12345678.9 and fail, instead of reading real 0.
    bool unsetVariablesAreErrors = false;
};

extern constinit PassSlot<CoreSettings> CoreSettingsPass;
inline CoreSettings& CoreSettings_Get() { return CoreSettingsPass.Get(); }
