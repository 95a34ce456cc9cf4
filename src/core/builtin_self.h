#pragma once
// What a built-in that acts on its self as an instance is handed for self or other.
#include "core/builtin_registry.h"
#include "core/current_builtin.h"
#include "core/script_object.h"

class CInstance;

// The object when it is an instance; null (no instance, as for a self of noone) when it is
// another script object: the global object, a struct, the body of a `with` over one, a method
// bound to one. Read through the object's base, which lies first in an instance: the object may
// be no instance at all.
inline CInstance* Builtin_InstanceOrNull(CInstance* object)
{
    if (object == nullptr || reinterpret_cast<const QMObjectBase*>(object)->ObjectKind == ObjectKindCode::Instance)
        return object;
    return nullptr;
}

// Self or other as the row's handler is to be given it: the object as it is for a row that takes
// any object, Builtin_InstanceOrNull for a row that needs an instance.
inline CInstance* Builtin_SelfFor(const BuiltinFunction& row, CInstance* object)
{
    return row.needsInstance ? Builtin_InstanceOrNull(object) : object;
}

// The same for a call that reaches a handler without its row (a built-in taken as a function
// value): the handler tells whether it is one of a row that needs an instance, asked only for an
// object that is no instance.
inline CInstance* Builtin_SelfForHandler(BuiltinHandler handler, CInstance* object)
{
    if (Builtin_InstanceOrNull(object) == object || !Code_Function_IsInstanceHandler(handler))
        return object;
    return nullptr;
}
