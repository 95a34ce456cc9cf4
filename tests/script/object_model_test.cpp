// The object model: internal properties, property attributes, accessors and the internal methods.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "object_runtime_test_support.h"
#include "script/object/conversions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"

using namespace object_test;

namespace {

// Fixture for tests that call the object model's C++ functions directly, with no script code. Each
// test gets fresh members. They are destroyed in reverse order, so the scope ends while the error
// log still exists.
class ObjectModel : public ::testing::Test {
protected:
    vm_test::ErrorLog errors;
    ObjectModelScope scope;

    // The result starts as Unset, so a name found nowhere on the chain reads as Unset. That keeps
    // it apart from a property that exists and holds undefined.
    static ScriptValue Get(QMObjectBase* object, const char* name)
    {
        ScriptValue out = ScriptValue::MakeUnset();
        JS_Get(object, out, name);
        return out;
    }
    // Builds a data property from its attribute bits: 1 is enumerable, 2 configurable and 4
    // writable. So 7 allows everything and 0 makes a fixed, hidden property.
    static ScriptValue Data(double value, uint32_t flags)
    {
        ScriptValue v = ScriptValue::MakeReal(value);
        v.flags = flags;
        return v;
    }
    // Starts from undefined, so the Bool check shows that the delete really wrote an answer. The
    // answer itself sits in the real field, as 0 or nonzero. With strict set, a refused delete
    // also throws.
    static bool Delete(QMObjectBase* object, const char* name, bool strict = false)
    {
        ScriptValue result = ScriptValue::MakeUndefined();
        JS_DefaultDelete(object, result, name, strict);
        EXPECT_TRUE(result.Is(ValueKind::Bool));
        return result.real != 0.0;
    }
};

// Checks the links that every later lookup depends on: TypeError's prototype leads to Error's,
// that one to the object prototype, and there the chain ends.
TEST_F(ObjectModel, NewObjectCarriesItsInternalProperties)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    EXPECT_EQ(JS_PrototypeOf(object), JSRuntime_Get().objectPrototype);
    EXPECT_STREQ(JS_ClassOf(object), "Object");
    EXPECT_TRUE(JS_IsExtensible(object));
    EXPECT_STREQ(JS_ClassOf(JSRuntime_Get().functionPrototype), "[[Function]]");
    EXPECT_EQ(JS_PrototypeOf(JSRuntime_Get().functionPrototype), JSRuntime_Get().objectPrototype);
    EXPECT_EQ(JS_PrototypeOf(JSRuntime_Get().errorPrototypes[JSErrorKind::TypeError]), JSRuntime_Get().errorPrototypes[JSErrorKind::Error]);
    EXPECT_EQ(JS_PrototypeOf(JSRuntime_Get().errorPrototypes[JSErrorKind::Error]), JSRuntime_Get().objectPrototype);
    // The null prototype is what ends a walk up the chain.
    EXPECT_EQ(JS_PrototypeOf(JSRuntime_Get().objectPrototype), nullptr);
}

TEST_F(ObjectModel, GetWalksThePrototypeChainAndStopsAtUndefined)
{
    QMObjectBase* base = JS_NewOrdinaryObject();
    base->SetPropertyReal("shared", 5, 7);
    base->SetPropertyReal("shadowed", 1, 7);
    QMObjectBase* derived = JS_NewOrdinaryObject();
    derived->SetPropertyObject("[[Prototype]]", base, 0);
    // An own undefined still hides the 1 on the base for reading, although a write treats it as
    // missing.
    derived->SetPropertyValue("shadowed", ScriptValue::MakeUndefined(), 7);
    EXPECT_EQ(Get(derived, "shared").real, 5.0);
    EXPECT_TRUE(Get(derived, "shadowed").Is(ValueKind::Undefined));
    EXPECT_TRUE(Get(derived, "missing").Is(ValueKind::Unset));
    // An own undefined is a missing property for [[Put]]: a new data property with flags 7.
    JS_Put(derived, ScriptValue::MakeReal(3), "shadowed", false);
    const ScriptValue now = Get(derived, "shadowed");
    EXPECT_EQ(now.real, 3.0);
    EXPECT_EQ(now.flags, 7u);
}

