// Printable text of values, text buffers, the text builder and the value hash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/counted_array.h"
#include "core/value_elements.h"
#include "core/value_hash.h"
#include "core/value_memory.h"
#include "core/object_runtime.h"
#include "core/value_text.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

class ValueTextTest : public value_test::ValueTest {};

// Returns what ScriptValue_AppendText writes for one value. The block starts at only 4 bytes, so a
// longer text makes the callee replace buffer and capacity, which it takes by reference together
// with the cursor. The text is copied out before the block is freed.
std::string TextOf(const ScriptValue& v)
{
    size_t capacity = 4;
    char* buffer = static_cast<char*>(Code_Main_Alloc(capacity));
    buffer[0] = '\0';
    char* cursor = buffer;
    ScriptValue_AppendText(cursor, buffer, capacity, v);
    // The cursor has to end on the terminator of the current block. A cursor still pointing into a
    // block that growth has replaced would fail here.
    EXPECT_EQ(static_cast<size_t>(cursor - buffer), strlen(buffer));
    std::string text = buffer;
    Code_Main_Free(buffer);
    return text;
}

TEST(TextBuffer, AppendGrowsToTwiceTheCapacityOrWhatIsNeeded)
{
    size_t capacity = 16;
    char* buffer = static_cast<char*>(Code_Main_Alloc(capacity));
    memcpy(buffer, "0123456789", 11);
    char* cursor = buffer + 10;
    // 10 characters used, 10 new and the terminator need 21 bytes, more than the 16 there are.
    // Twice 16 is 32, which beats 21 + 1, so 32 is taken.
    TextBuffer_Append(cursor, buffer, capacity, "abcdefghij");
    EXPECT_EQ(capacity, 32u);
    EXPECT_STREQ(buffer, "0123456789abcdefghij");
    EXPECT_EQ(cursor, buffer + 20);
    EXPECT_EQ(*cursor, '\0');

    const std::string longText(100, 'x');
    TextBuffer_Append(cursor, buffer, capacity, longText.c_str());
    EXPECT_EQ(capacity, 20u + 100u + 1u + 1u);  // needed + 1 beats twice 32
    EXPECT_EQ(strlen(buffer), 120u);
    Code_Main_Free(buffer);
}

TEST(TextBuffer, AppendStartsFromNoBlock)
{
    size_t capacity = 0;
    char* buffer = nullptr;
    char* cursor = nullptr;
    // With no block the used length is 0, so 3 characters and the terminator need 4 bytes. Twice 0
    // is no help, and 4 + 1 gives the capacity of 5.
    TextBuffer_Append(cursor, buffer, capacity, "abc");
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(capacity, 5u);
    Code_Main_Free(buffer);
}

