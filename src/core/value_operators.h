#pragma once
// Arithmetic on values whose kinds are known only at run time. The compound operators decide by
// the target's kind, which never changes; the routines named Op_XY take a left operand of kind X
// and a right of kind Y (V a value, I an int32, F a float, D a double) and write a result that the
// caller owns, without reading its old content. ScriptValue::AddAssign, PostIncrement and
// PostDecrement are declared in value.h.
#include <cstdint>

#include "core/value.h"

// Raises "invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)" with both operands' texts and kinds.
void ScriptValue_OperatorTypeError(const char* operatorText, const ScriptValue& left, const ScriptValue& right);

ScriptValue& ScriptValue_Add_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right);
ScriptValue& ScriptValue_Sub_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right);
ScriptValue& ScriptValue_Mul_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right);
ScriptValue& ScriptValue_Div_VV(ScriptValue& result, const ScriptValue& left, const ScriptValue& right);

// value + number keeps the value's kind; a string left operand is an error ("unable to add a
// number to string") and any other kind passes through unchanged.
ScriptValue& ScriptValue_Add_VI(ScriptValue& result, const ScriptValue& left, int32_t right);
ScriptValue& ScriptValue_Add_VF(ScriptValue& result, const ScriptValue& left, float right);
ScriptValue& ScriptValue_Add_VD(ScriptValue& result, const ScriptValue& left, double right);
ScriptValue& ScriptValue_Sub_VI(ScriptValue& result, const ScriptValue& left, int32_t right);
ScriptValue& ScriptValue_Sub_VF(ScriptValue& result, const ScriptValue& left, float right);
ScriptValue& ScriptValue_Sub_VD(ScriptValue& result, const ScriptValue& left, double right);
ScriptValue& ScriptValue_Mul_VI(ScriptValue& result, const ScriptValue& left, int32_t right);
ScriptValue& ScriptValue_Mul_VD(ScriptValue& result, const ScriptValue& left, double right);
ScriptValue& ScriptValue_Div_VD(ScriptValue& result, const ScriptValue& left, double right);

// number op value is always a real: the value is read with ScriptValue_ToReal.
ScriptValue& ScriptValue_Add_IV(ScriptValue& result, int32_t left, const ScriptValue& right);
ScriptValue& ScriptValue_Add_FV(ScriptValue& result, float left, const ScriptValue& right);
ScriptValue& ScriptValue_Add_DV(ScriptValue& result, double left, const ScriptValue& right);
ScriptValue& ScriptValue_Sub_IV(ScriptValue& result, int32_t left, const ScriptValue& right);
ScriptValue& ScriptValue_Sub_DV(ScriptValue& result, double left, const ScriptValue& right);
ScriptValue& ScriptValue_Mul_IV(ScriptValue& result, int32_t left, const ScriptValue& right);
ScriptValue& ScriptValue_Mul_DV(ScriptValue& result, double left, const ScriptValue& right);
ScriptValue& ScriptValue_Div_DV(ScriptValue& result, double left, const ScriptValue& right);
