#pragma once
// The maths-library family: type tests, array built-ins, random numbers, maths and strings.

void Math_RegisterBuiltins();
