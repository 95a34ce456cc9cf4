// The value cell: layout, the copy and release rules of each kind, and string records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/memory_pool.h"
#include "core/value.h"
#include "core/value_elements.h"
#include "core/value_string.h"
#include "value_test_support.h"

using value_test::Held;

namespace {

TEST(ScriptValueLayout, PayloadFlagsAndKindWordInSixteenBytes)
{
    EXPECT_EQ(sizeof(ScriptValue), 16u);
    EXPECT_EQ(offsetof(ScriptValue, flags), 8u);
    EXPECT_EQ(offsetof(ScriptValue, kindWord), 12u);
    // An int32 sits in the low four bytes of the payload.
    ScriptValue v = ScriptValue::MakeInt32(-2);
    uint32_t low = 0;
    memcpy(&low, &v, 4);
    EXPECT_EQ(low, 0xFFFFFFFEu);
}

TEST(ScriptValueLayout, ZeroFilledMemoryReadsAsRealZero)
{
    ScriptValue v;
    memset(&v, 0, sizeof v);
    EXPECT_TRUE(v.Is(ValueKind::Real));
    EXPECT_EQ(v.real, 0.0);
}

TEST(ScriptValueLayout, KindIgnoresTheTopByteOfTheKindWordAndCopiesCarryIt)
{
    Held s("x");
    s->kindWord |= 0x5A000000u;
    EXPECT_TRUE(s->Is(ValueKind::String));
    EXPECT_TRUE(s->NeedsRelease());
    Held copy;
    copy->Assign(*s);
    EXPECT_EQ(copy->kindWord, 0x5A000001u);
    EXPECT_EQ(s->str->refCount, 2);
}

TEST(ScriptValueRelease, OnlyKindsOneToFourNeedRelease)
{
    const struct {
        uint32_t kind;
        bool needsRelease;
    } cases[] = {
        {ValueKind::Real, false},   {ValueKind::String, true},  {ValueKind::Array, true},
        {ValueKind::Pointer, true}, {ValueKind::Vec3, true},    {ValueKind::Undefined, false},
        {ValueKind::Object, false}, {ValueKind::Int32, false},  {ValueKind::Int64, false},
        {ValueKind::Null, false},   {ValueKind::Bool, false},   {ValueKind::Iterator, false},
        {ValueKind::Unset, false},
    };
    for (const auto& c : cases) {
        ScriptValue v = ScriptValue::MakeUndefined();
        v.kindWord = c.kind;
        EXPECT_EQ(v.NeedsRelease(), c.needsRelease) << "kind " << c.kind;
    }
}

TEST(ScriptValueCopy, EveryKindCopiesItsPayloadAndFlags)
{
    int target = 0;
    const ScriptValue sources[] = {
        ScriptValue::MakeReal(2.5),       ScriptValue::MakeBool(true),       ScriptValue::MakeInt32(-7),
        ScriptValue::MakeInt64(1LL << 40), ScriptValue::MakePointer(&target), ScriptValue::MakeUndefined(),
        ScriptValue::MakeNull(),          ScriptValue::MakeUnset(),
    };
    for (ScriptValue src : sources) {
        src.flags = ValueFlag::Enumerable | ValueFlag::Writable;
        Held dest;
        dest->Assign(src);
        EXPECT_EQ(dest->kindWord, src.kindWord);
        EXPECT_EQ(dest->flags, src.flags);
        if (src.Is(ValueKind::Int32))
            EXPECT_EQ(dest->i32, -7);
        else
            EXPECT_EQ(dest->i64, src.i64) << "kind " << src.Kind();
    }
}

TEST(ScriptValueCopy, StringCopiesShareOneRecord)
{
    Held a("hello");
    {
        Held b;
        b->Assign(*a);
        EXPECT_EQ(b->str, a->str);
        EXPECT_EQ(a->str->refCount, 2);
        Held c;
        c->InitCopy(*b);
        EXPECT_EQ(a->str->refCount, 3);
    }
    EXPECT_EQ(a->str->refCount, 1);
    EXPECT_STREQ(ScriptValue_GetText(*a), "hello");
}

TEST(ScriptValueCopy, AssigningAValueToItselfChangesNothing)
{
    Held a("self");
    a->Assign(*a);
    EXPECT_EQ(a->str->refCount, 1);
    EXPECT_STREQ(ScriptValue_GetText(*a), "self");
}

TEST(ScriptValueCopy, AssigningAnElementOverTheArrayThatHoldsItIsSafe)
{
    // a holds the only count of its record; a := a[0] must not read the element after freeing it.
    Held a;
    ScriptValue_InitString(*ScriptValue_ElementForWrite(*a, 0), "inner");
    const ScriptValue& element = a->arr->rows[0].values[0];
    a->Assign(element);
    ASSERT_TRUE(a->Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(*a), "inner");
    EXPECT_EQ(a->str->refCount, 1);
}

TEST(ScriptValueCopy, ArrayCopyTakesACountAndOwnershipOnlyWhenUnowned)
{
    Held a;
    ScriptValue_ElementForWrite(*a, 0)->SetReal(1);
    EXPECT_EQ(a->arr->owner, &a.v);
    Held b;
    b->Assign(*a);
    EXPECT_EQ(a->arr->refCount, 2);
    EXPECT_EQ(a->arr->owner, &a.v);  // still a's
    a->SetUndefined();               // the owner lets go
    EXPECT_EQ(b->arr->owner, nullptr);
    Held c;
    c->Assign(*b);
    EXPECT_EQ(b->arr->owner, &c.v);  // the first copy that finds no owner takes it
}

class Pointee : public OwnedPointee {
public:
    explicit Pointee(int& deaths) : m_deaths(deaths) {}
    ~Pointee() override { ++m_deaths; }

private:
    int& m_deaths;
};

TEST(ScriptValueOwnedPointer, ReleasingTheOwnerDeletesThePointeeOnceAndCopiesNever)
{
    int deaths = 0;
    ScriptValue owner = ScriptValue::MakeUndefined();
    owner.SetOwnedPointer(new Pointee(deaths));
    ScriptValue copy = ScriptValue::MakeUndefined();
    copy.Assign(owner);
    EXPECT_EQ(copy.flags & ValueFlag::OwnedPointer, 0u);
    EXPECT_EQ(copy.pointer, owner.pointer);
    ScriptValue copyOfCopy = ScriptValue::MakeUndefined();
    copyOfCopy.InitCopy(owner);
    EXPECT_EQ(copyOfCopy.flags & ValueFlag::OwnedPointer, 0u);

    copy.Release();
    copyOfCopy.Release();
    EXPECT_EQ(deaths, 0);
    owner.Release();
    EXPECT_EQ(deaths, 1);
}

TEST(ScriptValueOwnedPointer, AnUnownedPointerIsNeverTouched)
{
    int deaths = 0;
    Pointee pointee(deaths);
    ScriptValue v = ScriptValue::MakePointer(&pointee);
    v.Release();
    EXPECT_EQ(deaths, 0);
}

TEST(ScriptValueOwnedPointer, AnArrayElementThatOwnsAPointerDeletesItWithTheArray)
{
    int deaths = 0;
    {
        Held a;
        ScriptValue_ElementForWrite(*a, 3)->SetOwnedPointer(new Pointee(deaths));
        Held b;
        b->Assign(*a);
        ScriptValue_ElementForWrite(*b, 0)->SetReal(1);  // b takes a private copy; its element does not own
    }
    EXPECT_EQ(deaths, 1);
}

TEST(CountedStringRecord, SetStringCopiesTheTextAndClearsFlags)
{
    char text[] = "abc";
    Held v(ScriptValue::MakeReal(1));
    v->flags = ValueFlag::Writable;
    EXPECT_TRUE(ScriptValue_SetString(*v, text));
    text[0] = 'z';
    EXPECT_STREQ(ScriptValue_GetText(*v), "abc");
    EXPECT_EQ(v->str->length, 3);
    EXPECT_EQ(v->str->refCount, 1);
    EXPECT_EQ(v->flags, 0u);
}

TEST(CountedStringRecord, NullTextGivesARecordWithoutText)
{
    Held v;
    ScriptValue_SetString(*v, nullptr);
    ASSERT_NE(v->str, nullptr);
    EXPECT_EQ(v->str->text, nullptr);
    EXPECT_EQ(v->str->length, 0);
    EXPECT_EQ(ScriptValue_GetText(*v), nullptr);
}

TEST(CountedStringRecord, SetStringFromTheValuesOwnText)
{
    Held v("again");
    ScriptValue_SetString(*v, ScriptValue_GetText(*v));
    EXPECT_STREQ(ScriptValue_GetText(*v), "again");
}

TEST(CountedStringRecord, SharedRecordGainsACountAndNullGivesAStringWithoutRecord)
{
    CountedString* record = new CountedString("caption");
    {
        Held v;
        ScriptValue_SetFromCountedString(*v, record);
        EXPECT_EQ(record->refCount, 2);
        EXPECT_STREQ(ScriptValue_GetText(*v), "caption");
    }
    EXPECT_EQ(record->refCount, 1);
    Held none;
    ScriptValue_SetFromCountedString(*none, nullptr);
    EXPECT_TRUE(none->Is(ValueKind::String));
    EXPECT_EQ(ScriptValue_GetText(*none), nullptr);
    EXPECT_EQ(CountedString_SafeRelease(record), nullptr);
    EXPECT_EQ(CountedString_SafeRelease(nullptr), nullptr);
}

TEST(CountedStringRecord, AnAppendInPlaceGrowsOnlyARecordItsHolderAloneHas)
{
    CountedString* record = new CountedString("ab");
    std::string expected = "ab";
    int moves = 0;
    for (int i = 0; i < 200; ++i) {
        const char* before = record->text;
        const char* piece = i % 3 == 0 ? "xyz" : i % 3 == 1 ? "" : "q";
        ASSERT_TRUE(CountedString_AppendInPlace(record, piece, static_cast<int32_t>(std::strlen(piece))));
        expected += piece;
        moves += record->text != before ? 1 : 0;
    }
    EXPECT_EQ(std::string(record->text), expected);
    EXPECT_EQ(record->length, static_cast<int32_t>(expected.size()));
    EXPECT_GE(record->capacity, record->length);
    EXPECT_EQ(record->text[record->length], '\0');
    // The block grows geometrically: 269 bytes from 2 take a handful of moves, not one per append.
    EXPECT_LE(moves, 6);

    // A second holder keeps the text as it was; so does a record without text.
    record->AddRef();
    EXPECT_FALSE(CountedString_AppendInPlace(record, "more", 4));
    EXPECT_EQ(std::string(record->text), expected);
    record->Release();
    CountedString* empty = new CountedString(static_cast<const char*>(nullptr));
    EXPECT_FALSE(CountedString_AppendInPlace(empty, "x", 1));
    EXPECT_EQ(empty->text, nullptr);
    // A result longer than a record can count is refused.
    record->length = static_cast<int32_t>(kCountedStringLongest - 2);
    EXPECT_FALSE(CountedString_AppendInPlace(record, "abc", 3));
    record->length = static_cast<int32_t>(expected.size());
    record->Release();
    empty->Release();
}

// An end shared with the record it comes from lives on that record's block: the block stays until
// the last record that holds any of it goes, an end of an end holds the block's own record, an end
// shorter than half the block is refused (a short text keeps no long one alive), and the shared
// text never grows in place over the text it lies in.
TEST(CountedStringRecord, ASharedEndHoldsTheBlockItLiesInUntilItGoes)
{
    const uint64_t blocksBefore = value_test::BlocksInUse();
    const std::string whole = "0123456789abcdefghij";   // 20 bytes in a block of 21
    CountedString* source = new CountedString(whole.c_str());
    CountedString* end = CountedString_ShareEnd(source, 6);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->text, source->text + 6);
    EXPECT_EQ(std::string(end->text), whole.substr(6));
    EXPECT_EQ(end->length, 14);
    EXPECT_EQ(end->refCount, 1);
    EXPECT_EQ(source->refCount, 2);

