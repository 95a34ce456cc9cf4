// The text records of lists and maps, and the value records inside them.
#include <cstring>
#include <string>

#include "core/byte_stream.h"
#include "core/counted_array.h"
#include "core/memory_manager.h"
#include "ds_list_map_support.h"
#include "library/ds_value_text.h"

namespace {

// Adds nothing to the list and map fixture; it gives these tests a suite name of their own.
class DsValueTextTest : public DsListMapTest {};

// Moves the writer's text into a std::string and frees the buffer, so the tests can compare texts
// without owning them. A null text becomes an empty string.
std::string Written(const CDS_List& list)
{
    char* text = list.WriteToString();
    std::string out = text != nullptr ? text : "";
    MemFree(text);
    return out;
}

std::string Written(const CDS_Map& map)
{
    char* text = map.WriteToString();
    std::string out = text != nullptr ? text : "";
    MemFree(text);
    return out;
}

// Little-endian hex of a record built field by field, for texts the writer cannot produce.
class HexRecord {
public:
    // Each appending method returns the record itself, so a text reads as a chain of fields in the
    // order they are stored.
    HexRecord& Int32(int32_t v) { return Bytes(&v, 4); }
    HexRecord& Int64(int64_t v) { return Bytes(&v, 8); }
    HexRecord& Real(double v) { return Bytes(&v, 8); }
    HexRecord& String(const char* s)
    {
        // A string is a 4-byte length and then its bytes, without a terminator: "abc" gives
        // 03000000616263.
        Int32(static_cast<int32_t>(strlen(s)));
        return Bytes(s, strlen(s));
    }
    HexRecord& Bytes(const void* data, size_t n)
    {
        static const char kDigits[] = "0123456789ABCDEF";
        // Viewing the data as unsigned bytes keeps the shifted value within 0 to 15; a signed byte
        // of 0x80 or more could give a negative index into the digits.
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) {
            // Bytes are taken in memory order, high digit first. On a little-endian machine 302,
            // which is 0x12E, becomes 2E010000.
            m_text += kDigits[bytes[i] >> 4];
            m_text += kDigits[bytes[i] & 15];
        }
        return *this;
    }
    const char* c_str() const { return m_text.c_str(); }
    std::string m_text;
};

// An array value [[1, "x"], [[2]]]: two rows, the second holding a nested array.
Held NestedArray()
{
    ScriptValue inner = ScriptValue::MakeUndefined();
    inner.kindWord = ValueKind::Array;
    inner.arr = CountedArray_Create(&inner);
    // Rows and then their elements must be made to exist before they are indexed; the same two
    // steps come before each write below.
    CountedArray_EnsureRows(inner.arr, 1);
    CountedArrayRow_EnsureLength(inner.arr->rows[0], 1);
    inner.arr->rows[0].values[0] = ScriptValue::MakeReal(2.0);

    ScriptValue outer = ScriptValue::MakeUndefined();
    outer.kindWord = ValueKind::Array;
    outer.arr = CountedArray_Create(&outer);
    CountedArray_EnsureRows(outer.arr, 2);
    CountedArrayRow_EnsureLength(outer.arr->rows[0], 2);
    outer.arr->rows[0].values[0] = ScriptValue::MakeReal(1.0);
    ScriptValue_InitString(outer.arr->rows[0].values[1], "x");
    CountedArrayRow_EnsureLength(outer.arr->rows[1], 1);
    // The copy takes a reference to the inner array, so releasing the local on the next line
    // leaves the outer array as its one holder.
    outer.arr->rows[1].values[0].InitCopy(inner);
    inner.Release();

    // Held takes a reference of its own, which lets the local one be given back before returning.
    Held held(outer);
    outer.Release();
    return held;
}

TEST_F(DsValueTextTest, EmptyStructuresWriteTheirIdAndAZeroCount)
{
    CDS_List list;
    CDS_Map map;
    // The first eight digits are the record id, 302 for a list and 402 for a map, and the last
    // eight are the count.
    EXPECT_EQ(Written(list), "2E01000000000000");
    EXPECT_EQ(Written(map), "9201000000000000");
}

