/*
 * Implements property access for script objects: lookup, creation, writing, redefinition and
 * deletion. A property lives in the object's named list or in the slot of its variable name, and a
 * value of kind Unset means "no such property" throughout. Internal operations such as
 * [[GetOwnProperty]] are themselves stored as named pointer properties, so an object can inherit
 * them from its prototypes. Reads go from JS_Get through JS_GetProperty to JS_GetOwnProperty for
 * each object of the chain. Writes go from JS_Put through JS_CanPut to JS_DefineOwnProperty, or to
 * the element store for arrays and arguments. The slot-based quick forms skip most of that path
 * and share a memo table that is valid while NamedList_Epoch() stays the same.
 */
#include "script/object/object_model.h"

#include <cstdlib>
#include <cstring>

#include "core/instance_record_state.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/internal_names.h"
#include "script/object/lib/array_object.h"
#include "script/object/runtime_state.h"

namespace {

// A prototype chain longer than this is a cycle: walks stop there.
constexpr int32_t kLongestChain = 10000;

// Gives null for a null object and for one without a named list, so callers can pass the result of
// a prototype walk unchecked.
VariableListNode* NamedNode(const QMObjectBase* object, const char* name)
{
    return object && object->m_variables ? object->m_variables->FindByName(name) : nullptr;
}

VariableListNode* NamedNode(const QMObjectBase* object, const HashedName& name)
{
    return object && object->m_variables ? object->m_variables->FindByName(name) : nullptr;
}

// Assign, with numbers and other values that hold no record copied in place.
void CopyValue(ScriptValue& to, const ScriptValue& from)
{
    // Both sides must be free of records: a plain copy over a value that holds one would drop it
    // without a release.
    if (!to.NeedsRelease() && !from.NeedsRelease())
        to = from;
    else
        to.Assign(from);
}

// The variable slot of a name on this object, or -1.
int32_t SlotIdOf(const QMObjectBase& object, const char* name)
{
    // A slot number found for the name may lie past the slots this object has; that counts as no
    // slot.
    const int32_t slot = Code_Variable_LookupSlot(object, name);
    return slot >= 0 && static_cast<uint32_t>(slot) < object.SlotCount() ? slot : -1;
}

// Replaces `out` with a copy that keeps the source's flags, except OwnedPointer. `out` is released
// first, so `value` must not be a reference to `out` itself.
void SetOwned(ScriptValue& out, const ScriptValue& value)
{
    out.Release();
    out.InitCopy(value);
    out.flags = value.flags & ~ValueFlag::OwnedPointer;
}

// The internal operation stored under `name` on the object or the first prototype that has it.
void* FindOperation(QMObjectBase* object, const HashedName& name, bool& found)
{
    // `found` and the result answer different questions. A node that holds something other than a
    // pointer gives found = true with a null result, and it also hides an operation further up the
    // chain.
    found = false;
    for (int32_t depth = 0; object && depth < kLongestChain; ++depth) {
        if (const VariableListNode* node = NamedNode(object, name)) {
            found = true;
            return node->value.Is(ValueKind::Pointer) ? node->value.pointer : nullptr;
        }
        object = JS_PrototypeOf(object);
    }
    return nullptr;
}

// A non-empty name made of the digits 0-9 only; its value (saturating) in `index`.
bool IsIndexName(const char* name, int64_t& index)
{
    if (!name || !*name)
        return false;
    index = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        // Digits stop being added once the value reaches 2^40, so a long name cannot overflow and
        // still ends far above any int32 index. "007" gives 7; "12a" returns false, with 12 left
        // in `index`, so use `index` only after a true answer.
        if (index < (int64_t(1) << 40))
            index = index * 10 + (*c - '0');
    }
    return true;
}

bool IsArrayLike(const QMObjectBase* object)
{
    // JS_ClassOf gives an empty text when there is no class, so the comparisons need no null
    // check.
    const char* cls = JS_ClassOf(object);
    return std::strcmp(cls, "Array") == 0 || std::strcmp(cls, "Arguments") == 0;
}

// Writes an element store cell (made when missing); the length does not change.
void WriteElement(QMObjectBase* object, int64_t index, const ScriptValue& value)
{
    // An index outside the existing store is dropped silently: with 3 cells, a write to index 3
    // does nothing.
    QMObjectBase* store = JS_ElementStore(object);
    if (!store || index < 0 || index >= int64_t(INT32_MAX) || index >= int64_t(store->SlotCount()))
        return;
    ScriptValue* cell = store->GetSlot(static_cast<int32_t>(index));
    cell->Assign(value);
    // Set after Assign so that the flags of `value` are what the cell ends up with, without
    // OwnedPointer.
    cell->flags = value.flags & ~ValueFlag::OwnedPointer;
}

