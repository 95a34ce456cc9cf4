// The global object, the global side object, the compiler-called rows and the global functions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/builtin_registry.h"
#include "core/builtin_variables.h"
#include "core/constants.h"
#include "object_lib_test_support.h"
#include "script/object/lib/global_object.h"

using namespace object_lib_test;

namespace {

// Checks what scripts find on the global object and the side object, and the functions that
// compiled code calls by their "@@" names. Those rows are run directly with CallBuiltin, the
// ordinary global functions with Call, and raises are read back with Raised. The constant and
// variable tables outlive a single test, so the case that fills them starts from empty tables,
// rebuilds the runtime and clears up after itself.
class GlobalObjectLib : public ObjectLibTest {};

// Gives the exact bit pattern of a double, for NaN results: NaN is unequal to itself, and isnan
// cannot tell one NaN from another. memcpy reads the bytes without breaking the aliasing rules.
uint64_t Bits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST_F(GlobalObjectLib, CompilerRowsAreRegisteredInTheirOrder)
{
    // The sequence is part of the contract: each row's id must be exactly one above the id of the
    // row before it, so a row inserted, removed or moved in the middle fails here.
    const char* const order[] = {
        "$ERROR",          "ERROR",           "testFailed",         "@@typeof@@",      "@@new@@",
        "@@delete@@",      "@@try_hook@@",    "@@try_unhook@@",     "@@throw@@",       "@@finish_catch@@",
        "@@finish_finally@@", "@@script_ref@@", "@@instanceof@@",  "@@This@@",        "@@Other@@",
        "@@GlobalScope@@", "@@NewKSLArray@@", "@@NewArray@@",       "@@NewObject@@",   "@@NewProperty@@",
        "@@ForInIterator@@", "@@ForInIteratorGetNext@@", "@@ForInIteratorDelete@@"};
    // Rows other tests registered earlier may come first: the order is checked from the first row.
    int32_t previous = -1;
    for (const char* name : order) {
        int32_t id = -1;
        // Stops at the first unknown name, because the following comparison would have no id to
        // build on.
        ASSERT_TRUE(Code_Function_IdFromName(name, id)) << name;
        // The first row has no predecessor; its id, whatever it is, becomes the base for the
        // others.
        if (previous >= 0) {
            EXPECT_EQ(id, previous + 1) << name << " follows the row before it";
        }
        previous = id;
    }
}

TEST_F(GlobalObjectLib, GlobalValuesAndInternalProperties)
{
    ScriptValue nan = GlobalValue("NaN");
    // The expected NaN has the sign bit clear and every other bit set, which is stricter than
    // asking whether the value is some NaN.
    EXPECT_EQ(Bits(nan.real), 0x7FFFFFFFFFFFFFFFull);
    ScriptValue infinity = GlobalValue("Infinity");
    EXPECT_EQ(infinity.real, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(GlobalValue("undefined").Is(ValueKind::Undefined));
    EXPECT_EQ(JS_PrototypeOf(Global()), JSRuntime_Get().objectPrototype);
    // The global object holds a reference to itself under this name.
    ScriptValue self = GlobalValue("global");
    EXPECT_EQ(self.object, Global());
    ScriptValue side = GlobalValue("cl");
    EXPECT_EQ(side.object, JSRuntime_Get().globalSideObject);
    EXPECT_EQ(JS_PrototypeOf(side.object), JSRuntime_Get().objectPrototype);
    // The constructors and objects of every family, each stored read-only and hidden.
    for (const char* name : {"Function", "Object", "Array", "String", "Math", "Boolean", "Error", "EvalError",
                             "RangeError", "ReferenceError", "SyntaxError", "TypeError", "URIError", "Number", "Date",
                             "RegExp", "JSON"}) {
        // Looks at the global object's own properties, so a name reachable only through the
        // prototype does not pass.
        const ScriptValue* stored = JSLib_OwnNamed(Global(), name);
        ASSERT_NE(stored, nullptr) << name;
        EXPECT_TRUE(stored->Is(ValueKind::Object)) << name;
        // No flag bit is set: scripts can neither overwrite, enumerate nor reconfigure these
        // entries.
        EXPECT_EQ(stored->flags, 0u) << name;
    }
    // These functions exist and can be called, but the call raises.
    for (const char* name : {"decodeURI", "encodeURIComponent"}) {
        Call(name, {Text("x")});
        EXPECT_EQ(Raised(), "ReferenceError: unimplemented function") << name;
    }
}

// Set by the getter, so a test can tell a value that was fetched through it from one that was
// stored.
bool GetterCalled = false;
// Ignores the instance and the index and answers 42 for whichever variable it is registered under.
bool TestGetter(CInstance*, int32_t, ScriptValue* out)
{
    GetterCalled = true;
    out->SetReal(42);
    return true;
}

TEST_F(GlobalObjectLib, SideObjectHoldsRowsConstantsAndGlobalVariables)
{
    // The tables are process-wide: the test adds to them only when they start empty, and empties them again.
    if (Code_Constant_Count() != 0 || BuiltinVariable_Count() != 0)
        GTEST_SKIP() << "the constant or variable table is in use";
    // The entries go into the tables before the runtime is reset and its built-ins are created,
    // because the side object is filled from them at that point.
    Code_Constant_DefineReal("global", 7);
    Code_Constant_DefineReal("c_white", 16777215);
    BuiltinVariable_Register("score", TestGetter, nullptr);
    BuiltinVariable_Register("x", TestGetter, nullptr);
    JSRuntime_Reset();
    JS_InitBuiltinObjects();
    // Fetched after the rebuild, so that it is the new side object and not one from before the
    // reset.
    QMObjectBase* side = JSRuntime_Get().globalSideObject;
    ASSERT_NE(side, nullptr);

    EXPECT_EQ(JSLib_OwnNamed(side, "global"), nullptr) << "the constant named global stays off the side object";
    const ScriptValue* white = JSLib_OwnNamed(side, "c_white");
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->real, 16777215);
    // Flag 1 is the enumerable bit alone: a constant is listed but cannot be written.
    EXPECT_EQ(white->flags, 1u);

    // A compiler row appears on the side object as a real function object, with a length and the
    // Function prototype.
    const ScriptValue* newRow = JSLib_OwnNamed(side, "@@new@@");
    ASSERT_NE(newRow, nullptr);
    ScriptValue length = ScriptValue::MakeUnset();
    JS_Get(newRow->object, length, "length");
    EXPECT_EQ(length.real, 1);
    EXPECT_EQ(JS_PrototypeOf(newRow->object), JSRuntime_Get().functionPrototype);

    // score is a global built-in variable; x belongs to instances.
    ASSERT_NE(JSLib_OwnNamed(side, "score"), nullptr);
    EXPECT_EQ(JSLib_OwnNamed(side, "x"), nullptr);
    // Cleared just before the read, so a getter call made while the side object was being built
    // cannot count.
    GetterCalled = false;
    ScriptValue score = ScriptValue::MakeUnset();
    // JS_Get runs the variable's getter; the 42 and the flag together show that nothing was
    // cached.
    JS_Get(side, score, "score");
    EXPECT_TRUE(GetterCalled);
    EXPECT_EQ(score.real, 42);

    // Entries left behind would make the guard at the top skip this test when it is repeated in
    // the same process.
    Code_Constant_FreeAll();
    BuiltinVariable_FreeAll();
}

TEST_F(GlobalObjectLib, ParseIntCases)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // "  -0x1A" loses its blanks, sign and prefix and gives -26, but with radix 10 the reading
    // stops at the x and leaves 0. Radix 1 and 37 lie outside 2 to 36 and give NaN. 4294967297 is
    // 2^32 + 1 and wraps to 1, and a leading vertical tab does not count as blank.
    const struct {
        ScriptValue text;
        ScriptValue radix;
        double expected;
    } cases[] = {
        {Text("  -0x1A"), ScriptValue::MakeUndefined(), -26},
        {Text("0x1A"), ScriptValue::MakeReal(10), 0},
        {Text("0x1A"), ScriptValue::MakeReal(16), 26},
        {Text("z"), ScriptValue::MakeReal(37), nan},
        {Text("z"), ScriptValue::MakeReal(36), 35},
        {Text(""), ScriptValue::MakeUndefined(), nan},
        {Text("12abc"), ScriptValue::MakeUndefined(), 12},
        {Text("\v12"), ScriptValue::MakeUndefined(), nan},
        {Text("4294967297"), ScriptValue::MakeUndefined(), 1},
        {Text("+7"), ScriptValue::MakeReal(8), 7},
        {Text("1"), ScriptValue::MakeReal(1), nan},
        {ScriptValue::MakeReal(15.9), ScriptValue::MakeUndefined(), 15},
    };
    for (const auto& c : cases) {
        // The one case that is a number has no text to fetch, so its label is written out.
        const std::string label = c.text.Is(ValueKind::String) ? ScriptValue_GetText(c.text) : "15.9";
        ScriptValue text = ScriptValue::MakeUndefined();
        // Each call gets its own copy of the text, which leaves the table's value intact until the
        // loop after this one releases it.
        text.InitCopy(c.text);
        ScriptValue result = Call("parseInt", {text, c.radix});
        if (std::isnan(c.expected))
            EXPECT_EQ(Bits(result.real), 0x7FFFFFFFFFFFFFFFull) << label;
        else
            EXPECT_EQ(result.real, c.expected) << label;
    }
    for (const auto& c : cases) {
        // The cases are const, so each value is released through a plain copy of it.
        ScriptValue copy = c.text;
        copy.Release();
    }
    EXPECT_TRUE(std::isnan(Call("parseInt").real));
}

