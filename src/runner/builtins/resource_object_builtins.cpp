// object_*: the object definitions' fields, flags and parents, objects added and deleted, and
// their events cleared. Setters of a missing object do nothing.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/error_report.h"
#include "core/value.h"
#include "core/value_string.h"
#include "runner/builtins/resource_rows.h"
#include "runner/load/load_state.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace {

CGameObject* ObjectArg(const ScriptValue* args) { return Object_Get(Arg_GetInt32(args, 0)); }

// A number of the object, -1 when it is missing.
template <typename Read>
void AnswerObject(ScriptValue& result, const ScriptValue* args, Read read)
{
    const CGameObject* object = ObjectArg(args);
    result.SetReal(object != nullptr ? static_cast<double>(read(*object)) : -1.0);
}

// Any negative parent index means no parent; the walk up the parents reads it as -1.
int32_t ParentOf(const CGameObject& object) { return object.parentIndex < 0 ? -1 : object.parentIndex; }

template <int32_t CGameObject::*Field>
void GetField(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    AnswerObject(result, args, [](const CGameObject& o) { return o.*Field; });
}

template <int32_t CGameObject::*Field>
void SetField(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    if (CGameObject* object = ObjectArg(args))
        object->*Field = Arg_GetInt32(args, 1);
}

// A flag bit as 0 or 1, 0 when the object is missing.
template <uint32_t Bit>
void GetFlag(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    const CGameObject* object = ObjectArg(args);
    result.SetReal(object != nullptr && (object->flags & Bit) != 0 ? 1.0 : 0.0);
}

template <uint32_t Bit>
void SetFlag(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    CGameObject* object = ObjectArg(args);
    if (object == nullptr)
        return;
    if (Arg_GetBool(args, 1))
        object->flags |= Bit;
    else
        object->flags &= ~Bit;
}

GS_BUILTIN_HANDLER(object_exists) { result.SetReal(Object_Exists(Arg_GetInt32(args, 0)) ? 1.0 : 0.0); }

GS_BUILTIN_HANDLER(object_get_name) { ScriptValue_SetString(result, Object_GetName(Arg_GetInt32(args, 0))); }

// The parent index as it is held: -100 for an object loaded without a parent, -1 after
// object_add or object_set_parent with a negative parent.
GS_BUILTIN_HANDLER(object_get_parent)
{
    AnswerObject(result, args, [](const CGameObject& o) { return o.parentIndex; });
}

GS_BUILTIN_HANDLER(object_get_physics)
{
    const CGameObject* object = ObjectArg(args);
    result.SetReal(object != nullptr && object->physicsEnabled != 0 ? 1.0 : 0.0);
}

// Walks the parent indices up from the object: the chain ends at a parent index with no object
// (-1 for none), so an ancestor of -1 is found for every existing object.
GS_BUILTIN_HANDLER(object_is_ancestor)
{
    const CGameObject* object = ObjectArg(args);
    const int32_t ancestor = Arg_GetInt32(args, 1);
    // A chain longer than the table holds objects can only be a cycle.
    for (int32_t steps = 0; object != nullptr && steps <= Object_Count(); ++steps) {
        if (ParentOf(*object) == ancestor) {
            result.SetReal(1.0);
            return;
        }
        object = Object_Get(object->parentIndex);
    }
    result.SetReal(0.0);
}

GS_BUILTIN_HANDLER(object_set_parent)
{
    const int32_t index = Arg_GetInt32(args, 0);
    const int32_t parentIndex = Arg_GetInt32(args, 1);
    CGameObject* object = Object_Get(index);
    if (index == parentIndex || object == nullptr)
        return;
    if (parentIndex < 0) {
        // No parent: the link goes with the index, so event lookup no longer climbs to the old one.
        object->parentIndex = -1;
        object->parent = nullptr;
        Object_Lists_Build();
        return;
    }
    CGameObject* parent = Object_Get(parentIndex);
    if (parent == nullptr) {
        Error_ReportRuntime("Setting a non-existing parent.", false);
        return;
    }
    if (parent->IsDescendantOf(index)) {
        Error_ReportRuntime("Creating a cycle in the parent relation.", false);
        return;
    }
    object->parentIndex = parentIndex;
    object->parent = parent;
    Object_Lists_Build();
}