// Writes go through three gates here: the property's own writable bit, the same bit on an
// inherited property, and the object's extensible flag.
TEST_F(ObjectModel, PutRespectsWritableAndExtensible)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    // Only bit 1 is set, so the property can be neither written nor reconfigured.
    ScriptValue readOnly = Data(1, ValueFlag::Enumerable);
    EXPECT_EQ(JS_DefineOwnProperty(object, "fixed", readOnly, false), 1);
    JS_Put(object, ScriptValue::MakeReal(2), "fixed", false);
    EXPECT_EQ(Get(object, "fixed").real, 1.0);
    // Has to be checked before the strict write below, which sets the flag.
    EXPECT_FALSE(JSRuntime_Get().thrown);
    // The last argument asks for a throw on refusal; without it the same write is dropped
    // silently.
    JS_Put(object, ScriptValue::MakeReal(2), "fixed", true);
    EXPECT_TRUE(JSRuntime_Get().thrown);   // TypeError "NoMessage", reported as uncaught here
    EXPECT_TRUE(errors.Has("Unable to find a handler for exception"));

    // A read-only inherited data property blocks the write as well.
    QMObjectBase* derived = JS_NewOrdinaryObject();
    derived->SetPropertyObject("[[Prototype]]", object, 0);
    EXPECT_FALSE(JS_CanPut(derived, "fixed"));

    object->SetPropertyBool("[[Extensible]]", false, 0);
    // The named setters do nothing on an object that is not extensible, new names or old.
    object->SetPropertyReal("fixed", 9, 7);
    EXPECT_EQ(Get(object, "fixed").real, 1.0);
    // A define answers 1 when accepted, 0 when refused quietly and 2 when the refusal threw.
    EXPECT_EQ(JS_DefineOwnProperty(object, "fresh", Data(1, 7), false), 0);
    EXPECT_EQ(JS_DefineOwnProperty(object, "fresh", Data(1, 7), true), 2);
    EXPECT_TRUE(Get(object, "fresh").Is(ValueKind::Unset));
}

TEST_F(ObjectModel, DefineWithoutExtensibleOnTheChainIsRefused)
{
    // An object made outside JS_NewObject: no "[[Extensible]]" anywhere on its chain.
    QMObjectBase* bare = JS_NewBareObject();
    bare->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    // The bare object has no flag of its own, so the define succeeds through the one set here on
    // its prototype.
    JSRuntime_Get().objectPrototype->SetPropertyBool("[[Extensible]]", true, 0);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(bare, "x", Data(1, 7), false), 1);
    QMObjectBase* orphan = JS_NewBareObject();
    // The orphan gets the default lookup method but no prototype, which leaves the extensible flag
    // as the thing it lacks.
    orphan->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty), 0);
    EXPECT_EQ(JS_DefaultDefineOwnProperty(orphan, "x", Data(1, 7), false), 0);
    // Two notions of extensible differ here: the object's own method takes a missing flag as true,
    // while the define above takes it as false. That is why the named setter could still add a
    // property to the orphan.
    EXPECT_TRUE(orphan->IsExtensible());
}

// A property without the configurable bit accepts only a redefinition that changes nothing.
// "Nothing" is judged by comparing values, which makes booleans and NaN special cases.
TEST_F(ObjectModel, RedefiningNonConfigurableProperties)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    // Asserted, because the redefinitions below mean nothing unless this first define took effect.
    ASSERT_EQ(JS_DefineOwnProperty(object, "n", Data(4, 0), false), 1);
    EXPECT_EQ(JS_DefineOwnProperty(object, "n", Data(4, 0), false), 1);   // same value and flags
    EXPECT_EQ(JS_DefineOwnProperty(object, "n", Data(5, 0), false), 0);   // other value
    EXPECT_EQ(JS_DefineOwnProperty(object, "n", Data(4, 2), false), 0);   // becomes configurable
    EXPECT_EQ(JS_DefineOwnProperty(object, "n", Data(4, 4), false), 0);   // becomes writable
    ScriptValue flag = ScriptValue::MakeBool(true);
    ASSERT_EQ(JS_DefineOwnProperty(object, "b", flag, false), 1);
    // Two equal booleans are not the same value: the identical redefinition is refused.
    EXPECT_EQ(JS_DefineOwnProperty(object, "b", flag, false), 0);
    // NaN is unequal to itself, so even an identical redefinition counts as a change and is
    // refused.
    ScriptValue nan = Data(NAN, 0);
    ASSERT_EQ(JS_DefineOwnProperty(object, "nan", nan, false), 1);
    EXPECT_EQ(JS_DefineOwnProperty(object, "nan", nan, false), 0);
    // None of the refused defines left a partial change behind.
    EXPECT_EQ(Get(object, "n").real, 4.0);
}