    // An end of the end lies in the same block and holds the block's record, not the end.
    CountedString* endOfEnd = CountedString_ShareEnd(end, 3);
    ASSERT_NE(endOfEnd, nullptr);
    EXPECT_EQ(endOfEnd->text, source->text + 9);
    EXPECT_EQ(endOfEnd->length, 11);
    EXPECT_EQ(endOfEnd->textOwner, source);
    EXPECT_EQ(end->refCount, 1);
    EXPECT_EQ(source->refCount, 3);

    // Shorter than half the block (10 of 21 bytes, or an empty end), or outside the text: refused.
    EXPECT_EQ(CountedString_ShareEnd(source, 10), nullptr);
    EXPECT_EQ(CountedString_ShareEnd(endOfEnd, 11), nullptr);
    EXPECT_EQ(CountedString_ShareEnd(source, 21), nullptr);
    EXPECT_EQ(CountedString_ShareEnd(source, -1), nullptr);
    CountedString* none = new CountedString(static_cast<const char*>(nullptr));
    EXPECT_EQ(CountedString_ShareEnd(none, 0), nullptr);
    none->Release();
    EXPECT_EQ(source->refCount, 3);

    // The shared text is the end of another: it never grows in place, alone or not.
    EXPECT_FALSE(CountedString_AppendInPlace(end, "zz", 2));
    EXPECT_EQ(std::string(source->text), whole);

