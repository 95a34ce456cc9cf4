/*
 * Reads, writes, deletes, compares and calls object-model values on behalf of the bytecode
 * interpreter. Reads turn their target into an object through ObjectOf and search own variables,
 * slots and then the prototype chain; writes accept only existing objects and quietly do nothing
 * when a property may not be changed. VM_ObjectCompare pops two operands and pushes a 4-byte truth
 * value. VM_CallFunctionValue pops a callee and its this value, then enters a script function or
 * runs a native handler on the arguments left on the stack. Errors are raised as script
 * exceptions, and after raising one the code asks JS_Unwinding whether a result is still due.
 */
#include "script/bytecode/vm_object_ops.h"

#include <cstdio>
#include <cstring>

#include "core/builtin_self.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "core/variable_access.h"
#include "core/variable_list.h"
#include "script/bytecode/arguments_object_use.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_call_support.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/internal_names.h"
#include "script/object/object_model.h"
#include "script/object/operators.h"
#include "script/object/runtime_state.h"
#include "script/script_table.h"

namespace {

// Bounds the walk along the prototypes, so a chain that loops back on itself still ends.
constexpr int32_t kLongestChain = 10000;

// The object a property access goes through, made from the value when it is not one (made objects
// are the collector's). Null, having raised the exception, when there is none.
QMObjectBase* ObjectOf(const ScriptValue& value, const VMObjectAccess& access, const char* name)
{
    switch (value.Kind()) {
    case ValueKind::Object:
    // A null object leaves the switch and meets the TypeError at the end, the same one that a
    // failed conversion gets.
    case ValueKind::Pointer:
        if (value.object)
            return value.object;
        break;
    case ValueKind::Undefined:
    // Both kinds share one message but not one exception: undefined is a TypeError, while an unset
    // variable is a ReferenceError. snprintf cuts a long name off at the size of the buffer.
    case ValueKind::Unset: {
        char message[512];
        std::snprintf(message, sizeof message, "Variable %s.%s(%d, %d) cannot be resolved.",
                      Variable_TargetObjectName(access.code), name ? name : "", access.id, access.index);
        if (value.Is(ValueKind::Undefined))
            JS_ThrowTypeError(message);
        else
            JS_ThrowReferenceError(message);
        return nullptr;
    }
    default: {
        ScriptValue made = ScriptValue::MakeUndefined();
        if (F_JS_ToObject(made, value) == JSResult::Done && made.Is(ValueKind::Object))
            return made.object;
        break;
    }
    }
    JS_ThrowTypeError("unable to convert to object");
    return nullptr;
}

bool KeyText(const ScriptValue& key, ScriptValue& text)
{
    // False covers a failed conversion and also one that gave no string. The text is the caller's
    // to release in either case.
    const int32_t code = JS_ToString(text, key);
    if (code == JSResult::Failed)
        JS_ThrowTypeError("could not convert array-style access key to a string");
    return code == JSResult::Done && text.Is(ValueKind::String);
}

}  // namespace

void VM_ReadObjectProperty(const VMObjectAccess& access, const ScriptValue& objectValue, const HashedName& name, int32_t slot,
                           ScriptValue& result)
{
    const int32_t packedIndex = access.index;
    // The object is resolved before result is released, so objectValue is read while the old
    // contents of result are still there.
    QMObjectBase* object = ObjectOf(objectValue, access, name.text);
    result.Release();
    // Unset marks "not found yet" during the walk; undefined would not do, because a property may
    // really hold undefined and must end the search.
    result = ScriptValue::MakeUnset();
    if (!object) {
        result = ScriptValue::MakeUndefined();
        return;
    }
    QMObjectBase* foundOn = object;
    for (int32_t depth = 0; foundOn && depth < kLongestChain; ++depth) {
        // A named variable goes before the slot on the same object. If it exists but reads as
        // unset, the slot is not tried and the walk goes on to the prototype.
        const VariableListNode* node = foundOn->m_variables ? foundOn->m_variables->FindByName(name) : nullptr;
        if (node) {
            ScriptValue_ReadIndexed(result, node->value, packedIndex);
        } else if (slot >= 0) {
            if (const ScriptValue* cell = foundOn->PeekSlot(slot))
                ScriptValue_ReadIndexed(result, *cell, packedIndex);
        }
        // Leaving the loop before the step to the prototype keeps foundOn on the object that holds
        // the value, which the getter call below relies on.
        if (!result.Is(ValueKind::Unset))
            break;
        foundOn = JS_PrototypeOf(foundOn);
    }
    if (JS_IsAccessorValue(result)) {
        // The accessor is set aside first because the getter writes its answer into result, where
        // the accessor was found.
        const ScriptValue accessor = result;
        result = ScriptValue::MakeUndefined();
        JS_CallGetter(foundOn, result, accessor);
    }
    // A property found nowhere reads as undefined and raises nothing, unlike a property of an
    // unset variable, which ObjectOf rejects.
    if (result.Is(ValueKind::Unset))
        result = ScriptValue::MakeUndefined();
}

