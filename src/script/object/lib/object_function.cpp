/*
 * Implements the Object constructor with its static functions and prototype methods, and the
 * bodies of toString, call and apply for functions. Static functions take their target from
 * argument 0 and raise a TypeError when they need an object and get none, while prototype methods
 * work on this. Operations over a whole object first copy its property names into a list and then
 * read or change the properties one by one. Values fetched on the way are owned locally and
 * released by hand on the way out. JS_InitObject builds the root prototype, shares it through the
 * runtime state and links objects made earlier to it.
 */
#include "script/object/lib/object_function.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "script/bytecode/for_in_iterator.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

constexpr const char* kNoMessage = "NoMessage";

// Argument 0 when it is an object value, else null after raising TypeError "NoMessage".
QMObjectBase* ObjectArgument(int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = count > 0 ? JSLib_ObjectOf(arguments[0]) : nullptr;
    if (!object)
        JS_ThrowTypeError(kNoMessage);
    return object;
}

// The text of a value as a property name; false after a raise (a failed conversion raises `failure`).
bool NameOf(std::string& name, const ScriptValue& value, const char* failure)
{
    // The characters belong to the converted value, so they are copied into name before the
    // release. Only Failed raises here: another code than Done means an error has already been
    // raised, and a second one would replace it. A null text becomes the empty name.
    ScriptValue text = ScriptValue::MakeUnset();
    const int32_t code = JS_ToString(text, value);
    if (code == JSResult::Failed)
        JS_ThrowTypeError(failure);
    if (code == JSResult::Done) {
        const char* chars = ScriptValue_GetText(text);
        name = chars ? chars : "";
    }
    text.Release();
    return code == JSResult::Done;
}

// Overwrites the stored "[[Extensible]]" in place (the named setters refuse a sealed object).
void SetNotExtensible(QMObjectBase* object)
{
    // An object without a variable list has nowhere to keep the entry and is left as it is.
    if (!object->m_variables)
        return;
    VariableListNode* node = object->m_variables->FindByName("[[Extensible]]");
    if (!node) {
        node = VariableListNode_CreateByName("[[Extensible]]");
        object->m_variables->Add(node);
    }
    // The old value is released before it is overwritten, since the plain assignment would lose
    // whatever it owned.
    node->value.Release();
    node->value = ScriptValue::MakeBool(false);
}

// Every name the property iterator lists for the object's own properties.
std::vector<std::string> OwnNames(QMObjectBase* object, int32_t attributeFilter)
{
    // The names are copied out before the caller acts on them, so properties can be redefined
    // during the walk without disturbing the iterator. Callers pass 0 where all own names count,
    // and 1 for keys, for descriptor lists and for the sealed and frozen tests.
    std::vector<std::string> names;
    ForInIterator iterator(object, attributeFilter);
    ScriptValue name = ScriptValue::MakeUndefined();
    while (iterator.Next(name)) {
        const char* text = ScriptValue_GetText(name);
        names.emplace_back(text ? text : "");
        // The iterator writes each name into the same value, so it is released and reset before
        // the next turn.
        name.Release();
        name = ScriptValue::MakeUndefined();
    }
    return names;
}

// The own property with its attribute word: a named entry or slot as stored (an accessor as the
// accessor, its getter not called), anything else as the object's [[GetOwnProperty]] gives it.
// `out` is an owned copy.
void OwnProperty(QMObjectBase* object, const char* name, ScriptValue& out)
{
    // The caller must pass an initialised value, because its old content is released first.
    out.Release();
    if (const ScriptValue* stored = JSLib_OwnStored(object, name)) {
        out.InitCopy(*stored);
        // The attribute bits are set on the copy explicitly, because Restrict and TestRestricted
        // read them from there.
        out.flags = stored->flags & ~ValueFlag::OwnedPointer;
        return;
    }
    out = ScriptValue::MakeUnset();
    JS_GetOwnProperty(object, out, name);
}

