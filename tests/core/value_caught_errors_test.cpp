// With runtime errors caught (the debugger evaluating a watch) VM_Error returns to the failing
// operation: every value operation must then go on with a harmless result.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/argument_getters.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_hash.h"
#include "core/value_memory.h"
#include "core/value_operators.h"
#include "core/value_text.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

// Checks failing value operations while errors are caught, when an error only sets a pending flag
// and control returns to the operation. The fixture switches that mode on after the base set-up. A
// test runs an operation, then looks at its answer and at the flag; two of the tests also check
// that no message was reported. Where several operations follow one another, the flag is cleared
// before each one, so that an earlier failure cannot stand in for a later one.
class CaughtErrorsTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        VM_SetErrorsCaught(true);
    }
};

TEST_F(CaughtErrorsTest, FailedElementReadsYieldASharedRealZeroThatCanBeUsed)
{
    Held a;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, 1), "x");
    // After the write at index 1 these name no element: 2 is one past the last, -1 and -32000 are
    // negative, and ArrayIndex_Pack(5, 0) lies outside the array too.
    for (int32_t packed : {-1, 2, ArrayIndex_Pack(5, 0), -32000}) {
        VM_SetErrorPending(false);
        const ScriptValue& read = a->ElementForRead(packed);
        EXPECT_TRUE(VM_ErrorPending()) << packed;
        ASSERT_TRUE(read.Is(ValueKind::Real));
        EXPECT_EQ(read.real, 0.0);
        // The reads hand out one object by address, not a fresh zero, so a caller that wrote
        // through the reference would change what later failing reads return.
        EXPECT_EQ(&read, &ScriptValue_ReadOnlyZero());
        // What compiled code does next with it: copy it, convert it, add to it.
        Held copy;
        // A conversion may change the value it is given, as it does with an empty array, so it
        // works on a copy and not on the shared zero.
        copy->Assign(read);
        EXPECT_EQ(ScriptValue_ToReal(&copy.v), 0.0);
        ScriptValue sum;
        ScriptValue_Add_VD(sum, read, 2);
        EXPECT_EQ(sum.real, 2.0);
    }
    // Still zero after four rounds of copying, converting and adding.
    EXPECT_EQ(ScriptValue_ReadOnlyZero().real, 0.0);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(CaughtErrorsTest, ElementReadOfANonArrayYieldsTheValueItself)
{
    Held s("text");
    const ScriptValue& read = s->ElementForRead(3);
    EXPECT_TRUE(VM_ErrorPending());
    EXPECT_EQ(&read, &s.v);
    Held copy;
    copy->Assign(read);
    // The reference was to s itself, so the copy shares its string record: one reference from s
    // and one from the copy.
    EXPECT_EQ(s->str->refCount, 2);
}

TEST_F(CaughtErrorsTest, EveryFailingOperationSetsThePendingFlagAndAnswersItsFallback)
{
    Held unset(ScriptValue::MakeUnset());
    Held text("a");
    Held undefinedArg;
    // Conversions fall back to 0, failing arithmetic hands back the left operand, and the number
    // or pointer getter gives -1. The hash row returns true without looking at the value, so only
    // the flag is tested there.
    const struct {
        const char* label;
        std::function<bool()> runAndCheck;
    } cases[] = {
        {"ToReal of unset", [&] { return ScriptValue_ToReal(&unset.v) == 0.0; }},
        {"ToInt32 of unset", [&] { return ScriptValue_ToInt32(&unset.v) == 0; }},
        {"ToInt64 of unset", [&] { return ScriptValue_ToInt64(&unset.v) == 0; }},
        {"ToPointer of unset", [&] { return ScriptValue_ToPointer(&unset.v) == 0; }},
        {"hash of unset", [&] { ScriptValue_Hash(*unset); return true; }},
        {"text of unset", [&] {
             size_t capacity = 0;
             char* buffer = nullptr;
             char* cursor = nullptr;
             // Appending an empty text first gives the buffer a terminator, so buffer[0] can be
             // read even if the unset value adds nothing.
             TextBuffer_Append(cursor, buffer, capacity, "");
             ScriptValue_AppendText(cursor, buffer, capacity, *unset);
             const bool empty = buffer[0] == '\0';
             Code_Main_Free(buffer);
             return empty;
         }},
        {"string * real", [&] {
             ScriptValue r;
             ScriptValue_Mul_VV(r, *text, ScriptValue::MakeReal(2));
             // Compared before r is released. The count of 1 afterwards shows that the failed
             // multiplication took one reference and Release returned it.
             const bool same = r.str == text->str;
             r.Release();
             return same && text->str->refCount == 1;
         }},
        {"string + number", [&] {
             ScriptValue r;
             ScriptValue_Add_VI(r, *text, 1);
             const bool same = r.str == text->str;
             r.Release();
             return same;
         }},
        {"unset + real", [&] {
             ScriptValue r;
             ScriptValue_Add_VV(r, *unset, ScriptValue::MakeReal(1));
             return r.Is(ValueKind::Unset);
         }},
        {"string ++", [&] {
             ScriptValue r;
             text->PostIncrement(r);
             const bool same = r.str == text->str;
             r.Release();
             return same;
         }},
        {"int32 getter", [&] { return Arg_GetInt32(&undefinedArg.v, 0) == 0; }},
        {"number or pointer getter", [&] { return Arg_GetNumberOrPointer(&undefinedArg.v, 0) == -1; }},
        {"string getter", [&] { return Arg_GetString(&undefinedArg.v, 0) == nullptr; }},
        {"bool getter", [&] { return !Arg_GetBool(&undefinedArg.v, 0); }},
        {"float getter", [&] { return Arg_GetFloat(&undefinedArg.v, 0) == 0.0f; }},
        {"indexed read of a string", [&] {
             // The read returns true although an error is pending: out receives the string itself,
             // as ElementForRead does for a value that is not an array.
             Held out;
             return ScriptValue_ReadIndexed(*out, *text, 2) && out->str == text->str;
         }},
    };
    for (const auto& c : cases) {
        VM_SetErrorPending(false);
        EXPECT_TRUE(c.runAndCheck()) << c.label;
        EXPECT_TRUE(VM_ErrorPending()) << c.label;
    }
    EXPECT_TRUE(Raised().empty());  // nothing was reported
}

}  // namespace