TEST_F(ValueTextTest, ScalarTexts)
{
    int target = 0;
    // An undefined value retagged as an object, with no pointer set, is expected to print as null
    // rather than go to the object runtime.
    ScriptValue nullObject = ScriptValue::MakeUndefined();
    nullObject.kindWord = ValueKind::Object;
    // A whole real prints without decimals (7.0 gives 7) and other reals with two (2.5 gives
    // 2.50), but 1e20 gets the two decimals although it is whole. A pointer prints two digits per
    // byte of its size, so a null one is 16 zeros where pointers have 8 bytes.
    const struct {
        ScriptValue value;
        std::string text;
    } cases[] = {
        {ScriptValue::MakeReal(7.0), "7"},
        {ScriptValue::MakeReal(2.5), "2.50"},
        {ScriptValue::MakeReal(1e20), "100000000000000000000.00"},
        {ScriptValue::MakeReal(std::nan("")), "NaN"},
        {ScriptValue::MakeBool(true), "1"},
        {ScriptValue::MakeBool(false), "0"},
        {ScriptValue::MakeInt32(-12), "-12"},
        {ScriptValue::MakeInt64(INT64_MAX), "9223372036854775807"},
        {ScriptValue::MakeUndefined(), "undefined"},
        {nullObject, "null"},
        {ScriptValue::MakeNull(), ""},
        {ScriptValue::MakePointer(nullptr), std::string(2 * sizeof(void*), '0')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextOf(c.value), c.text) << "kind " << c.value.Kind();
    // The address differs from run to run, so only the length of its text is compared.
    EXPECT_EQ(TextOf(ScriptValue::MakePointer(&target)).size(), 2 * sizeof(void*));
    EXPECT_TRUE(Raised().empty());
}

TEST_F(ValueTextTest, AnUnsetValueIsAnErrorAndPrintsNothing)
{
    EXPECT_EQ(TextOf(ScriptValue::MakeUnset()), "");
    EXPECT_EQ(OnlyMessage(), "STRING argument is unset");
}

TEST_F(ValueTextTest, StringsPrintTheirText)
{
    Held s("hello");
    EXPECT_EQ(TextOf(*s), "hello");
    Held none;
    ScriptValue_SetString(*none, nullptr);
    EXPECT_EQ(TextOf(*none), "");
}

TEST_F(ValueTextTest, ArraysPrintRowByRow)
{
    Held one;
    for (int i = 0; i < 3; ++i)
        ScriptValue_ElementForWrite(*one, i)->SetReal(i + 1);
    // A row prints as its elements between braces followed by a comma and a space, and the whole
    // closes with a space and a brace. That is where the two spaces before the last brace come
    // from.
    EXPECT_EQ(TextOf(*one), "{ { 1,2,3 },  }");

    Held two;
    ScriptValue_ElementForWrite(*two, 0)->SetReal(1);
    ScriptValue_ElementForWrite(*two, 1)->SetReal(2);
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*two, ArrayIndex_Pack(1, 0)), "a");
    EXPECT_EQ(TextOf(*two), "{ { 1,2 }, { a },  }");

    Held empty;
    // An array with no record and one whose record has no rows must print alike, so the printer
    // has to cope with a null arr.
    empty->kindWord = ValueKind::Array;
    empty->arr = nullptr;
    EXPECT_EQ(TextOf(*empty), "{  }");
    empty->arr = CountedArray_Create(&empty.v);
    EXPECT_EQ(TextOf(*empty), "{  }");
}

TEST_F(ValueTextTest, ARecordReachedTwiceInOneWalkPrintsOnce)
{
    Held inner;
    ScriptValue_ElementForWrite(*inner, 0)->SetReal(5);
    Held outer;
    // Both elements refer to the one record of inner. The first prints in full, and the second is
    // reduced to an empty pair of braces because the walk has already met that record.
    ScriptValue_WriteIndexed(*outer, *inner, 0);
    ScriptValue_WriteIndexed(*outer, *inner, 1);
    EXPECT_EQ(TextOf(*outer), "{ { { { 5 },  },{  } },  }");
    // A new walk prints it again.
    EXPECT_EQ(TextOf(*inner), "{ { 5 },  }");
}

TEST_F(ValueTextTest, AnArrayThatHoldsItselfPrintsItsInnerOccurrenceEmpty)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    ScriptValue_WriteIndexed(*a, *a, 1);
    EXPECT_EQ(TextOf(*a), "{ { 1,{  } },  }");
    a->arr->rows[0].values[1].SetReal(0);  // break the cycle so that the record is freed
}

TEST_F(ValueTextTest, ObjectsPrintThroughTheObjectRuntime)
{
    int object = 0;
    ScriptValue v = ScriptValue::MakeUndefined();
    v.kindWord = ValueKind::Object;
    // TextRuntime ignores the value it is given, so the address of an int is enough to stand for
    // an object here.
    v.object = reinterpret_cast<QMObjectBase*>(&object);
    EXPECT_EQ(TextOf(v), "");  // no object runtime: nothing
    struct TextRuntime final : ObjectRuntimeAbsent {
        void AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue&) override
        {
            TextBuffer_Append(cursor, buffer, capacity, "[object]");
        }
    } runtime;
    ObjectRuntime.Install(&runtime);
    EXPECT_EQ(TextOf(v), "[object]");
    // The runtime is a local of this test and must be taken out before it goes out of scope, or
    // later tests would call a dead object.
    ObjectRuntime.Install(nullptr);
}