// Defines every property that the descriptors object lists; false after a raise.
bool DefineProperties(QMObjectBase* object, const ScriptValue& properties)
{
    ScriptValue source = ScriptValue::MakeUndefined();
    // Work goes in two passes: all descriptors are read and converted first, and the object is
    // changed only afterwards. A malformed descriptor in third place therefore leaves the object
    // untouched, although the two before it were valid.
    if (JS_ToObjectNoWrap(source, properties) != JSResult::Done || !source.object) {
        source.Release();
        JS_ThrowTypeError(kNoMessage);
        return false;
    }
    struct Pending {
        std::string name;
        ScriptValue descriptor;
    };
    std::vector<Pending> list;
    // The list owns the converted descriptors and releases none by itself, so each exit after this
    // point has to call freeList.
    auto freeList = [&list] {
        for (Pending& entry : list) entry.descriptor.Release();
    };
    for (const std::string& name : OwnNames(source.object, 1)) {
        ScriptValue value = ScriptValue::MakeUnset();
        JS_Get(source.object, value, name.c_str());
        // A listed name that yields no value is skipped, not treated as an error.
        if (value.Is(ValueKind::Unset))
            continue;
        ScriptValue descriptor = ScriptValue::MakeUndefined();
        const int32_t code = JS_ToPropertyDescriptor(descriptor, value);
        value.Release();
        // The current descriptor is not in the list yet, so it needs its own release beside
        // freeList.
        if (code != 0) {
            descriptor.Release();
            freeList();
            JS_ThrowTypeError(kNoMessage);
            return false;
        }
        list.push_back({name, descriptor});
    }
    for (Pending& entry : list) {
        // The answer 2 is handled as failure. There is no rollback: if the second of three
        // definitions fails, the first stays in place and the third is not tried.
        if (JS_DefineOwnProperty(object, entry.name.c_str(), entry.descriptor, true) == 2) {
            freeList();
            JS_ThrowTypeError(kNoMessage);
            return false;
        }
    }
    freeList();
    return true;
}

void ObjectCall(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue& value = JSLib_Arg(count, arguments, 0);
    // A missing argument, undefined and null all lead to a new empty object; other values are
    // converted.
    if (count > 0 && !value.Is(ValueKind::Undefined) && !value.Is(ValueKind::Null)) {
        ScriptValue object = ScriptValue::MakeUndefined();
        if (JS_ToObjectForCall(object, value) != JSResult::Done) {
            object.Release();
            JS_ThrowTypeError(kNoMessage);
            return;
        }
        // Ownership of the converted object moves into result by plain assignment, so it must not
        // be released here as well. The old content of result goes first.
        result.Release();
        result = object;
        return;
    }
    result.SetObject(JS_NewOrdinaryObject());
}

void ObjectConstruct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue& value = JSLib_Arg(count, arguments, 0);
    // Numbers and bools are converted to objects, and an object comes back as itself, so "new
    // Object(o)" is the same object as o. The remaining kinds, null among them, give a new empty
    // object.
    switch (value.Kind()) {
    case ValueKind::Real:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Bool: {
        ScriptValue object = ScriptValue::MakeUndefined();
        if (F_JS_ToObject(object, value) != JSResult::Done) {
            object.Release();
            JS_ThrowTypeError("Could not convert argument to new Object");
            return;
        }
        result.Release();
        result = object;
        return;
    }
    case ValueKind::Object:
        result.SetObject(value.object);
        return;
    default:
        result.SetObject(JS_NewOrdinaryObject());
    }
}

void GetPrototypeOf(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    if (!object)
        return;
    // An object without a "[[Prototype]]" entry leaves the result unwritten.
    if (const ScriptValue* prototype = JSLib_OwnNamed(object, "[[Prototype]]")) {
        result.Assign(*prototype);
        // The stored entry carries property attributes, which have no place on a returned value.
        result.flags = 0;
    }
}