TEST_F(DsValueTextTest, EveryKindRoundTripsThroughAListText)
{
    // Its address is the pointer value under test, so it must live until the pointer has been
    // compared.
    int anchor = 0;
    const Held values[] = {
        Real(-2.5),
        Text("hello"),
        Text(""),
        Held(ScriptValue::MakeInt32(-7)),
        Held(ScriptValue::MakeInt64(INT64_C(0x123456789AB))),
        Held(ScriptValue::MakeBool(true)),
        Held(ScriptValue::MakeUndefined()),
        Held(ScriptValue::MakePointer(&anchor)),
        NestedArray(),
    };
    CDS_List source;
    for (const Held& v : values)
        source.Add(*v);
    const std::string text = Written(source);

    CDS_List copy;
    ASSERT_TRUE(copy.ReadFromString(text.c_str(), false));
    ASSERT_EQ(copy.GetLength(), source.GetLength());
    // Writing the copy again and comparing texts covers every kind at once; the field checks below
    // guard against an error that the writer and the reader share.
    EXPECT_EQ(Written(copy), text);
    for (int32_t i = 0; i < copy.GetLength(); ++i)
        EXPECT_EQ(copy.GetItem(i)->kindWord, values[i]->kindWord) << "element " << i;

    EXPECT_EQ(copy.GetItem(0)->real, -2.5);
    EXPECT_EQ(TextOf(*copy.GetItem(1)), "hello");
    EXPECT_EQ(TextOf(*copy.GetItem(2)), "");
    EXPECT_EQ(copy.GetItem(3)->i32, -7);
    EXPECT_EQ(copy.GetItem(4)->i64, INT64_C(0x123456789AB));
    EXPECT_EQ(copy.GetItem(5)->real, 1.0);  // a bool keeps kind 13 and its 0/1 double
    EXPECT_EQ(copy.GetItem(7)->pointer, &anchor);  // the whole 64-bit address

    const CountedArray* outer = copy.GetItem(8)->arr;
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->rowCount, 2);
    ASSERT_EQ(outer->rows[0].length, 2);
    EXPECT_EQ(outer->rows[0].values[0].real, 1.0);
    EXPECT_EQ(TextOf(outer->rows[0].values[1]), "x");
    ASSERT_EQ(outer->rows[1].length, 1);
    const CountedArray* inner = outer->rows[1].values[0].arr;
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->rows[0].values[0].real, 2.0);
    // The owner cannot come from the text, since it is an address. The reader sets it to the list
    // element that holds the array.
    EXPECT_EQ(outer->owner, copy.GetItem(8));
}

TEST_F(DsValueTextTest, MapRoundTripKeepsKeysValuesAndWalkOrder)
{
    CDS_Map source(16);
    // The temporaries end with this statement, so the map must keep its own references to the key
    // and the value.
    source.Add(*Text("name"), *Text("gel"));
    source.Add(*Real(3), *Held(ScriptValue::MakeInt64(-1)));
    source.Add(*Held(ScriptValue::MakeInt32(9)), *NestedArray());
    const std::string text = Written(source);

    CDS_Map copy(16);
    ASSERT_TRUE(copy.ReadFromString(text.c_str(), false));
    EXPECT_EQ(copy.Size(), 3);
    // Equal texts mean that the copy walks its entries in the same order as the source, which
    // lookups by key would not show.
    EXPECT_EQ(Written(copy), text);
    ASSERT_NE(copy.Find(*Text("name")), nullptr);
    EXPECT_EQ(TextOf(copy.Find(*Text("name"))->value), "gel");
    EXPECT_EQ(copy.Find(*Real(3))->value.i64, -1);
}

TEST_F(DsValueTextTest, MarkedValueIsWrittenAloneAndReadsBackUndefined)
{
    CDS_List list;
    list.Add(*Real(4));
    // GetItem gives the element inside the list, so the mark lands on the stored value. A real has
    // kind word 0, and the mark turns it into INT32_MIN when seen as a signed word.
    list.GetItem(0)->kindWord |= kDsMapMark;
    list.Add(*Real(5));
    const std::string text = Written(list);
    // The marked value contributes its kind word and no double, and the next record follows at
    // once.
    EXPECT_EQ(text, HexRecord().Int32(302).Int32(2).Int32(INT32_MIN).Int32(0).Real(5).m_text);
    EXPECT_TRUE(ConsoleSaid("Attempting to WriteValue for unsupported type -2147483648\n"));

    CDS_List copy;
    ASSERT_TRUE(copy.ReadFromString(text.c_str(), false));
    EXPECT_EQ(copy.GetItem(0)->kindWord, ValueKind::Undefined);
    // Getting 5 here shows that the reader took no payload for the marked word. Skipping eight
    // bytes for it would have swallowed the start of this record.
    EXPECT_TRUE(IsReal(*copy.GetItem(1), 5));
    EXPECT_TRUE(ConsoleSaid("Attempting to ReadValue for unsupported type -2147483648\n"));
}