TEST_F(ValueTextTest, TextBuilderCollectsTextsAndGrowsByHalves)
{
    TextBuilder builder;
    EXPECT_STREQ(builder.Text(), "");
    Held s("abc");
    builder.AppendValue(*s);
    EXPECT_EQ(builder.used, 3);
    EXPECT_EQ(builder.capacity, 6);  // 3/2 of (0 + 3 + 1)
    builder.AppendValue(ScriptValue::MakeReal(2.5));
    EXPECT_STREQ(builder.Text(), "abc2.50");
    EXPECT_EQ(builder.used, 7);
    EXPECT_EQ(builder.capacity, 9);  // 3/2 of 6, already above 3 + 4 + 1
    builder.AppendValue(ScriptValue::MakeInt32(1));
    EXPECT_STREQ(builder.Text(), "abc2.501");
    // 3/2 of 9 is 13.5, cut to 13, which is above the 7 + 1 + 1 needed.
    EXPECT_EQ(builder.capacity, 13);
    const std::string longText(40, 'y');
    Held big(longText.c_str());
    builder.AppendValue(*big);
    EXPECT_EQ(builder.capacity, 73);  // 3/2 of 13 is too small: 3/2 of (8 + 40 + 1)
    EXPECT_EQ(std::string(builder.Text()), "abc2.501" + longText);
}

TEST_F(ValueTextTest, HashByKind)
{
    Held abc("abc");
    EXPECT_EQ(ScriptValue_Hash(*abc), 0xCADBBE3Du);
    Held empty("");
    // With no characters to work in, the hash stays at its starting value of all ones. A string
    // record without text gives the same, but a string value without a record gives 0.
    EXPECT_EQ(ScriptValue_Hash(*empty), 0xFFFFFFFFu);
    Held noText;
    ScriptValue_SetString(*noText, nullptr);
    EXPECT_EQ(ScriptValue_Hash(*noText), 0xFFFFFFFFu);
    Held noRecord;
    noRecord->kindWord = ValueKind::String;
    noRecord->str = nullptr;
    EXPECT_EQ(ScriptValue_Hash(*noRecord), 0u);

    // A real is cut toward zero before it is hashed: -2.7 becomes -2, or 0xFFFFFFFE. One too large
    // for 32 bits, such as 1e20, gives 0x80000000.
    EXPECT_EQ(ScriptValue_Hash(ScriptValue::MakeReal(-2.7)), 0xFFFFFFFEu);
    EXPECT_EQ(ScriptValue_Hash(ScriptValue::MakeReal(1e20)), 0x80000000u);
    EXPECT_EQ(ScriptValue_Hash(ScriptValue::MakeInt32(17)), 17u);
    // Only the low 32 bits count, so 0x500000007 hashes as 7.
    EXPECT_EQ(ScriptValue_Hash(ScriptValue::MakeInt64(0x500000007LL)), 7u);
    EXPECT_EQ(ScriptValue_Hash(ScriptValue::MakeUndefined()), 0u);

    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    // An array hashes by the address of its rows and not by its elements, so the hash follows the
    // storage and moves with it.
    EXPECT_EQ(ScriptValue_Hash(*a), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a->arr->rows)));
    EXPECT_TRUE(Raised().empty());

    ScriptValue unset = ScriptValue::MakeUnset();
    // An unset value raises the error and still answers the low word of its payload.
    unset.i64 = 0x1234;
    EXPECT_EQ(ScriptValue_Hash(unset), 0x1234u);
    EXPECT_EQ(OnlyMessage(), "HASH argument is unset");
}

}  // namespace