// Stores a property value: the slot of its name, else the named list (through the setter that
// refuses every write on an object that is not extensible).
void StoreProperty(QMObjectBase* object, const char* name, const ScriptValue& desc)
{
    // A name with a slot is written straight into its cell, so the extensibility check of
    // SetPropertyValue does not apply there; callers have to decide that beforehand.
    const int32_t slot = SlotIdOf(*object, name);
    if (slot < 0) {
        object->SetPropertyValue(name, desc, desc.flags);
        return;
    }
    ScriptValue* cell = object->GetSlot(slot);
    cell->Assign(desc);
    cell->flags = desc.flags & ~ValueFlag::OwnedPointer;
}

}  // namespace

QMObjectBase* JS_NewBareObject()
{
    // Slots 0 and 1 are the runtime's own (a function's prototype, an element store) even in a game
    // with fewer instance variables.
    const int32_t count = InstanceRecordState_Get().variableCount;
    // With 0 or 1 instance variables the object still gets 2 slots; with 50 it gets 50.
    QMObjectBase* object = QMObjectBase_Alloc(static_cast<uint32_t>(count > 2 ? count : 2), ValueKind::Unset, false);
    if (!object->m_variables)
        object->m_variables = new CVariableList();
    return object;
}

QMObjectBase* JS_NewOrdinaryObject()
{
    QMObjectBase* object = JS_NewBareObject();
    // While the runtime has no object prototype yet, the new object gets a null one, which ends
    // every prototype walk at it.
    if (JSRuntime_Get().objectPrototype)
        object->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    else
        object->SetPropertyNull("[[Prototype]]", 0);
    object->SetPropertyString("[[Class]]", "Object", 0);
    object->SetPropertyBool("[[Extensible]]", true, 0);
    object->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty), 0);
    object->SetPropertyPointer("[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete), 0);
    object->SetPropertyPointer("[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty), 0);
    return object;
}

void JS_NewObject(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    result.SetObject(JS_NewOrdinaryObject());
}

// Slot 0 holds the getter and slot 1 the setter. ObjectKind is what tells a pair from an ordinary
// object value, so it must be set before the pair is stored as a property.
QMObjectBase* JS_NewAccessorPair()
{
    QMObjectBase* pair = QMObjectBase_Alloc(2, ValueKind::Unset, true);
    pair->ObjectKind = ObjectKindCode::AccessorPair;
    return pair;
}

// A [[Prototype]] that is missing or not an object, null included, gives nullptr, and that is how
// the chain walks end.
QMObjectBase* JS_PrototypeOf(const QMObjectBase* object)
{
    const VariableListNode* node = NamedNode(object, InternalName::Prototype);
    return node && node->value.Is(ValueKind::Object) ? node->value.object : nullptr;
}

const char* JS_ClassOf(const QMObjectBase* object)
{
    const VariableListNode* node = NamedNode(object, InternalName::Class);
    const char* text = node ? ScriptValue_GetText(node->value) : nullptr;
    return text ? text : "";
}

// The elements of arrays and arguments live in a separate object held by slot 1. Null means there
// is no such store, which callers must handle.
QMObjectBase* JS_ElementStore(QMObjectBase* object)
{
    if (!object || object->SlotCount() < 2)
        return nullptr;
    const ScriptValue* cell = object->PeekSlot(1);
    return cell && cell->Is(ValueKind::Object) ? cell->object : nullptr;
}

bool JS_IsAccessorValue(const ScriptValue& value)
{
    return value.Is(ValueKind::Object) && value.object && value.object->ObjectKind == ObjectKindCode::AccessorPair;
}

// Undefined falls on the same side as a missing property here, while null counts as data. Callers
// therefore treat an undefined value as "not data" even when a cell exists for it.
bool JS_IsDataValue(const ScriptValue& value)
{
    return !value.Is(ValueKind::Undefined) && !value.Is(ValueKind::Unset) && !JS_IsAccessorValue(value);
}

// There are three outcomes: with no operation on the chain `out` becomes unset, with a stored null
// or non-pointer operation `out` stays as the caller passed it, and otherwise the operation fills
// it. Callers here pass an initialised value for that reason.
void JS_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    bool found = false;
    void* operation = FindOperation(object, InternalName::GetOwnProperty, found);
    if (!found) {
        out.Release();
        out = ScriptValue::MakeUnset();
        return;
    }
    if (operation)
        reinterpret_cast<JSGetOwnPropertyOp>(operation)(object, out, name);
}

