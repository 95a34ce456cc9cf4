/*
 * Checks a priority queue of script values, partly through the ds_priority built-ins that reach it
 * by a numeric index and partly on CDS_Priority objects directly. The expected results rest on one
 * model: entries lie in the order they were added, a search walks them from the first and keeps
 * the earliest of equals, and a removal fills the gap with the last entry. A delete therefore
 * changes the order that later searches see, so the steps inside a test cannot be swapped. The
 * count from MissingIndexReports separates a queue that is merely empty from an index that is no
 * longer live.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtin_call_fixture.h"
#include "core/byte_stream.h"
#include "core/memory_manager.h"
#include "core/value_compare.h"
#include "library/ds_state.h"

namespace {

using namespace ds_test;

class PriorityTest : public BuiltinCallTest {
protected:
    // Adds (text, priority) pairs to the built-in queue q.
    void AddAll(int32_t q, std::initializer_list<std::pair<const char*, ScriptValue>> entries)
    {
        for (const auto& [name, priority] : entries) {
            // This Text ends with the loop pass, yet the tests read the names back later, so the
            // queue has to hold its own reference to each string it is given.
            Text value(name);
            Held(Call("ds_priority_add", {Real(q), value, priority}));
        }
    }
    // Serves the find and the delete built-ins alike, since both hand back the entry's value. The
    // kind check does not stop the test, so the text is still fetched after a mismatch and the
    // caller's comparison reports as well.
    std::string Taken(const char* builtin, int32_t q)
    {
        Held result(Call(builtin, {Real(q)}));
        EXPECT_TRUE(result->Is(ValueKind::String)) << builtin << " gave kind " << result->Kind();
        return TextOf(*result);
    }
};

TEST_F(PriorityTest, SmallestFirstAndTiesKeepEntryOrder)
{
    // Indices travel through the built-ins as reals, so the result is narrowed here and wrapped in
    // Real again for each later call.
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    AddAll(q, {{"a", Real(3)}, {"b", Real(1)}, {"c", Real(1)}});
    EXPECT_EQ(Taken("ds_priority_find_min", q), "b");
    EXPECT_EQ(Taken("ds_priority_find_max", q), "a");
    // b goes, c moves into its place, so c comes next.
    EXPECT_EQ(Taken("ds_priority_delete_min", q), "b");
    // After b is gone the entries are a (3) and c (1), in that order, so the search has to step
    // past a to reach c.
    EXPECT_EQ(Taken("ds_priority_delete_min", q), "c");
    EXPECT_EQ(Taken("ds_priority_delete_min", q), "a");
    EXPECT_EQ(CallReal("ds_priority_empty", {Real(q)}), 1);
}

TEST_F(PriorityTest, LargestTieGoesToTheEarlierEntry)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    AddAll(q, {{"a", Real(2)}, {"b", Real(2)}});
    EXPECT_EQ(Taken("ds_priority_find_max", q), "a");
    // Both entries have priority 2. Taking a lets b move into its slot, which leaves one entry for
    // the size check.
    EXPECT_EQ(Taken("ds_priority_delete_max", q), "a");
    EXPECT_EQ(CallReal("ds_priority_size", {Real(q)}), 1);
}

TEST_F(PriorityTest, PrioritiesWithinThePrecisionAreTies)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    // The two priorities differ by 1e-9, which the precision in force here treats as equal. The
    // entry added first then wins the minimum and the maximum, although its number is the larger
    // one.
    AddAll(q, {{"first", Real(1.000000001)}, {"second", Real(1)}});
    EXPECT_EQ(Taken("ds_priority_find_min", q), "first");
    EXPECT_EQ(Taken("ds_priority_find_max", q), "first");
    // The precision applies when a search runs, not when an entry is added: with 0 the same two
    // entries stop being a tie, and the exact 1 of the second is now smaller than 1.000000001.
    DS_SetPrecision(0);
    EXPECT_EQ(Taken("ds_priority_find_min", q), "second");
}

// A real is smaller than a string in either order; a string against undefined counts as larger
// on the left, so the earlier of the two wins the minimum and the later one the maximum.
TEST_F(PriorityTest, MixedKindPriorities)
{
    Text textPriority("p");
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    // The string goes in first, so the minimum search must leave its starting entry to find the
    // real 50, while the maximum search must stay on it.
    AddAll(q, {{"string", textPriority}, {"real", Real(50)}});
    EXPECT_EQ(Taken("ds_priority_find_min", q), "real");
    EXPECT_EQ(Taken("ds_priority_find_max", q), "string");

    const int32_t u = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    AddAll(u, {{"string", textPriority}, {"undefined", ScriptValue::MakeUndefined()}});
    EXPECT_EQ(Taken("ds_priority_find_min", u), "string");
    EXPECT_EQ(Taken("ds_priority_find_max", u), "undefined");
}

// The entry a find or delete of the least or the greatest takes is the one a scan of the entries
// in order finds with the general comparison, keeping the first of those it calls equal: over
// reals within and past the precision, NaNs, bools, whole numbers and texts mixed in.
TEST_F(PriorityTest, TheExtremesAreThoseTheGeneralComparisonFindsInEntryOrder)
{
    // Declared outside the rounds because this one string is used as a priority in many queues and
    // must outlive them.
    Text text("p");
    // Several values sit at or near 1, and zero and -2 come in two forms each, so that ties and
    // near ties between different kinds turn up often among a handful of draws.
    const ScriptValue kinds[] = {Real(1),
                                 Real(1 + 1e-9),
                                 Real(1 - 1e-9),
                                 Real(-2),
                                 Real(0),
                                 Real(-0.0),
                                 Real(std::nan("")),
                                 Real(1e300),
                                 ScriptValue::MakeBool(true),
                                 ScriptValue::MakeInt32(1),
                                 ScriptValue::MakeInt64(-2),
                                 text};
    const int kindCount = int(sizeof kinds / sizeof kinds[0]);
    // A fixed seed gives the same 300 queues on every run, so the round number in a failure
    // message is enough to get the same case again.
    uint32_t seed = 12345;
    // The comma expression first advances the seed, wrapping at 32 bits, then yields bits 16 to 30
    // of the new one, a number from 0 to 32767. From 12345 the first draw is 21468; 21468 % 12 is
    // 0, so round 0 has a single entry.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 32768u; };
    for (int round = 0; round < 300; ++round) {
        // At least one entry is queued, so index 0 is a valid starting best in the scan below.
        const int count = 1 + int(next() % 12);
        std::vector<ScriptValue> priorities;
        const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
        for (int i = 0; i < count; ++i) {
            priorities.push_back(kinds[next() % kindCount]);
            // The value stored is the entry's own position, so what a find returns can be compared
            // directly with the index the scan arrives at.
            Held(Call("ds_priority_add", {Real(q), Real(i), priorities.back()}));
        }
        // Multiplying by the sign turns one scan into both searches: with -1 a smaller candidate
        // gives a positive product, with 1 a larger one does. The strict test leaves ties with the
        // earlier entry. The candidate stays the left operand, and the entries are walked rather
        // than sorted, because equality within a precision does not chain from one value to the
        // next.
        for (const int sign : {-1, 1}) {
            int best = 0;
            for (int i = 1; i < count; ++i)
                if (ScriptValue_Compare(priorities[size_t(i)], priorities[size_t(best)], kDsDefaultPrecision) * sign > 0) best = i;
            const char* find = sign < 0 ? "ds_priority_find_min" : "ds_priority_find_max";
            EXPECT_EQ(CallReal(find, {Real(q)}), best) << "round " << round << ", " << find;
        }
        Held(Call("ds_priority_destroy", {Real(q)}));
    }
}

TEST_F(PriorityTest, EmptyQueueAnswers)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    for (const char* find : {"ds_priority_find_min", "ds_priority_find_max"}) {
        Held result(Call(find, {Real(q)}));
        EXPECT_TRUE(result->Is(ValueKind::Undefined)) << find;
    }
    for (const char* take : {"ds_priority_delete_min", "ds_priority_delete_max"}) {
        Held result(Call(take, {Real(q)}));
        EXPECT_TRUE(result->Is(ValueKind::Real)) << take;
        // Deleting from an empty queue answers the real 0 where finding answers undefined, so the
        // two families need separate expectations.
        EXPECT_EQ(result->real, 0.0) << take;
    }
    Text missing("missing");
    Held priority(Call("ds_priority_find_priority", {Real(q), missing}));
    EXPECT_TRUE(priority->Is(ValueKind::Undefined));
    // The index was live in all five calls, so emptiness must not have been counted as a missing
    // index.
    EXPECT_EQ(MissingIndexReports(), 0);
}

TEST_F(PriorityTest, ValueOperationsActOnTheFirstEqualEntry)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    AddAll(q, {{"x", Real(5)}, {"y", Real(6)}, {"x", Real(7)}});
    Text x("x");
    EXPECT_EQ(CallReal("ds_priority_find_priority", {Real(q), x}), 5);
    Held(Call("ds_priority_change_priority", {Real(q), x, Real(1)}));
    EXPECT_EQ(CallReal("ds_priority_find_priority", {Real(q), x}), 1);
    // Removes the first x, now at priority 1. The entries left are x (7) and y (6), in that order.
    Held(Call("ds_priority_delete_value", {Real(q), x}));
    EXPECT_EQ(CallReal("ds_priority_size", {Real(q)}), 2);
    // The second x moved into the first one's place and keeps its priority.
    EXPECT_EQ(CallReal("ds_priority_find_priority", {Real(q), x}), 7);
    Text absent("absent");
    Held(Call("ds_priority_change_priority", {Real(q), absent, Real(0)}));
    Held(Call("ds_priority_delete_value", {Real(q), absent}));
    EXPECT_EQ(CallReal("ds_priority_size", {Real(q)}), 2);
    // y wins with 6 against 7. Had the change for the absent value added an entry at priority 0,
    // that entry would be found here instead.
    EXPECT_EQ(Taken("ds_priority_find_min", q), "y");
}

TEST_F(PriorityTest, CopyClearDestroyAndIndexChecks)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    const int32_t r = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    AddAll(q, {{"a", Real(1)}, {"b", Real(2)}});
    AddAll(r, {{"old", Real(0)}});
    // The destination index comes first and the source second. The old entry of r is replaced, not
    // joined, hence the size of 2.
    Held(Call("ds_priority_copy", {Real(r), Real(q)}));
    EXPECT_EQ(CallReal("ds_priority_size", {Real(r)}), 2);
    EXPECT_EQ(Taken("ds_priority_delete_max", r), "b");
    EXPECT_EQ(CallReal("ds_priority_size", {Real(q)}), 2) << "the source is untouched";
    Held(Call("ds_priority_clear", {Real(q)}));
    EXPECT_EQ(CallReal("ds_priority_size", {Real(q)}), 0);
    Held(Call("ds_priority_destroy", {Real(q)}));
    // The second destroy meets a dead index and gives the first report. No queue is created after
    // this, so the index stays dead and each later call with it adds one more.
    Held(Call("ds_priority_destroy", {Real(q)}));
    EXPECT_EQ(MissingIndexReports(), 1);
    Held(Call("ds_priority_copy", {Real(r), Real(q)}));
    EXPECT_EQ(MissingIndexReports(), 2);
    Held(Call("ds_priority_add", {Real(q), Real(1), Real(1)}));
    EXPECT_EQ(MissingIndexReports(), 3);
}

TEST_F(PriorityTest, TextRoundTripKeepsEntryOrder)
{
    std::vector<ScriptValue> values = EveryWrittenKind();
    CDS_Priority queue;
    // Priorities fall as positions rise, so the first value has the greatest one and the last
    // value has 1. Minimum deletes then give the values back from the last to the second.
    for (size_t i = 0; i < values.size(); ++i)
        queue.Add(values[i], ScriptValue::MakeReal(static_cast<double>(values.size() - i)));
    ScriptValue dropped = ScriptValue::MakeUndefined();
    queue.DeleteMax(dropped);  // the last entry moves into slot 0
    dropped.Release();
    char* text = queue.WriteToString();
    CDS_Priority read;
    ASSERT_TRUE(read.ReadFromString(text, false));
    MemFree(text);
    ASSERT_EQ(read.Size(), queue.Size());
    // Reading sizes the value and priority arrays to exactly the number of entries, with no spare
    // slots.
    EXPECT_EQ(read.ValueCapacity(), queue.Size());
    EXPECT_EQ(read.PriorityCapacity(), queue.Size());
    // Entry order survives: the minimum search walks the same entries in the same order.
    for (size_t i = values.size() - 1; i >= 1; --i) {
        ScriptValue a = ScriptValue::MakeUndefined(), b = ScriptValue::MakeUndefined();
        queue.DeleteMin(a);
        read.DeleteMin(b);
        ExpectSameValue(values[i], a, "entry " + std::to_string(i));
        ExpectSameValue(a, b, "entry " + std::to_string(i));
        a.Release();
        b.Release();
    }
    EXPECT_TRUE(read.Empty());
    ReleaseAll(values);
}

TEST_F(PriorityTest, LegacyFlagIsReadAsABoolean)
{
    CByteStream bytes;
    bytes.WriteInt32(502);
    bytes.WriteInt32(1);
    bytes.WriteInt32(ValueKind::Real);  // the priority
    bytes.WriteReal(3.0);
    bytes.WriteString("p");
    bytes.WriteInt32(ValueKind::Real);  // the value
    bytes.WriteReal(4.0);
    bytes.WriteString("v");
    // The hex text is a separate allocation that the caller frees. Text keeps its own copy, so
    // freeing comes before the built-in call.
    char* hex = DS_StreamToText(bytes);
    Text text(hex);
    MemFree(hex);
    const int32_t q = static_cast<int32_t>(CallReal("ds_priority_create", {}));
    Held(Call("ds_priority_read", {Real(q), text, Real(0.7)}));
    EXPECT_EQ(Taken("ds_priority_find_min", q), "v") << "0.7 reads as legacy: every value a string";
    Held(Call("ds_priority_read", {Real(q), text, Real(0.3)}));
    // Not legacy: the real 3 is the priority, then the bytes of "p" are misread as the value record.
    Held value(Call("ds_priority_find_min", {Real(q)}));
    EXPECT_NE(TextOf(*value), "v");
    // Looking up the misread value shows that the priority record was still understood: the bytes
    // go astray only after the real 3.
    EXPECT_EQ(CallReal("ds_priority_find_priority", {Real(q), *value}), 3);
}

TEST_F(PriorityTest, MalformedTextIsRefused)
{
    // Another record id leaves the queue as it was; a count the text cannot hold comes after the
    // queue is cleared, so it leaves the queue empty.
    const struct {
        std::string text;
        int32_t sizeAfter;
    } cases[] = {{HexWords({503, 0}), 1},
                 {HexWords({502, 0x7FFFFFFF}), 0},
                 {HexWords({502, -3}), 0},
                 {HexWords({502, 2, 5, 5, 5}), 0}};
    // In the last case two entries need four records of at least four bytes each, 16 in all, and
    // 12 bytes follow the count.
    for (const auto& c : cases) {
        CDS_Priority filled;
        filled.Add(Real(1), Real(1));
        EXPECT_FALSE(filled.ReadFromString(c.text.c_str(), false)) << c.text;
        EXPECT_EQ(filled.Size(), c.sizeAfter) << c.text;
    }
    CDS_Priority queue;
    queue.Add(Real(1), Real(1));
    EXPECT_TRUE(queue.ReadFromString(HexWords({501, 1, 5, 5}).c_str(), false));
    EXPECT_EQ(queue.Size(), 1);
    // The size is 1 before and after the read, so the undefined value is what proves that the old
    // entry was replaced.
    EXPECT_TRUE(queue.FindMin()->Is(ValueKind::Undefined));
}

}  // namespace
