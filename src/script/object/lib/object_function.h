#pragma once
// The Object constructor with its static functions, the Object prototype's methods, and the
// Function prototype's toString, call and apply.
#include <cstdint>

class CInstance;
class QMObjectBase;
struct ScriptValue;

void JS_Function_ToString(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                          ScriptValue* arguments);
void JS_Function_Call(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
void JS_Function_Apply(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);

// A new Array of the names the property iterator lists for the object's own properties
// (filter 1: enumerable ones only), each element with flags 7.
QMObjectBase* JS_OwnPropertyNames(QMObjectBase* object, int32_t attributeFilter);