TEST_F(ObjectModel, Delete)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyReal("gone", 1, 7);
    // 5 is enumerable plus writable; without bit 2 the property cannot be deleted, even though it
    // can be written.
    object->SetPropertyReal("kept", 1, 5);
    EXPECT_TRUE(Delete(object, "gone"));
    EXPECT_TRUE(Get(object, "gone").Is(ValueKind::Unset));
    // Deleting a name that does not exist counts as success.
    EXPECT_TRUE(Delete(object, "never"));
    EXPECT_FALSE(Delete(object, "kept"));
    EXPECT_FALSE(JSRuntime_Get().thrown);
    // Strict mode changes how the refusal is reported, not the answer: still false, but now with
    // an exception.
    EXPECT_FALSE(Delete(object, "kept", true));
    EXPECT_TRUE(JSRuntime_Get().thrown);
    EXPECT_EQ(Get(object, "kept").real, 1.0);
}

TEST_F(ObjectModel, DeletingElementsOfArgumentsKeepsTheLength)
{
    ScriptValue arguments[2] = {ScriptValue::MakeReal(10), ScriptValue::MakeReal(20)};
    ScriptValue object = ScriptValue::MakeUndefined();
    JS_NewArgumentsObject(object, nullptr, 2, arguments, true);
    // An index beyond the two arguments answers false, unlike a missing name on an ordinary
    // object, which answers true.
    EXPECT_FALSE(Delete(object.object, "3"));
    EXPECT_TRUE(Delete(object.object, "1"));
    EXPECT_EQ(Get(object.object, "length").real, 2.0);
    // The deleted element reads as undefined rather than Unset: its place remains, in line with
    // the unchanged length of 2.
    EXPECT_TRUE(Get(object.object, "1").Is(ValueKind::Undefined));
    EXPECT_EQ(Get(object.object, "0").real, 10.0);
}

// Own properties are found through the object's [[GetOwnProperty]]. This object has none and no
// prototype to inherit one from, so even a stored property stays invisible.
TEST_F(ObjectModel, ObjectWithoutInternalMethodsFindsNothing)
{
    QMObjectBase* bare = JS_NewBareObject();
    bare->SetPropertyReal("x", 1, 7);
    // Starts as a real number, so the Unset below must have been written by the call.
    ScriptValue out = ScriptValue::MakeReal(0);
    JS_GetOwnProperty(bare, out, "x");
    EXPECT_TRUE(out.Is(ValueKind::Unset));
}

// A script-free getter and setter: native functions over a counter.
double g_stored = 0;
void GetStored(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*) { result.SetReal(g_stored); }
// The count is checked first, since a call without arguments has no args[0] to read.
void SetStored(ScriptValue&, CInstance*, CInstance*, int32_t count, ScriptValue* args)
{
    if (count > 0)
        g_stored = args[0].real;
}

// Makes an accessor property with flags 7. A null handler becomes undefined, giving a property
// with only a getter or only a setter.
ScriptValue Accessor(BuiltinHandler getter, BuiltinHandler setter)
{
    // The builtin takes the setter first and the getter second, the reverse of this helper's
    // parameters.
    ScriptValue pair = CallBuiltin("@@NewProperty@@", {setter ? ObjectValue(JS_NewCppFunction(setter, 1, false))
                                                              : ScriptValue::MakeUndefined(),
                                                       getter ? ObjectValue(JS_NewCppFunction(getter, 0, false))
                                                              : ScriptValue::MakeUndefined()});
    pair.flags = 7;
    return pair;
}

TEST_F(ObjectModel, InheritedAccessorIsReadThroughItsGetter)
{
    g_stored = 1;
    QMObjectBase* base = JS_NewOrdinaryObject();
    ASSERT_EQ(JS_DefineOwnProperty(base, "value", Accessor(GetStored, SetStored), false), 1);
    QMObjectBase* derived = JS_NewOrdinaryObject();
    derived->SetPropertyObject("[[Prototype]]", base, 0);
    EXPECT_EQ(Get(derived, "value").real, 1.0);
    // Changed behind the object's back: the next read gives 6 only if the getter runs again
    // instead of an earlier result being reused.
    g_stored = 6;
    EXPECT_EQ(Get(derived, "value").real, 6.0);
}