GS_BUILTIN_HANDLER(object_add) { result.SetReal(Object_Add()); }

GS_BUILTIN_HANDLER(object_delete)
{
    const int32_t index = Arg_GetInt32(args, 0);
    if (!Object_Exists(index)) {
        Error_ReportRuntime("Trying to delete non-existing object.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(Object_Delete(index) ? 1.0 : 0.0);
}

// The object's own handler of the event stops counting as present (its code stays until the
// object goes, so a handler that clears itself finishes its run); instances of the object then
// no longer run it, nor are they listed for it.
GS_BUILTIN_HANDLER(object_event_clear)
{
    const CGameObject* object = ObjectArg(args);
    if (object == nullptr)
        return;
    CEvent* event = object->GetOwnEvent(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
    if (event == nullptr)
        return;
    event->text = nullptr;
    Object_Lists_Build();
}

GS_BUILTIN_HANDLER(object_event_add) { DebugConsole.Output("object_event_add :: deprecated function\n"); }

constexpr BuiltinRow kObjectRowsBeforeDepth[] = {
    {"object_exists", Builtin_object_exists, 1},
    {"object_get_name", Builtin_object_get_name, 1},
    {"object_name", Builtin_object_get_name, 1},
    {"object_get_sprite", GetField<&CGameObject::spriteIndex>, 1},
};

constexpr BuiltinRow kObjectDepthGetter[] = {
    {"object_get_depth", GetField<&CGameObject::depth>, 1},
};

constexpr BuiltinRow kObjectRowsBeforeDepthSetter[] = {
    {"object_get_mask", GetField<&CGameObject::maskIndex>, 1},
    {"object_get_parent", Builtin_object_get_parent, 1},
    {"object_get_solid", GetFlag<ObjectFlag::Solid>, 1},
    {"object_get_visible", GetFlag<ObjectFlag::Visible>, 1},
    {"object_get_persistent", GetFlag<ObjectFlag::Persistent>, 1},
    {"object_get_physics", Builtin_object_get_physics, 1},
    {"object_is_ancestor", Builtin_object_is_ancestor, 2},
    {"object_set_sprite", SetField<&CGameObject::spriteIndex>, 2},
};

constexpr BuiltinRow kObjectDepthSetter[] = {
    {"object_set_depth", SetField<&CGameObject::depth>, 2},
};

constexpr BuiltinRow kObjectRowsAfterDepth[] = {
    {"object_set_mask", SetField<&CGameObject::maskIndex>, 2},
    {"object_set_solid", SetFlag<ObjectFlag::Solid>, 2},
    {"object_set_visible", SetFlag<ObjectFlag::Visible>, 2},
    {"object_set_persistent", SetFlag<ObjectFlag::Persistent>, 2},
    {"object_set_collisions", SetFlag<ObjectFlag::CollisionsEnabled>, 2},
    {"object_set_parent", Builtin_object_set_parent, 2},
    {"object_add", Builtin_object_add, 0},
    {"object_delete", Builtin_object_delete, 1},
    {"object_event_clear", Builtin_object_event_clear, 3},
    {"object_event_add", Builtin_object_event_add, 4},
};

}  // namespace

// The depth rows exist only outside camera mode.
void ResourceObject_RegisterBuiltins()
{
    const bool cameraMode = LoadState_Get().layerModelActive;
    Code_Function_RegisterRows(kObjectRowsBeforeDepth);
    if (!cameraMode)
        Code_Function_RegisterRows(kObjectDepthGetter);
    Code_Function_RegisterRows(kObjectRowsBeforeDepthSetter);
    if (!cameraMode)
        Code_Function_RegisterRows(kObjectDepthSetter);
    Code_Function_RegisterRows(kObjectRowsAfterDepth);
}