void GetOwnPropertyDescriptor(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    std::string name;
    // The target is tested first, so the name is not converted, and no script code runs for it,
    // when argument 0 is no object.
    if (!object || !NameOf(name, JSLib_Arg(count, arguments, 1), "Could not convert property name to a string"))
        return;
    ScriptValue property = ScriptValue::MakeUnset();
    // A property that does not exist stays Unset and goes on to JS_FromPropertyDescriptor in that
    // form.
    JS_GetOwnProperty(object, property, name.c_str());
    JS_FromPropertyDescriptor(result, property);
    property.Release();
}

void GetOwnPropertyNames(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (QMObjectBase* object = ObjectArgument(count, arguments))
        result.SetObject(JS_OwnPropertyNames(object, 0));
}

void Keys(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (QMObjectBase* object = ObjectArgument(count, arguments))
        result.SetObject(JS_OwnPropertyNames(object, 1));
}

void Create(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue& prototype = JSLib_Arg(count, arguments, 0);
    // The prototype must be a real object or an explicit null; undefined, a number or an object
    // value with an empty pointer raises.
    if (!(prototype.Is(ValueKind::Object) && prototype.object) && !prototype.Is(ValueKind::Null)) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    QMObjectBase* object = JS_NewOrdinaryObject();
    // Null is stored as an entry of its own, so the new object's chain ends at once.
    if (prototype.Is(ValueKind::Null))
        object->SetPropertyNull("[[Prototype]]", 0);
    else
        object->SetPropertyObject("[[Prototype]]", prototype.object, 0);
    // The second argument counts as soon as it is passed. If one of its properties fails, the new
    // object is not handed out.
    if (count > 1 && !DefineProperties(object, arguments[1]))
        return;
    result.SetObject(object);
}

void DefineProperty(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    std::string name;
    if (!object || !NameOf(name, JSLib_Arg(count, arguments, 1), kNoMessage))
        return;
    ScriptValue descriptor = ScriptValue::MakeUndefined();
    if (JS_ToPropertyDescriptor(descriptor, JSLib_Arg(count, arguments, 2)) != 0) {
        descriptor.Release();
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    const int32_t answer = JS_DefineOwnProperty(object, name.c_str(), descriptor, true);
    // The descriptor is released before the answer is examined, so success and failure share one
    // release.
    descriptor.Release();
    if (answer == 2) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // The target itself is returned, not a copy, so calls can be chained.
    result.SetObject(object);
}

void DefinePropertiesHandler(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    if (object && DefineProperties(object, JSLib_Arg(count, arguments, 1)))
        result.SetObject(object);
}

// Clears the attribute bits of every own property, then makes the object not extensible.
void Restrict(ScriptValue& result, int32_t count, ScriptValue* arguments, uint32_t clearedFlags)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    if (!object)
        return;
    // The filter 0 takes in non-enumerable properties too, since they must be restricted as well.
    for (const std::string& name : OwnNames(object, 0)) {
        // An accessor loses the attribute bits where it is stored: handing it to the default
        // [[DefineOwnProperty]] would compare it with its getter's answer and fail as a mismatch.
        ScriptValue* stored = JSLib_OwnStored(object, name.c_str());
        if (stored && JS_IsAccessorValue(*stored)) {
            stored->flags &= ~clearedFlags;
            continue;
        }
        // A data property is defined again from a copy of itself with fewer attribute bits. Under
        // freeze, a property that is writable, enumerable and configurable keeps its value and
        // just the enumerable bit.
        ScriptValue property = ScriptValue::MakeUnset();
        OwnProperty(object, name.c_str(), property);
        property.flags &= ~clearedFlags;
        const int32_t answer = JS_DefaultDefineOwnProperty(object, name.c_str(), property, true);
        property.Release();
        // A refusal stops the loop midway: properties handled before it stay restricted, and the
        // extensible entry keeps its earlier value.
        if (answer == 2) {
            JS_ThrowTypeError(kNoMessage);
            return;
        }
    }
    // This comes last, so the object is closed to new properties only when all existing ones have
    // been dealt with.
    SetNotExtensible(object);
    result.SetObject(object);
}

void Seal(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The Writable bit stays, so a sealed object's values can still be assigned.
    Restrict(result, count, arguments, ValueFlag::Configurable);
}

