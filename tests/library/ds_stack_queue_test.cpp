/*
 * Checks the stack and queue containers on the objects themselves and through the built-ins that
 * find them by index. Both containers leave a removed value in its slot, and Pop and Dequeue
 * return a pointer to it, so string reference counts stay raised until the slot is overwritten or
 * cleared. Many expectations count those references or look at slots outside the live range. The
 * text tests write a container to hex, read it back, and then feed hand-built records whose counts
 * or positions do not fit. Missing-index reports add up over a test, so their expected numbers
 * depend on the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtin_call_fixture.h"
#include "core/byte_stream.h"
#include "core/counted_string.h"
#include "core/memory_manager.h"

namespace {

using namespace ds_test;

// Neither class adds anything to the shared fixture; they give stacks and queues separate suite
// names.
class StackTest : public BuiltinCallTest {};
class QueueTest : public BuiltinCallTest {};

// Stacks.

TEST_F(StackTest, GrowsBySixteenAndClearFreesTheStorage)
{
    CDS_Stack stack;
    // The first 16 pushes fit one step of storage and the seventeenth needs another, which gives
    // the capacity of 32.
    for (int i = 0; i < 17; ++i)
        stack.Push(Real(i));
    EXPECT_EQ(stack.Capacity(), 32);
    for (int i = 16; i >= 0; --i) {
        // The pointer leads into the stack's own storage, so the value is read before anything is
        // pushed over it.
        ScriptValue* popped = stack.Pop();
        ASSERT_NE(popped, nullptr);
        EXPECT_EQ(popped->real, i);
    }
    EXPECT_EQ(stack.Pop(), nullptr);
    EXPECT_EQ(stack.Top(), nullptr);
    EXPECT_EQ(stack.Size(), 0);
    // Popping down to nothing gives no storage back; that is left to Clear.
    EXPECT_EQ(stack.Capacity(), 32);
    stack.Clear();
    EXPECT_EQ(stack.Capacity(), 0);
}

TEST_F(StackTest, PushManyPopsInReverseThenUndefined)
{
    const int32_t s = static_cast<int32_t>(CallReal("ds_stack_create", {}));
    // One call pushes its values from left to right, so the last argument ends up on top.
    Held(Call("ds_stack_push", {Real(s), Real(1), Real(2), Real(3)}));
    EXPECT_EQ(CallReal("ds_stack_size", {Real(s)}), 3);
    EXPECT_EQ(CallReal("ds_stack_top", {Real(s)}), 3);
    EXPECT_EQ(CallReal("ds_stack_pop", {Real(s)}), 3);
    EXPECT_EQ(CallReal("ds_stack_pop", {Real(s)}), 2);
    EXPECT_EQ(CallReal("ds_stack_pop", {Real(s)}), 1);
    EXPECT_EQ(CallReal("ds_stack_empty", {Real(s)}), 1);
    Held fourth(Call("ds_stack_pop", {Real(s)}));
    EXPECT_TRUE(fourth->Is(ValueKind::Undefined));
    Held top(Call("ds_stack_top", {Real(s)}));
    EXPECT_TRUE(top->Is(ValueKind::Undefined));
    // Popping or reading an empty stack answers undefined without a report, because the index
    // itself is live.
    EXPECT_EQ(MissingIndexReports(), 0);
}

// A popped value stays in its slot above the top; clearing must give that count back too, while
// the popped copy in the result stays valid.
TEST_F(StackTest, PoppedStringOutlivesClearAndClearReleasesThePoppedSlot)
{
    const int32_t s = static_cast<int32_t>(CallReal("ds_stack_create", {}));
    Text word("popped");
    // A borrowed pointer to the string record, taken so that its count can be watched. It stays
    // usable because word keeps one reference throughout.
    CountedString* record = word.held->str;
    Held(Call("ds_stack_push", {Real(s), word}));
    EXPECT_EQ(record->refCount, 2);
    Held popped(Call("ds_stack_pop", {Real(s)}));
    EXPECT_EQ(record->refCount, 3);  // the argument, the slot above the top, the result
    Held(Call("ds_stack_clear", {Real(s)}));
    // Of the three references only the slot's goes: word and the popped result keep theirs. A
    // clear that stopped at the stack's size, which is 0 here, would leave the count at 3.
    EXPECT_EQ(record->refCount, 2);
    EXPECT_EQ(TextOf(*popped), "popped");
}

TEST_F(StackTest, PushingOverAPoppedSlotReleasesIt)
{
    CDS_Stack stack;
    Text first("first");
    stack.Push(first);
    stack.Pop();
    // Still 2 after the pop, one for the Text and one for slot 0, which now lies above the top.
    EXPECT_EQ(first.held->str->refCount, 2);
    stack.Push(Real(5));
    EXPECT_EQ(first.held->str->refCount, 1);
}

TEST_F(StackTest, CopyTakesEverySlotAndTheCapacity)
{
    CDS_Stack source, destination;
    for (int i = 0; i < 20; ++i)
        source.Push(Real(i));
    // Twenty pushes bring the capacity to 32 and the pop leaves size 19 with 18 on top, so size
    // and capacity are told apart in the copy.
    source.Pop();
    Text held("kept");
    destination.Push(held);
    destination.Assign(&source);
    EXPECT_EQ(destination.Size(), 19);
    EXPECT_EQ(destination.Capacity(), 32);
    // The destination held a second reference to this string, and assigning over it must give that
    // one back.
    EXPECT_EQ(held.held->str->refCount, 1);
    EXPECT_EQ(destination.Top()->real, 18);
    // Assigning a stack to itself must leave it alone; releasing the old contents first would
    // destroy the source.
    destination.Assign(&destination);
    EXPECT_EQ(destination.Size(), 19);
    // A null source empties the destination and frees its storage, just as Clear does.
    destination.Assign(nullptr);
    EXPECT_EQ(destination.Size(), 0);
    EXPECT_EQ(destination.Capacity(), 0);
}

TEST_F(StackTest, IndexChecks)
{
    const int32_t s = static_cast<int32_t>(CallReal("ds_stack_create", {}));
    // The index is live here, and the report comes from the lack of values. The queue's enqueue
    // differs and stays silent in this case.
    Held(Call("ds_stack_push", {Real(s)}));
    EXPECT_EQ(MissingIndexReports(), 1) << "push with the index alone reports";
    Held(Call("ds_stack_destroy", {Real(s)}));
    EXPECT_EQ(MissingIndexReports(), 1);
    Held(Call("ds_stack_destroy", {Real(s)}));
    EXPECT_EQ(MissingIndexReports(), 2) << "destroying twice reports";
    Held size(Call("ds_stack_size", {Real(s)}));
    // The size of a dead index is undefined and not 0, so a script can tell it from an empty
    // stack.
    EXPECT_TRUE(size->Is(ValueKind::Undefined));
    EXPECT_EQ(MissingIndexReports(), 3);
    const int32_t t = static_cast<int32_t>(CallReal("ds_stack_create", {}));
    // Because indices are reused, a number kept after a destroy can come to refer to a different,
    // newer stack.
    EXPECT_EQ(t, s) << "a freed index comes back first";
    Held(Call("ds_stack_copy", {Real(t), Real(t + 1)}));
    EXPECT_EQ(MissingIndexReports(), 4) << "copy needs both indices live";
}

TEST_F(StackTest, TextRoundTripsEveryKind)
{
    std::vector<ScriptValue> values = EveryWrittenKind();
    CDS_Stack stack;
    for (const ScriptValue& v : values)
        stack.Push(v);
    char* text = stack.WriteToString();
    ASSERT_NE(text, nullptr);
    // Each 32-bit word is eight hex digits with the lowest byte first: 102 is 0x66, so it becomes
    // 66000000.
    EXPECT_EQ(std::string(text).substr(0, 16), "6600000007000000");  // 102, count 7
    CDS_Stack read;
    // This value must vanish when the text is read, or the size would be 8 instead of 7.
    read.Push(Real(99));
    EXPECT_TRUE(read.ReadFromString(text, false));
    MemFree(text);
    ASSERT_EQ(read.Size(), 7);
    EXPECT_EQ(read.Capacity(), 7);
    // The text lists values from the bottom up, so popping the stack that was read meets them in
    // reverse.
    for (int i = 6; i >= 0; --i)
        ExpectSameValue(values[static_cast<size_t>(i)], *read.Pop(), "value " + std::to_string(i));
    ReleaseAll(values);
}

TEST_F(StackTest, OldAndLegacyRecords)
{
    // Record 101, two values: a bool (old records carry no payload for it) and a real.
    CByteStream bytes;
    bytes.WriteInt32(101);
    bytes.WriteInt32(2);
    bytes.WriteInt32(ValueKind::Bool);
    bytes.WriteInt32(ValueKind::Real);
    bytes.WriteReal(4.5);
    char* old = DS_StreamToText(bytes);
    CDS_Stack stack;
    EXPECT_TRUE(stack.ReadFromString(old, false));
    MemFree(old);
    ASSERT_EQ(stack.Size(), 2);
    // The real was written last and is on top. That it reads as 4.5 also shows that no payload
    // bytes were consumed for the bool before it.
    EXPECT_EQ(stack.Pop()->real, 4.5);
    EXPECT_EQ(stack.Top()->kindWord, ValueKind::Bool);
    EXPECT_EQ(stack.Top()->real, 0.0);

    // With the legacy flag every value is a kind word, a double and a string, and reads as that string.
    CByteStream legacyBytes;
    legacyBytes.WriteInt32(102);
    legacyBytes.WriteInt32(1);
    legacyBytes.WriteInt32(ValueKind::Real);
    // In a legacy record this double must be stepped over to reach the string; its value does not
    // show up in the result.
    legacyBytes.WriteReal(2.5);
    legacyBytes.WriteString("abc");
    char* legacy = DS_StreamToText(legacyBytes);
    const int32_t s = static_cast<int32_t>(CallReal("ds_stack_create", {}));
    Text legacyText(legacy);
    MemFree(legacy);
    Held(Call("ds_stack_read", {Real(s), legacyText, Real(1)}));
    Held top(Call("ds_stack_top", {Real(s)}));
    EXPECT_EQ(TextOf(*top), "abc");
}

TEST_F(StackTest, MalformedTextIsRefused)
{
    CDS_Stack stack;
    stack.Push(Real(1));
    // The baseline for the limit below. Reserving room for 0x7FFFFFFF values would exceed 4096
    // extra bytes by far, so the count has to be checked before storage is requested.
    const uint64_t heapBytes = MemoryManager::Stats().heapBytes;
    const struct {
        std::string text;
        const char* why;
    } refused[] = {
        {HexWords({303, 0}), "another structure's id"},
        {HexWords({102, 0x7FFFFFFF}), "a count the text cannot hold"},
        {HexWords({102, -1}), "a negative count"},
        {HexWords({102, 3, 0, 0}), "three values in eight bytes"},
        {"", "no text"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(stack.ReadFromString(c.text.c_str(), false)) << c.why;
        // These texts are turned down before the old contents are touched. Three values need at
        // least 12 bytes for their kind words, which is how 8 bytes can be ruled out at once.
        EXPECT_EQ(stack.Size(), 1) << c.why;
        EXPECT_LE(MemoryManager::Stats().heapBytes, heapBytes + 4096) << c.why;
    }
    EXPECT_FALSE(stack.ReadFromString(nullptr, false));

    // A value record that claims more array rows than remain: the whole text is refused.
    EXPECT_FALSE(stack.ReadFromString(HexWords({102, 1, ValueKind::Array, 0x10000000}).c_str(), false));
    // Here the outer count was plausible, so the stack had already been emptied when the bad array
    // was met. A failed read can thus leave the stack unchanged or empty, depending on where it
    // fails.
    EXPECT_EQ(stack.Size(), 0);

    // A value cut off at the end reads as the real 0: here 2.5, undefined, then nothing.
    EXPECT_TRUE(stack.ReadFromString(HexWords({102, 3, ValueKind::Real, 0, 0x40040000, ValueKind::Undefined}).c_str(),
                                     false));
    // Three values are claimed and 16 bytes follow, enough for three kind words, so the count is
    // accepted. The words 0 and 0x40040000 are the low and high halves of the double 2.5.
    ASSERT_EQ(stack.Size(), 3);
    EXPECT_EQ(stack.Top()->kindWord, ValueKind::Real);
    EXPECT_EQ(stack.Pop()->real, 0.0);
    EXPECT_TRUE(stack.Pop()->Is(ValueKind::Undefined));
    EXPECT_EQ(stack.Pop()->real, 2.5);
}

// Queues.

TEST_F(QueueTest, CompactsWhenTheHeadPassesSixteenAndHalfTheTail)
{
    CDS_Queue queue;
    for (int i = 0; i < 20; ++i)
        queue.Enqueue(Real(i));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(queue.Dequeue()->real, i);
    EXPECT_EQ(queue.HeadIndex(), 16) << "16 is not above 16: no compaction yet";
    // The head reaches 17, which is above 16 and above half of the tail of 20. Entries 17 to 19
    // move to slots 0 to 2, and the returned pointer must still lead to 16.
    ScriptValue* seventeenth = queue.Dequeue();
    EXPECT_EQ(seventeenth->real, 16) << "the dequeued slot survives the compaction";
    EXPECT_EQ(queue.HeadIndex(), 0);
    EXPECT_EQ(queue.TailIndex(), 3);
    EXPECT_EQ(queue.Size(), 3);
    EXPECT_EQ(queue.Head()->real, 17);
    EXPECT_EQ(queue.Tail()->real, 19);
    // Adding after the compaction shows that the new tail is a usable position and that the order
    // runs on without a gap.
    queue.Enqueue(Real(20));
    EXPECT_EQ(queue.Dequeue()->real, 17);
    EXPECT_EQ(queue.Dequeue()->real, 18);
    EXPECT_EQ(queue.Dequeue()->real, 19);
    EXPECT_EQ(queue.Dequeue()->real, 20);
    EXPECT_EQ(queue.Dequeue(), nullptr);
}

// Strings moved by compaction keep the right counts: nothing leaks, nothing is freed early.
TEST_F(QueueTest, CompactionKeepsStringCounts)
{
    CDS_Queue queue;
    std::vector<Text*> texts;
    for (int i = 0; i < 40; ++i) {
        texts.push_back(new Text(("v" + std::to_string(i)).c_str()));
        queue.Enqueue(*texts.back());
    }
    for (int i = 0; i < 38; ++i) {
        Held out;
        // Takes a reference of its own straight away, because the pointer from Dequeue leads into
        // storage that later calls may rearrange.
        out->InitCopy(*queue.Dequeue());
        EXPECT_EQ(TextOf(*out), "v" + std::to_string(i));
    }
    EXPECT_EQ(TextOf(*queue.Head()), "v38");
    // Only v38 and v39 are still queued, but dequeued slots can hold references too. A count of 1
    // for every Text afterwards means that none was left behind or given back twice.
    queue.Clear();
    for (Text* t : texts) {
        EXPECT_EQ(t->held->str->refCount, 1);
        delete t;
    }
}

TEST_F(QueueTest, EnqueueHeadTailDequeue)
{
    const int32_t q = static_cast<int32_t>(CallReal("ds_queue_create", {}));
    Text a("a"), b("b");
    Held(Call("ds_queue_enqueue", {Real(q), a, b}));
    Held head(Call("ds_queue_head", {Real(q)}));
    Held tail(Call("ds_queue_tail", {Real(q)}));
    EXPECT_EQ(TextOf(*head), "a");
    EXPECT_EQ(TextOf(*tail), "b");
    EXPECT_EQ(CallReal("ds_queue_size", {Real(q)}), 2);
    Held first(Call("ds_queue_dequeue", {Real(q)}));
    EXPECT_EQ(TextOf(*first), "a");
    EXPECT_EQ(CallReal("ds_queue_size", {Real(q)}), 1);
    EXPECT_EQ(CallReal("ds_queue_empty", {Real(q)}), 0);
    Held(Call("ds_queue_dequeue", {Real(q)}));
    Held none(Call("ds_queue_dequeue", {Real(q)}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
    EXPECT_EQ(MissingIndexReports(), 0);

    Held(Call("ds_queue_enqueue", {Real(q)}));
    EXPECT_EQ(MissingIndexReports(), 0) << "enqueue with the index alone is silent";
    Held(Call("ds_queue_destroy", {Real(q)}));
    Held gone(Call("ds_queue_dequeue", {Real(q)}));
    EXPECT_TRUE(gone->Is(ValueKind::Undefined));
    EXPECT_EQ(MissingIndexReports(), 1);
    Held(Call("ds_queue_enqueue", {Real(q)}));
    // Silence about missing values applies to a live index; a dead one is reported even when there
    // is nothing to add.
    EXPECT_EQ(MissingIndexReports(), 2) << "the index is still checked";
}

TEST_F(QueueTest, CopyOfAFullQueueTakesAllSixteen)
{
    CDS_Queue source, destination;
    for (int i = 0; i < 16; ++i)
        source.Enqueue(Real(i));
    // Full to the last slot, so the tail equals the capacity. A copy that left one slot out would
    // lose the value 15.
    EXPECT_EQ(source.Capacity(), 16);
    destination.Assign(&source);
    EXPECT_EQ(destination.Size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(destination.Dequeue()->real, i);
}

// Fresh storage holds reals 0; the block Clear keeps holds undefined values. The text shows the
// kind word of slot 1, behind the header (4 words) and slot 0 (a real: kind word and double).
TEST_F(QueueTest, ClearKeepsTheBlockWithUndefinedSlots)
{
    auto slotOneKind = [](const CDS_Queue& queue) {
        char* text = queue.WriteToString();
        // Each byte is two digits: four header words take 32, and slot 0 takes 24 for a 4-byte
        // kind word and an 8-byte double. The offset of 56 holds only while slot 0 is a real.
        const std::string kind = std::string(text).substr(32 + 24, 8);
        MemFree(text);
        return kind;
    };
    CDS_Queue fresh;
    fresh.Enqueue(Real(1));
    EXPECT_EQ(slotOneKind(fresh), HexWords({ValueKind::Real}));

    CDS_Queue cleared;
    Text word("w");
    for (int i = 0; i < 3; ++i)
        cleared.Enqueue(word);
    cleared.Clear();
    // The capacity reads 0 although the block is kept; the next enqueue brings it back to 16, with
    // slot 1 showing what Clear left there.
    EXPECT_EQ(cleared.Capacity(), 0);
    EXPECT_EQ(cleared.Size(), 0);
    EXPECT_EQ(word.held->str->refCount, 1);
    cleared.Enqueue(Real(1));
    EXPECT_EQ(cleared.Capacity(), 16);
    EXPECT_EQ(slotOneKind(cleared), HexWords({ValueKind::Undefined}));
}

TEST_F(QueueTest, TextKeepsDequeuedSlotsAndTheHead)
{
    CDS_Queue queue;
    Text first("first");
    queue.Enqueue(first);
    queue.Enqueue(Real(2));
    queue.Enqueue(Real(3));
    // Moves the head to 1 and leaves the string in slot 0, where the writer must still include it.
    queue.Dequeue();
    char* text = queue.WriteToString();
    // 202, tail 3, head 1, 16 slots, then slot 0: the dequeued string.
    EXPECT_EQ(std::string(text).substr(0, 40), HexWords({202, 3, 1, 16, ValueKind::String}));
    CDS_Queue read;
    ASSERT_TRUE(read.ReadFromString(text, false));
    MemFree(text);
    EXPECT_EQ(read.HeadIndex(), 1);
    EXPECT_EQ(read.TailIndex(), 3);
    // The size is the tail minus the head, 3 - 1, whatever the number of slots.
    EXPECT_EQ(read.Size(), 2);
    EXPECT_EQ(read.Head()->real, 2);

    std::vector<ScriptValue> values = EveryWrittenKind();
    CDS_Queue every;
    for (const ScriptValue& v : values)
        every.Enqueue(v);
    char* everyText = every.WriteToString();
    CDS_Queue back;
    ASSERT_TRUE(back.ReadFromString(everyText, false));
    MemFree(everyText);
    for (size_t i = 0; i < values.size(); ++i)
        ExpectSameValue(values[i], *back.Dequeue(), "value " + std::to_string(i));
    ReleaseAll(values);
}

// Head and tail from the text index the slots: any that would point outside them is refused.
TEST_F(QueueTest, MalformedTextIsRefused)
{
    CDS_Queue queue;
    queue.Enqueue(Real(7));
    const struct {
        std::string text;
        const char* why;
    } refused[] = {
        {HexWords({203, 0, 0, 0}), "another id"},
        {HexWords({202, 5, 0, 2, 5, 5}), "tail beyond the slots"},
        {HexWords({202, 1, 2, 2, 5, 5}), "head beyond the tail"},
        {HexWords({202, 1, -1, 2, 5, 5}), "negative head"},
        {HexWords({202, 0, 0, 0x40000000}), "a slot count the text cannot hold"},
        {HexWords({202, -4, -8, -2}), "negative counts"},
    };
    // Comparing the fields with each other is not enough: in the last case head -8 is below tail
    // -4, which is below slot count -2, so negative numbers need a check of their own.
    for (const auto& c : refused) {
        EXPECT_FALSE(queue.ReadFromString(c.text.c_str(), false)) << c.why;
        // Stops the test if the entry is gone, since the next line reads through the head pointer.
        ASSERT_EQ(queue.Size(), 1) << c.why;
        EXPECT_EQ(queue.Head()->real, 7) << c.why;
    }
    // The old id is followed by tail 2, head 1 and two slots of bare kind words, which leaves slot
    // 1 as the one queued value.
    EXPECT_TRUE(queue.ReadFromString(HexWords({201, 2, 1, 2, 5, 5}).c_str(), false));
    EXPECT_EQ(queue.Size(), 1);
    EXPECT_TRUE(queue.Head()->Is(ValueKind::Undefined));
}

TEST_F(QueueTest, NativeFunctionsGoThroughTheBuiltins)
{
    const int32_t q = DsQueue_Create();
    int marker = 0;
    // An item with a null pointer is queued as its real, 1.5. When the pointer is set it wins, and
    // the 9.0 beside it is dropped.
    const DsQueueItem items[] = {{1.5, nullptr}, {9.0, &marker}};
    DsQueue_Enqueue(q, 2, items);
    EXPECT_EQ(DsQueue_Size(q), 2);
    Held first, second;
    DsQueue_Dequeue(q, *first);
    DsQueue_Dequeue(q, *second);
    EXPECT_EQ(first->real, 1.5);
    ASSERT_TRUE(second->Is(ValueKind::Pointer));
    EXPECT_EQ(second->pointer, &marker);
    DsQueue_Enqueue(q, 1, items);
    DsQueue_Clear(q);
    EXPECT_EQ(DsQueue_Size(q), 0);

    // The native functions take a negative index quietly: nothing is queued, the size is 0 and no
    // report is made, unlike the built-ins on a dead index.
    DsQueue_Enqueue(-1, 1, items);
    Held untouched;
    DsQueue_Dequeue(-1, *untouched);
    EXPECT_TRUE(untouched->Is(ValueKind::Undefined));
    EXPECT_EQ(DsQueue_Size(-1), 0);
    DsQueue_Clear(-1);
    EXPECT_EQ(MissingIndexReports(), 0);
}

}  // namespace