void JS_DefaultGetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    out.Release();
    out = ScriptValue::MakeUnset();
    // The named list is asked before the slot, so a node hides a slot of the same name. The quick
    // slot forms below depend on this order.
    if (const VariableListNode* node = NamedNode(object, name)) {
        SetOwned(out, node->value);
    } else {
        const int32_t slot = SlotIdOf(*object, name);
        if (const ScriptValue* cell = slot >= 0 ? object->PeekSlot(slot) : nullptr)
            SetOwned(out, *cell);
    }
    // An accessor pair is not handed out: its getter is called on `object` and the caller receives
    // the result. `out` is undefined before the call, so that is what remains if the getter stores
    // nothing.
    if (JS_IsAccessorValue(out)) {
        const ScriptValue accessor = out;
        out = ScriptValue::MakeUndefined();
        JS_CallGetter(object, out, accessor);
    }
}

void JS_GetProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    // `out` is reset before the walk, so a null object or an exhausted chain reads as unset. A
    // property that holds undefined is found and ends the walk.
    out.Release();
    out = ScriptValue::MakeUnset();
    for (int32_t depth = 0; object && depth < kLongestChain; ++depth) {
        JS_GetOwnProperty(object, out, name);
        if (!out.Is(ValueKind::Unset))
            return;
        object = JS_PrototypeOf(object);
    }
}

void JS_Get(QMObjectBase* object, ScriptValue& out, const char* name)
{
    JS_GetProperty(object, out, name);
    // JS_DefaultGetOwnProperty has already resolved its accessors; this handles a pair returned by
    // another [[GetOwnProperty]]. The getter runs on the object the read began at, not on the
    // prototype that held the pair.
    if (!JS_IsAccessorValue(out))
        return;
    const ScriptValue accessor = out;
    out = ScriptValue::MakeUndefined();
    JS_CallGetter(object, out, accessor);
}

// False means that nothing was found here, with `out` untouched. For an array the answer is always
// true once the object is valid. Outside arrays just the named list is searched, not the slots,
// and an accessor pair comes back without its getter being called.
bool JS_GetOwnPropertyByKey(const ScriptValue& objectValue, const ScriptValue& key, ScriptValue& out)
{
    if (!objectValue.Is(ValueKind::Object) || !objectValue.object)
        return false;
    QMObjectBase* object = objectValue.object;
    if (std::strcmp(JS_ClassOf(object), "Array") == 0) {
        ScriptValue index = ScriptValue::MakeReal(0.0);
        JS_ToInt32(index, key);
        const auto at = static_cast<int64_t>(index.real);
        QMObjectBase* store = JS_ElementStore(object);
        out.Release();
        // An index outside the store answers undefined rather than unset: with 3 elements, both -1
        // and 3 give undefined.
        if (!store || at < 0 || at >= int64_t(store->SlotCount())) {
            out = ScriptValue::MakeUndefined();
            return true;
        }
        // A missing element (an unset cell) reads as unset, so a read goes on to the prototypes.
        const ScriptValue* cell = store->PeekSlot(static_cast<int32_t>(at));
        out = ScriptValue::MakeUnset();
        if (cell)
            SetOwned(out, *cell);
        return true;
    }
    if (!object->m_variables)
        return false;
    const char* text = ScriptValue_GetText(key);
    // String keys are looked up by their text, and other kinds by the key value itself.
    const VariableListNode* node = key.Is(ValueKind::String) ? object->m_variables->FindByName(text ? text : "")
                                                              : object->m_variables->FindByKey(key);
    if (!node)
        return false;
    SetOwned(out, node->value);
    return true;
}

bool JS_IsExtensible(QMObjectBase* object)
{
    ScriptValue value = ScriptValue::MakeUnset();
    JS_GetProperty(object, value, "[[Extensible]]");
    // Only a number or bool equal to zero refuses. A missing [[Extensible]], or one of another
    // kind, counts as extensible.
    const bool refused = !value.Is(ValueKind::Unset) && (value.Is(ValueKind::Real) || value.Is(ValueKind::Bool)) && value.real == 0.0;
    value.Release();
    return !refused;
}