void Freeze(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Restrict(result, count, arguments, ValueFlag::Configurable | ValueFlag::Writable);
}

void PreventExtensions(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (QMObjectBase* object = ObjectArgument(count, arguments)) {
        SetNotExtensible(object);
        result.SetObject(object);
    }
}

// isSealed and isFrozen: whether an own enumerable property fails the test, else whether the
// object is no longer extensible.
void TestRestricted(ScriptValue& result, int32_t count, ScriptValue* arguments, bool frozen)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    if (!object)
        return;
    bool restricted = true;
    for (const std::string& name : OwnNames(object, 1)) {
        ScriptValue property = ScriptValue::MakeUnset();
        OwnProperty(object, name.c_str(), property);
        // A configurable property fails both tests. Writable matters for isFrozen alone, and only
        // on data values, because an accessor has no stored value to protect.
        if ((property.flags & ValueFlag::Configurable) ||
            (frozen && JS_IsDataValue(property) && (property.flags & ValueFlag::Writable)))
            restricted = false;
        // The copy is released before the early exit, so leaving the loop leaks nothing.
        property.Release();
        if (!restricted)
            break;
    }
    // An object with no enumerable properties passes the loop, so its extensible state alone
    // decides: a new empty object gives false, and the same object after preventExtensions gives
    // true.
    result.SetBool(restricted && !object->IsExtensible());
}

void IsSealed(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    TestRestricted(result, count, arguments, false);
}

void IsFrozen(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    TestRestricted(result, count, arguments, true);
}

void IsExtensible(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = ObjectArgument(count, arguments);
    if (!object)
        return;
    const ScriptValue* extensible = JSLib_OwnNamed(object, "[[Extensible]]");
    // A missing entry is reported as an engine error through VM_Error, not as a script TypeError,
    // and the result stays unwritten.
    if (!extensible) {
        VM_Error("Object is missing [[Extensible]] this should not happen");
        return;
    }
    // The flag is read through the real field although SetNotExtensible stores a bool, so a false
    // bool has to read as 0.0 there.
    result.SetBool(extensible->real != 0.0);
}

void ObjectToString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    // The class name goes between fixed parts: for "Math" the text is "[object Math]".
    const std::string text = std::string("[object ") + JS_ClassOf(JSLib_This(self)) + "]";
    JSLib_SetText(result, text.c_str());
}

void ObjectToLocaleString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    ScriptValue method = ScriptValue::MakeUnset();
    // The method is looked up at the time of the call, so an object that replaces toString gets
    // its own version here too.
    JS_GetProperty(object, method, "toString");
    if (!JS_IsCallable(method)) {
        method.Release();
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    JS_CallValue(object, result, method, 0, nullptr);
    // The method value is held until the call returns, because the call might remove the property
    // it came from.
    method.Release();
}

void ObjectValueOf(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    result.SetObject(JSLib_This(self));
}

void HasOwnProperty(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    std::string name;
    if (!NameOf(name, JSLib_Arg(count, arguments, 0), kNoMessage))
        return;
    ScriptValue property = ScriptValue::MakeUnset();
    JS_GetOwnProperty(JSLib_This(self), property, name.c_str());
    // Only Unset means absent; an own property that holds undefined still counts as present.
    result.SetBool(!property.Is(ValueKind::Unset));
    property.Release();
}

void IsPrototypeOf(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    bool found = false;
    QMObjectBase* object = JSLib_ObjectOf(JSLib_Arg(count, arguments, 0));
    // The walk starts at the argument's prototype, so an object is not its own prototype. The
    // limit of 10000 steps ends a chain that loops back on itself, with the answer false. An
    // argument that is no object skips the loop and also gives false.
    for (int32_t depth = 0; object && depth < 10000 && !found; ++depth) {
        object = JS_PrototypeOf(object);
        found = object && object == JSLib_This(self);
    }
    result.SetBool(found);
}

