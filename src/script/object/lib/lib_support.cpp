/*
 * Supplies the building blocks that the built-in families share. The makers create native
 * functions, prototypes and constructors and link them through named properties and slot 0, while
 * the readers look at arguments and at properties as stored. The lookups build on each other:
 * JSLib_GetPropertyUncalled walks the prototype chain and asks JSLib_OwnStored at each object
 * before falling back to JS_GetOwnProperty. None of them checks the object it is asked to add to,
 * so the makers need a non-null one.
 */
#include "script/object/lib/lib_support.h"

#include <cstring>

#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"

// The undefined value is static, so the returned reference stays valid after the call. A null
// array or a negative index gives it too.
const ScriptValue& JSLib_Arg(int32_t count, const ScriptValue* arguments, int32_t i)
{
    static const ScriptValue kUndefined = ScriptValue::MakeUndefined();
    return i >= 0 && i < count && arguments ? arguments[i] : kUndefined;
}

QMObjectBase* JSLib_AddMethod(QMObjectBase* object, const char* name, BuiltinHandler handler, int32_t length,
                              uint32_t flags)
{
    QMObjectBase* function = JS_NewCppFunction(handler, length, false);
    object->SetPropertyObject(name, function, flags);
    return function;
}

// A null parent is written as an explicit null [[Prototype]], replacing the one the new ordinary
// object came with.
QMObjectBase* JSLib_NewPrototype(const char* cls, QMObjectBase* parent)
{
    QMObjectBase* prototype = JS_NewOrdinaryObject();
    prototype->SetPropertyString("[[Class]]", cls, 0);
    if (parent)
        prototype->SetPropertyObject("[[Prototype]]", parent, 0);
    else
        prototype->SetPropertyNull("[[Prototype]]", 0);
    prototype->SetPropertyBool("[[Extensible]]", true, 0);
    return prototype;
}

QMObjectBase* JSLib_NewConstructor(BuiltinHandler call, BuiltinHandler construct, int32_t length, QMObjectBase* prototype,
                                   uint32_t slotFlags, uint32_t constructorFlags)
{
    QMObjectBase* constructor = JS_NewCppFunction(call, length, false);
    constructor->SetPropertyPointer("[[Construct]]", reinterpret_cast<void*>(construct), 0);
    // Slot 0 of a function object is where its prototype lives. Together with "constructor" below,
    // the two objects refer to each other.
    ScriptValue* slot = constructor->GetSlot(0);
    slot->SetObject(prototype);
    slot->flags = slotFlags;
    prototype->SetPropertyObject("constructor", constructor, constructorFlags);
    return constructor;
}

void JSLib_SetGlobal(const char* name, QMObjectBase* object)
{
    if (QMObjectBase* global = GlobalVar_Object())
        global->SetPropertyObject(name, object, 0);
}

// An entry whose value is unset is still returned, unlike in JSLib_OwnStored.
const ScriptValue* JSLib_OwnNamed(const QMObjectBase* object, const char* name)
{
    const VariableListNode* node = object && object->m_variables ? object->m_variables->FindByName(name) : nullptr;
    return node ? &node->value : nullptr;
}

// The named entry decides when there is one: if it is unset the answer is null, and the slot is
// not tried.
ScriptValue* JSLib_OwnStored(QMObjectBase* object, const char* name)
{
    if (!object)
        return nullptr;
    if (VariableListNode* node = object->m_variables ? object->m_variables->FindByName(name) : nullptr)
        return node->value.Is(ValueKind::Unset) ? nullptr : &node->value;
    // A lookup may give a negative index or one beyond the slots this object has, so both bounds
    // are checked before peeking.
    const int32_t slot = Code_Variable_LookupSlot(*object, name);
    ScriptValue* cell = slot >= 0 && static_cast<uint32_t>(slot) < object->SlotCount() ? object->PeekSlot(slot) : nullptr;
    return cell && !cell->Is(ValueKind::Unset) ? cell : nullptr;
}

// The nearest object on the chain wins. A chain that loops ends after kLongestChain steps with the
// value unset.
void JSLib_GetPropertyUncalled(QMObjectBase* object, ScriptValue& out, const char* name)
{
    // Clears what the caller passed in, so out must already be a valid value.
    out.Release();
    out = ScriptValue::MakeUnset();
    // The chain walks of the object model stop at the same length: a longer chain is a cycle.
    constexpr int32_t kLongestChain = 10000;
    for (int32_t depth = 0; object && depth < kLongestChain; ++depth, object = JS_PrototypeOf(object)) {
        if (const ScriptValue* stored = JSLib_OwnStored(object, name)) {
            out.InitCopy(*stored);
            // The property's attribute flags go along with the copy, except the OwnedPointer bit.
            out.flags = stored->flags & ~ValueFlag::OwnedPointer;
            return;
        }
        // Arrays, strings and arguments objects give their elements (and an array its length)
        // from elsewhere; with nothing stored, no accessor can be met there.
        JS_GetOwnProperty(object, out, name);
        // Anything but unset ends the walk, so an element kept here hides one of the same name
        // further up.
        if (!out.Is(ValueKind::Unset))
            return;
    }
}

// The comparison is exact and case-sensitive; a null object is of no class.
bool JSLib_ClassIs(const QMObjectBase* object, const char* cls)
{
    return object && std::strcmp(JS_ClassOf(object), cls) == 0;
}

QMObjectBase* JSLib_ObjectOf(const ScriptValue& value)
{
    return value.Is(ValueKind::Object) ? value.object : nullptr;
}

void JSLib_SetText(ScriptValue& result, const char* text) { ScriptValue_SetString(result, text); }

void JSLib_SetObject(ScriptValue& result, QMObjectBase* object) { result.SetObject(object); }

void JS_Unimplemented(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    JS_ThrowReferenceError("unimplemented function");
}

void JSLib_DoNothing(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}
