/*
 * Handles the calls made for object literals, accessor pairs and new, and builds the object that
 * lists asset names. The literal and accessor handlers make an object, fill it from the argument
 * array and put it in result; the new handler passes result on to the constructor's own function.
 * JS_LiteralBuiltinRows offers the handlers as rows for registration, while
 * JS_CreateResourceObject is a separate step that publishes its object only when a global object
 * exists.
 */
#include "script/object/builtin_objects.h"

#include "core/builtin_registry.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

// "@@NewObject@@": an object literal of name and value pairs.
void NewObjectLiteral(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    result.Release();
    result.SetObject(object);
    // A name given without its value (an odd count) gets undefined.
    for (int32_t i = 0; i < count; i += 2) {
        const char* name = ScriptValue_GetText(arguments[i]);
        if (!name)
            name = "";
        const ScriptValue value = i + 1 < count ? arguments[i + 1] : ScriptValue::MakeUndefined();
        // Only a slot from 0 to SlotCount() - 1 is written in place; a name without one gets a
        // node in the variable list.
        const int32_t slot = Code_Variable_LookupSlot(*object, name);
        if (slot >= 0 && static_cast<uint32_t>(slot) < object->SlotCount()) {
            ScriptValue* cell = object->GetSlot(slot);
            cell->Assign(value);
            cell->flags = 7;
            continue;
        }
        VariableListNode* node = VariableListNode_CreateByName(name);
        node->value.Assign(value);
        // Keeps the value's other flags but not its pointer ownership, and sets the low three
        // bits.
        node->value.flags = (value.flags & ~ValueFlag::OwnedPointer) | 7;
        object->m_variables->Add(node);
    }
}

// "@@NewProperty@@" (setter, getter): an accessor pair of a literal.
void NewProperty(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* pair = JS_NewAccessorPair();
    for (int32_t slot = 0; slot < 2; ++slot) {
        // The arguments come as setter, getter, but the pair holds the getter in slot 0, so slot 0
        // takes argument 1 and slot 1 takes argument 0.
        const int32_t argument = slot == 0 ? 1 : 0;
        if (argument >= count || !arguments[argument].Is(ValueKind::Object))
            continue;
        ScriptValue* cell = pair->GetSlot(slot);
        cell->SetObject(arguments[argument].object);
        // Has to follow SetObject, which would otherwise mark the cell as a plain object again.
        cell->kindWord = ValueKind::Accessor;
    }
    result.Release();
    result.SetObject(pair);
}

// "@@new@@" (constructor, its arguments).
void NewOperator(ScriptValue& result, CInstance*, CInstance* other, int32_t count, ScriptValue* arguments)
{
    // An unset value means the constructor was not found, which is a reference error; other
    // non-objects give a type error below.
    if (count < 1 || arguments[0].Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    }
    if (!arguments[0].Is(ValueKind::Object) || !arguments[0].object) {
        JS_ThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    QMObjectBase* constructor = arguments[0].object;
    const VariableListNode* node = constructor->m_variables ? constructor->m_variables->FindByName("[[Construct]]") : nullptr;
    if (!node || !node->value.Is(ValueKind::Pointer) || !node->value.pointer) {
        JS_ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    // The constructor object goes in as self, and the arguments move down by one: a count of 3
    // becomes 2, starting at arguments[1].
    reinterpret_cast<BuiltinHandler>(node->value.pointer)(result, reinterpret_cast<CInstance*>(constructor), other,
                                                          count - 1, arguments + 1);
}

}  // namespace

void JS_CreateResourceObject(JSAssetNames& assets)
{
    QMObjectBase* resource = JS_NewOrdinaryObject();
    for (int32_t kind = 0; kind < JSAssetKind::Count; ++kind) {
        const int32_t count = assets.Count(kind);
        // Reused for each name of a table, so a name must be stored before the next Name call.
        std::string made;
        for (int32_t index = 0; index < count; ++index) {
            if (const char* name = assets.Name(kind, index, made))
                resource->SetPropertyReal(name, index, 1);
        }
    }
    if (QMObjectBase* global = GlobalVar_Object())
        global->SetPropertyObject("resource", resource, 1);
}

std::span<const BuiltinRow> JS_LiteralBuiltinRows()
{
    // Static, so the returned span stays valid after the call.
    static const BuiltinRow kRows[] = {
        {"@@NewObject@@", NewObjectLiteral, 0},
        {"@@NewProperty@@", NewProperty, 0},
        {"@@new@@", NewOperator, 1},
        {"@@script_ref@@", JS_ScriptRef, 0},
    };
    return kRows;
}