// Decides whether a write may go ahead: by the Writable flag for own data, by the presence of a
// setter for an accessor pair, and by extensibility and the prototypes when there is no own value.
// It can run a getter through the property lookup, so cell pointers taken earlier must be read
// again afterwards.
bool JS_CanPut(QMObjectBase* object, const char* name)
{
    ScriptValue desc = ScriptValue::MakeUnset();
    JS_GetOwnProperty(object, desc, name);
    bool answer;
    if (desc.Is(ValueKind::Undefined) || desc.Is(ValueKind::Unset)) {
        answer = JS_IsExtensible(object);
        if (JS_PrototypeOf(object)) {
            ScriptValue inherited = ScriptValue::MakeUnset();
            JS_GetProperty(object, inherited, name);
            // An inherited data property replaces the extensibility answer with its own Writable
            // flag: a read-only `x` on a prototype blocks creating `x` on the object.
            // JS_DefaultDefineOwnProperty checks extensibility again before it adds anything.
            if (JS_IsDataValue(inherited))
                answer = (inherited.flags & ValueFlag::Writable) != 0;
            inherited.Release();
        }
    } else if (JS_IsAccessorValue(desc)) {
        const ScriptValue* setter = desc.object->PeekSlot(1);
        answer = setter && !setter->Is(ValueKind::Undefined) && !setter->Is(ValueKind::Unset);
    } else {
        answer = (desc.flags & ValueFlag::Writable) != 0;
    }
    desc.Release();
    return answer;
}

namespace {

// Whether the object's [[GetOwnProperty]] is the default one and finds the property `name` in
// the cell the caller holds: its named-list node (`inNamedList`), or else `slot`, the first slot
// of the name, with no node of that name coming first.
bool DefaultLookupFindsCell(QMObjectBase* object, const HashedName& name, int32_t slot, bool inNamedList)
{
    bool found = false;
    // Another [[GetOwnProperty]] could answer with something other than the cell, so the caller's
    // cell can be relied on just when the default one is in force. For a slot, a node of the same
    // name must be absent too, since it would be found first.
    const bool defaultLookup =
        FindOperation(object, InternalName::GetOwnProperty, found) == reinterpret_cast<void*>(&JS_DefaultGetOwnProperty);
    return defaultLookup && (inNamedList || (slot >= 0 && static_cast<uint32_t>(slot) < object->SlotCount() &&
                                             !NamedNode(object, name) && Code_Variable_LookupSlot(*object, name) == slot));
}

// What the quick forms found for an object and a property's variable id (SlotAccessMemo), kept
// while nothing that could change it happens (NamedList_Epoch()); `lookupFindsSlot` is
// DefaultLookupFindsCell for the name's slot. Direct-mapped by object and id.

SlotAccessMemo& MemoFor(const QMObjectBase* object, int32_t id)
{
    // Drops the low pointer bits and spreads the ids, then folds the high half into the low one.
    // The mask needs kSlotAccessMemos to be a power of two. Objects that land on the same entry
    // overwrite each other, which costs a new check but no wrong answer, because MemoHolds
    // compares the full key.
    const auto key = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object) >> 4) ^ (static_cast<uint32_t>(id) * 0x9E3779B1u);
    return ScriptProcess_Get().slotAccessMemos[(key ^ (key >> 16)) & (kSlotAccessMemos - 1)];
}

bool MemoHolds(const SlotAccessMemo& memo, const QMObjectBase* object, int32_t id)
{
    // The epoch must match as well: a changed named list may have added a node that hides the
    // slot.
    return memo.object == object && memo.id == id && memo.epoch == NamedList_Epoch();
}

// The object model's property names are the instance variables' names.
HashedName PropertyNameOf(int32_t id) { return Code_Variable_HashedNameOf(nullptr, kScopeSelf, id); }

}  // namespace

// `cell` must be the one found under `name`, either in the named list or in `slot`. If the default
// lookup would find that same cell and it holds data, its flag is the whole answer; otherwise the
// full JS_CanPut decides.
bool JS_CanPutOwn(QMObjectBase* object, const HashedName& name, const ScriptValue& cell, int32_t slot, bool inNamedList)
{
    if (DefaultLookupFindsCell(object, name, slot, inNamedList) && JS_IsDataValue(cell))
        return (cell.flags & ValueFlag::Writable) != 0;
    return JS_CanPut(object, name.text);
}

