/*
 * Builds the function objects of the object model and runs them. What a function does when called
 * is held in its own internal pointer properties: a script, a native handler or the accessor of a
 * built-in variable. The makers store those pointers, and the call paths read them back and try
 * them in that order, though JS_Call knows only the first two. Script bodies go through one helper
 * that supplies the arguments object and the scope saved when the function was made. Slot 0 of a
 * script function holds its prototype object, which links construction and the instance test.
 */
#include "script/object/functions.h"

#include <algorithm>

#include "core/builtin_self.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/variable_list.h"
#include "script/bytecode/arguments_object_use.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/code.h"
#include "script/object/conversions.h"
#include "script/object/internal_names.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/profiler_service.h"
#include "script/script_table.h"

namespace {

// Subtracted from the number given to JS_ScriptRef to get the script table index: 100005 asks for
// script 5.
constexpr int32_t kScriptIdBase = 100000;

// The pointer held by the object's own internal property `name` (kind 3), or null.
void* OwnPointer(const QMObjectBase* object, const HashedName& name, bool* present = nullptr)
{
    const VariableListNode* node = object && object->m_variables ? object->m_variables->FindByName(name) : nullptr;
    const bool isPointer = node && node->value.Is(ValueKind::Pointer);
    // A property that holds a null pointer answers null just as a missing one does; only present
    // tells the two apart.
    if (present)
        *present = isPointer;
    return isPointer ? node->value.pointer : nullptr;
}

// Shared start of every function maker here. With no function prototype in the runtime yet, the
// link is stored as an explicit null.
void SetFunctionBasics(QMObjectBase* function)
{
    if (JSRuntime_Get().functionPrototype)
        function->SetPropertyObject("[[Prototype]]", JSRuntime_Get().functionPrototype, 0);
    else
        function->SetPropertyNull("[[Prototype]]", 0);
    function->SetPropertyString("[[Class]]", "Function", 0);
    function->SetPropertyBool("[[Extensible]]", true, 0);
}

// Runs a script function's code for `thisObject` with a new arguments object in slot 0 of its
// locals when the code can see one (made and, unless a function made inside keeps them, freed by
// the run).
void RunScript(CScript* script, QMObjectBase* function, QMObjectBase* thisObject, ScriptValue& result,
               int32_t argumentCount, ScriptValue* arguments)
{
    // Without a script or its code nothing runs and result keeps the value it had on entry.
    CCode* code = script ? script->GetCode() : nullptr;
    if (!code)
        return;
    ScriptValue argumentsObject = ScriptValue::MakeUndefined();
    if (VM_CallMakesArgumentsObject(code))
        JS_NewArgumentsObject(argumentsObject, function, argumentCount, arguments, false);
    // Read once, so that Begin and End stay paired even if profiling is switched on or off while
    // the code runs.
    const bool profiling = Profiler_Active();
    if (profiling)
        Profiler().Begin(ProfileCategory::Code, code->index);
    auto* self = reinterpret_cast<CInstance*>(thisObject);
    // thisObject is passed as both instances, and the scope is the one stored in the function, not
    // that of the caller.
    VM_Execute(*code, self, self, &result, nullptr, argumentCount, arguments, argumentsObject.object,
               JS_FunctionScope(function));
    if (profiling)
        Profiler().End();
}

// Slot 0 of an accessor pair is the getter and slot 1 the setter; null means that side is absent.
QMObjectBase* AccessorFunction(const ScriptValue& accessor, int32_t slot)
{
    if (!JS_IsAccessorValue(accessor))
        return nullptr;
    // The cell is tested for being empty rather than for the kind Object, because
    // JS_NewNativeAccessor marks its cells with the kind Accessor.
    const ScriptValue* cell = accessor.object->PeekSlot(slot);
    if (!cell || cell->Is(ValueKind::Unset) || cell->Is(ValueKind::Undefined))
        return nullptr;
    return cell->object;
}

}  // namespace

// Looks the node up and records it with the function and the current epoch. A miss is recorded
// too, as a null node. The function must be non-null and have a variable list, since both are used
// unchecked.
const VariableListNode* JS_FindCallScriptNode(const QMObjectBase* function, JSCallScriptMemo& memo)
{
    // The node stays in its list, and its value as it is, until the epoch moves on: only the
    // list's own changes and the named setters touch either.
    memo = {function, function->m_variables->FindByName(InternalName::CallScript), NamedList_Epoch()};
    return memo.node;
}

// Null for a function without the property, such as a native one made here, and for a script
// function made while no frame's locals were at hand.
QMObjectBase* JS_FunctionScope(const QMObjectBase* function)
{
    const VariableListNode* node = function && function->m_variables ? function->m_variables->FindByName(InternalName::Scope) : nullptr;
    return node && node->value.Is(ValueKind::Object) ? node->value.object : nullptr;
}

