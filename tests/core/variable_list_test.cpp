/*
 * Checks the CRC string hash and CVariableList, which spreads its nodes over 64 buckets by the low
 * six bits of their hash and finds them by name, by variable id or by key value. The fixture
 * refills the global name table before each test, so that the ids from 100000 up have names, and
 * collects console output. Nodes are created by name, id or key, added to a list, and go back to a
 * shared free list when the list is cleared or they are freed. Save turns ids into names and Load
 * turns names back into ids, so both depend on the name table being filled.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/byte_stream.h"
#include "core/console.h"
#include "core/counted_array.h"
#include "core/crc_hash.h"
#include "core/value_elements.h"
#include "core/value_serialise.h"
#include "core/core_settings.h"
#include "core/variable_list.h"
#include "core/variable_names.h"
#include "value_test_support.h"

namespace {

using value_test::Held;

// The game's variable names for these tests, interned in order: id 100000 + position.
const char* const kNames[] = {"alpha", "beta", "gamma", "delta"};
constexpr int32_t kFirstId = 100000;

std::vector<std::string>& ConsoleLines()
{
    // Kept in a function static because the sink installed in SetUp is a lambda without captures
    // and can't reach the fixture.
    static std::vector<std::string> lines;
    return lines;
}

class VariableListTest : public value_test::ValueTest {
protected:
    void SetUp() override
    {
        ValueTest::SetUp();
        // Ids are handed out in the order of interning. Names left by an earlier test would push
        // alpha off id 100000, so the table is emptied first.
        VariableNames_Free();
        for (const char* name : kNames)
            Code_Variable_InternName(name);
        ConsoleLines().clear();
        TestConsoleSink_Install([](const char* text) { ConsoleLines().push_back(text); });
        // A global setting that one test turns on. It is set here and again in TearDown, so
        // neither the order of tests nor a failed one leaks it.
        CoreSettings_Get().unsetVariablesAreErrors = false;
    }
    void TearDown() override
    {
        TestConsoleSink_Install(nullptr);
        VariableNames_Free();
        CoreSettings_Get().unsetVariablesAreErrors = false;
        ValueTest::TearDown();
    }

    static std::vector<uint8_t> Bytes(const CByteStream& stream)
    {
        // Takes only the bytes up to the write position, which is what has been written since the
        // start.
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetPosition());
    }
    static void Append(std::vector<uint8_t>& bytes, int32_t value)
    {
        // The overloads build expected records field by field, and the type of the argument picks
        // the field: 0 appends four bytes, 0.0 appends eight, and a text appends its characters
        // and terminator. Writing 0 where 0.0 is meant changes the record.
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 4);
    }
    static void Append(std::vector<uint8_t>& bytes, double value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + 8);
    }
    static void Append(std::vector<uint8_t>& bytes, const char* text)
    {
        bytes.insert(bytes.end(), text, text + std::strlen(text) + 1);
    }
    static void Load(CByteStream& stream, const std::vector<uint8_t>& bytes)
    {
        stream.SetPosition(0);
        stream.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
        // Rewinds so that the next read starts at the first byte. A test that wants another
        // starting point sets it afterwards.
        stream.SetPosition(0);
    }

    CVariableList list;
};

// Two names of the same bucket, found by trying names in order.
std::pair<std::string, std::string> TwoNamesOfOneBucket()
{
    const std::string first = "n0";
    const uint32_t bucket = CRC_HashString(first.c_str()) & 63;
    // The loop needs no limit: with only 64 buckets, a name sharing the one of n0 turns up soon.
    for (int i = 1;; ++i) {
        const std::string name = "n" + std::to_string(i);
        if ((CRC_HashString(name.c_str()) & 63) == bucket)
            return {first, name};
    }
}

}  // namespace

TEST(CrcHashTest, IsTheReflectedCrc32WithoutItsFinalInversion)
{
    EXPECT_EQ(CRC_HashString("abc"), 0xCADBBE3Du);
    EXPECT_EQ(CRC_HashString(""), 0xFFFFFFFFu);
    EXPECT_EQ(CRC_HashString(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CRC_HashBuffer("abc", 3), 0xCADBBE3Du);
    EXPECT_EQ(CRC_HashBuffer("abc", 0), 0xFFFFFFFFu);
    // A length of zero or less is taken as no bytes, so the result is the starting value, as for
    // an empty or null text.
    EXPECT_EQ(CRC_HashBuffer("abc", -4), 0xFFFFFFFFu);
    // Agrees with zlib's CRC-32 (which inverts at the end) on texts with every byte value.
    std::string all;
    // Starts at 1 because a zero byte would end the text for CRC_HashString, while zlib and
    // CRC_HashBuffer would read on.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const std::string& text : {std::string("The quick brown fox"), std::string("[[Call_Cpp]]"), all}) {
        const uint32_t reference =
            static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        // Inverting zlib's result undoes its last step and leaves the value this hash returns.
        EXPECT_EQ(CRC_HashString(text.c_str()), reference ^ 0xFFFFFFFFu) << text;
        EXPECT_EQ(CRC_HashBuffer(text.data(), static_cast<int64_t>(text.size())), reference ^ 0xFFFFFFFFu);
    }
}

TEST_F(VariableListTest, NamesOfOneBucketAreFoundNewestFirstAndEachByItsName)
{
    const auto [older, newer] = TwoNamesOfOneBucket();
    VariableListNode* a = VariableListNode_CreateByName(older.c_str());
    VariableListNode* b = VariableListNode_CreateByName(newer.c_str());
    // The node stores the whole 32-bit hash as a signed number; only the choice of the bucket cuts
    // it to six bits.
    EXPECT_EQ(a->hash, static_cast<int32_t>(CRC_HashString(older.c_str())));
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.Count(), 2);
    // Add puts a node at the head of its bucket, so the older node becomes the next link of the
    // newer one.
    EXPECT_EQ(list.Bucket(a->hash & 63), b);
    EXPECT_EQ(b->bucketNext, a);
    EXPECT_EQ(list.FindByName(older.c_str()), a);
    EXPECT_EQ(list.FindByName(newer.c_str()), b);
    EXPECT_EQ(list.FindByName("missing"), nullptr);

    // A second node of the same name shadows the first until it is removed.
    VariableListNode* again = VariableListNode_CreateByName(older.c_str());
    // Add does not look for an existing node of the same name, so the list can hold two. The
    // lookup returns the newer, as it stands first in the bucket.
    list.Add(again);
    EXPECT_EQ(list.FindByName(older.c_str()), again);
    list.Remove(again);
    EXPECT_EQ(list.FindByName(older.c_str()), a);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(VariableListTest, IdLookupsMatchOnlyNodesKeyedByAnId)
{
    VariableListNode* byId = VariableListNode_CreateById(kFirstId + 5);
    // Created by id, a node keeps just the bucket number: 100005 & 63 = 37. A node made by Load
    // keeps the full id instead. Both lead to the same bucket, but the hashes of two such nodes
    // must not be compared with each other.
    EXPECT_EQ(byId->hash, (kFirstId + 5) & 63);
    list.Add(byId);
    // An int64 key whose low word equals an id lands in the same bucket but names no variable.
    Held wide(ScriptValue::MakeInt64(7));
    list.Add(VariableListNode_CreateByKey(*wide));
    EXPECT_EQ(list.FindById(kFirstId + 5), byId);
    EXPECT_TRUE(list.ContainsId(kFirstId + 5));
    EXPECT_FALSE(list.ContainsId(7));
    EXPECT_FALSE(list.ContainsId(kFirstId + 6));
    EXPECT_NE(list.FindByKey(*wide), nullptr);
}

TEST_F(VariableListTest, KeyLookupComparesValuesWithTheTolerance)
{
    Held key(ScriptValue::MakeReal(3.0));
    Held name("three");
    VariableListNode* byReal = VariableListNode_CreateByKey(*key);
    VariableListNode* byText = VariableListNode_CreateByKey(*name);
    list.Add(byReal);
    list.Add(byText);
    // 3.0, this value and 3.5 share the whole part 3 by which ScriptValue_Hash sorts reals, so
    // they meet in one bucket. The comparison then accepts the difference of 1e-12 and rejects
    // 3.5.
    Held close(ScriptValue::MakeReal(3.0 + 1e-12));
    Held far(ScriptValue::MakeReal(3.5));
    Held sameText("three");
    EXPECT_EQ(list.FindByKey(*close), byReal);
    EXPECT_EQ(list.FindByKey(*far), nullptr);
    EXPECT_EQ(list.FindByKey(*sameText), byText);
    // A string key hashes as a name does, so the same node answers by name.
    EXPECT_EQ(list.FindByName("three"), byText);
}

TEST_F(VariableListTest, MissingIdReadsZeroOrTheSentinelWithTheOption)
{
    const struct {
        bool unsetIsError;
        double value;
        AccessFault fault;
    } cases[] = {{false, 0.0, AccessFault::None}, {true, 12345678.9, AccessFault::Failed}};
    for (const auto& c : cases) {
        CoreSettings_Get().unsetVariablesAreErrors = c.unsetIsError;
        // Starts as a string so that the read has to replace both the old content and its kind.
        // Even the failing read leaves a real behind, here 12345678.9.
        Held out("old content");
        EXPECT_EQ(list.GetValueById(kFirstId, NoArrayIndex, *out).fault, c.fault);
        EXPECT_EQ(out->Kind(), ValueKind::Real);
        EXPECT_EQ(out->real, c.value);
    }
}

TEST_F(VariableListTest, SetAndGetByIdWholeValuesAndElements)
{
    Held five(ScriptValue::MakeReal(5.0));
    // Setting an id that is not in the list adds a node for it.
    list.SetValueById(kFirstId + 1, NoArrayIndex, *five);
    EXPECT_EQ(list.Count(), 1);
    Held out;
    EXPECT_TRUE(list.GetValueById(kFirstId + 1, NoArrayIndex, *out));
    EXPECT_EQ(out->real, 5.0);

    Held text("element");
    // Writing element 3 of a new variable makes it an array. The elements before it were never
    // written, yet element 0 reads as 0.0 without a fault.
    list.SetValueById(kFirstId + 2, 3, *text);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.GetValueById(kFirstId + 2, 3, *out));
    EXPECT_STREQ(ScriptValue_GetText(*out), "element");
    EXPECT_TRUE(list.GetValueById(kFirstId + 2, 0, *out));
    EXPECT_EQ(out->real, 0.0);

    const AccessResult outside = list.GetValueById(kFirstId + 2, 9, *out);
    EXPECT_TRUE(outside.Is(AccessFault::IndexOutOfRange));
    EXPECT_EQ(outside.index.column, 9);
    // A write without an index replaces the whole variable, so the array becomes the real 5.
    EXPECT_TRUE(list.SetValueById(kFirstId + 2, NoArrayIndex, *five));
    // -2 is taken as an index and not as the marker for no index, so it is refused. The count
    // stays at 2 because the id already has its node.
    const AccessResult negative = list.SetValueById(kFirstId + 2, -2, *five);
    EXPECT_TRUE(negative.Is(AccessFault::IndexOutOfRange));
    EXPECT_EQ(negative.index.column, -2);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(VariableListTest, SaveWritesCountThenNameAndValuePerNode)
{
    VariableListNode* node = VariableListNode_CreateById(kFirstId + 2);
    node->value = ScriptValue::MakeReal(2.5);
    list.Add(node);
    CByteStream stream;
    list.Save(stream);

    // The record is a 4-byte count, then for the node its name with terminator, a 4-byte kind (0
    // for a real) and the value: 4 + 6 + 4 + 8 = 22 bytes here.
    std::vector<uint8_t> expected;
    Append(expected, 1);
    Append(expected, "gamma");
    Append(expected, 0);
    Append(expected, 2.5);
    EXPECT_EQ(Bytes(stream), expected);
}

TEST_F(VariableListTest, SaveAfterRemoveWritesExactlyTheRemainingNodes)
{
    for (int32_t k = 0; k < 3; ++k) {
        VariableListNode* node = VariableListNode_CreateById(kFirstId + k);
        node->value = ScriptValue::MakeReal(k);
        list.Add(node);
    }
    list.Remove(list.FindById(kFirstId + 1));
    EXPECT_EQ(list.Count(), 2);
    // Removing a node that is not in the list changes nothing.
    VariableListNode* stranger = VariableListNode_CreateById(kFirstId + 3);
    list.Remove(stranger);
    EXPECT_EQ(list.Count(), 2);
    // The list never held this node, so Remove left it alone and the test must free it itself.
    VariableListNode_Free(stranger);

    CByteStream stream;
    list.Save(stream);
    // Ids 100000 and 100002 lie in buckets 32 and 34: bucket order.
    std::vector<uint8_t> expected;
    Append(expected, 2);
    Append(expected, "alpha");
    Append(expected, 0);
    Append(expected, 0.0);
    Append(expected, "gamma");
    Append(expected, 0);
    Append(expected, 2.0);
    EXPECT_EQ(Bytes(stream), expected);
}

TEST_F(VariableListTest, SavedListLoadsBackKeyedByIdWithEveryKindOfValue)
{
    Held text("some text");
    Held array;
    ScriptValue_WriteIndexed(*array, *text, 32001);
    list.SetValueById(kFirstId + 0, NoArrayIndex, *text);
    list.SetValueById(kFirstId + 1, NoArrayIndex, *array);
    Held real(ScriptValue::MakeReal(-1.25));
    list.SetValueById(kFirstId + 3, NoArrayIndex, *real);
    CByteStream stream;
    list.Save(stream);
    const int64_t end = stream.GetPosition();

    CVariableList loaded;
    loaded.SetValueById(kFirstId + 2, NoArrayIndex, *real);  // replaced by the load
    stream.SetPosition(0);
    ASSERT_TRUE(loaded.Load(stream));
    // Load has to stop exactly where Save did, since other data may follow in the same stream.
    EXPECT_EQ(stream.GetPosition(), end);
    EXPECT_EQ(loaded.Count(), 3);
    EXPECT_FALSE(loaded.ContainsId(kFirstId + 2));
    VariableListNode* node = loaded.FindById(kFirstId + 1);
    ASSERT_NE(node, nullptr);
    // A loaded node is keyed by the id its name has now, as an Int32, and keeps that full id as
    // its hash.
    EXPECT_EQ(node->hash, kFirstId + 1);
    EXPECT_EQ(node->key.Kind(), ValueKind::Int32);
    Held out;
    EXPECT_TRUE(loaded.GetValueById(kFirstId + 1, 32001, *out));
    EXPECT_STREQ(ScriptValue_GetText(*out), "some text");
    EXPECT_TRUE(loaded.GetValueById(kFirstId + 0, NoArrayIndex, *out));
    EXPECT_STREQ(ScriptValue_GetText(*out), "some text");
    EXPECT_TRUE(loaded.GetValueById(kFirstId + 3, NoArrayIndex, *out));
    EXPECT_EQ(out->real, -1.25);
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(VariableListTest, UnknownSavedNameIsReportedAndSkipped)
{
    std::vector<uint8_t> bytes;
    Append(bytes, 3);
    Append(bytes, "alpha");
    Append(bytes, 0);
    Append(bytes, 1.0);
    Append(bytes, "renamed");
    // Kind 1 is a string. The value of an unknown name still has to be read through, or the record
    // of delta after it would be looked for at the wrong place.
    Append(bytes, 1);
    Append(bytes, "dropped text");
    Append(bytes, "delta");
    Append(bytes, 0);
    Append(bytes, 4.0);
    CByteStream stream;
    Load(stream, bytes);
    ASSERT_TRUE(list.Load(stream));
    EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(bytes.size()));
    ASSERT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(ConsoleLines()[0], "WARNING: Load game failed to find variable \"renamed\"\n");
    // The count in the record is 3, but the skipped variable gets no node.
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.FindById(kFirstId)->value.real, 1.0);
    EXPECT_EQ(list.FindById(kFirstId + 3)->value.real, 4.0);
}

TEST_F(VariableListTest, MalformedRecordsAreRefusedWithoutReadingPastTheEnd)
{
    auto countOnly = [](int32_t count) {
        std::vector<uint8_t> b;
        Append(b, count);
        return b;
    };
    // With no terminator before the end of the data, the search for one must stop at the last
    // byte.
    std::vector<uint8_t> nameWithoutEnd = countOnly(1);
    nameWithoutEnd.insert(nameWithoutEnd.end(), {'a', 'l', 'p', 'h', 'a'});
    std::vector<uint8_t> valueCutShort = countOnly(1);
    Append(valueCutShort, "alpha");
    Append(valueCutShort, 0);
    valueCutShort.insert(valueCutShort.end(), {0, 0, 0, 0});  // 4 of the real's 8 bytes
    // The first node is complete and the fault lies in the second, so a failed load must also drop
    // what it has already read.
    std::vector<uint8_t> unknownCutShort = countOnly(2);
    Append(unknownCutShort, "beta");
    Append(unknownCutShort, 0);
    Append(unknownCutShort, 2.0);
    Append(unknownCutShort, "unknown");
    Append(unknownCutShort, 1);  // a string kind and no text
    std::vector<uint8_t> secondNodeMissing = countOnly(2);
    Append(secondNodeMissing, "beta");
    Append(secondNodeMissing, 0);
    Append(secondNodeMissing, 2.0);

    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"no count", {1, 2}},
        {"huge count", countOnly(0x7FFFFFFF)},
        {"count beyond the bytes", [&] { auto b = countOnly(3); Append(b, "alpha"); Append(b, 5); return b; }()},
        {"name without terminator", nameWithoutEnd},
        {"value cut short", valueCutShort},
        {"skipped value cut short", unknownCutShort},
        {"second node missing", secondNodeMissing},
    };
    for (const auto& c : cases) {
        Held five(ScriptValue::MakeReal(5.0));
        // Fills the list first, to show that a failed load leaves it empty and does not bring the
        // old content back.
        list.SetValueById(kFirstId, NoArrayIndex, *five);
        CByteStream stream;
        std::vector<uint8_t> bytes = {0xAB, 0xCD};  // the record starts after other data
        bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
        Load(stream, bytes);
        stream.SetPosition(2);
        EXPECT_FALSE(list.Load(stream)) << c.what;
        EXPECT_EQ(list.Count(), 0) << c.what;
        // A refused record puts the position back to where it began, which is 2 here and not the
        // start of the stream.
        EXPECT_EQ(stream.GetPosition(), 2) << c.what;
    }
}

TEST_F(VariableListTest, CountOfZeroOrLessLoadsAnEmptyList)
{
    // Neither count is an error: the load succeeds, drops the old variable and uses up only the
    // four bytes of the count.
    for (int32_t count : {0, -5}) {
        list.SetValueById(kFirstId, NoArrayIndex, ScriptValue::MakeReal(1.0));
        std::vector<uint8_t> bytes;
        Append(bytes, count);
        CByteStream stream;
        Load(stream, bytes);
        EXPECT_TRUE(list.Load(stream));
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(stream.GetPosition(), 4);
    }
}

TEST_F(VariableListTest, NameKeyedNodesAreSavedUnderTheirOwnText)
{
    // This node has a string key, so Save writes that text directly. The bytes look the same as
    // for the variable with the id of beta, and the record does not tell how the node was keyed.
    VariableListNode* node = VariableListNode_CreateByName("beta");
    node->value = ScriptValue::MakeReal(9.0);
    list.Add(node);
    CByteStream stream;
    list.Save(stream);
    std::vector<uint8_t> expected;
    Append(expected, 1);
    Append(expected, "beta");
    Append(expected, 0);
    Append(expected, 9.0);
    EXPECT_EQ(Bytes(stream), expected);
}

TEST_F(VariableListTest, FreedNodesAreReusedAndReleaseWhatTheyHeld)
{
    Held text("held by a node");
    VariableListNode* node = VariableListNode_CreateById(kFirstId);
    // The copy shares the string record instead of duplicating the text, so the count rises to 2.
    node->value.InitCopy(*text);
    list.Add(node);
    ASSERT_EQ(text->str->refCount, 2);
    // The free list is shared by all lists and may already hold nodes from earlier tests, so only
    // the change is checked.
    const int32_t pooled = VariableListNode_PooledCount();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(text->str->refCount, 1);
    EXPECT_EQ(VariableListNode_PooledCount(), pooled + 1);
    // The node can still be read after Clear because it is kept in the free list and not given
    // back to the heap. Its value must be undefined by then, or a later user would inherit the
    // string.
    EXPECT_EQ(node->value.Kind(), ValueKind::Undefined);
    EXPECT_EQ(list.Bucket(kFirstId & 63), nullptr);

    // The next node comes from the free list; a node reused by key keeps its undefined value.
    Held key(ScriptValue::MakeInt32(3));
    VariableListNode* reused = VariableListNode_CreateByKey(*key);
    EXPECT_EQ(reused, node);
    EXPECT_EQ(reused->value.Kind(), ValueKind::Undefined);
    EXPECT_EQ(reused->key.i32, 3);
    EXPECT_EQ(reused->hash, 3);
    // Freed at once so that the next create gets the same node again.
    VariableListNode_Free(reused);
    VariableListNode* byName = VariableListNode_CreateByName("alpha");
    EXPECT_EQ(byName, node);
    // A node created by name starts with a real value, unlike one created by key, which stays
    // undefined until it is set.
    EXPECT_EQ(byName->value.Kind(), ValueKind::Real);
    VariableListNode_Free(byName);
}

TEST_F(VariableListTest, CopyFromClonesEveryNodeIntoAnEmptiedList)
{
    Held text("shared");
    list.SetValueById(kFirstId, NoArrayIndex, *text);
    VariableListNode* named = VariableListNode_CreateByName("prop");
    named->value = ScriptValue::MakeReal(4.0);
    // The flags are set to check that a clone takes them over along with the value.
    named->value.flags = 7;
    list.Add(named);

    CVariableList copy;
    copy.SetValueById(kFirstId + 3, NoArrayIndex, ScriptValue::MakeReal(1.0));
    copy.CopyFrom(list);
    EXPECT_EQ(copy.Count(), 2);
    EXPECT_FALSE(copy.ContainsId(kFirstId + 3));
    // One reference each for the test's own value, the node in list and its clone in copy.
    // Clearing list takes away one, and the copy goes on working with the 2 left.
    EXPECT_EQ(text->str->refCount, 3);
    VariableListNode* clone = copy.FindByName("prop");
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, named);
    EXPECT_EQ(clone->value.real, 4.0);
    EXPECT_EQ(clone->value.flags, 7u);
    EXPECT_EQ(clone->hash, named->hash);

    list.Clear();
    EXPECT_EQ(text->str->refCount, 2);
    Held out;
    EXPECT_TRUE(copy.GetValueById(kFirstId, NoArrayIndex, *out));
    EXPECT_STREQ(ScriptValue_GetText(*out), "shared");
}

TEST_F(VariableListTest, InitTakesCopiesAndHashesTheKey)
{
    VariableListNode* node = VariableListNode_CreateById(kFirstId);
    Held key("k");
    Held value("v");
    node->Init(*key, *value);
    // Init works out the hash from the new key, so the one from the id no longer applies.
    EXPECT_EQ(node->hash, static_cast<int32_t>(CRC_HashString("k")));
    EXPECT_EQ(key->str->refCount, 2);
    EXPECT_EQ(value->str->refCount, 2);
    Held other(ScriptValue::MakeInt32(12));
    // Changing the key lets go of the old string, whose count falls back to 1, and computes the
    // hash again. The value is untouched and keeps its reference until the node is freed.
    node->InitKey(*other);
    EXPECT_EQ(key->str->refCount, 1);
    EXPECT_EQ(node->hash, 12);
    VariableListNode_Free(node);
    EXPECT_EQ(value->str->refCount, 1);
}