// Quick read of an own slot. False means "use the general lookup", not "no such property", and
// `out` is then unchanged.
bool JS_ReadOwnSlotProperty(const QMObjectBase* object, int32_t id, ScriptValue& out)
{
    const int32_t slot = id - kGameVariableIdBase;
    if (slot < 0)
        return false;
    SlotAccessMemo& memo = MemoFor(object, id);
    if (!MemoHolds(memo, object, id)) {
        // A node of this name would be found before the slot, so the slot must not answer for it.
        if (NamedNode(object, PropertyNameOf(id)))
            return false;
        // The read has proved just that no node hides the slot, so lookupFindsSlot stays false and
        // the first write still makes its own check.
        memo = {object, NamedList_Epoch(), id, false};
    }
    const ScriptValue* cell = object->PeekSlot(slot);
    // Unset cells need the prototype walk and accessors need their getter, so these, like arrays,
    // are left to the general path.
    if (!cell || cell->Is(ValueKind::Unset) || cell->Is(ValueKind::Array) || JS_IsAccessorValue(*cell))
        return false;
    CopyValue(out, *cell);
    return true;
}

// Quick write to an existing, writable data slot; anything else returns false without storing,
// which leaves the write to the caller. New properties and undefined cells do not pass, because
// JS_IsDataValue rejects them.
bool JS_WriteOwnSlotProperty(QMObjectBase* object, int32_t id, const ScriptValue& value)
{
    const int32_t slot = id - kGameVariableIdBase;
    if (slot < 0 || slot >= object->SlotCapacity() || static_cast<uint32_t>(slot) >= object->SlotCount())
        return false;
    ScriptValue* cell = object->PeekSlot(slot);
    if (!cell || !JS_IsDataValue(*cell) || !(cell->flags & ValueFlag::Writable))
        return false;
    SlotAccessMemo& memo = MemoFor(object, id);
    // An entry made by a read is not enough: lookupFindsSlot must be true, which also vouches for
    // the default [[GetOwnProperty]]. After one successful check, later writes skip it until the
    // epoch changes or the entry is overwritten.
    if (!MemoHolds(memo, object, id) || !memo.lookupFindsSlot) {
        const HashedName name = PropertyNameOf(id);
        if (DefaultLookupFindsCell(object, name, slot, false)) {
            // [[CanPut]] answers by the cell's writable flag, which is set.
            memo = {object, NamedList_Epoch(), id, true};
        } else if (!JS_CanPut(object, name.text)) {
            return false;
        } else {
            // The general answer (it may have run a getter): the cell is read again.
            cell = object->PeekSlot(slot);
            if (!cell)
                return false;
        }
    }
    // The flags belong to the property, not to the incoming value, so they are saved and put back
    // around the copy. Without this, assigning a value with flags 0 would make the property
    // read-only.
    const uint32_t flags = cell->flags;
    CopyValue(*cell, value);
    cell->flags = flags;
    return true;
}

void JS_Put(QMObjectBase* object, const ScriptValue& value, const char* name, bool throwFlag)
{
    // A refused write is silent unless throwFlag is set.
    if (!JS_CanPut(object, name)) {
        if (throwFlag)
            JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue desc = ScriptValue::MakeUnset();
    JS_GetOwnProperty(object, desc, name);
    // With no own value to overwrite, the chain is searched for an accessor. An inherited setter
    // runs on `object` itself; otherwise a new own property is made, enumerable, configurable and
    // writable.
    if (desc.Is(ValueKind::Undefined) || desc.Is(ValueKind::Unset) || JS_IsAccessorValue(desc)) {
        ScriptValue inherited = ScriptValue::MakeUnset();
        JS_GetProperty(object, inherited, name);
        if (JS_IsAccessorValue(inherited)) {
            ScriptValue copy = value;
            JS_CallSetter(object, copy, inherited);
        } else {
            ScriptValue data = value;
            data.flags = ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable;
            JS_DefineOwnProperty(object, name, data, throwFlag);
        }
        inherited.Release();
        desc.Release();
        return;
    }
    ScriptValue data = value;
    // Overwriting keeps the attributes the property already has. They are copied before `desc` is
    // released.
    data.flags = desc.flags;
    desc.Release();
    const char* cls = JS_ClassOf(object);
    // Array and arguments objects keep their elements in the store, so writes to them take their
    // own routes instead of JS_DefineOwnProperty.
    if (std::strcmp(cls, "Array") == 0) {
        JS_Array_PutByName(object, data, name);
        return;
    }
    if (std::strcmp(cls, "Arguments") == 0) {
        JS_Arguments_Put(object, data, name);
        return;
    }
    JS_DefineOwnProperty(object, name, data, throwFlag);
}

// Returns 1 when accepted, or the refusal code of the operation. A missing or null operation falls
// back to the default one, whereas JS_GetOwnProperty has no such fallback.
int32_t JS_DefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag)
{
    bool found = false;
    void* operation = FindOperation(object, InternalName::DefineOwnProperty, found);
    if (operation)
        return reinterpret_cast<JSDefineOwnPropertyOp>(operation)(object, name, desc, throwFlag);
    return JS_DefaultDefineOwnProperty(object, name, desc, throwFlag);
}