TEST_F(DsValueTextTest, RecordIdsDecideAcceptance)
{
    CDS_List list;
    list.Add(*Real(1));
    // The old id is still accepted, and its count of 0 replaces the element that was there.
    EXPECT_TRUE(list.ReadFromString("2D01000000000000", false));  // 301, the old id
    EXPECT_EQ(list.GetLength(), 0);

    list.Add(*Real(1));
    EXPECT_FALSE(list.ReadFromString("2F01000000000000", false));  // 303
    // With an unknown id the list keeps its element. The map below behaves differently and is
    // emptied by the same mistake.
    EXPECT_EQ(list.GetLength(), 1);
    EXPECT_FALSE(list.ReadFromString("", false));
    EXPECT_FALSE(list.ReadFromString(nullptr, false));
    EXPECT_EQ(list.GetLength(), 1);

    CDS_Map map;
    map.Add(*Real(1), *Real(2));
    EXPECT_FALSE(map.ReadFromString("9301000000000000", false));  // 403 empties the map
    EXPECT_EQ(map.Size(), 0);
}

TEST_F(DsValueTextTest, LegacyModeTurnsEveryValueIntoItsString)
{
    const HexRecord text = HexRecord().Int32(302).Int32(1).Int32(0).Real(2.5).String("abc");
    CDS_List list;
    // With the flag set, the kind word says real but does not decide the result: the double 2.5 is
    // passed over and the string after it becomes the value.
    ASSERT_TRUE(list.ReadFromString(text.c_str(), true));
    ASSERT_EQ(list.GetLength(), 1);
    EXPECT_EQ(list.GetItem(0)->kindWord, ValueKind::String);
    EXPECT_EQ(TextOf(*list.GetItem(0)), "abc");
}

TEST_F(DsValueTextTest, OldRecordsCarryPayloadsOnlyForRealsStringsAndArrays)
{
    // 301: an int32 kind word alone (no payload follows), a real, and a marked word whose mark is
    // not taken from the text.
    const HexRecord text =
        HexRecord().Int32(301).Int32(3).Int32(ValueKind::Int32).Int32(0).Real(6.5).Int32(INT32_MIN);
    CDS_List list;
    ASSERT_TRUE(list.ReadFromString(text.c_str(), false));
    ASSERT_EQ(list.GetLength(), 3);
    EXPECT_EQ(list.GetItem(0)->kindWord, ValueKind::Int32);
    // Reads all 64 bits, so leftovers in the upper half would show even though the kind is a
    // 32-bit one.
    EXPECT_EQ(list.GetItem(0)->i64, 0);
    EXPECT_TRUE(IsReal(*list.GetItem(1), 6.5));
    EXPECT_FALSE(DS_IsMarked(*list.GetItem(2)));

    // Kind words without a payload-free meaning read as undefined, so what is read writes back to a
    // text that reads back the same.
    const uint32_t unknownWords[] = {0x14000u, ValueKind::Object, 0x80000001u, 0x40000002u};
    // The list is reused, and each accepted read replaces its contents, so element 0 comes from
    // the word being tried.
    for (uint32_t word : unknownWords) {
        const HexRecord unknown = HexRecord().Int32(301).Int32(1).Int32(static_cast<int32_t>(word));
        ASSERT_TRUE(list.ReadFromString(unknown.c_str(), false)) << word;
        EXPECT_EQ(list.GetItem(0)->kindWord, ValueKind::Undefined) << word;
    }
}

TEST_F(DsValueTextTest, CutRecordReadsZerosForWhatIsMissing)
{
    // Two elements claimed, one real present: the second reads as the real 0.
    const HexRecord text = HexRecord().Int32(302).Int32(2).Int32(0).Real(1.5);
    CDS_List list;
    ASSERT_TRUE(list.ReadFromString(text.c_str(), false));
    // Two elements need at least 8 bytes for their kind words and 12 are there, so the count
    // passes. The first element uses all 12 and the second is read past the end.
    ASSERT_EQ(list.GetLength(), 2);
    EXPECT_TRUE(IsReal(*list.GetItem(0), 1.5));
    EXPECT_TRUE(IsReal(*list.GetItem(1), 0));

    // A string whose count runs past the end keeps the bytes that are there.
    const HexRecord cutString = HexRecord().Int32(302).Int32(1).Int32(ValueKind::String).Int32(1000).Bytes("ab", 2);
    ASSERT_TRUE(list.ReadFromString(cutString.c_str(), false));
    // A byte count that is too large is cut to what remains, here 2 of 1000, whereas too large a
    // count of elements or rows refuses the whole text.
    EXPECT_EQ(TextOf(*list.GetItem(0)), "ab");
}