void PropertyIsEnumerable(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    std::string name;
    if (!NameOf(name, JSLib_Arg(count, arguments, 0), kNoMessage))
        return;
    ScriptValue property = ScriptValue::MakeUnset();
    JS_GetOwnProperty(JSLib_This(self), property, name.c_str());
    // A missing property must be ruled out before its flags are looked at.
    const bool enumerable = !property.Is(ValueKind::Unset) && !property.Is(ValueKind::Undefined) &&
                            (property.flags & ValueFlag::Enumerable);
    property.Release();
    // The answer is the real 1 or 0, not a bool as in hasOwnProperty.
    result.SetReal(enumerable ? 1.0 : 0.0);
}

// The this-value of call and apply.
QMObjectBase* ThisForCall(const ScriptValue& value, ScriptValue& holder)
{
    // An object is passed through as it is. A primitive is converted into holder, which owns the
    // new object, so the caller must keep holder until the call has finished and release it
    // afterwards. When the conversion gives no object, the global object takes its place.
    switch (value.Kind()) {
    case ValueKind::Object:
        return value.object;
    case ValueKind::Real:
    case ValueKind::String:
    case ValueKind::Undefined:
    case ValueKind::Int32:
    case ValueKind::Int64:
    case ValueKind::Null:
    case ValueKind::Bool:
        if (F_JS_ToObject(holder, value) == JSResult::Done && holder.Is(ValueKind::Object))
            return holder.object;
        return GlobalVar_Object();
    default:
        return GlobalVar_Object();
    }
}

bool IsCallableThis(QMObjectBase* function)
{
    const ScriptValue* script = JSLib_OwnNamed(function, "[[Call_Script]]");
    const ScriptValue* native = JSLib_OwnNamed(function, "[[Call_Cpp]]");
    // One of the two entries is enough, for a function written in script or a native one.
    return function && (script || native);
}

}  // namespace

QMObjectBase* JS_OwnPropertyNames(QMObjectBase* object, int32_t attributeFilter)
{
    // The names become strings in a new array, in the order in which the iterator gave them.
    QMObjectBase* array = JS_Array_New(0);
    for (const std::string& name : OwnNames(object, attributeFilter)) {
        ScriptValue text = ScriptValue::MakeUndefined();
        ScriptValue_SetString(text, name.c_str());
        JS_Array_Append(array, text, JSFlags::Data);
        // The local string is released once appended, so the array has to hold its own hold on the
        // text.
        text.Release();
    }
    return array;
}

void JS_Function_ToString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    if (!JSLib_ClassIs(JSLib_This(self), "Function")) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    // The text is the same for all functions; neither name, parameters nor source appear in it.
    JSLib_SetText(result, "function () {}");
}

void JS_Function_Call(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* function = JSLib_This(self);
    if (!IsCallableThis(function)) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    ScriptValue holder = ScriptValue::MakeUndefined();
    QMObjectBase* thisObject = ThisForCall(JSLib_Arg(count, arguments, 0), holder);
    // The first argument became this, so the rest move down by one: f.call(o, 1, 2) arrives with
    // count 3 and passes 2 arguments. With no argument or just one, the function is called with
    // none.
    JS_Call(thisObject, result, function, count > 1 ? count - 1 : 0, count > 1 ? arguments + 1 : nullptr);
    // The release waits until after the call because thisObject may be the object that holder
    // owns.
    holder.Release();
}