// Makes a function that JS_Call runs through its handler. No prototype object is put in slot 0
// here, and without constructible the [[Construct]] property is left out altogether.
QMObjectBase* JS_NewCppFunction(BuiltinHandler handler, int32_t length, bool constructible)
{
    QMObjectBase* function = JS_NewBareObject();
    SetFunctionBasics(function);
    function->SetPropertyPointer("[[Call_Cpp]]", reinterpret_cast<void*>(handler), 0);
    function->SetPropertyPointer("[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance), 0);
    if (constructible)
        function->SetPropertyPointer("[[Construct]]", reinterpret_cast<void*>(&JS_NewObject), 0);
    function->SetPropertyReal("length", length, 0);
    return function;
}

// The accessor goes under a name that JS_Call does not look for, so JS_Call on such a function
// runs nothing and leaves result alone. JS_CallGetter and JS_CallSetter are what run it, and they
// decide by the slot whether the pointer is taken as a getter or a setter; a pointer in the wrong
// slot would be called with the wrong signature.
QMObjectBase* JS_NewBuiltinFunction(void* accessor, int32_t length)
{
    QMObjectBase* function = JS_NewBareObject();
    SetFunctionBasics(function);
    function->SetPropertyPointer("[[Call_Cpp_Builtin]]", accessor, 0);
    function->SetPropertyPointer("[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance), 0);
    function->SetPropertyPointer("[[Construct]]", reinterpret_cast<void*>(&JS_NewObject), 0);
    function->SetPropertyReal("length", length, 0);
    return function;
}

QMObjectBase* JS_NewNativeAccessor(BuiltinVariableGetter getter, BuiltinVariableSetter setter)
{
    QMObjectBase* pair = JS_NewAccessorPair();
    void* const functions[2] = {reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
    // The slot number doubles as the function's length: the getter in slot 0 takes 0 arguments,
    // the setter in slot 1 takes 1.
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (!functions[slot])
            continue;
        ScriptValue* cell = pair->GetSlot(slot);
        cell->SetObject(JS_NewBuiltinFunction(functions[slot], slot));
        // Has to come after SetObject, which gives the cell the kind Object.
        cell->kindWord = ValueKind::Accessor;
    }
    return pair;
}

// Makes a new function object for a script id on each call, so two calls with the same id give two
// functions, each with its own scope and prototype object. With no argument or no such script,
// result is left untouched.
void JS_ScriptRef(ScriptValue& result, CInstance*, CInstance*, int32_t argumentCount, ScriptValue* arguments)
{
    if (argumentCount < 1)
        return;
    // Starts at 0 because JS_ToNumber leaves its result alone for kinds it cannot convert; the
    // index looked up is then -100000.
    ScriptValue id = ScriptValue::MakeReal(0.0);
    JS_ToNumber(id, arguments[0]);
    CScript* script = Script_Get(static_cast<int32_t>(id.real) - kScriptIdBase);
    if (!script)
        return;
    QMObjectBase* function = JS_NewOrdinaryObject();
    SetFunctionBasics(function);
    // Holds null, so OwnPointer answers null for it and [[Call_Script]] decides the call.
    function->SetPropertyPointer("[[Call_Cpp]]", nullptr, 0);
    function->SetPropertyPointer("[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance), 0);
    VMContext* run = Interpreter_Get().currentContext;
    // The locals of the frame running now become the scope, which is how the function's code can
    // reach the variables of the code that made it.
    QMObjectBase* scope = run ? VM_FrameLocals(run) : nullptr;
    if (scope) {
        function->SetPropertyObject("[[Scope]]", scope, 0);
        // The function keeps the locals alive: the run no longer frees them, the collector does.
        run->localsGiven = true;
    } else {
        function->SetPropertyNull("[[Scope]]", 0);
    }
    function->SetPropertyPointer("[[FormalParameters]]", nullptr, 0);
    CCode* code = script->GetCode();
    function->SetPropertyPointer("[[Code]]", code, 0);
    function->SetPropertyPointer("[[Call_Script]]", script, 0);
    function->SetPropertyReal("length", code ? code->argumentCount : 0, 0);
    function->SetPropertyPointer("[[Construct]]", reinterpret_cast<void*>(&JS_ScriptFunction_Construct), 0);

    // The prototype object and the function refer to each other, through "constructor" one way and
    // slot 0 the other.
    QMObjectBase* prototype = JS_NewBareObject();
    prototype->SetPropertyObject("constructor", function, 6);
    if (JSRuntime_Get().objectPrototype)
        prototype->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    else
        prototype->SetPropertyNull("[[Prototype]]", 0);
    // JS_ScriptFunction_Construct and JS_DefaultHasInstance read the prototype from this slot, not
    // by name.
    ScriptValue* slot = function->GetSlot(0);
    slot->SetObject(prototype);
    slot->flags = 6;
    result.Release();
    result.SetObject(function);
}

// Runs the script if there is one, otherwise the native handler. A function with neither is no
// error: result stays as it was and the answer is still Done. On Pending the caller must stop and
// not use result.
int32_t JS_Call(QMObjectBase* thisObject, ScriptValue& result, QMObjectBase* function, int32_t argumentCount,
                ScriptValue* arguments)
{
    bool present = false;
    void* target = OwnPointer(function, InternalName::CallScript, &present);
    if (present && target) {
        RunScript(static_cast<CScript*>(target), function, thisObject, result, argumentCount, arguments);
    } else if ((target = OwnPointer(function, InternalName::CallCpp)) != nullptr) {
        const auto handler = reinterpret_cast<BuiltinHandler>(target);
        CInstance* self = Builtin_SelfForHandler(handler, reinterpret_cast<CInstance*>(thisObject));
        handler(result, self, self, argumentCount, arguments);
    }
    return JS_Unwinding() ? JSResult::Pending : JSResult::Done;
}

// Failed means the value is not an object and nothing was called; no exception is raised here, so
// a caller that wants one throws it itself.
int32_t JS_CallValue(QMObjectBase* thisObject, ScriptValue& result, const ScriptValue& function, int32_t argumentCount,
                     ScriptValue* arguments)
{
    if (!function.Is(ValueKind::Object) || !function.object)
        return JSResult::Failed;
    return JS_Call(thisObject, result, function.object, argumentCount, arguments);
}

// Runs the getter with no arguments. A value that is no accessor leaves result untouched, while an
// accessor without a getter gives undefined. No code is answered, so a caller learns of an
// exception from JS_Unwinding().
void JS_CallGetter(QMObjectBase* thisObject, ScriptValue& result, const ScriptValue& accessor)
{
    if (!JS_IsAccessorValue(accessor))
        return;
    QMObjectBase* getter = AccessorFunction(accessor, 0);
    if (!getter) {
        result.Release();
        result = ScriptValue::MakeUndefined();
        return;
    }
    void* target;
    bool present = false;
    if ((target = OwnPointer(getter, InternalName::CallScript, &present)) != nullptr) {
        RunScript(static_cast<CScript*>(target), getter, thisObject, result, 0, nullptr);
    } else if ((target = OwnPointer(getter, InternalName::CallCpp)) != nullptr) {
        const auto handler = reinterpret_cast<BuiltinHandler>(target);
        CInstance* self = Builtin_SelfForHandler(handler, reinterpret_cast<CInstance*>(thisObject));
        handler(result, self, self, 0, nullptr);
    } else if ((target = OwnPointer(getter, InternalName::CallCppBuiltin)) != nullptr) {
        // Cleared first, so that a getter that writes nothing leaves undefined and not the old
        // value.
        result.Release();
        result = ScriptValue::MakeUndefined();
        // A built-in variable's getter takes the object only when it is an instance, as on every
        // other path to the variable.
        reinterpret_cast<BuiltinVariableGetter>(target)(Builtin_InstanceOrNull(reinterpret_cast<CInstance*>(thisObject)),
                                                        0, &result);
    }
}

// Runs the setter with value as its single argument; whatever it returns lands in a scratch value
// and is dropped. When there is no setter, the changed kind of accessor is the only sign the
// caller gets. As with the getter, exceptions show only in JS_Unwinding().
void JS_CallSetter(QMObjectBase* thisObject, ScriptValue& value, ScriptValue& accessor)
{
    if (!JS_IsAccessorValue(accessor))
        return;
    QMObjectBase* setter = AccessorFunction(accessor, 1);
    if (!setter) {
        // Only the kind changes: the accessor pair is the collector's, not the value's.
        accessor.kindWord = ValueKind::Undefined;
        return;
    }
    void* target;
    auto* self = reinterpret_cast<CInstance*>(thisObject);
    if ((target = OwnPointer(setter, InternalName::CallScript)) != nullptr) {
        ScriptValue scratch = ScriptValue::MakeUndefined();
        RunScript(static_cast<CScript*>(target), setter, thisObject, scratch, 1, &value);
        scratch.Release();
    } else if ((target = OwnPointer(setter, InternalName::CallCpp)) != nullptr) {
        ScriptValue scratch = ScriptValue::MakeUndefined();
        const auto handler = reinterpret_cast<BuiltinHandler>(target);
        CInstance* handed = Builtin_SelfForHandler(handler, self);
        handler(scratch, handed, handed, 1, &value);
        scratch.Release();
    } else if ((target = OwnPointer(setter, InternalName::CallCppBuiltin)) != nullptr) {
        reinterpret_cast<BuiltinVariableSetter>(target)(Builtin_InstanceOrNull(self), 0, &value);
    }
}

// Slot 1 of the object refers to a separate store that holds the elements. result is released
// before the arguments are copied, so it must not be one of them.
void JS_NewArgumentsObject(ScriptValue& result, QMObjectBase* function, int32_t argumentCount, const ScriptValue* arguments,
                           bool noCallee)
{
    if (argumentCount < 0 || !arguments)
        argumentCount = 0;
    QMObjectBase* object = JS_NewOrdinaryObject();
    result.Release();
    result.SetObject(object);
    object->SetPropertyBool("[[Extensible]]", true, 0);
    object->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_Arguments_GetOwnProperty), 0);
    object->SetPropertyString("[[Class]]", "Arguments", 0);
    object->SetPropertyReal("length", argumentCount, 6);
    ScriptValue length = ScriptValue::MakeUnset();
    if (function)
        JS_GetProperty(function, length, "length");
    const int32_t calleeLength = length.Is(ValueKind::Real) ? static_cast<int32_t>(length.real) : 0;
    length.Release();
    // The store covers the declared parameters as well as the passed values: 2 arguments to a
    // function of length 5 make 5 cells, of which cells 2 to 4 stay undefined, while the "length"
    // property says 2.
    const int32_t cells = std::max(argumentCount, std::max(calleeLength, 0));
    QMObjectBase* store = QMObjectBase_Alloc(static_cast<uint32_t>(cells), ValueKind::Undefined, false);
    ScriptValue* storeSlot = object->GetSlot(1);
    storeSlot->SetObject(store);
    for (int32_t i = argumentCount - 1; i >= 0; --i) {
        ScriptValue* cell = store->GetSlot(i);
        cell->Assign(arguments[i]);
        cell->flags = 7;
    }
    if (!noCallee && function) {
        ScriptValue callee = ScriptValue::MakeUndefined();
        callee.SetObject(function);
        callee.flags = 6;
        JS_DefineOwnProperty(object, "callee", callee, false);
    }
}

// Here the first instance parameter is the function being constructed, not a this object. The new
// object is put in result before the function runs and stays there: the function's own return
// value is dropped, even if it is an object.
void JS_ScriptFunction_Construct(ScriptValue& result, CInstance* functionInstance, CInstance*, int32_t argumentCount,
                                 ScriptValue* arguments)
{
    auto* function = reinterpret_cast<QMObjectBase*>(functionInstance);
    QMObjectBase* object = JS_NewOrdinaryObject();
    result.Release();
    result.SetObject(object);
    // The prototype is read at each construction, so replacing it affects later objects only. If
    // slot 0 holds no object, the new object gets a null link, not the runtime's object prototype.
    const ScriptValue* prototype = function->SlotCount() > 0 ? function->PeekSlot(0) : nullptr;
    if (prototype && prototype->Is(ValueKind::Object) && prototype->object)
        object->SetPropertyObject("[[Prototype]]", prototype->object, 0);
    else
        object->SetPropertyNull("[[Prototype]]", 0);
    if (OwnPointer(function, InternalName::CallScript)) {
        ScriptValue scratch = ScriptValue::MakeUndefined();
        JS_Call(object, scratch, function, argumentCount, arguments);
        scratch.Release();
    }
}

// Answers 1 for an instance, 0 for none and 2 when the function has no prototype object to compare
// with. The value is checked first, so a non-object gives 0 even for such a function.
int32_t JS_DefaultHasInstance(QMObjectBase* function, const ScriptValue& value)
{
    if (!value.Is(ValueKind::Object) || !value.object)
        return 0;
    const ScriptValue* prototype = function->SlotCount() > 0 ? function->PeekSlot(0) : nullptr;
    if (!prototype || !prototype->Is(ValueKind::Object))
        return 2;
    QMObjectBase* object = value.object;
    // The walk starts at the value's prototype, so the prototype object is not counted as an
    // instance merely for being itself. The limit ends the search on a chain that loops; no match
    // within 10000 steps answers 0.
    for (int32_t depth = 0; depth < 10000; ++depth) {
        object = JS_PrototypeOf(object);
        if (!object)
            return 0;
        if (object == prototype->object)
            return 1;
    }
    return 0;
}