TEST_F(GlobalObjectLib, ParseFloatCases)
{
    // The longest numeric start counts, so " 3.5e2x" is 350. A number too large for a double gives
    // NaN and not infinity, while one too small gives 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{" 3.5e2x", 350}, {"1e999", NAN}, {"abc", NAN}, {"-.5", -0.5}, {"\t\n12", 12}, {"1e-400", 0}};
    for (const auto& c : cases) {
        ScriptValue result = Call("parseFloat", {Text(c.text)});
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(result.real)) << c.text;
        else
            EXPECT_EQ(result.real, c.expected) << c.text;
    }
}

TEST_F(GlobalObjectLib, IsNaNAndIsFinite)
{
    // The argument is converted to a number first: "abc" becomes NaN, "12" does not. The answer is
    // of the Bool kind, with 1 for true.
    ScriptValue result = Call("isNaN", {Text("abc")});
    EXPECT_TRUE(result.Is(ValueKind::Bool));
    EXPECT_EQ(result.real, 1);
    EXPECT_EQ(Call("isNaN", {Text("12")}).real, 0);
    EXPECT_EQ(Call("isFinite", {Text("12")}).real, 1);
    EXPECT_EQ(Call("isFinite", {ScriptValue::MakeReal(std::numeric_limits<double>::infinity())}).real, 0);
    EXPECT_EQ(Call("isFinite", {}).real, 0) << "a missing argument reads as undefined, which is NaN";
}

