/*
 * Supplies the native bodies of the script functions with @@ names and hands them out as one
 * table. Each body reads the calling instances or its arguments and writes its answer into
 * `result`. The two for-in functions share an iterator whose pointer travels inside a script
 * value: IteratorOf fetches it, and IteratorDelete frees it and clears that value.
 */
#include "script/bytecode/compiler_builtins.h"

#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/bytecode/for_in_iterator.h"

namespace {

void This(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*) { result.SetObject(self); }
void Other(ScriptValue& result, CInstance*, CInstance* other, int32_t, ScriptValue*) { result.SetObject(other); }
void GlobalScope(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    result.SetObject(GlobalVar_Object());
}

void NewEngineArray(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The old content must go first, because the lines below overwrite the fields that held it.
    result.Release();
    result.i64 = 0;
    result.arr = CountedArray_Create(&result);
    result.flags = 0;
    result.kindWord = ValueKind::Array;
    for (int32_t i = 0; i < count; ++i) Array_SetValue(result, arguments[i], i);
}

bool HasOwnNamed(const QMObjectBase* object, const char* name)
{
    // A null object, or one without variables, counts as not having the name.
    return object && object->m_variables && object->m_variables->FindByName(name) != nullptr;
}

const char* TypeName(const ScriptValue& value)
{
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64: return "number";
    case ValueKind::String: return "string";
    case ValueKind::Undefined:
    case ValueKind::Unset: return "undefined";
    case ValueKind::Object:
        // An object is a function when it has either call member; a null pointer here gives
        // "object".
        return HasOwnNamed(value.object, "[[Call_Script]]") || HasOwnNamed(value.object, "[[Call_Cpp]]") ? "function"
                                                                                                       : "object";
    case ValueKind::Null: return "object";
    case ValueKind::Bool: return "boolean";
    default: return "[[unknown]]";
    }
}

void TypeOf(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // A call without arguments answers as for undefined.
    ScriptValue_SetString(result, TypeName(count > 0 ? arguments[0] : ScriptValue::MakeUndefined()));
}

void Delete(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count > 0)
        arguments[0].SetUndefined();
    result.SetUndefined();
}

constexpr const char* kStackImbalance =
    "For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point";

ForInIterator* IteratorOf(const ScriptValue& value)
{
    // The kind must be tested before the cast, as the pointer itself has no type.
    return value.Is(ValueKind::Iterator) ? static_cast<ForInIterator*>(value.pointer) : nullptr;
}

void IteratorNext(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ForInIterator* iterator = count > 0 ? IteratorOf(arguments[0]) : nullptr;
    if (!iterator) {
        VM_Error("%s", kStackImbalance);
        result.SetUndefined();
        return;
    }
    // Once the iterator is exhausted the result is undefined, whatever it held before.
    if (!iterator->Next(result))
        result.SetUndefined();
}

void IteratorDelete(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    result.SetUndefined();
    // Undefined is what a deleted iterator leaves in its value, so deleting it again does nothing
    // and reports no error.
    if (count == 0 || arguments[0].Is(ValueKind::Undefined))
        return;
    ForInIterator* iterator = IteratorOf(arguments[0]);
    if (!iterator) {
        VM_Error("%s", kStackImbalance);
        return;
    }
    delete iterator;
    // Clears the freed pointer, so that a later call with this value cannot reach it.
    arguments[0].SetUndefined();
}

}  // namespace

std::span<const BuiltinRow> VM_CompilerBuiltinRows()
{
    // Static, so the returned span stays valid after the call.
    static const BuiltinRow kRows[] = {
        {"@@This@@", This, 0},
        {"@@Other@@", Other, 0},
        {"@@GlobalScope@@", GlobalScope, 0},
        {"@@NewKSLArray@@", NewEngineArray, -1},
        {"@@typeof@@", TypeOf, 1},
        {"@@delete@@", Delete, 1},
        {"@@ForInIteratorGetNext@@", IteratorNext, 1},
        {"@@ForInIteratorDelete@@", IteratorDelete, 1},
    };
    return kRows;
}