TEST_F(DsValueTextTest, CountsTheTextCannotHoldAreRefusedWithoutAllocatingForThem)
{
    struct Case {
        const char* what;
        HexRecord text;
    };
    const Case cases[] = {
        {"list length", HexRecord().Int32(302).Int32(0x7FFFFFFF).Int32(0).Real(1)},
        {"negative list length", HexRecord().Int32(302).Int32(-1)},
        {"array rows", HexRecord().Int32(302).Int32(1).Int32(ValueKind::Array).Int32(0x7FFFFFFF)},
        {"array row length",
         HexRecord().Int32(302).Int32(1).Int32(ValueKind::Array).Int32(1).Int32(0x7FFFFFFF).Int32(0)},
    };
    for (const Case& c : cases) {
        CDS_List list;
        list.Add(*Text("old"));
        // Measured after the old element is in place, so the limit below covers what the read
        // itself leaves allocated.
        const uint64_t heapBefore = MemoryManager::Stats().heapBytes;
        EXPECT_FALSE(list.ReadFromString(c.text.c_str(), false)) << c.what;
        // A refused count leaves the list empty, not as it was: the old element is gone in all
        // four cases, whether the bad count is the list's own or lies inside an array.
        EXPECT_EQ(list.GetLength(), 0) << c.what;
        EXPECT_LT(MemoryManager::Stats().heapBytes, heapBefore + 4096) << c.what;
    }

    CDS_Map map;
    const HexRecord mapText = HexRecord().Int32(402).Int32(0x7FFFFFFF).Int32(0).Real(1).Int32(0).Real(2);
    EXPECT_FALSE(map.ReadFromString(mapText.c_str(), false));
    EXPECT_EQ(map.Size(), 0);
}

TEST_F(DsValueTextTest, ArraysNestedBeyondTheLimitAreRefused)
{
    HexRecord text = HexRecord().Int32(302).Int32(1);
    // Each pass opens an array with one row of one element, and that element is the next array.
    // The counts all match the bytes that follow, so the depth of 1100 is what gets the text
    // refused.
    for (int i = 0; i < 1100; ++i)
        text.Int32(ValueKind::Array).Int32(1).Int32(1);
    text.Int32(0).Real(1);
    CDS_List list;
    EXPECT_FALSE(list.ReadFromString(text.c_str(), false));
    EXPECT_EQ(list.GetLength(), 0);
}

TEST_F(DsValueTextTest, ArrayHoldingItselfIsWrittenAsNoRowsThere)
{
    Held array = NestedArray();
    // Row 1's element becomes the outer array itself.
    ScriptValue& cell = (*array).arr->rows[1].values[0];
    // The array now holds a reference to itself in place of the inner [2], so dropping the outside
    // references would no longer bring its count to zero.
    cell.Assign(*array);
    CDS_List list;
    list.Add(*array);
    const std::string text = Written(list);
    CDS_List copy;
    ASSERT_TRUE(copy.ReadFromString(text.c_str(), false));
    const CountedArray* outer = copy.GetItem(0)->arr;
    ASSERT_EQ(outer->rowCount, 2);
    // The writer puts an array with zero rows where the array meets itself, which ends the text
    // instead of recursing without end.
    EXPECT_EQ(outer->rows[1].values[0].arr->rowCount, 0);
    // Break the cycle so that the record can be freed.
    cell.Release();
    // The released reference must not stay in the cell, or freeing the array would release it a
    // second time. The cell is still valid here because the Held keeps the array alive.
    cell = ScriptValue::MakeReal(0);
}

TEST_F(DsValueTextTest, OldestMapTextKeepsEveryEntryInOrder)
{
    // "a" -> "b", "k" -> 1.0 (double bytes most significant first), 2.0 -> "z", and "a" again.
    CDS_Map map(16);
    // Entries are separated by commas, and each is a digit, a key and a value. The examples show
    // what the digit says: 1 for a string key with a real, 2 for a real key with a string, 3 for
    // two strings.
    ASSERT_TRUE(map.ReadFromString("3:61:62,1:6B:3FF0000000000000,2:4000000000000000:7A,3:61:63", false));
    // The repeated key is added as a fourth entry and does not overwrite the first.
    EXPECT_EQ(map.Size(), 4);
    EXPECT_EQ(TextOf(map.Find(*Text("a"))->value), "b");  // the first of the repeated keys
    EXPECT_TRUE(IsReal(map.Find(*Text("k"))->value, 1.0));
    EXPECT_EQ(TextOf(map.Find(*Real(2))->value), "z");

    // An entry that stops after its digit is refused, and the four entries read before are dropped
    // as well.
    EXPECT_FALSE(map.ReadFromString("3", false));
    EXPECT_EQ(map.Size(), 0);
}

}  // namespace
