#include "library/math_builtins.h"

void Math_RegisterBuiltins() {}