// Checks a requested change against the property's present attributes and stores it if allowed.
// Every check comes before StoreProperty, so a refusal leaves the property as it was.
int32_t JS_DefaultDefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag)
{
    // A refusal is reported by its code: 2 if the caller asked for an exception, 0 if not.
    const int32_t reject = throwFlag ? 2 : 0;
    ScriptValue current = ScriptValue::MakeUnset();
    JS_GetOwnProperty(object, current, name);
    ScriptValue extensibleValue = ScriptValue::MakeUnset();
    JS_GetProperty(object, extensibleValue, "[[Extensible]]");
    // Here a missing [[Extensible]] counts as not extensible, the opposite of JS_IsExtensible.
    const bool extensible = !extensibleValue.Is(ValueKind::Unset) && extensibleValue.real > 0.5;
    extensibleValue.Release();

    // Releases `current` on every return path below, including the early refusals.
    struct Releaser {
        ScriptValue& v;
        ~Releaser() { v.Release(); }
    } releaseCurrent{current};

    if (current.Is(ValueKind::Undefined) || current.Is(ValueKind::Unset)) {
        if (!extensible)
            return reject;
        StoreProperty(object, name, desc);
        return 1;
    }
    if (desc.Is(ValueKind::Unset))
        return 1;
    const uint32_t currentFlags = current.flags & 7u;
    const uint32_t descFlags = desc.flags & 7u;
    // Asking for what is already there succeeds, even on a property that is neither configurable
    // nor writable.
    if (JS_SameValue(current, desc) && currentFlags == descFlags)
        return 1;
    const bool configurable = (currentFlags & ValueFlag::Configurable) != 0;
    // A property that is not configurable cannot be made configurable again, nor turned from
    // hidden to enumerable; dropping Enumerable passes this step.
    if (!configurable) {
        if (descFlags & ValueFlag::Configurable)
            return reject;
        if ((descFlags & ValueFlag::Enumerable) && !(currentFlags & ValueFlag::Enumerable))
            return reject;
    }
    const bool currentData = JS_IsDataValue(current);
    const bool descData = JS_IsDataValue(desc);
    if (currentData != descData) {
        VM_Error("one of these is an accessor i guess??");
        if (!configurable)
            return reject;
    } else if (!currentData) {
        VM_Error("these are both accessors i guess??");
    } else if (!configurable && !(currentFlags & ValueFlag::Writable)) {
        // Read-only and not configurable means the value is fixed. If 5 is stored with Enumerable
        // alone, a request for 5 without flags is accepted, while 6, or 5 with Writable, is
        // refused.
        if ((descFlags & ValueFlag::Writable) || !JS_SameValue(current, desc))
            return reject;
    }
    StoreProperty(object, name, desc);
    return 1;
}

// Values of different kinds are never the same, since nothing is converted: a Real 1 and an Int32
// 1 differ. Objects compare by identity, and a missing string text counts as empty.
bool JS_SameValue(const ScriptValue& a, const ScriptValue& b)
{
    const uint32_t kind = a.Kind();
    if (kind != b.Kind() || kind > 12)
        return false;
    switch (kind) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64:
        return a.real == b.real;
    case ValueKind::String: {
        const char* x = ScriptValue_GetText(a);
        const char* y = ScriptValue_GetText(b);
        return std::strcmp(x ? x : "", y ? y : "") == 0;
    }
    case ValueKind::Undefined:
    case ValueKind::Null:
        return true;
    case ValueKind::Object:
        return a.object == b.object;
    default:
        return false;
    }
}

