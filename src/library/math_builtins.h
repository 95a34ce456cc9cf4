#pragma once
// The maths-library family: type tests, array built-ins, random numbers, maths and strings.
#include <cstddef>

// Enters the family's 108 built-ins in their fixed order.
void Math_RegisterBuiltins();

// The names in registration order (null past the end), for checks of the order.
size_t Math_BuiltinCount();
const char* Math_BuiltinName(size_t index);
