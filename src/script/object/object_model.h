#pragma once
// The object model of script objects: prototype chains, internal properties (names in double
// square brackets, kept in the named list with flags 0), property attributes in the flags word of
// the stored value (1 enumerable, 2 configurable, 4 writable), accessor properties (an object
// value of an accessor pair: slot 0 the getter, slot 1 the setter) and the internal methods
// [[GetOwnProperty]], [[Get]], [[CanPut]], [[Put]], [[DefineOwnProperty]] and [[Delete]].
//
// A property lives in the object's named list (names without a variable slot, and every internal
// property) or in the slot of its name. Reads look in the named list first, then in the slot.
//
// Every value these operations hand out in `out` is an owned copy (a string or array reference
// taken): the caller releases it. Descriptor and stored values are copied in.
#include <cstdint>

#include "core/current_builtin.h"

class CInstance;
class QMObjectBase;
struct HashedName;
struct ScriptValue;

// Internal operations stored as pointer values (kind 3) under their internal names.
using JSGetOwnPropertyOp = void (*)(QMObjectBase* object, ScriptValue& out, const char* name);
using JSDefineOwnPropertyOp = int32_t (*)(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag);
using JSDeleteOp = void (*)(QMObjectBase* object, ScriptValue& result, const char* name, bool strict);

// A script object with as many (unset, map-kept) slots as the game has instance variables and no
// property at all.
QMObjectBase* JS_NewBareObject();
// A new ordinary object: "[[Prototype]]" the Object prototype, "[[Class]]" "Object",
// "[[Extensible]]" true and the three default internal methods.
QMObjectBase* JS_NewOrdinaryObject();
// The built-in handler form of the above: result := a new ordinary object.
void JS_NewObject(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
// A new accessor pair with both slots unset.
QMObjectBase* JS_NewAccessorPair();

// The object's own "[[Prototype]]" object, or null.
QMObjectBase* JS_PrototypeOf(const QMObjectBase* object);
// The text of the object's own "[[Class]]", or "".
const char* JS_ClassOf(const QMObjectBase* object);
// The element store of arrays and arguments objects (slot 1), or null.
QMObjectBase* JS_ElementStore(QMObjectBase* object);

void JS_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name);
void JS_DefaultGetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name);
void JS_GetProperty(QMObjectBase* object, ScriptValue& out, const char* name);
void JS_Get(QMObjectBase* object, ScriptValue& out, const char* name);
bool JS_GetOwnPropertyByKey(const ScriptValue& objectValue, const ScriptValue& key, ScriptValue& out);
bool JS_CanPut(QMObjectBase* object, const char* name);
// JS_CanPut for a caller that holds `cell`, the object's own property of that name from its named
// list (`inNamedList`) or else from `slot`: when the object's [[GetOwnProperty]] is the default one
// (named list first, then the first slot of the name) and would find that very cell holding a data
// value, the answer is the cell's writable flag, read without a copy; otherwise JS_CanPut answers.
bool JS_CanPutOwn(QMObjectBase* object, const HashedName& name, const ScriptValue& cell, int32_t slot, bool inNamedList);
void JS_Put(QMObjectBase* object, const ScriptValue& value, const char* name, bool throwFlag);

// The quick forms of code's property reads and writes by variable id (the property named by the
// instance variable, in its slot), for the common case: the object's own data value in that slot,
// with nothing of that name in its named list (which would come first). Each answers false, having
// done nothing, where the general path is needed (no such value, an accessor or an array value,
// and for the write a property that is not writable, or that [[CanPut]] refuses). What the named
// lists answered for an object and id is kept until a named list or a name table changes.
bool JS_ReadOwnSlotProperty(const QMObjectBase* object, int32_t id, ScriptValue& out);
bool JS_WriteOwnSlotProperty(QMObjectBase* object, int32_t id, const ScriptValue& value);
// 1 done, 0 rejected, 2 rejected while throwFlag was set.
int32_t JS_DefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag);
int32_t JS_DefaultDefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag);
void JS_DefaultDelete(QMObjectBase* object, ScriptValue& result, const char* name, bool strict);
// The object's "[[Delete]]" found along its chain (none: result false).
void JS_Delete(QMObjectBase* object, ScriptValue& result, const char* name, bool strict);
// 0 converted, 1 not an object or not a valid descriptor.
int32_t JS_ToPropertyDescriptor(ScriptValue& out, const ScriptValue& descriptor);
void JS_FromPropertyDescriptor(ScriptValue& out, const ScriptValue& value);
bool JS_SameValue(const ScriptValue& a, const ScriptValue& b);
bool JS_IsDataValue(const ScriptValue& value);
bool JS_IsAccessorValue(const ScriptValue& value);
void JS_Arguments_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name);
void JS_Arguments_Put(QMObjectBase* object, const ScriptValue& value, const char* name);
bool JS_IsGlobalBuiltinVariableName(const char* name);

// Whether "[[Extensible]]" along the chain is missing or not 0.
bool JS_IsExtensible(QMObjectBase* object);
