#pragma once
// How every built-in handler reads its arguments. Each getter takes the argument array and an
// index counted from 0; a kind it does not accept raises a message naming the running built-in and
// the argument counted from 1, and the getter then answers the value given below.
#include <cstdint>

#include "core/value.h"

// Reals, 32- and 64-bit integers and bools: the kinds a number argument is taken as without
// conversion (a built-in that refuses texts and objects tests this first). Reports nothing.
bool Arg_IsNumber(const ScriptValue& argument);
// Reals truncated; pointers and integers give their low 32 bits. Otherwise -1.
int32_t Arg_GetNumberOrPointer(const ScriptValue* arguments, int index);
// Reals above 0.5, integers above 0, bools that are not 0. Otherwise false.
bool Arg_GetBool(const ScriptValue* arguments, int index);
// Strings and objects are read as the object runtime reads numbers (so "12abc" is NaN); then
// NaN and infinities give 0 and other reals are truncated. Integers give their low 32 bits.
int32_t Arg_GetInt32(const ScriptValue* arguments, int index);
uint32_t Arg_GetUInt32(const ScriptValue* arguments, int index);
int64_t Arg_GetInt64(const ScriptValue* arguments, int index);
// Strings and objects as above, kept as reals (NaN included).
double Arg_GetReal(const ScriptValue* arguments, int index);
// NaN and infinities give 0; other reals round to the nearest float.
float Arg_GetFloat(const ScriptValue* arguments, int index);
// The borrowed text of a string (null without record or text); null for an object, without a message.
const char* Arg_GetString(const ScriptValue* arguments, int index);
