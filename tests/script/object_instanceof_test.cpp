// "@@instanceof@@": the left value against the right-hand function's prototype chain, and the
// exceptions of its missing or wrong operands.
#include <gtest/gtest.h>

#include <string>

#include "object_runtime_test_support.h"
#include "script/object/lib/global_object.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"

using namespace object_test;

namespace {

// Calls JS_InstanceOf directly, without running any bytecode, and compares each outcome as text.
// The fixture builds one native function whose body does nothing and plants a known object as its
// prototype. Both tests go through the same helper, which turns a result or a thrown error into a
// string and then resets the runtime's global exception state, so several calls can follow each
// other within one test.
void Nothing(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}

class InstanceOf : public ::testing::Test {
protected:
    void SetUp() override
    {
        function = JS_NewCppFunction(Nothing, 0, true);
        prototype = JS_NewOrdinaryObject();
        // Slot 0 of a function object holds the prototype that instanceof searches for; the error
        // cases put a number there instead.
        function->GetSlot(0)->SetObject(prototype);
    }

    // Answers the result's truth, or the pending exception's name and message.
    static std::string Test(const ScriptValue& right, const ScriptValue& left)
    {
        // The right-hand function goes first, the reverse of the order in the source expression.
        ScriptValue arguments[2] = {right, left};
        ScriptValue result = ScriptValue::MakeUndefined();
        JS_InstanceOf(result, nullptr, nullptr, 2, arguments);
        // Tested before the result, so the Bool expectation below applies only to calls that did
        // not throw.
        if (JSRuntime_Get().thrown) {
            std::string text = "<no error object>";
            if (JSRuntime_Get().pendingException.Is(ValueKind::Object)) {
                ScriptValue name = ScriptValue::MakeUnset(), message = ScriptValue::MakeUnset();
                JS_Get(JSRuntime_Get().pendingException.object, name, "name");
                JS_Get(JSRuntime_Get().pendingException.object, message, "message");
                text = TextOf(name) + ": " + TextOf(message);
            }
            // Outside a run nothing catches: the exception state goes back to normal here.
            JSRuntime_Get().pendingException.Release();
            JSRuntime_Get().pendingException = ScriptValue::MakeUndefined();
            // If this stayed set, the next call would report a stale exception: the last error
            // case expects "false" right after five that throw.
            JSRuntime_Get().thrown = false;
            JSRuntime_Get().unwinding = false;
            return text;
        }
        EXPECT_TRUE(result.Is(ValueKind::Bool)) << result.Kind();
        return result.real != 0.0 ? "true" : "false";
    }

    vm_test::ErrorLog errors;
    // Constructed before SetUp creates objects, and destroyed before the error log, since members
    // go in reverse order.
    ObjectModelScope scope;
    QMObjectBase* function = nullptr;
    QMObjectBase* prototype = nullptr;
};

TEST_F(InstanceOf, FollowsTheLeftValuesChainToTheFunctionsPrototype)
{
    QMObjectBase* direct = JS_NewOrdinaryObject();
    direct->SetPropertyObject("[[Prototype]]", prototype, 0);
    QMObjectBase* indirect = JS_NewOrdinaryObject();
    // Two links lead from here to the prototype, so a check of the direct parent alone would fail.
    indirect->SetPropertyObject("[[Prototype]]", direct, 0);
    EXPECT_EQ(Test(ObjectValue(function), ObjectValue(direct)), "true");
    EXPECT_EQ(Test(ObjectValue(function), ObjectValue(indirect)), "true");
    EXPECT_EQ(Test(ObjectValue(function), ObjectValue(JS_NewOrdinaryObject())), "false");
    EXPECT_EQ(Test(ObjectValue(function), ScriptValue::MakeReal(3)), "false") << "a number is no instance";
}

TEST_F(InstanceOf, MissingOrWrongOperandsRaiseTheirErrors)
{
    QMObjectBase* plain = JS_NewOrdinaryObject();   // no [[HasInstance]] anywhere on its chain
    // A real function, but with 4 as its prototype.
    QMObjectBase* numberPrototype = JS_NewCppFunction(Nothing, 0, true);
    numberPrototype->GetSlot(0)->SetReal(4);
    struct Case {
        ScriptValue right, left;
        const char* expected;
    };
    // The rows also fix the order of the checks. With both operands unset, the left one is
    // reported. With the number prototype, a left value of 2 gives "false" without an error, so a
    // left value that is no object is answered before the prototype is judged; only an object on
    // the left reaches the TypeError.
    const Case cases[] = {
        {ScriptValue::MakeUnset(), ScriptValue::MakeUnset(), "ReferenceError: lhs of instanceof does not exist"},
        {ScriptValue::MakeUnset(), ObjectValue(plain), "ReferenceError: rhs of instanceof does not exist"},
        {ScriptValue::MakeReal(1), ObjectValue(plain),
         "TypeError: Trying to look for instances of something which isn't an object"},
        {ObjectValue(plain), ObjectValue(plain),
         "TypeError: Trying to find instances of something which isn't a function (2)"},
        {ObjectValue(numberPrototype), ObjectValue(plain), "TypeError: Left-hand side of instanceof is not an object"},
        {ObjectValue(numberPrototype), ScriptValue::MakeReal(2), "false"},
    };
    for (const Case& c : cases) EXPECT_EQ(Test(c.right, c.left), c.expected);
}

}  // namespace