TEST_F(ObjectModel, PutToAnOwnAccessorReplacesItWhenTheGetterGivesUndefined)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    // With no getter, reading the property gives undefined, so the write sees it as missing and
    // defines a plain data property over it.
    ASSERT_EQ(JS_DefineOwnProperty(object, "a", Accessor(nullptr, SetStored), false), 1);
    // The write below passes 8, so a setter call would show as g_stored becoming 8.
    g_stored = 0;
    JS_Put(object, ScriptValue::MakeReal(8), "a", false);
    EXPECT_EQ(g_stored, 0.0);   // the setter never runs: [[GetOwnProperty]] gave undefined
    const ScriptValue now = Get(object, "a");
    EXPECT_EQ(now.real, 8.0);
    EXPECT_EQ(now.flags, 7u);
}

// Turns a descriptor object into a property and back. The conversion answers 0 for success and 1
// for an invalid descriptor.
TEST_F(ObjectModel, DescriptorsRoundTrip)
{
    QMObjectBase* descriptor = JS_NewOrdinaryObject();
    descriptor->SetPropertyReal("value", 3, 7);
    descriptor->SetPropertyBool("writable", true, 7);
    descriptor->SetPropertyBool("enumerable", true, 7);
    ScriptValue property = ScriptValue::MakeUnset();
    ASSERT_EQ(JS_ToPropertyDescriptor(property, ObjectValue(descriptor)), 0);
    EXPECT_EQ(property.real, 3.0);
    // Enumerable (1) plus writable (4). The descriptor never mentions configurable, and what is
    // absent counts as false.
    EXPECT_EQ(property.flags, 5u);
    ScriptValue back = ScriptValue::MakeUndefined();
    JS_FromPropertyDescriptor(back, property);
    ASSERT_TRUE(back.Is(ValueKind::Object));
    EXPECT_EQ(Get(back.object, "value").real, 3.0);
    EXPECT_EQ(Get(back.object, "configurable").real, 0.0);
    EXPECT_EQ(Get(back.object, "enumerable").real, 1.0);
    // "get" beside "value" is not a valid descriptor; a getter that is not callable neither.
    descriptor->SetPropertyReal("get", 1, 7);
    EXPECT_EQ(JS_ToPropertyDescriptor(property, ObjectValue(descriptor)), 1);
    // A value that is not an object cannot be a descriptor at all.
    EXPECT_EQ(JS_ToPropertyDescriptor(property, ScriptValue::MakeReal(1)), 1);
}

TEST_F(ObjectModel, ObjectLiteralKeepsEveryPair)
{
    // Arguments are key and value in turn. "k" comes twice, and "odd" has no value after it.
    ScriptValue literal = CallBuiltin("@@NewObject@@", {Text("k"), ScriptValue::MakeReal(1), Text("k"), ScriptValue::MakeReal(2),
                                                        Text("odd")});
    ASSERT_TRUE(literal.Is(ValueKind::Object));
    // Both pairs are stored, but a lookup meets the later one.
    EXPECT_EQ(Get(literal.object, "k").real, 2.0);
    int32_t nodes = 0;
    // Walks the buckets directly, because a lookup by name would show only one of the two nodes.
    for (int32_t b = 0; b < kVariableListBuckets; ++b)
        for (const VariableListNode* node = literal.object->m_variables->Bucket(b); node; node = node->bucketNext)
            if (node->key.Is(ValueKind::String) && std::string(ScriptValue_GetText(node->key)) == "k")
                ++nodes;
    EXPECT_EQ(nodes, 2);
    EXPECT_TRUE(Get(literal.object, "odd").Is(ValueKind::Undefined));
}

TEST_F(ObjectModel, GlobalBuiltinVariableNames)
{
    // Names must match whole and in exact case: "room" passes, while "Room" and "view_yview2" do
    // not.
    for (const char* name : {"application_surface", "argument0", "room", "view_yview", "craftloom_version"})
        EXPECT_TRUE(JS_IsGlobalBuiltinVariableName(name)) << name;
    for (const char* name : {"x", "image_index", "Room", "", "view_yview2"})
        EXPECT_FALSE(JS_IsGlobalBuiltinVariableName(name)) << name;
}

