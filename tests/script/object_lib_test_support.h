#pragma once
// Shared by the tests of the built-in objects: a global object and object-model mode with every
// built-in object made, and helpers that call constructors, functions and methods the way compiled
// code does, and read what they raised.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/value_string.h"
#include "object_runtime_test_support.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace object_lib_test {

using object_test::ObjectValue;
using object_test::Text;
using object_test::TextOf;

// A global object for the test's lifetime (one left by an earlier owner is used as it is).
class GlobalObjectScope {
public:
    GlobalObjectScope() : m_made(GlobalVar_Object() == nullptr) { GlobalVar_CreateObject(4); }
    ~GlobalObjectScope()
    {
        QMObjectBase* global = GlobalVar_Object();
        if (!global)
            return;
        // The named list belongs to object-model mode: objects outside it have none.
        delete global->m_variables;
        global->m_variables = nullptr;
        if (m_made)
            GlobalVar_FreeObject();
    }
    GlobalObjectScope(const GlobalObjectScope&) = delete;
    GlobalObjectScope& operator=(const GlobalObjectScope&) = delete;

private:
    bool m_made;
};

// Raises as a native callback would inside a try block of a running script: the handler is found,
// so the raise is on its way (no test run catches, so the search alone would report it).
inline void RaiseCaught(const char* message)
{
    JS_ThrowTypeError(message);
    JSRuntime_Get().unwinding = true;
}

class ObjectLibTest : public ::testing::Test {
protected:
    vm_test::ErrorLog errors;   // first: it begins the pass the others build in
    GlobalObjectScope globalScope;
    object_test::ObjectModelScope scope;

    void TearDown() override { ClearRaised(); }

    static QMObjectBase* Global() { return GlobalVar_Object(); }

    // [[Get]] of a property of an object value (an owned copy).
    static ScriptValue Get(const ScriptValue& object, const char* name)
    {
        ScriptValue out = ScriptValue::MakeUnset();
        if (object.Is(ValueKind::Object) && object.object)
            JS_Get(object.object, out, name);
        return out;
    }
    static ScriptValue GlobalValue(const char* name) { return Get(ObjectValue(Global()), name); }

    // Calls a function value with a this object; the arguments are released afterwards.
    static ScriptValue CallWith(QMObjectBase* thisObject, const ScriptValue& function, std::vector<ScriptValue> arguments)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        JS_CallValue(thisObject, result, function, static_cast<int32_t>(arguments.size()), arguments.data());
        for (ScriptValue& value : arguments) value.Release();
        return result;
    }

    // A method of the value (a primitive is first wrapped, as a call on it would be).
    static ScriptValue Method(const ScriptValue& thisValue, const char* name, std::vector<ScriptValue> arguments = {})
    {
        ScriptValue object = ScriptValue::MakeUndefined();
        if (F_JS_ToObject(object, thisValue) != JSResult::Done) {
            ADD_FAILURE() << "no object for " << name;
            for (ScriptValue& value : arguments) value.Release();
            return ScriptValue::MakeUndefined();
        }
        ScriptValue function = Get(object, name);
        ScriptValue result = CallWith(object.object, function, std::move(arguments));
        function.Release();
        object.Release();
        return result;
    }

    // A global function called with the global object as this.
    static ScriptValue Call(const char* name, std::vector<ScriptValue> arguments = {})
    {
        ScriptValue function = GlobalValue(name);
        ScriptValue result = CallWith(Global(), function, std::move(arguments));
        function.Release();
        return result;
    }

    // A static function of a global constructor or object ("Object", "keys").
    static ScriptValue Static(const char* owner, const char* name, std::vector<ScriptValue> arguments = {})
    {
        ScriptValue holder = GlobalValue(owner);
        ScriptValue function = Get(holder, name);
        ScriptValue result = CallWith(holder.object, function, std::move(arguments));
        function.Release();
        holder.Release();
        return result;
    }

    // The new operator on a global constructor, through "@@new@@".
    static ScriptValue New(const char* constructor, std::vector<ScriptValue> arguments = {})
    {
        arguments.insert(arguments.begin(), GlobalValue(constructor));
        return object_test::CallBuiltin("@@new@@", std::move(arguments));
    }

    // "Name: message" of the error raised since the last call (and forgets it), or "" when none.
    static std::string Raised()
    {
        std::string text;
        if (JSRuntime_Get().thrown && JSRuntime_Get().pendingException.Is(ValueKind::Object)) {
            ScriptValue name = Get(JSRuntime_Get().pendingException, "name");
            ScriptValue message = Get(JSRuntime_Get().pendingException, "message");
            text = TextOf(name) + ": " + TextOf(message);
        } else if (JSRuntime_Get().thrown) {
            text = "<thrown value>";
        }
        ClearRaised();
        return text;
    }
    static void ClearRaised()
    {
        JSRuntime_Get().pendingException.Release();
        JSRuntime_Get().pendingException = ScriptValue::MakeUndefined();
        JSRuntime_Get().thrown = false;
        JSRuntime_Get().unwinding = false;
    }

    // A new Array of the values (released afterwards).
    static ScriptValue Array(std::vector<ScriptValue> values)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        JS_NewArrayLiteral(result, nullptr, nullptr, static_cast<int32_t>(values.size()), values.data());
        for (ScriptValue& value : values) value.Release();
        return result;
    }
    static ScriptValue Numbers(std::vector<double> values)
    {
        std::vector<ScriptValue> elements;
        for (double value : values) elements.push_back(ScriptValue::MakeReal(value));
        return Array(std::move(elements));
    }

    // The elements of an Array as texts ("<hole>" for a missing one), joined by '|'.
    static std::string Elements(const ScriptValue& array)
    {
        QMObjectBase* store = JS_Array_Store(array.Is(ValueKind::Object) ? array.object : nullptr);
        if (!store)
            return "<not an array>";
        std::string text;
        for (uint32_t i = 0; i < store->SlotCount(); ++i) {
            if (i > 0)
                text += '|';
            const ScriptValue& cell = *store->GetSlot(static_cast<int32_t>(i));
            if (cell.Is(ValueKind::Unset)) {
                text += "<hole>";
                continue;
            }
            ScriptValue fragment = ScriptValue::MakeUnset();
            JS_ToString(fragment, cell);
            text += TextOf(fragment);
        }
        return text;
    }

    // The text of a value (released).
    static std::string Str(ScriptValue value)
    {
        ScriptValue text = ScriptValue::MakeUnset();
        JS_ToString(text, value);
        value.Release();
        return TextOf(text);
    }
};

}  // namespace object_lib_test
