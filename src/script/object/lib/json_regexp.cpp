/*
 * Gives scripts JSON.parse and JSON.stringify on top of json-c, and a RegExp whose constructor and
 * methods only raise. Parse turns text into a json-c tree and ObjectFromJson copies that into
 * script objects; Stringify fills one json-c object from a script object's properties. Both
 * convert single values through the JS_JsonConverters slot, which falls back to the absent
 * converters until others are installed. Each json-c tree is released by the function that
 * obtained it.
 */
#include "script/object/lib/json_regexp.h"

#include <cstdio>
#include <cstring>

#include <json-c/json.h>

#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "platform/gs_assert.h"
#include "script/bytecode/for_in_iterator.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

// The slot refers to this instance as its fallback, so it has static lifetime.
JSJsonConvertersAbsent g_absent;

// A JSON object's members as a new ordinary object: scalars converted, objects nested, null and
// arrays as real 0.
QMObjectBase* ObjectFromJson(json_object* json)
{
    // A value that is not a JSON object comes back as this empty object, so parsing "[1,2]" yields
    // no elements.
    QMObjectBase* object = JS_NewOrdinaryObject();
    if (json_object_get_type(json) != json_type_object)
        return object;
    json_object_object_foreach(json, name, member)
    {
        // Starts at 0 for each member, which is what null and arrays keep by falling to the
        // default case.
        ScriptValue value = ScriptValue::MakeReal(0);
        switch (json_object_get_type(member)) {
        case json_type_boolean:
        case json_type_double:
        case json_type_int:
        case json_type_string: JS_JsonConverters().ScalarToValue(member, value); break;
        // Recurses once per nesting level of the JSON objects.
        case json_type_object: value.SetObject(ObjectFromJson(member)); break;
        default: break;
        }
        object->SetPropertyValue(name, value, 7);
        value.Release();
    }
    return object;
}

// Raises a SyntaxError both for text left over after the value and for text that ends before the
// value is complete.
void Parse(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    ScriptValue text = ScriptValue::MakeUnset();
    const int32_t code = JS_ToString(text, JSLib_Arg(count, arguments, 0));
    if (code != JSResult::Done) {
        text.Release();
        if (code == JSResult::Failed)
            JS_ThrowTypeError("Could not convert JSON.parse argument to string before parsing");
        return;
    }
    const char* chars = ScriptValue_GetText(text);
    chars = chars ? chars : "";
    const auto length = static_cast<int32_t>(std::strlen(chars));
    json_tokener* tokener = json_tokener_new();
    json_object* json = json_tokener_parse_ex(tokener, chars, length);
    // Has to be read before the tokener is freed.
    const auto stop = static_cast<int32_t>(json_tokener_get_parse_end(tokener));
    json_tokener_free(tokener);
    text.Release();
    // For {"a":1}x the tokener stops at 7 while the length is 8. A value may already have been
    // built, so it is released before raising.
    if (stop < length) {
        json_object_put(json);
        char message[128];
        std::snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input", stop);
        JS_ThrowSyntaxError(message);
        return;
    }
    // The whole text was consumed without a finished value, as with {"a": or an empty text.
    if (!json) {
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    result.SetObject(ObjectFromJson(json));
    json_object_put(json);
}

// An argument that is no object skips the loop, so the text is made from an empty JSON object.
void Stringify(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    json_object* json = json_object_new_object();
    if (QMObjectBase* object = JSLib_ObjectOf(JSLib_Arg(count, arguments, 0))) {
        ForInIterator iterator(object, 1);
        ScriptValue name = ScriptValue::MakeUndefined();
        while (iterator.Next(name)) {
            const char* key = ScriptValue_GetText(name);
            ScriptValue value = ScriptValue::MakeUnset();
            // Accessors are written as they are stored, without calling them.
            JSLib_GetPropertyUncalled(object, value, key ? key : "");
            // json_object_object_add takes over the new value, so only the outer object is
            // released at the end. The key points into name, which therefore must stay alive until
            // here.
            json_object_object_add(json, key ? key : "", JS_JsonConverters().ValueToObject(value));
            value.Release();
            name.Release();
            name = ScriptValue::MakeUndefined();
        }
    }
    // The text has to be produced before the json-c object is released.
    JSLib_SetText(result, JS_JsonConverters().Text(json).c_str());
    json_object_put(json);
}

}  // namespace

// constinit makes the slot ready before any dynamic initializer runs, including the listing below.
constinit ServiceSlot<JSJsonConverters> JS_JsonConverters{"JsonConverters", g_absent};
const ServiceListing g_convertersListed{JS_JsonConverters};

json_object* JSJsonConvertersAbsent::ValueToObject(const ScriptValue&)
{
    GS_UNWIRED("JSON value converters");
    return nullptr;
}

// The caller's value stays untouched; in ObjectFromJson that leaves the member at real 0.
void JSJsonConvertersAbsent::ScalarToValue(const json_object*, ScriptValue&)
{
    GS_UNWIRED("JSON value converters");
}

std::string JSJsonConvertersAbsent::Text(const json_object*)
{
    GS_UNWIRED("JSON value converters");
    return "{ }";
}

// Flags 6 equal JSFlags::Method. The prototype's parent is objectPrototype, which must be set by
// then.
void JS_InitRegExp()
{
    QMObjectBase* prototype = JSLib_NewPrototype("RegExp", JSRuntime_Get().objectPrototype);
    JSRuntime_Get().regExpPrototype = prototype;
    for (const char* name : {"toString", "exec", "test"}) JSLib_AddMethod(prototype, name, JS_Unimplemented, 0, 6);
    QMObjectBase* constructor = JSLib_NewConstructor(JS_Unimplemented, JS_Unimplemented, 0, prototype, 6, 0);
    JSLib_SetGlobal("RegExp", constructor);
}

// JSON is a plain object holding two methods; it has no constructor or prototype of its own.
void JS_InitJSON()
{
    QMObjectBase* json = JS_NewOrdinaryObject();
    JSLib_AddMethod(json, "parse", Parse, 0, 6);
    JSLib_AddMethod(json, "stringify", Stringify, 0, 6);
    JSLib_SetGlobal("JSON", json);
}
