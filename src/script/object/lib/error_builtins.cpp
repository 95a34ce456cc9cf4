// The seven error kinds: each a constructor on the global object (called or constructed, it makes
// an error object) and a prototype holding "name", an empty "message" and toString.
#include <string>

#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

// The message is the text of a string argument; any other argument gives the empty text.
template <int32_t Kind>
void ErrorHandler(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const bool text = count > 0 && arguments[0].Is(ValueKind::String);
    JS_NewErrorObject(kJSErrorKindNames[Kind], JSRuntime_Get().errorPrototypes[Kind], result, text ? 1 : 0, arguments);
}

// The text of [[Get]] of the property; a failed conversion counts as the empty text.
std::string TextProperty(QMObjectBase* object, const char* name)
{
    ScriptValue value = ScriptValue::MakeUnset();
    JS_Get(object, value, name);
    ScriptValue text = ScriptValue::MakeUnset();
    std::string answer;
    if (JS_ToString(text, value) == JSResult::Done) {
        const char* chars = ScriptValue_GetText(text);
        answer = chars ? chars : "";
    }
    text.Release();
    value.Release();
    return answer;
}

void ErrorToString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    if (!JSLib_ClassIs(object, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const std::string name = TextProperty(object, "name");
    const std::string message = TextProperty(object, "message");
    std::string answer = message;
    if (!name.empty())
        answer = message.empty() ? name : name + ": " + message;
    JSLib_SetText(result, answer.c_str());
}

QMObjectBase* MakeErrorConstructor(int32_t kind, BuiltinHandler handler, QMObjectBase* parent)
{
    QMObjectBase* prototype = JSLib_NewPrototype("Error", parent);
    prototype->SetPropertyString("name", kJSErrorKindNames[kind], 0);
    prototype->SetPropertyString("message", "", 0);
    JSLib_AddMethod(prototype, "toString", ErrorToString, 0, 0);
    JSRuntime_Get().errorPrototypes[kind] = prototype;
    return JSLib_NewConstructor(handler, handler, 0, prototype, 6, 0);
}

}  // namespace

void JS_InitError()
{
    const BuiltinHandler handlers[JSErrorKind::Count] = {
        ErrorHandler<JSErrorKind::Error>,       ErrorHandler<JSErrorKind::EvalError>,
        ErrorHandler<JSErrorKind::RangeError>,  ErrorHandler<JSErrorKind::ReferenceError>,
        ErrorHandler<JSErrorKind::SyntaxError>, ErrorHandler<JSErrorKind::TypeError>,
        ErrorHandler<JSErrorKind::URIError>};
    QMObjectBase* constructors[JSErrorKind::Count];
    constructors[JSErrorKind::Error] = MakeErrorConstructor(JSErrorKind::Error, handlers[0], JSRuntime_Get().objectPrototype);
    for (int32_t kind = 1; kind < JSErrorKind::Count; ++kind)
        constructors[kind] = MakeErrorConstructor(kind, handlers[kind], JSRuntime_Get().errorPrototypes[JSErrorKind::Error]);
    for (int32_t kind = 0; kind < JSErrorKind::Count; ++kind) JSLib_SetGlobal(kJSErrorKindNames[kind], constructors[kind]);
}
