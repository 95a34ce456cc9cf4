// Object's constructor, statics and prototype methods, and Function's prototype.
#include <gtest/gtest.h>

#include "core/instance_record_state.h"
#include "core/variable_names.h"
#include "object_lib_test_support.h"

using namespace object_lib_test;

namespace {

// Checks how Object's functions read and change properties, and how functions are called through
// call and apply. Plain builds the objects, and Truth reads answers that must be real booleans.
// Property flags run through these cases: 1 is enumerable, and the other two bits of 7 are
// writable and configurable, so 6 hides a property from listing. Native functions stand in for
// script ones and leave what they saw in globals, which a test reads right after the call.
class ObjectLib : public ObjectLibTest {
protected:
    // A new ordinary object with the data properties, all of the given flags.
    static ScriptValue Plain(std::vector<std::pair<const char*, double>> properties, uint32_t flags = 7)
    {
        QMObjectBase* object = JS_NewOrdinaryObject();
        for (const auto& [name, value] : properties) object->SetPropertyReal(name, value, flags);
        return ObjectValue(object);
    }
    static bool Truth(ScriptValue value)
    {
        // The kind is checked as well as the value, because a plain number 1 would otherwise pass
        // as true.
        EXPECT_TRUE(value.Is(ValueKind::Bool)) << "kind " << value.Kind();
        return value.real != 0;
    }
};

TEST_F(ObjectLib, GetPrototypeOf)
{
    // Object's prototype ends the chain, and the answer for it is null, not undefined.
    ScriptValue prototype = Static("Object", "getPrototypeOf", {ObjectValue(JSRuntime_Get().objectPrototype)});
    EXPECT_TRUE(prototype.Is(ValueKind::Null));
    ScriptValue arrayPrototype = Static("Object", "getPrototypeOf", {Array({})});
    EXPECT_EQ(arrayPrototype.object, JSRuntime_Get().arrayPrototype);
    // A number is not wrapped for this question; it raises, as a missing argument does.
    Static("Object", "getPrototypeOf", {ScriptValue::MakeReal(1)});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    Static("Object", "getPrototypeOf");
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
}

TEST_F(ObjectLib, CallingAndConstructingObject)
{
    // With text, new and a plain call differ: new gives an ordinary object with no primitive
    // value, the call gives a String wrapper. With a number, new does wrap.
    ScriptValue constructed = New("Object", {Text("abc")});
    EXPECT_EQ(JS_ClassOf(constructed.object), std::string("Object"));
    EXPECT_EQ(JSLib_OwnNamed(constructed.object, "[[PrimitiveValue]]"), nullptr);
    ScriptValue called = Call("Object", {Text("abc")});
    ASSERT_TRUE(called.Is(ValueKind::Object));
    EXPECT_EQ(JS_ClassOf(called.object), std::string("String"));
    ScriptValue number = New("Object", {ScriptValue::MakeReal(3)});
    EXPECT_EQ(JS_ClassOf(number.object), std::string("Number"));
    ScriptValue same = Plain({});
    // An object passed in comes back as the very same object, not as a copy.
    EXPECT_EQ(New("Object", {same}).object, same.object);
    ScriptValue empty = Call("Object", {ScriptValue::MakeNull()});
    EXPECT_EQ(JS_ClassOf(empty.object), std::string("Object"));
}

TEST_F(ObjectLib, KeysAndOwnPropertyNames)
{
    ScriptValue object = Plain({{"a", 1}});
    object.object->SetPropertyReal("hidden", 2, 6);
    ScriptValue keys = Static("Object", "keys", {object});
    EXPECT_EQ(Elements(keys), "a");
    ScriptValue names = Static("Object", "getOwnPropertyNames", {object});
    std::string listed = Elements(names);
    // Both names must be there, the hidden one included, but their order is left open.
    EXPECT_TRUE(listed == "a|hidden" || listed == "hidden|a") << listed;
    // The names are ordinary array elements, open to change by the script.
    EXPECT_EQ(JS_Array_Store(names.object)->GetSlot(0)->flags, 7u);
}

TEST_F(ObjectLib, DefinePropertyAndDescriptors)
{
    ScriptValue object = Plain({});
    // The descriptor says nothing of enumerable or configurable, so both end up off. That is what
    // makes the property permanent for the second definition below.
    ScriptValue descriptor = Plain({{"value", 5}, {"writable", 0}});
    ScriptValue answer = Static("Object", "defineProperty", {object, Text("x"), descriptor});
    EXPECT_EQ(answer.object, object.object);
    ScriptValue read = Static("Object", "getOwnPropertyDescriptor", {object, Text("x")});
    EXPECT_EQ(Get(read, "value").real, 5);
    EXPECT_EQ(Get(read, "writable").real, 0);
    EXPECT_EQ(Get(read, "enumerable").real, 0);
    // Redefining the permanent property with another value is refused.
    ScriptValue other = Plain({{"value", 6}});
    Static("Object", "defineProperty", {object, Text("x"), other});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    // An unknown name is answered with undefined and raises nothing.
    EXPECT_TRUE(Static("Object", "getOwnPropertyDescriptor", {object, Text("none")}).Is(ValueKind::Undefined));
    Static("Object", "defineProperty", {object, Text("y"), ScriptValue::MakeReal(1)});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
}

TEST_F(ObjectLib, DefinePropertiesChecksEveryDescriptorFirst)
{
    ScriptValue object = Plain({});
    QMObjectBase* descriptors = JS_NewOrdinaryObject();
    // One usable descriptor and one plain number. Whichever is visited first, the good one must
    // not have been applied when the bad one raises.
    descriptors->SetPropertyObject("good", Plain({{"value", 1}}).object, 7);
    descriptors->SetPropertyReal("bad", 3, 7);
    Static("Object", "defineProperties", {object, ObjectValue(descriptors)});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    EXPECT_EQ(JSLib_OwnNamed(object.object, "good"), nullptr) << "nothing is defined before every descriptor is valid";
    // With the number replaced by a proper descriptor, the same call goes through and defines
    // both.
    descriptors->SetPropertyObject("bad", Plain({{"value", 2}}).object, 7);
    Static("Object", "defineProperties", {object, ObjectValue(descriptors)});
    EXPECT_EQ(Raised(), "");
    EXPECT_EQ(Get(object, "good").real, 1);
    EXPECT_EQ(Get(object, "bad").real, 2);
}

TEST_F(ObjectLib, CreateWithPrototypeAndProperties)
{
    ScriptValue base = Plain({{"inherited", 9}});
    QMObjectBase* descriptors = JS_NewOrdinaryObject();
    descriptors->SetPropertyObject("own", Plain({{"value", 1}, {"enumerable", 1}}).object, 7);
    ScriptValue made = Static("Object", "create", {base, ObjectValue(descriptors)});
    EXPECT_EQ(JS_PrototypeOf(made.object), base.object);
    EXPECT_EQ(Get(made, "inherited").real, 9);
    EXPECT_EQ(Get(made, "own").real, 1);
    // A null prototype is allowed and leaves the new object without one; any other value that is
    // no object raises.
    ScriptValue bare = Static("Object", "create", {ScriptValue::MakeNull()});
    EXPECT_EQ(JS_PrototypeOf(bare.object), nullptr);
    Static("Object", "create", {ScriptValue::MakeReal(1)});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    // A second argument is taken as defineProperties takes it: undefined is no object of
    // descriptors.
    EXPECT_TRUE(Static("Object", "create", {base, ScriptValue::MakeUndefined()}).Is(ValueKind::Undefined));
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
}

// Counts runs of the getter, so a test can show that an operation did not call it.
int g_temperatureReads = 0;
void ReadTemperature(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ++g_temperatureReads;
    // A copy of a stored property: writable, as a getter returning this.something would give.
    result.SetReal(20);
    result.flags = 7;
}

// Reflection sees an accessor as the accessor: freezing keeps it, isFrozen and isSealed judge its
// attributes and not those of what its getter answers, and none of them calls the getter. Names
// with an instance-variable slot keep the accessor in the slot, others in the named list.
TEST_F(ObjectLib, FreezeAndItsTestsLeaveAccessorsUncalled)
{
    // The variable count is shared by the whole process, so it is kept here and put back after the
    // loop.
    const int32_t instanceVariables = InstanceRecordState_Get().variableCount;
    for (const bool inSlot : {false, true}) {
        SCOPED_TRACE(inSlot ? "kept in a slot" : "kept in the named list");
        // Each round starts without names, so the first really has no slot for "temperature".
        VariableNames_Free();
        if (inSlot) {
            // Slots 0 and 1 are the runtime's own: the property takes slot 2.
            Code_Variable_SetFormatVersion(15);
            Code_Variable_InitNames(0, 3);
            // The name has to be registered before the property is defined below, or the property
            // would go to the named list.
            Code_Variable_SetName("temperature", kScopeSelf, 2);
            // Matches the three slots set up above, of which the property's is the last.
            InstanceRecordState_Get().variableCount = 3;
        }
        QMObjectBase* descriptor = JS_NewOrdinaryObject();
        // A "get" entry instead of a "value" makes the property an accessor.
        descriptor->SetPropertyObject("get", JS_NewCppFunction(ReadTemperature, 0, false), 7);
        descriptor->SetPropertyBool("enumerable", true, 7);
        descriptor->SetPropertyBool("configurable", true, 7);
        ScriptValue object = Plain({});
        Static("Object", "defineProperty", {object, Text("temperature"), ObjectValue(descriptor)});
        ASSERT_EQ(Raised(), "");
        // JSLib_OwnStored finds the property in either place, while JSLib_OwnNamed sees just the
        // named list. The check that one answers null exactly when a slot is used shows that each
        // round tests the storage it claims to.
        const ScriptValue* stored = JSLib_OwnStored(object.object, "temperature");
        ASSERT_NE(stored, nullptr);
        ASSERT_TRUE(JS_IsAccessorValue(*stored));
        EXPECT_EQ(JSLib_OwnNamed(object.object, "temperature") == nullptr, inSlot);
        // Reset after the setup, so that only the calls from here on count.
        g_temperatureReads = 0;

        EXPECT_FALSE(Truth(Static("Object", "isSealed", {object}))) << "the accessor is configurable";
        // With extensions already refused, the accessor's own configurable attribute is what keeps
        // the object from being frozen.
        Static("Object", "preventExtensions", {object});
        EXPECT_FALSE(Truth(Static("Object", "isFrozen", {object})));
        Static("Object", "freeze", {object});
        EXPECT_EQ(Raised(), "");
        // Nothing may be reported on the side either. The text after << is evaluated only when the
        // check fails, so front() is not reached on an empty list.
        EXPECT_TRUE(errors.Texts().empty()) << errors.Texts().front();
        // The getter's answer carries flags 7, so a test that judged the answer and not the
        // accessor would say false here.
        EXPECT_TRUE(Truth(Static("Object", "isFrozen", {object})));
        EXPECT_TRUE(Truth(Static("Object", "isSealed", {object})));
        EXPECT_EQ(g_temperatureReads, 0);

        // Looked up again, because freezing may have stored the property anew and the earlier
        // pointer cannot be relied on.
        stored = JSLib_OwnStored(object.object, "temperature");
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(JS_IsAccessorValue(*stored)) << "freezing keeps the accessor";
        EXPECT_EQ(stored->flags & ValueFlag::Configurable, 0u);
        // An ordinary read does run the getter, once, which shows that the counter works and that
        // the zero above means something.
        EXPECT_EQ(Get(object, "temperature").real, 20);
        EXPECT_EQ(g_temperatureReads, 1);
    }
    VariableNames_Free();
    InstanceRecordState_Get().variableCount = instanceVariables;
}

TEST_F(ObjectLib, FreezeSealAndExtensibility)
{
    ScriptValue object = Plain({{"a", 1}});
    EXPECT_TRUE(Truth(Static("Object", "isExtensible", {object})));
    EXPECT_FALSE(Truth(Static("Object", "isFrozen", {object})));
    Static("Object", "freeze", {object});
    EXPECT_TRUE(Truth(Static("Object", "isFrozen", {object})));
    EXPECT_TRUE(Truth(Static("Object", "isSealed", {object})));
    EXPECT_FALSE(Truth(Static("Object", "isExtensible", {object})));
    // Freezing takes 7 down to 1: still enumerable, no longer writable or configurable.
    EXPECT_EQ(JSLib_OwnNamed(object.object, "a")->flags, 1u);
    // Writing to the frozen property with the last argument true raises, and the old value stays.
    JS_Put(object.object, ScriptValue::MakeReal(5), "a", true);
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    EXPECT_EQ(Get(object, "a").real, 1);

    // Sealing takes away the configurable bit but leaves the value writable, so sealed does not
    // imply frozen.
    ScriptValue sealed = Plain({{"b", 1}});
    Static("Object", "seal", {sealed});
    EXPECT_TRUE(Truth(Static("Object", "isSealed", {sealed})));
    EXPECT_FALSE(Truth(Static("Object", "isFrozen", {sealed}))) << "still writable";

    // Only enumerable properties are looked at.
    ScriptValue quiet = Plain({});
    // Flags 6 still include the configurable bit; a test that looked at this hidden property would
    // answer false.
    quiet.object->SetPropertyReal("c", 1, 6);
    Static("Object", "preventExtensions", {quiet});
    EXPECT_TRUE(Truth(Static("Object", "isSealed", {quiet})));
}

TEST_F(ObjectLib, PrototypeMethods)
{
    ScriptValue object = Plain({{"a", 1}});
    object.object->SetPropertyReal("hidden", 1, 6);
    EXPECT_EQ(Str(Method(object, "toString")), "[object Object]");
    EXPECT_EQ(Str(Method(Array({}), "toLocaleString")), "");
    // The method is taken from Object's prototype and applied by hand, so a toString nearer to the
    // array prototype cannot be picked instead. The text shows the prototype's internal class
    // name.
    EXPECT_EQ(Str(CallWith(JSRuntime_Get().arrayPrototype, Get(ObjectValue(JSRuntime_Get().objectPrototype), "toString"), {})),
              "[object [[Array]]]");
    EXPECT_EQ(Method(object, "valueOf").object, object.object);
    EXPECT_TRUE(Truth(Method(object, "hasOwnProperty", {Text("a")})));
    // toString is inherited, and inherited names do not count as own.
    EXPECT_FALSE(Truth(Method(object, "hasOwnProperty", {Text("toString")})));
    // The answer here is a plain number, not a boolean, so Truth cannot be used on it.
    ScriptValue enumerable = Method(object, "propertyIsEnumerable", {Text("a")});
    EXPECT_TRUE(enumerable.Is(ValueKind::Real));
    EXPECT_EQ(enumerable.real, 1);
    EXPECT_EQ(Method(object, "propertyIsEnumerable", {Text("hidden")}).real, 0);
    ScriptValue prototype = ObjectValue(JSRuntime_Get().objectPrototype);
    EXPECT_TRUE(Truth(Method(prototype, "isPrototypeOf", {object})));
    // A value that is no object has no prototype to search, and the answer is false without a
    // raise.
    EXPECT_FALSE(Truth(Method(prototype, "isPrototypeOf", {ScriptValue::MakeReal(1)})));
}

// Records the this and arguments it was called with.
QMObjectBase* SeenThis = nullptr;
int32_t SeenCount = -1;
double SeenSum = 0;
void Recorder(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The object arrives typed as an instance, so it is cast back to be compared with script
    // objects.
    SeenThis = reinterpret_cast<QMObjectBase*>(self);
    SeenCount = count;
    SeenSum = 0;
    // Adds up the numeric fields, so the arguments passed must be numbers for the sum to mean
    // anything.
    for (int32_t i = 0; i < count; ++i) SeenSum += arguments[i].real;
    result.SetReal(count);
}

TEST_F(ObjectLib, FunctionCallAndApply)
{
    ScriptValue function = ObjectValue(JS_NewCppFunction(Recorder, 0, false));
    ScriptValue thisObject = Plain({});
    // A null this is replaced by the global object, and it is not counted among the arguments,
    // which leaves two.
    Method(function, "call", {ScriptValue::MakeNull(), ScriptValue::MakeReal(1), ScriptValue::MakeReal(2)});
    EXPECT_EQ(SeenThis, Global());
    EXPECT_EQ(SeenCount, 2);
    Method(function, "apply", {thisObject, Numbers({1, 2, 3})});
    EXPECT_EQ(SeenThis, thisObject.object);
    EXPECT_EQ(SeenCount, 3);
    EXPECT_EQ(SeenSum, 6);
    // Undefined in place of the array means no arguments, whereas a number there raises.
    Method(function, "apply", {thisObject, ScriptValue::MakeUndefined()});
    EXPECT_EQ(SeenCount, 0);
    Method(function, "apply", {thisObject, ScriptValue::MakeReal(5)});
    EXPECT_EQ(Raised(), "TypeError: Second argument to Function.prototype.apply is not an object");
    // An array-like object: its "length" and numbered properties.
    ScriptValue arrayLike = Plain({{"length", 2}, {"0", 4}, {"1", 5}});
    // The length of 2 says how many numbered properties are read, and 4 + 5 gives 9.
    Method(function, "apply", {thisObject, arrayLike});
    EXPECT_EQ(SeenSum, 9);

    ScriptValue call = Get(ObjectValue(JSRuntime_Get().functionPrototype), "call");
    // The method itself is sound, but its this is an ordinary object that cannot be called.
    CallWith(thisObject.object, call, {});
    EXPECT_EQ(Raised(), "TypeError: Using Function.prototype.call on a non-callable object");
}

TEST_F(ObjectLib, FunctionToStringAndConstructor)
{
    ScriptValue function = ObjectValue(JS_NewCppFunction(Recorder, 0, false));
    // The text is the same fixed one for a native function, with no name or body shown.
    EXPECT_EQ(Str(Method(function, "toString")), "function () {}");
    ScriptValue toString = Get(function, "toString");
    CallWith(JS_NewOrdinaryObject(), toString, {});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    // The Function prototype is refused too, although toString lives on it.
    CallWith(JSRuntime_Get().functionPrototype, toString, {});
    EXPECT_EQ(Raised(), "TypeError: NoMessage");
    EXPECT_TRUE(Call("Function").Is(ValueKind::Undefined));
    EXPECT_TRUE(New("Function").Is(ValueKind::Undefined));
    Method(function, "bind");
    EXPECT_EQ(Raised(), "ReferenceError: unimplemented function");
}

// The Function prototype's own methods are functions like any other: they inherit from it, so their
// "length" reads and call and apply work on them.
TEST_F(ObjectLib, FunctionPrototypeMethodsInheritFromIt)
{
    const ScriptValue prototype = ObjectValue(JSRuntime_Get().functionPrototype);
    const struct {
        const char* name;
        double length;
    } methods[] = {{"toString", 0}, {"apply", 1}, {"call", 1}, {"bind", 0}};
    for (const auto& method : methods) {
        ScriptValue function = Get(prototype, method.name);
        ASSERT_TRUE(function.Is(ValueKind::Object)) << method.name;
        EXPECT_EQ(JS_PrototypeOf(function.object), JSRuntime_Get().functionPrototype) << method.name;
        ScriptValue length = Get(function, "length");
        // The kind is checked first because a length that was not found would come back unset, and
        // its number would say nothing.
        EXPECT_TRUE(length.Is(ValueKind::Real)) << method.name << " length kind " << length.Kind();
        EXPECT_EQ(length.real, method.length) << method.name;
        function.Release();
    }
    // Function.prototype.toString.call(Object)
    ScriptValue toString = Get(prototype, "toString");
    // "call" is found through toString's own prototype; toString then runs with the Object
    // constructor as its this.
    EXPECT_EQ(Str(Method(toString, "call", {GlobalValue("Object")})), "function () {}");
    EXPECT_EQ(Raised(), "");
    toString.Release();
}

}  // namespace