// Three sprites with a gap at index 1, one room, and nothing of other kinds.
class FakeAssets final : public JSAssetNames {
public:
    int32_t Count(int32_t kind) override { return kind == JSAssetKind::Sprite ? 3 : kind == JSAssetKind::Room ? 1 : 0; }
    const char* Name(int32_t kind, int32_t index, std::string&) override
    {
        // A null name marks an index whose asset does not exist.
        if (kind == JSAssetKind::Sprite)
            return index == 1 ? nullptr : index == 0 ? "spr_a" : "spr_c";
        return "rm_start";
    }
};

TEST_F(ObjectModel, ResourceObjectListsExistingAssets)
{
    GlobalVar_CreateObject(4);
    // The test gives the global object its list of named properties, where "resource" is looked up
    // afterwards.
    GlobalVar_Object()->m_variables = new CVariableList();
    FakeAssets assets;
    JS_CreateResourceObject(assets);
    const VariableListNode* node = GlobalVar_Object()->m_variables->FindByName("resource");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value.flags, 1u);
    QMObjectBase* resource = node->value.object;
    EXPECT_EQ(Get(resource, "spr_a").real, 0.0);
    // The value is the asset's index within its kind. The gap at 1 is skipped without renumbering,
    // so spr_c stays 2, while rm_start starts again at 0.
    EXPECT_EQ(Get(resource, "spr_c").real, 2.0);
    EXPECT_EQ(Get(resource, "rm_start").real, 0.0);
    EXPECT_EQ(Get(resource, "spr_a").flags, 1u);
    GlobalVar_FreeObject();
}

}  // namespace

namespace {

// A built-in taken as a function value and called with a `this` that is no instance (a struct)
// gets null for its self when it is one of a family that acts on an instance, and the struct
// otherwise; an instance reaches either as it is.
TEST_F(ObjectModel, ABuiltinCalledAsAFunctionValueGetsNoInstanceForAStructThis)
{
    // Static, so the lambdas can reach it without a capture; one with a capture would not convert
    // to a plain function pointer.
    static CInstance* s_self = nullptr;
    const BuiltinHandler recordSelf = [](ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*) {
        s_self = self;
        result.SetReal(0);
    };
    // Sets a different result from the first handler, so the two bodies are not identical and
    // cannot be merged into one address.
    const BuiltinHandler recordSelfToo = [](ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*) {
        s_self = self;
        result.SetReal(1);
    };
    {
        // Registrations made while this scope lives belong to the instance family; the one after
        // the block does not.
        BuiltinInstanceRowsScope instanceRows;
        ASSERT_NE(Code_Function_Register("object_test_instance_only", recordSelf, 0), kFunctionIdNone);
    }
    ASSERT_NE(Code_Function_Register("object_test_any_object", recordSelfToo, 0), kFunctionIdNone);
    QMObjectBase* structObject = JS_NewOrdinaryObject();
    QMObjectBase* instanceLike = JS_NewOrdinaryObject();
    // Marking the kind is enough to pass as an instance here.
    instanceLike->ObjectKind = ObjectKindCode::Instance;
    struct Case {
        const char* what;
        BuiltinHandler handler;
        QMObjectBase* thisObject;
        QMObjectBase* expectedSelf;
    };
    const Case cases[] = {
        {"an instance built-in on a struct", recordSelf, structObject, nullptr},
        {"an instance built-in on an instance", recordSelf, instanceLike, instanceLike},
        {"another built-in on a struct", recordSelfToo, structObject, structObject},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A marker that no case expects, so a null self proves the handler ran.
        s_self = reinterpret_cast<CInstance*>(0x1);
        ScriptValue result = ScriptValue::MakeUndefined();
        JS_Call(c.thisObject, result, JS_NewCppFunction(c.handler, 0, false), 0, nullptr);
        EXPECT_EQ(reinterpret_cast<QMObjectBase*>(s_self), c.expectedSelf);
        result.Release();
    }
    // Gives the object back its ordinary kind before the fixture is torn down.
    instanceLike->ObjectKind = ObjectKindCode::Ordinary;
}

}  // namespace