void JS_Function_Apply(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* function = JSLib_This(self);
    if (!IsCallableThis(function)) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    const ScriptValue& list = JSLib_Arg(count, arguments, 1);
    // Null and undefined stand for an empty argument list; a number, string or bool raises.
    if (!list.Is(ValueKind::Null) && !list.Is(ValueKind::Undefined) && !(list.Is(ValueKind::Object) && list.object)) {
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    std::vector<ScriptValue> values;
    if (list.Is(ValueKind::Object)) {
        ScriptValue length = ScriptValue::MakeUndefined();
        JS_Get(list.object, length, "length");
        // The count starts at 0, so a length that cannot be converted and leaves n alone means no
        // arguments.
        ScriptValue n = ScriptValue::MakeReal(0.0);
        JS_ToUint32(n, length);
        length.Release();
        const auto total = static_cast<uint32_t>(n.real);
        // Reading the length or an element can run a getter that raises, so the loop stops as soon
        // as an error is under way.
        for (uint32_t i = 0; i < total && !JS_Unwinding(); ++i) {
            // The index is at most 4294967294, ten digits, which fits into 16 bytes with the
            // terminator.
            char name[16];
            std::snprintf(name, sizeof name, "%u", i);
            ScriptValue value = ScriptValue::MakeUndefined();
            JS_Get(list.object, value, name);
            // The vector takes over each value without copying its content, and the loop at the
            // end releases them.
            values.push_back(value);
        }
    }
    ScriptValue holder = ScriptValue::MakeUndefined();
    QMObjectBase* thisObject = ThisForCall(JSLib_Arg(count, arguments, 0), holder);
    // An error from gathering the arguments or converting this must suppress the call, but the
    // releases below still have to run.
    if (!JS_Unwinding())
        JS_Call(thisObject, result, function, static_cast<int32_t>(values.size()), values.data());
    for (ScriptValue& value : values) value.Release();
    holder.Release();
}

void JS_InitObject()
{
    JSRuntimeState& state = JSRuntime_Get();
    QMObjectBase* prototype = JS_NewOrdinaryObject();
    // The root prototype has a null link of its own, which is where walks such as the one in
    // IsPrototypeOf end.
    prototype->SetPropertyNull("[[Prototype]]", JSFlags::Method);
    prototype->SetPropertyString("[[Class]]", "Object", 0);
    prototype->SetPropertyBool("[[Extensible]]", true, 0);
    // The prototype goes into the shared state before the constructor and methods are made, so
    // code that reads it from there already finds it. JS_InitNumber and JS_InitBoolean read it too
    // and therefore have to run later.
    state.objectPrototype = prototype;
    QMObjectBase* constructor = JSLib_NewConstructor(ObjectCall, ObjectConstruct, 1, prototype, JSFlags::Method,
                                                     JSFlags::Method);
    const struct {
        const char* name;
        BuiltinHandler handler;
    } methods[] = {{"toString", ObjectToString},           {"toLocaleString", ObjectToLocaleString},
                   {"valueOf", ObjectValueOf},             {"hasOwnProperty", HasOwnProperty},
                   {"isPrototypeOf", IsPrototypeOf},       {"propertyIsEnumerable", PropertyIsEnumerable}};
    // These go on the prototype and are reached through inheritance; the table below goes on the
    // constructor itself, as in Object.keys.
    for (const auto& method : methods) JSLib_AddMethod(prototype, method.name, method.handler, 0, JSFlags::Method);
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t length;
    } statics[] = {{"getPrototypeOf", GetPrototypeOf, 1},
                   {"getOwnPropertyDescriptor", GetOwnPropertyDescriptor, 2},
                   {"getOwnPropertyNames", GetOwnPropertyNames, 1},
                   {"keys", Keys, 1},
                   {"create", Create, 2},
                   {"defineProperty", DefineProperty, 3},
                   {"defineProperties", DefinePropertiesHandler, 2},
                   {"seal", Seal, 1},
                   {"freeze", Freeze, 1},
                   {"preventExtensions", PreventExtensions, 1},
                   {"isSealed", IsSealed, 1},
                   {"isFrozen", IsFrozen, 1},
                   {"isExtensible", IsExtensible, 1}};
    for (const auto& function : statics)
        JSLib_AddMethod(constructor, function.name, function.handler, function.length, JSFlags::Method);
    // Everything made before the Object prototype existed now inherits from it.
    for (QMObjectBase* early : {state.functionPrototype, GlobalVar_Object(), state.globalSideObject})
        if (early)
            early->SetPropertyObject("[[Prototype]]", prototype, 0);
    // The global name is set last, when the constructor has all its functions and the older
    // objects are linked.
    JSLib_SetGlobal("Object", constructor);
}
