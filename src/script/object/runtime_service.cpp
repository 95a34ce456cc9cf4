/*
 * Implements the service through which the core layer reaches script objects, mostly by forwarding
 * to the object model and the conversions. Turning an object into text calls its script-level
 * toString, with a visit stamp guarding against repeated visits. The final deletion clears the
 * runtime state first, then the objects, then the pools. The service has no fields of its own;
 * what it shares lives in the running call, the runtime state and the collector's table.
 */
#include "script/object/runtime_service.h"

#include "core/gc_object_table.h"
#include "core/object_runtime.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/value_text.h"
#include "core/variable_list.h"
#include "script/object/conversions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/object/strings.h"

namespace {

class JSObjectRuntime final : public ObjectRuntimeService {
public:
    double ToNumber(const ScriptValue& object) override
    {
        // Preset to NaN, which is also the answer when the conversion leaves something other than
        // a real.
        ScriptValue number = ScriptValue::MakeReal(JS_NaN());
        JS_ToNumber(number, object);
        return number.Is(ValueKind::Real) ? number.real : JS_NaN();
    }

    void AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& object) override
    {
        QMObjectBase* target = object.object;
        // An object already stamped in the current text walk adds nothing, so a cyclic structure
        // comes to an end.
        if (!target || target->m_textVisitStamp >= RunningCall_Get().textWalkStart)
            return;
        // Stamped before toString runs, because that call may lead back to this same object.
        target->m_textVisitStamp = static_cast<uint32_t>(RunningCall_Get().textWalkCounter);
        ScriptValue method = ScriptValue::MakeUnset();
        JS_GetProperty(target, method, "toString");
        if (JS_IsCallable(method)) {
            ScriptValue text = ScriptValue::MakeUndefined();
            JS_CallValue(target, text, method, 0, nullptr);
            // The characters belong to text, so they are appended before it is released. A result
            // that is not a string adds nothing.
            if (const char* chars = text.Is(ValueKind::String) ? ScriptValue_GetText(text) : nullptr)
                TextBuffer_Append(cursor, buffer, capacity, chars);
            text.Release();
        }
        method.Release();
    }

    bool IsWhiteSpace(uint32_t codePoint) override { return JS_IsWhiteSpace(codePoint); }

    bool IsExtensible(const QMObjectBase& object) override { return JS_IsExtensible(const_cast<QMObjectBase*>(&object)); }

    // The object carries just the handler pointer, with no prototype or class set here. The old
    // value of out is released, so out must hold a valid value on entry.
    bool MakeFunctionObject(BuiltinHandler handler, ScriptValue* out) override
    {
        QMObjectBase* function = JS_NewBareObject();
        function->SetPropertyPointer("[[Call_Cpp]]", reinterpret_cast<void*>(handler), 0);
        out->Release();
        out->SetObject(function);
        return true;
    }

    void DeleteRemainingObjects() override
    {
        // Comes first so that the pending exception is released while its object still exists and
        // no prototype pointer outlasts the objects.
        JSRuntime_Reset();
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i) {
            QMObjectBase* object = GCObjectTable::At(i);
            // Instances are left alone; empty table slots read as null and are skipped.
            if (object && object->ObjectKind != ObjectKindCode::Instance)
                QMObjectBase_Free(object);
        }
        // The objects and named-list nodes kept for reuse go too.
        QMObjectBase_DeletePooled();
        VariableListNode_DeletePooled();
    }
};

}  // namespace

ObjectRuntimeService& JS_ObjectRuntime()
{
    static JSObjectRuntime runtime;
    return runtime;
}
