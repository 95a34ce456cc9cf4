#pragma once
// The comparison operators of the object model: ==, === and <.
#include <cstdint>

struct ScriptValue;

// payload := real 1 (equal) or 0. Result code as the conversions answer it.
int32_t JS_Equals(double& payload, const ScriptValue& x, const ScriptValue& y);
bool JS_StrictEquals(const ScriptValue& x, const ScriptValue& y);
// result := real 1 when x < y, real 0 when not, undefined when either is NaN. The left-first flag
// says which operand is converted to a primitive first.
int32_t JS_LessThan(ScriptValue& result, const ScriptValue& x, const ScriptValue& y, bool leftFirst);
