#pragma once
// Element access on array values: the reads and writes of compiled code (a[i], a[i, j]), and the
// indexed reads and writes of the variable stores and the interpreter. Packed indices are in
// counted_array.h; ScriptValue::ElementForRead is declared in value.h.
#include <cstdint>

#include "core/access_result.h"
#include "core/value.h"

// The element that compiled code assigns into for a[i] = x. Makes the value an array when it is not
// one, gives it a private copy of a record it shares without owning, and grows rows and elements
// exactly to the index. A negative row or column addresses no element: the answer is then a
// scratch cell whose content is dropped (never null, so a caller that writes into it is safe).
ScriptValue* ScriptValue_ElementForWrite(ScriptValue& value, int32_t packedIndex);

// dest := src (index NoArrayIndex) or dest := src[index]. When the element does not exist the
// answer is IndexOutOfRange and dest becomes real 0. An index into a value that is not an array is
// a runtime error, after which the whole value is read.
AccessResult ScriptValue_ReadIndexed(ScriptValue& dest, const ScriptValue& src, int32_t packedIndex);

// dest := src (NoArrayIndex) or dest[index] := src, making dest an array (with a private record)
// as needed. Answers as Array_SetValue.
AccessResult ScriptValue_WriteIndexed(ScriptValue& dest, const ScriptValue& src, int32_t packedIndex);

// Stores a copy of src at one element of an array value. An index with a negative row or column
// stores nothing and answers IndexOutOfRange.
AccessResult Array_SetValue(ScriptValue& array, const ScriptValue& src, int32_t packedIndex);

// Makes `result` a new one-row array holding `count` reals.
void ScriptValue_SetRealArray(ScriptValue& result, const double* values, int32_t count);
