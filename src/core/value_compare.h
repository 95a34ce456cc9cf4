#pragma once
// The one three-way comparison of script values (equality, order, switch matching), with a
// tolerance for reals.
#include "core/core_settings.h"
#include "core/value.h"

// The tolerance callers pass for script comparisons: CoreSettings_Get().mathEpsilon.

// -1, 0 or 1. Reals (and bools) within epsilon of each other are equal; objects, arrays, nulls and
// iterators never are, not even with themselves; a real sorts below any non-numeric kind.
int ScriptValue_Compare(const ScriptValue& left, const ScriptValue& right, double epsilon);
