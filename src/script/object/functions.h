#pragma once
// Function objects and calls: native handlers ("[[Call_Cpp]]"), built-in variable accessors
// ("[[Call_Cpp_Builtin]]", run only as getters and setters) and script functions
// ("[[Call_Script]]", run by the interpreter); the arguments object of a script call, getter and
// setter calls of accessor properties, and the default [[Construct]] and [[HasInstance]].
#include <cstdint>

#include "core/builtin_variables.h"
#include "core/current_builtin.h"
#include "core/script_object.h"
#include "core/variable_list.h"
#include "script/script_process.h"

class CInstance;
class QMObjectBase;
struct ScriptValue;
struct VariableListNode;

QMObjectBase* JS_NewCppFunction(BuiltinHandler handler, int32_t length, bool constructible);
// A getter (slot 0 of a pair, length 0) or a setter (length 1) of a built-in variable.
QMObjectBase* JS_NewBuiltinFunction(void* accessor, int32_t length);
// A new accessor pair over a built-in variable's getter and setter (a null one leaves its slot unset).
QMObjectBase* JS_NewNativeAccessor(BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// "@@script_ref@@": argument 0 a script id (100000 and up); result := a new script function.
void JS_ScriptRef(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);

// The scope a script function was made in (its "[[Scope]]" object), or null.
QMObjectBase* JS_FunctionScope(const QMObjectBase* function);
// The function object's own "[[Call_Script]]" node, or null. The answer for the last functions
// asked about is kept until a named list changes (NamedList_Epoch()), as calls ask on every call:
// a kept answer is read inline (the memos are the process's, script_process.h).
// Looks the node up and keeps the answer in `memo`.
const VariableListNode* JS_FindCallScriptNode(const QMObjectBase* function, JSCallScriptMemo& memo);
inline const VariableListNode* JS_CallScriptNode(const QMObjectBase* function)
{
    if (!function || !function->m_variables)
        return nullptr;
    const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(function) >> 4);
    JSCallScriptMemo& memo = ScriptProcess_Get().callScriptMemos[(key ^ (key >> 8)) & (kJSCallScriptMemos - 1)];
    if (memo.function != function || memo.epoch != NamedList_Epoch()) [[unlikely]]
        return JS_FindCallScriptNode(function, memo);
    return memo.node;
}

// 0 done, 2 an exception is pending.
int32_t JS_Call(QMObjectBase* thisObject, ScriptValue& result, QMObjectBase* function, int32_t argumentCount,
                ScriptValue* arguments);
// 1 when the value is not an object, else JS_Call's answer.
int32_t JS_CallValue(QMObjectBase* thisObject, ScriptValue& result, const ScriptValue& function, int32_t argumentCount,
                     ScriptValue* arguments);
void JS_CallGetter(QMObjectBase* thisObject, ScriptValue& result, const ScriptValue& accessor);
// An empty setter slot calls nothing and makes `accessor` itself undefined: a caller that passes
// the property's own cell sees the property become undefined, one that passes a copy nothing.
void JS_CallSetter(QMObjectBase* thisObject, ScriptValue& value, ScriptValue& accessor);
void JS_NewArgumentsObject(ScriptValue& result, QMObjectBase* function, int32_t argumentCount, const ScriptValue* arguments,
                           bool noCallee);
void JS_ScriptFunction_Construct(ScriptValue& result, CInstance* function, CInstance* other, int32_t argumentCount,
                                 ScriptValue* arguments);
// 1 an instance, 0 not, 2 the function's prototype slot holds no object.
int32_t JS_DefaultHasInstance(QMObjectBase* function, const ScriptValue& value);
using JSHasInstanceOp = int32_t (*)(QMObjectBase* function, const ScriptValue& value);