TEST_F(GlobalObjectLib, NewOperatorChecksItsConstructor)
{
    // Three different refusals: a value that is no object, an object that is no function, and an
    // unset value, which stands for a name that was never defined and so raises a ReferenceError.
    object_test::CallBuiltin("@@new@@", {ScriptValue::MakeReal(5)});
    EXPECT_EQ(Raised(), "TypeError: Trying to construct something which isn't an object");
    New("Math");
    EXPECT_EQ(Raised(), "TypeError: Trying to construct something that isn't a function");
    object_test::CallBuiltin("@@new@@", {ScriptValue::MakeUnset()});
    EXPECT_EQ(Raised(), "ReferenceError: Trying to find a constructor which does not exist");
}

TEST_F(GlobalObjectLib, InstanceOf)
{
    ScriptValue array = Array({});
    ScriptValue arrayConstructor = GlobalValue("Array");
    ScriptValue objectConstructor = GlobalValue("Object");
    ScriptValue result = object_test::CallBuiltin("@@instanceof@@", {arrayConstructor, array});
    EXPECT_TRUE(result.Is(ValueKind::Bool));
    EXPECT_EQ(result.real, 1);
    // An array is also an instance of Object, because the search goes on up the prototype chain.
    EXPECT_EQ(object_test::CallBuiltin("@@instanceof@@", {objectConstructor, array}).real, 1);
    ScriptValue stringConstructor = GlobalValue("String");
    EXPECT_EQ(object_test::CallBuiltin("@@instanceof@@", {stringConstructor, array}).real, 0);
    // A plain number is an instance of nothing; the answer is false and no error is raised.
    EXPECT_EQ(object_test::CallBuiltin("@@instanceof@@", {arrayConstructor, ScriptValue::MakeReal(3)}).real, 0);
    EXPECT_EQ(Raised(), "");

    // A function whose prototype slot holds a number.
    QMObjectBase* function = JS_NewCppFunction(JSLib_DoNothing, 0, false);
    // Slot 0 is where the function keeps its prototype. An object tested against it raises, but a
    // number is answered with false before the slot matters.
    function->GetSlot(0)->SetReal(4);
    object_test::CallBuiltin("@@instanceof@@", {ObjectValue(function), array});
    EXPECT_EQ(Raised(), "TypeError: Left-hand side of instanceof is not an object");
    EXPECT_EQ(object_test::CallBuiltin("@@instanceof@@", {ObjectValue(function), ScriptValue::MakeReal(1)}).real, 0);

    object_test::CallBuiltin("@@instanceof@@", {ScriptValue::MakeReal(1), array});
    EXPECT_EQ(Raised(), "TypeError: Trying to look for instances of something which isn't an object");
    // With both sides missing, the tested value, which is the second argument, is the one
    // reported; the constructor is reported once the value exists.
    object_test::CallBuiltin("@@instanceof@@", {ScriptValue::MakeUnset(), ScriptValue::MakeUnset()});
    EXPECT_EQ(Raised(), "ReferenceError: lhs of instanceof does not exist");
    object_test::CallBuiltin("@@instanceof@@", {ScriptValue::MakeUnset(), array});
    EXPECT_EQ(Raised(), "ReferenceError: rhs of instanceof does not exist");
    QMObjectBase* plain = JS_NewOrdinaryObject();
    // The internal property is present but holds a number, so there is something to find and
    // nothing to call.
    plain->SetPropertyReal("[[HasInstance]]", 1, 0);
    object_test::CallBuiltin("@@instanceof@@", {ObjectValue(plain), array});
    EXPECT_EQ(Raised(), "TypeError: Trying to find instances of something which isn't a function (2)");
}