    // The source goes first: its text stays for the ends, and goes with the last of them.
    source->Release();
    EXPECT_EQ(std::string(end->text), whole.substr(6));
    EXPECT_EQ(std::string(endOfEnd->text), whole.substr(9));
    end->Release();
    EXPECT_EQ(std::string(endOfEnd->text), whole.substr(9));
    EXPECT_GT(value_test::BlocksInUse(), blocksBefore);
    endOfEnd->Release();
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore);
}

// A made record holds a short text in its own block (one block taken, one freed) and a long one in
// a block of its own; either grows in place to the same text, the short one moving to a block of
// its own, and goes with every block it took.
TEST(CountedStringRecord, AMadeRecordHoldsAShortTextInItsOwnBlock)
{
    const uint64_t blocksBefore = value_test::BlocksInUse();
    // The longest short text: the record and it fit the largest pooled block.
    const int32_t longestInline = static_cast<int32_t>(MemoryPoolSet::kLargestBlock - sizeof(CountedString) - 1);
    for (const int32_t length : {0, 1, longestInline / 2, longestInline, longestInline + 1, 300}) {
        const std::string text(static_cast<size_t>(length), 'k');
        CountedString* record = CountedString::Make(length);
        memcpy(record->text, text.c_str(), text.size() + 1);
        EXPECT_EQ(record->length, length);
        EXPECT_GE(record->capacity, length);
        EXPECT_EQ(value_test::BlocksInUse() - blocksBefore, length <= longestInline ? 1u : 2u) << length;
        EXPECT_EQ(record->textInline, length <= longestInline) << length;
        std::string expected = text;
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(CountedString_AppendInPlace(record, "xyz", 3));
            expected += "xyz";
        }
        EXPECT_EQ(std::string(record->text), expected) << length;
        EXPECT_EQ(record->length, static_cast<int32_t>(expected.size()));
        EXPECT_FALSE(record->textInline);
        EXPECT_EQ(value_test::BlocksInUse() - blocksBefore, 2u) << length;
        record->Release();
        EXPECT_EQ(value_test::BlocksInUse(), blocksBefore) << length;
    }
    // Shared, a short text stays in its block; an end of it holds the record that holds it.
    CountedString* record = CountedString::Make(10);
    memcpy(record->text, "0123456789", 11);
    CountedString* end = CountedString_ShareEnd(record, 2);
    ASSERT_NE(end, nullptr);
    record->Release();
    EXPECT_EQ(std::string(end->text), "23456789");
    end->Release();
    EXPECT_EQ(value_test::BlocksInUse(), blocksBefore);
}

TEST(CountedStringRecord, GetTextIsNullForEveryOtherKind)
{
    const ScriptValue others[] = {ScriptValue::MakeReal(1), ScriptValue::MakeUndefined(), ScriptValue::MakeInt32(3)};
    for (const ScriptValue& v : others)
        EXPECT_EQ(ScriptValue_GetText(v), nullptr);
}

TEST(CountedStringRecord, LengthConstructorLeavesRoomForTheText)
{
    CountedString* record = new CountedString(5);
    memcpy(record->text, "12345", 6);
    EXPECT_EQ(record->length, 5);
    record->Release();
}

}  // namespace