void VM_ReadObjectKeyed(const VMObjectAccess& access, const ScriptValue& objectValue, const ScriptValue& key,
                        ScriptValue& result)
{
    // The key's text is passed only for the error message; the lookups below work from the key
    // itself.
    QMObjectBase* object = ObjectOf(objectValue, access, ScriptValue_GetText(key));
    result.Release();
    result = ScriptValue::MakeUndefined();
    if (!object)
        return;
    // Arrays get the key as it is, without a detour through text; for objects of another class it
    // is converted to a string first.
    if (std::strcmp(JS_ClassOf(object), "Array") == 0) {
        ScriptValue objectRef = ScriptValue::MakeUndefined();
        objectRef.SetObject(object);
        JS_GetOwnPropertyByKey(objectRef, key, result);
    } else {
        ScriptValue text = ScriptValue::MakeUndefined();
        // When the key has no text the read is skipped, and result stays the undefined value set
        // above.
        if (KeyText(key, text))
            JS_Get(object, result, ScriptValue_GetText(text));
        text.Release();
    }
    if (result.Is(ValueKind::Unset))
        result = ScriptValue::MakeUndefined();
}

void VM_WriteObjectProperty(const ScriptValue& objectValue, const HashedName& name, int32_t slot, ScriptValue& value,
                            bool deletion, bool& deleted)
{
    deleted = false;
    // Unlike a read, a write makes no object from a plain value: anything else is left alone,
    // without an exception, and deleted stays false.
    if ((!objectValue.Is(ValueKind::Object) && !objectValue.Is(ValueKind::Pointer)) || !objectValue.object)
        return;
    QMObjectBase* object = objectValue.object;
    if (deletion) {
        ScriptValue answer = ScriptValue::MakeBool(false);
        JS_Delete(object, answer, name.text, false);
        deleted = answer.real != 0.0;
        return;
    }
    ScriptValue* cell = nullptr;
    // A slot cell that is unset counts as absent, so the search goes on among the named variables
    // and, failing that, the property is treated as new.
    if (slot >= 0 && slot < object->SlotCapacity()) {
        cell = object->PeekSlot(slot);
        if (cell && cell->Is(ValueKind::Unset))
            cell = nullptr;
    }
    // Remembers where the cell came from, because JS_CanPutOwn is told whether the property is a
    // named one.
    const bool fromSlot = cell != nullptr;
    VariableListNode* node = nullptr;
    if (!cell && object->m_variables && (node = object->m_variables->FindByName(name)) != nullptr)
        cell = &node->value;
    if (cell && JS_IsAccessorValue(*cell)) {
        ScriptValue accessor = *cell;   // a copy: a property without a setter stays as it is
        JS_CallSetter(object, value, accessor);
        return;
    }
    // An existing own property is checked by its own cell, a missing one by its name on the
    // object. A refusal ends the write without an exception.
    if (cell ? !JS_CanPutOwn(object, name, *cell, slot, !fromSlot) : !JS_CanPut(object, name.text))
        return;
    if (!cell) {
        if (!object->IsExtensible())
            return;
        // A new property takes its slot if that lies within the slot count, otherwise it becomes a
        // named variable; an object without a variable list drops the write.
        if (slot >= 0 && static_cast<uint32_t>(slot) < object->SlotCount()) {
            cell = object->GetSlot(slot);
        } else if (object->m_variables) {
            node = VariableListNode_CreateByName(name.text);
            object->m_variables->Add(node);
            cell = &node->value;
        } else {
            return;
        }
        cell->Assign(value);
        // Set after the assignment, so a new property starts with these flags whatever flags the
        // assigned value carried.
        cell->flags = 7;
        return;
    }
    if (!(cell->flags & ValueFlag::Writable))
        return;
    // The flags are kept across the assignment, so writing a value does not change what the
    // property allows.
    const uint32_t flags = cell->flags;
    cell->Assign(value);
    cell->flags = flags;
}

void VM_WriteObjectKeyed(const ScriptValue& objectValue, const ScriptValue& key, ScriptValue& value, bool deletion,
                         bool& deleted)
{
    deleted = false;
    // Only the Object kind is accepted here, while the write by name also takes a Pointer.
    if (!objectValue.Is(ValueKind::Object) || !objectValue.object)
        return;
    ScriptValue text = ScriptValue::MakeUndefined();
    if (KeyText(key, text)) {
        // The name points into text, so text may be released only after the delete or the write is
        // done.
        const char* name = ScriptValue_GetText(text);
        if (deletion) {
            ScriptValue answer = ScriptValue::MakeBool(false);
            JS_Delete(objectValue.object, answer, name, false);
            deleted = answer.real != 0.0;
        } else {
            JS_Put(objectValue.object, value, name, false);
        }
    }
    text.Release();
}

