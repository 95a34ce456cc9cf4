#pragma once
// The String constructor, String objects and the String prototype's methods. Positions are
// counted in UTF-16 units; replace and split take their pattern as plain text.
#include <cstdint>

class CInstance;
class QMObjectBase;
struct ScriptValue;

void JS_String_Call(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
void JS_String_Construct(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                         ScriptValue* arguments);
// A new String object wrapping the text.
QMObjectBase* JS_String_NewObject(const char* text);
void JS_String_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name);
// The number to 16-bit unit conversion of fromCharCode: NaN, zeros and infinities give 0.
double JS_ToUint16(const ScriptValue& value);
// result := the text of the units joined into code points (a unit 0 ends the text).
void JS_String_FromCodeUnits(ScriptValue& result, int32_t count, const ScriptValue* values);