void JS_DefaultDelete(QMObjectBase* object, ScriptValue& result, const char* name, bool strict)
{
    VariableListNode* node = NamedNode(object, name);
    int64_t index = 0;
    // Index names on arrays and arguments go to the element store before any named node or slot is
    // considered. Deleting an element sets its cell to undefined and keeps the length; an index
    // past the store gives false.
    if (IsIndexName(name, index) && IsArrayLike(object)) {
        QMObjectBase* store = JS_ElementStore(object);
        if (!store || index >= int64_t(store->SlotCount())) {
            result.SetBool(false);
            return;
        }
        ScriptValue* cell = store->GetSlot(static_cast<int32_t>(index));
        cell->SetUndefined();
        result.SetBool(true);
        return;
    }
    ScriptValue* cell = nullptr;
    if (node) {
        cell = &node->value;
    } else {
        const int32_t slot = SlotIdOf(*object, name);
        cell = slot >= 0 ? object->PeekSlot(slot) : nullptr;
    }
    // Deleting a property that does not exist counts as success.
    if (!cell || cell->Is(ValueKind::Unset)) {
        result.SetBool(true);
        return;
    }
    if (!(cell->flags & ValueFlag::Configurable)) {
        if (strict)
            JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        result.SetBool(false);
        return;
    }
    // A node can be taken out of the list, but a slot has a fixed position, so its cell is
    // released and marked unset, which reads as missing.
    if (node) {
        object->m_variables->Remove(node);
    } else {
        cell->Release();
        *cell = ScriptValue::MakeUnset();
    }
    result.SetBool(true);
}

// The operation is looked up along the prototype chain. If there is none, nothing is deleted and
// the result is false.
void JS_Delete(QMObjectBase* object, ScriptValue& result, const char* name, bool strict)
{
    ScriptValue operation = ScriptValue::MakeUnset();
    JS_GetProperty(object, operation, "[[Delete]]");
    if (operation.Is(ValueKind::Pointer) && operation.pointer)
        reinterpret_cast<JSDeleteOp>(operation.pointer)(object, result, name, strict);
    else
        result.SetBool(false);
    operation.Release();
}

// Turns a script descriptor object into a value plus flags, or into an accessor pair. Returns 0 on
// success and 1 if the descriptor is not an object, mixes value or writable with get or set, or
// names a getter or setter that is not callable. After a 1, `out` may already hold a part of the
// result.
int32_t JS_ToPropertyDescriptor(ScriptValue& out, const ScriptValue& descriptor)
{
    if (!descriptor.Is(ValueKind::Object) || !descriptor.object)
        return 1;
    QMObjectBase* object = descriptor.object;
    out.Release();
    out = ScriptValue::MakeUndefined();
    bool data = false;
    uint32_t flags = 0;
    ScriptValue field = ScriptValue::MakeUnset();
    // Tells an absent field from one that is present but undefined. Fields are read through the
    // prototypes, so inherited ones count. Each call releases the previous field.
    auto read = [&](const char* name) {
        field.Release();
        field = ScriptValue::MakeUnset();
        JS_GetProperty(object, field, name);
        return !field.Is(ValueKind::Unset);
    };
    if (read("value")) {
        SetOwned(out, field);
        data = true;
    }
    if (read("enumerable") && JS_ToBoolean(field))
        flags |= ValueFlag::Enumerable;
    if (read("configurable") && JS_ToBoolean(field))
        flags |= ValueFlag::Configurable;
    if (read("writable")) {
        if (JS_ToBoolean(field))
            flags |= ValueFlag::Writable;
        // The mere presence of `writable`, even false, makes this a data descriptor and rules out
        // get and set.
        data = true;
    }
    // Set after the value was copied, because SetOwned brings the field's own flags along.
    out.flags = flags;
    QMObjectBase* pair = nullptr;
    auto accessorPart = [&](const char* name, int32_t slot) {
        if (!read(name))
            return 0;
        if ((!JS_IsCallable(field) && !field.Is(ValueKind::Undefined)) || data)
            return 1;
        // `get` and `set` share one pair, made by whichever comes first. SetObject replaces the
        // undefined placeholder in `out`, so the flags are applied again.
        if (!pair) {
            pair = JS_NewAccessorPair();
            out.Release();
            out.SetObject(pair);
            out.flags = flags;
        }
        if (field.Is(ValueKind::Object)) {
            ScriptValue* cell = pair->GetSlot(slot);
            cell->SetObject(field.object);
            // The kind is changed after SetObject has filled the cell; JS_FromPropertyDescriptor
            // recognises a stored function by this kind.
            cell->kindWord = ValueKind::Accessor;
        }
        return 0;
    };
    int32_t answer = accessorPart("get", 0);
    if (answer == 0)
        answer = accessorPart("set", 1);
    field.Release();
    return answer;
}

