#pragma once
// Type conversions of the object model (ToBoolean, ToNumber, ToInteger, ToInt32, ToUint32,
// ToString, ToObject, ToPrimitive with [[DefaultValue]]) on script values. The ones that can run
// script code answer a result code: 0 done, 1 failed, 2 an exception is pending (the caller then
// stops and passes 2 on).
#include <cstdint>

class QMObjectBase;
struct ScriptValue;

namespace JSResult {
constexpr int32_t Done = 0;
constexpr int32_t Failed = 1;
constexpr int32_t Pending = 2;
}  // namespace JSResult

// The NaN the runtime makes by itself: bits 0x7FFFFFFFFFFFFFFF.
double JS_NaN();

bool JS_ToBoolean(const ScriptValue& value);
// result := a real (kinds that are not numbers, strings or objects leave it as it was).
int32_t JS_ToNumber(ScriptValue& result, const ScriptValue& value);
double JS_ToInteger(const ScriptValue& value);
int32_t JS_ToInt32(ScriptValue& result, const ScriptValue& value);
int32_t JS_ToUint32(ScriptValue& result, const ScriptValue& value);
// result := a new string value (a copy of a string value).
int32_t JS_ToString(ScriptValue& result, const ScriptValue& value);
// The number text of a real: shortest round-trip digits, exponential below 1e-6 and from 1e21 on.
// Writes a terminated text into out (at least 32 bytes) and answers its length.
int32_t JS_NumberText(double value, char* out);

// 0 done, 1 undefined, null or an unconvertible kind.
int32_t F_JS_ToObject(ScriptValue& result, const ScriptValue& value);
int32_t JS_ToObjectForCall(ScriptValue& result, const ScriptValue& value);
int32_t JS_ToObjectNoWrap(ScriptValue& result, const ScriptValue& value);
// Hints are value kinds: 0, 7 and 10 number, 1 string, anything else none.
int32_t F_JS_ToPrimitive(ScriptValue& result, const ScriptValue& value, int32_t hint);
int32_t JS_Object_DefaultValue(QMObjectBase* object, ScriptValue& result, int32_t hint);

bool JS_IsPrimitive(const ScriptValue& value);
bool JS_IsCallable(const ScriptValue& value);
bool JS_ObjectIsCallable(const QMObjectBase* object);
bool JS_IsNonFinite(double value);
