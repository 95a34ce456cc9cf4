#pragma once
// The Number and Boolean constructors with their wrapper objects and prototype methods, and the
// Math object.
#include <cstdint>

class CInstance;
class QMObjectBase;
struct ScriptValue;

QMObjectBase* JS_Number_NewObject(double value);
QMObjectBase* JS_Boolean_NewObject(bool value);
void JS_Number_Call(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
void JS_Number_Construct(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                         ScriptValue* arguments);
// Number.prototype.toString: decimal text, or the text in another radix from 2 to 36.
void JS_Number_ToString(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                        ScriptValue* arguments);
void JS_Math_Pow(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
// The text of a finite value in a radix other than 10 (fraction digits up to 52).
void JS_RadixText(double value, int32_t radix, char* out, int32_t capacity);