uint8_t* VM_ObjectCompare(uint32_t word, uint8_t* sp, VMContext* context)
{
    const uint32_t kind = VM_CompareKind(word);
    ScriptValue right = ScriptValue::MakeUndefined();
    ScriptValue left = ScriptValue::MakeUndefined();
    // The right operand is on top and is described by the word's first type; end is the stack once
    // both are popped.
    uint8_t* const leftAt = const_cast<uint8_t*>(VM_ElementToValue(right, VM_FirstType(word), sp));
    uint8_t* const end = const_cast<uint8_t*>(VM_ElementToValue(left, VM_SecondType(word), leftAt));
    bool answer = false;
    const bool leftUnset = left.Is(ValueKind::Unset);
    const bool rightUnset = right.Is(ValueKind::Unset);
    switch (kind) {
    case VMCompare::ObjectLess:
    case VMCompare::ObjectGreater:
    case VMCompare::ObjectLessEqual:
    case VMCompare::ObjectGreaterEqual: {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError("could not find lhs variable on assignment");
            break;
        }
        // All four orderings are reduced to "less than". Greater and less-or-equal swap the sides,
        // and the two forms with "equal" negate the outcome: 3 <= 5 asks whether 5 < 3, gets 0 and
        // answers true. The flag tells JS_LessThan that the sides were swapped, so that the left
        // operand can still be converted first.
        const bool leftFirst = kind == VMCompare::ObjectLess || kind == VMCompare::ObjectGreaterEqual;
        ScriptValue r = ScriptValue::MakeReal(0.0);
        const int32_t code = leftFirst ? JS_LessThan(r, left, right, true) : JS_LessThan(r, right, left, false);
        // Without a real as outcome the answer stays false, for the negated forms too; negating it
        // would make them true for values that have no order.
        if (code == JSResult::Done && r.Is(ValueKind::Real)) {
            const bool truth = r.real != 0.0;
            answer = (kind == VMCompare::ObjectLess || kind == VMCompare::ObjectGreater) ? truth : !truth;
        }
        r.Release();
        break;
    }
    case VMCompare::ObjectIn: {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(leftUnset ? "could not find variable before 'in'" : "could not find variable after 'in'");
            break;
        }
        if (!right.Is(ValueKind::Object) || !right.object) {
            JS_ThrowTypeError("right-hand side of in operator must be an object");
            break;
        }
        ScriptValue name = ScriptValue::MakeUndefined();
        if (JS_ToString(name, left) == JSResult::Failed) {
            JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
        } else if (!JS_Unwinding()) {
            // Starting from unset separates a missing property from one that holds undefined: the
            // latter counts as present.
            ScriptValue found = ScriptValue::MakeUnset();
            JS_GetProperty(right.object, found, ScriptValue_GetText(name) ? ScriptValue_GetText(name) : "");
            answer = !found.Is(ValueKind::Unset);
            found.Release();
        }
        name.Release();
        break;
    }
    case VMCompare::ObjectEquals:
    case VMCompare::ObjectNotEquals: {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(leftUnset ? "could not find variable before comparison"
                                             : "could not find variable after comparison");
            break;
        }
        double equal = 0.0;
        JS_Equals(equal, left, right);
        // Compares two truths, so one line serves both kinds: for unequal operands and
        // ObjectNotEquals it is false == false, which answers true.
        answer = (equal != 0.0) == (kind == VMCompare::ObjectEquals);
        break;
    }
    // The strict pair ends up here; a kind other than ObjectStrictEquals takes the negated answer.
    default: {
        if (leftUnset || rightUnset) {
            JS_ThrowReferenceError(leftUnset ? "could not find variable before '==='/'!=='"
                                             : "could not find variable after '==='/'!=='");
            break;
        }
        answer = JS_StrictEquals(left, right) == (kind == VMCompare::ObjectStrictEquals);
        break;
    }
    }
    VM_ReleaseElement(VM_FirstType(word), sp);
    VM_ReleaseElement(VM_SecondType(word), leftAt);
    (void)context;
    // While an exception unwinds, no result is pushed. After an uncaught one the code goes on and
    // finds a 0, since the branches that throw leave answer false.
    if (JS_Unwinding())
        return end;
    return VM_PushRaw<int32_t>(end, answer ? 1 : 0);
}

