#pragma once
// What every family of built-in objects is made with: native methods, prototypes and
// constructors, the handler for names that exist without a body, and small readers of arguments
// and own properties.
#include <cstdint>

#include "core/current_builtin.h"
#include "core/value.h"

class CInstance;
class QMObjectBase;

// Attribute words of built-in properties.
namespace JSFlags {
constexpr uint32_t Hidden = 0;   // read-only, not enumerable, permanent
constexpr uint32_t Method = 6;   // writable and configurable, not enumerable
constexpr uint32_t Listed = 1;   // enumerable, read-only
constexpr uint32_t Data = 7;     // an ordinary property
}  // namespace JSFlags

// A handler's this object.
inline QMObjectBase* JSLib_This(CInstance* self) { return reinterpret_cast<QMObjectBase*>(self); }
// Argument i, or undefined when fewer were passed.
const ScriptValue& JSLib_Arg(int32_t count, const ScriptValue* arguments, int32_t i);

// A native function object ("length" the given count) stored on the object under the name.
QMObjectBase* JSLib_AddMethod(QMObjectBase* object, const char* name, BuiltinHandler handler, int32_t length,
                              uint32_t flags);
// A prototype made as every ordinary object is, then given its class, its prototype (null when
// none) and "[[Extensible]]" true.
QMObjectBase* JSLib_NewPrototype(const char* cls, QMObjectBase* parent);
// A constructor: a native function object running `call` when called and `construct` for the new
// operator, its prototype slot holding the prototype (slot flags), and the prototype's
// "constructor" pointing back (constructor flags).
QMObjectBase* JSLib_NewConstructor(BuiltinHandler call, BuiltinHandler construct, int32_t length, QMObjectBase* prototype,
                                   uint32_t slotFlags, uint32_t constructorFlags);
// Stores the object on the global object under the name (flags 0); nothing without a global object.
void JSLib_SetGlobal(const char* name, QMObjectBase* object);

// The value of an own named property (no prototype walk, no slot), or null.
const ScriptValue* JSLib_OwnNamed(const QMObjectBase* object, const char* name);
// The cell an object stores the own property in: its named entry, else the slot of the name; null
// when neither holds a value. An accessor is handed out as stored: its getter is not called.
ScriptValue* JSLib_OwnStored(QMObjectBase* object, const char* name);
// The property along the prototype chain as stored (an owned copy, unset when absent): the first
// object's stored cell, or what its own [[GetOwnProperty]] gives for names it keeps elsewhere.
void JSLib_GetPropertyUncalled(QMObjectBase* object, ScriptValue& out, const char* name);
// Whether the object's own "[[Class]]" is exactly that text.
bool JSLib_ClassIs(const QMObjectBase* object, const char* cls);
// The object of an object value, or null.
QMObjectBase* JSLib_ObjectOf(const ScriptValue& value);

void JSLib_SetText(ScriptValue& result, const char* text);
void JSLib_SetObject(ScriptValue& result, QMObjectBase* object);

// The handler of every built-in that exists by name only: ReferenceError "unimplemented function".
void JS_Unimplemented(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                      ScriptValue* arguments);
// A handler that leaves its result as it is (the Function constructor and prototype).
void JSLib_DoNothing(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                     ScriptValue* arguments);