// The reverse of JS_ToPropertyDescriptor: builds a script object with the fields of a property.
// `out` is released first, so `value` must not refer to it. A missing property gives undefined
// instead of an object.
void JS_FromPropertyDescriptor(ScriptValue& out, const ScriptValue& value)
{
    out.Release();
    if (value.Is(ValueKind::Undefined) || value.Is(ValueKind::Unset)) {
        out = ScriptValue::MakeUndefined();
        return;
    }
    QMObjectBase* object = JS_NewOrdinaryObject();
    out.SetObject(object);
    auto define = [&](const char* name, ScriptValue field) {
        field.flags = 7;
        JS_DefineOwnProperty(object, name, field, false);
    };
    if (JS_IsAccessorValue(value)) {
        for (int32_t slot = 0; slot < 2; ++slot) {
            const ScriptValue* cell = value.object->PeekSlot(slot);
            ScriptValue function = ScriptValue::MakeUndefined();
            // An empty half of the pair is reported as undefined, so both `get` and `set` are
            // present in the result.
            if (cell && cell->Is(ValueKind::Accessor) && cell->object)
                function.SetObject(cell->object);
            define(slot == 0 ? "get" : "set", function);
        }
    } else {
        ScriptValue data = value;
        data.flags |= 7;
        JS_DefineOwnProperty(object, "value", data, false);
        define("writable", ScriptValue::MakeBool((value.flags & ValueFlag::Writable) != 0));
    }
    define("enumerable", ScriptValue::MakeBool((value.flags & ValueFlag::Enumerable) != 0));
    define("configurable", ScriptValue::MakeBool((value.flags & ValueFlag::Configurable) != 0));
}

void JS_Arguments_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    int64_t index = 0;
    QMObjectBase* store = JS_ElementStore(object);
    if (IsIndexName(name, index) && store && index < int64_t(store->SlotCount())) {
        const ScriptValue* cell = store->PeekSlot(static_cast<int32_t>(index));
        out.Release();
        // A hole inside the store reads as undefined, not unset, which stops the prototype walk;
        // arrays let the walk go on. An index past the store is looked up as an ordinary name.
        out = ScriptValue::MakeUndefined();
        if (cell && !cell->Is(ValueKind::Unset))
            SetOwned(out, *cell);
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

// Index names are written to the store without any attribute check here, and one past its end is
// ignored by WriteElement. Other names are defined as ordinary properties, and a refusal is not
// reported.
void JS_Arguments_Put(QMObjectBase* object, const ScriptValue& value, const char* name)
{
    int64_t index = 0;
    if (IsIndexName(name, index)) {
        WriteElement(object, index, value);
        return;
    }
    JS_DefineOwnProperty(object, name, value, false);
}

namespace {

// The table is scanned from front to back, so its order does not affect the answer.
const char* const kGlobalBuiltinVariableNames[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground", "background_height",
    "background_hspeed", "background_htiled", "background_index", "background_showcolor", "background_showcolour",
    "background_visible", "background_vspeed", "background_vtiled", "background_width", "background_x",
    "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute", "current_month",
    "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite", "debug_mode", "delta_time",
    "display_aa", "error_last", "error_occurred", "event_action", "event_number", "event_object", "event_type", "fps",
    "fps_real", "game_display_name", "game_id", "game_project_name", "game_save_id", "craftloom_version", "health",
    "instance_count", "instance_id", "keyboard_key", "keyboard_lastchar", "keyboard_lastkey", "keyboard_string",
    "lives", "mouse_button", "mouse_lastbutton", "mouse_x", "mouse_y", "os_browser", "os_device", "os_type",
    "os_version", "pointer_invalid", "pointer_null", "program_directory", "room", "room_caption", "room_first",
    "room_height", "room_last", "room_persistent", "room_speed", "room_width", "score", "secure_mode", "show_health",
    "show_lives", "show_score", "temp_directory", "transition_color", "transition_kind", "transition_steps",
    "undefined", "view_angle", "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed",
    "view_hview", "view_object", "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed",
    "view_wport", "view_wview", "view_xport", "view_xview", "view_yport", "view_yview"};

}  // namespace

// The match is exact and case-sensitive: "room" is found, "Room" is not. A null name gives false.
bool JS_IsGlobalBuiltinVariableName(const char* name)
{
    if (!name)
        return false;
    for (const char* entry : kGlobalBuiltinVariableNames)
        if (std::strcmp(entry, name) == 0)
            return true;
    return false;
}