uint8_t* VM_CallFunctionValue(int32_t argumentCount, uint8_t* sp, VMContext* context)
{
    // The callee lies on top with its this value 16 bytes behind it; after both are popped, sp
    // points at the arguments.
    ScriptValue callee = VM_Load<ScriptValue>(sp);
    ScriptValue thisValue = VM_Load<ScriptValue>(sp + 16);
    sp += 32;
    QMObjectBase* function = callee.Is(ValueKind::Object) ? callee.object : nullptr;
    const VariableListNode* scriptNode = JS_CallScriptNode(function);
    const bool callable = scriptNode || JS_ObjectIsCallable(function);
    QMObjectBase* thisObject = nullptr;
    // The this value is converted only for something that can be called, so a bad target raises
    // its own error and not one about the conversion.
    if (callable) {
        if ((thisValue.Is(ValueKind::Object) || thisValue.Is(ValueKind::Pointer)))
            thisObject = thisValue.object;
        else {
            ScriptValue made = ScriptValue::MakeUndefined();
            if (F_JS_ToObject(made, thisValue) == JSResult::Done)
                thisObject = made.object;
            else
                VM_ErrorInContext(context, "could not convert rvalue of kind=%d to object", static_cast<int>(thisValue.Kind()));
        }
    }
    // Released only after its object pointer has been taken and its kind has been used in the
    // error text.
    thisValue.Release();
    if (scriptNode) {
        // A script node that holds no script pointer does not end the call: it falls through to
        // the native route below.
        auto* target = scriptNode->value.Is(ValueKind::Pointer) ? static_cast<CScript*>(scriptNode->value.pointer) : nullptr;
        if (target) {
            // Making room may move the stack, so the argument address is worked out from the new
            // sp and not before.
            sp = VM_EnsureRoom(sp, context, 20);
            uint8_t* arguments = VM_AlignCallArguments(sp, argumentCount);
            uint8_t* calleeStack;
            if (VM_CallMakesArgumentsObject(target->GetCode())) {
                ScriptValue argumentsObject = ScriptValue::MakeUndefined();
                JS_NewArgumentsObject(argumentsObject, function, argumentCount, reinterpret_cast<ScriptValue*>(arguments),
                                      false);
                calleeStack = VM_CallScript(target, argumentCount, arguments, context, nullptr, argumentsObject.object);
            } else {
                // No debugger is connected (one makes every call an arguments object).
                calleeStack = VM_CallScriptUndebugged(target, argumentCount, arguments, context);
            }
            // Set after the call has been entered and before the callee's stack is handed back, so
            // the function's code runs with this object as its self.
            context->self = reinterpret_cast<CInstance*>(thisObject);
            // The function's variables reach out into the scope it was made in.
            VM_SetFrameFunction(context, function);
            return calleeStack;
        }
    }
    if (callable) {
        const VariableListNode* node = function->m_variables->FindByName(InternalName::CallCpp);
        if (node && node->value.Is(ValueKind::Pointer) && node->value.pointer) {
            sp = VM_EnsureRoom(sp, context, 20);
            uint8_t* arguments = VM_AlignCallArguments(sp, argumentCount);
            ScriptValue result = ScriptValue::MakeUndefined();
            const auto handler = reinterpret_cast<BuiltinHandler>(node->value.pointer);
            // Both self and other pass through Builtin_SelfForHandler, so that each has the form
            // this handler expects.
            CInstance* self = Builtin_SelfForHandler(handler, reinterpret_cast<CInstance*>(thisObject));
            handler(result, self, Builtin_SelfForHandler(handler, context->other), argumentCount,
                    reinterpret_cast<ScriptValue*>(arguments));
            // The handler may have left an exception; then its result and the arguments are
            // released here, because the step that puts the result in the arguments' place is
            // skipped.
            if (JS_Unwinding()) {
                result.Release();
                VM_ReleaseCallArguments(arguments, argumentCount);
                return sp;
            }
            return VM_ReplaceCallArguments(sp, arguments, argumentCount, result);
        }
        // A function object without a call property does nothing: the result is undefined.
        sp = VM_EnsureRoom(sp, context, 20);
        return VM_ReplaceCallArguments(sp, VM_AlignCallArguments(sp, argumentCount), argumentCount,
                                       ScriptValue::MakeUndefined());
    }
    // The kind of the callee picks the error, so it is tested before the callee is released.
    if (callee.Is(ValueKind::Unset))
        JS_ThrowReferenceError("Invalid callv target");
    else if (callee.Is(ValueKind::Object))
        JS_ThrowTypeError("Invalid callv target #1");
    else
        JS_ThrowTypeError("Invalid callv target #2");
    callee.Release();
    sp = VM_EnsureRoom(sp, context, 20);
    uint8_t* arguments = VM_AlignCallArguments(sp, argumentCount);
    if (JS_Unwinding()) {
        // The exception moves the catching run's stack: the arguments go, and no result is left.
        VM_ReleaseCallArguments(arguments, argumentCount);
        return sp;
    }
    // Uncaught, the throw was reported and the code goes on: undefined is the call's result.
    return VM_ReplaceCallArguments(sp, arguments, argumentCount, ScriptValue::MakeUndefined());
}