TEST_F(GlobalObjectLib, ForInIteratorListsEnumerablePropertiesAndPrototypes)
{
    // Looping over null or undefined gives undefined in place of an iterator.
    for (ScriptValue value : {ScriptValue::MakeNull(), ScriptValue::MakeUndefined()}) {
        ScriptValue result = object_test::CallBuiltin("@@ForInIterator@@", {value});
        EXPECT_TRUE(result.Is(ValueKind::Undefined));
    }
    QMObjectBase* base = JS_NewOrdinaryObject();
    // Flags 7 include the enumerable bit and 6 leaves it out. "shadowed" is on both objects and
    // must be listed once.
    base->SetPropertyReal("inherited", 1, 7);
    base->SetPropertyReal("shadowed", 1, 7);
    QMObjectBase* object = JS_NewOrdinaryObject();
    // Links the two objects by storing the internal prototype property directly.
    object->SetPropertyObject("[[Prototype]]", base, 0);
    object->SetPropertyReal("own", 2, 7);
    object->SetPropertyReal("hidden", 2, 6);
    object->SetPropertyReal("shadowed", 2, 7);
    ScriptValue iterator = object_test::CallBuiltin("@@ForInIterator@@", {ObjectValue(object)});
    ASSERT_TRUE(iterator.Is(ValueKind::Iterator));
    std::vector<std::string> names;
    for (;;) {
        ScriptValue name = object_test::CallBuiltin("@@ForInIteratorGetNext@@", {iterator});
        // Anything other than a string marks the end of the listing.
        if (!name.Is(ValueKind::String))
            break;
        names.push_back(TextOf(name));
    }
    // The iterator is ended explicitly with its own row once the loop is done.
    object_test::CallBuiltin("@@ForInIteratorDelete@@", {iterator});
    // Sorted because the order of the names is not part of what is checked. The built-in methods
    // further up the chain are not enumerable and stay out.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inherited", "own", "shadowed"}));
}

TEST_F(GlobalObjectLib, NewArrayLiteralHoldsItsElements)
{
    ScriptValue text = Text("b");
    // The arguments become the elements in the order given, here 1 and then "b".
    ScriptValue array = object_test::CallBuiltin("@@NewArray@@", {ScriptValue::MakeReal(1), text});
    EXPECT_EQ(Elements(array), "1|b");
    EXPECT_EQ(JS_PrototypeOf(array.object), JSRuntime_Get().arrayPrototype);
    ScriptValue length = Get(array, "length");
    EXPECT_EQ(length.real, 2);
    // Elements are stored with all three flag bits, so they can be written, enumerated and
    // reconfigured.
    EXPECT_EQ(JS_Array_Store(array.object)->GetSlot(1)->flags, 7u);
}

}  // namespace
