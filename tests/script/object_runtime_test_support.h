#pragma once
// Shared by the tests of the script-object runtime: object-model mode switched on with the runtime
// installed and its prototypes made, every script object a test makes freed at its end, and small
// helpers for values.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "bytecode_vm_test_support.h"
#include "core/builtin_registry.h"
#include "core/gc_object_table.h"
#include "core/core_settings.h"
#include "core/object_runtime.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/object/builtin_objects.h"
#include "script/object/lib/global_object.h"
#include "script/object/runtime_service.h"
#include "script/object/runtime_state.h"

namespace object_test {

// Object-model mode for the lifetime of the scope; the objects registered during it are freed
// (their named lists deleted, so that recycled objects carry nothing into later tests).
class ObjectModelScope {
public:
    ObjectModelScope()
    {
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i)
            if (QMObjectBase* object = GCObjectTable::At(i))
                m_before.insert(object);
        CoreSettings_Get().objectModelMode = true;
        ObjectRuntime.Install(&JS_ObjectRuntime());
        JSRuntime_Reset();
        // As in the runner, the built-in rows are registered before the objects are made: the
        // global side object lists every row.
        int32_t id = -1;
        if (!Code_Function_IdFromName("@@new@@", id))
            JS_RegisterBuiltins();
        JS_InitBuiltinObjects();
    }
    ~ObjectModelScope()
    {
        JSRuntime_Reset();
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i) {
            QMObjectBase* object = GCObjectTable::At(i);
            if (object && object->ObjectKind != ObjectKindCode::Instance && !m_before.count(object))
                QMObjectBase_Free(object);
        }
        CoreSettings_Get().objectModelMode = false;
        ObjectRuntime.Install(nullptr);
        // Objects on the free list keep their named lists, which objects outside the object model
        // do not have: take every pooled object out, drop its list, and give it back.
        std::vector<QMObjectBase*> pooled;
        while (QMObjectBase_PooledCount() > 0) pooled.push_back(QMObjectBase_Alloc(0, ValueKind::Unset, false));
        for (QMObjectBase* object : pooled) {
            delete object->m_variables;
            object->m_variables = nullptr;
            QMObjectBase_Free(object);
        }
    }
    ObjectModelScope(const ObjectModelScope&) = delete;
    ObjectModelScope& operator=(const ObjectModelScope&) = delete;

private:
    std::unordered_set<QMObjectBase*> m_before;
};

inline ScriptValue Text(const char* text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    ScriptValue_SetString(value, text);
    return value;
}

inline ScriptValue ObjectValue(QMObjectBase* object)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    value.SetObject(object);
    return value;
}

// The text of a string value ("<kind N>" for any other kind); the value is released.
inline std::string TextOf(ScriptValue& value)
{
    std::string text = value.Is(ValueKind::String) ? (ScriptValue_GetText(value) ? ScriptValue_GetText(value) : "")
                                                   : "<kind " + std::to_string(value.Kind()) + ">";
    value.Release();
    value = ScriptValue::MakeUndefined();
    return text;
}

// Calls a registered built-in by name; the arguments are released afterwards.
inline ScriptValue CallBuiltin(const char* name, std::vector<ScriptValue> arguments, CInstance* self = nullptr)
{
    int32_t id = -1;
    Code_Function_IdFromName(name, id);
    const BuiltinFunction* row = Code_Function_Row(id);
    ScriptValue result = ScriptValue::MakeUndefined();
    if (!row) {
        ADD_FAILURE() << "no built-in " << name;
        return result;
    }
    row->handler(result, self, self, static_cast<int32_t>(arguments.size()), arguments.data());
    for (ScriptValue& value : arguments) value.Release();
    return result;
}

}  // namespace object_test
