/*
 * Checks the pages a debugger is sent to show script data structures, and the requests that
 * replace one element in them. Each test puts structures into the pools of DataStructures_Get()
 * and names them by the index the pool gave. Page writes one reply into the fixture's shared
 * DebugReply, and Written reads it back value by value. Because the buffer is shared, a Written
 * must be read out before the next page is made. The set tests go the other way: they encode a
 * request as bytes, pass it through DebugRequest, then check both the answer word and the
 * structure itself.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/value.h"
#include "core/value_string.h"
#include "debugger/debug_ds_views.h"
#include "debugger/debug_wire.h"
#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"
#include "library/ds_state.h"
#include "library/library_pass.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads back what a view wrote after the reply header.
class Written {
public:
    // Keeps a reference, not a copy, so the bytes must outlive the reader; the fixture's reply
    // buffer does, a temporary would not. Reading starts behind the header, so the tests see only
    // what the view itself wrote.
    explicit Written(const Bytes& bytes) : m_bytes(bytes), m_at(kDebugReplyHeader) {}
    uint32_t U32()
    {
        uint32_t word;
        std::memcpy(&word, m_bytes.data() + m_at, 4);
        m_at += 4;
        return word;
    }
    // A real takes 12 bytes: a kind word of 0, then the double. The double need not lie on an
    // 8-byte boundary, hence memcpy: in a list page the first starts at byte 24 and the second at
    // byte 36.
    double Real()
    {
        EXPECT_EQ(U32(), 0u) << "a real's kind word";
        double value;
        std::memcpy(&value, m_bytes.data() + m_at, 8);
        m_at += 8;
        return value;
    }
    // Ending a test on this catches surplus bytes, which reading the expected values alone would
    // miss.
    bool AtEnd() const { return m_at == m_bytes.size(); }

private:
    const Bytes& m_bytes;
    size_t m_at;
};

class DebugDsViewsTest : public ::testing::Test {
protected:
    void SetUp() override { LibraryPass_Begin(); }
    void TearDown() override { LibraryPass_Begin(); }

    // Entry i holds the value i, so the first value of a page tells which entry it began with.
    int32_t List(int32_t size)
    {
        auto* list = new CDS_List();
        for (int32_t i = 0; i < size; ++i) list->Add(ScriptValue::MakeReal(i));
        return DataStructures_Get().listPool.Add(list);
    }
    // Cell (3, 7) holds 307, so a page that swapped columns and rows would show it. The values
    // stay distinct as long as the height is at most 100.
    int32_t Grid(int32_t width, int32_t height)
    {
        auto* grid = new CDS_Grid(width, height);
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y < height; ++y) grid->Cell(x, y)->SetReal(100 * x + y);
        return DataStructures_Get().gridPool.Add(grid);
    }
    // The number given to Begin only fills the header's command word, which Written skips. The
    // result is m_reply's own buffer, overwritten by the next call.
    const Bytes& Page(uint32_t kind, int32_t index, int32_t first)
    {
        m_reply.Begin(13);
        Debug_WriteDsPage(m_reply, kind, index, first);
        return m_reply.Finish();
    }

    DebugReply m_reply;
};

// A page holds at most 50 entries. A negative first asks for the whole list, which comes only if
// it fits one page: 30 and 50 entries do, while 120 gives the size and no entry. Otherwise first
// is the starting index: 120 entries from 100 leave 20, and a start past the end leaves none.
TEST_F(DebugDsViewsTest, ListPagesFollowTheRequestedFirstEntry)
{
    struct Case {
        int32_t size;
        int32_t first;
        uint32_t n;
        double firstValue;
    };
    const std::vector<Case> cases = {
        {120, -1, 0, 0}, {120, 100, 20, 100}, {120, 200, 0, 0}, {30, -5, 30, 0}, {120, 0, 50, 0}, {50, -1, 50, 0},
    };
    for (const Case& c : cases) {
        LibraryPass_Begin();
        const int32_t index = List(c.size);
        Written w(Page(DebugDsKind::List, index, c.first));
        EXPECT_EQ(w.U32(), uint32_t(c.size));
        ASSERT_EQ(w.U32(), c.n) << c.size << " from " << c.first;
        for (uint32_t i = 0; i < c.n; ++i) EXPECT_EQ(w.Real(), c.firstValue + i);
        EXPECT_TRUE(w.AtEnd());
    }
}

// With first at -1, a grid of 20 by 20 (400 cells) comes whole, while 21 by 20 (420 cells) sends
// its dimensions and no column. Otherwise first picks a single column: column 3 of the 10 by 10
// grid reads 300 to 309, and column 10 is one past the last, so none is sent.
TEST_F(DebugDsViewsTest, GridsAreSentWholeWhenSmallElseAColumnAtATime)
{
    struct Case {
        int32_t width, height, first;
        uint32_t columns;
        int32_t firstColumn;
    };
    const std::vector<Case> cases = {
        {20, 20, -1, 20, 0}, {21, 20, -1, 0, 0}, {30, 20, -1, 0, 0}, {10, 10, 3, 1, 3}, {10, 10, 10, 0, 0},
    };
    for (const Case& c : cases) {
        LibraryPass_Begin();
        const int32_t index = Grid(c.width, c.height);
        Written w(Page(DebugDsKind::Grid, index, c.first));
        EXPECT_EQ(w.U32(), uint32_t(c.width));
        EXPECT_EQ(w.U32(), uint32_t(c.height));
        ASSERT_EQ(w.U32(), c.columns);
        // Cells come column by column with y running fastest, so the loops must nest this way
        // round.
        for (uint32_t x = 0; x < c.columns; ++x)
            for (int32_t y = 0; y < c.height; ++y) EXPECT_EQ(w.Real(), 100.0 * (c.firstColumn + x) + y);
        EXPECT_TRUE(w.AtEnd());
    }
}

TEST_F(DebugDsViewsTest, StacksFromTheTopQueuesFromTheHeadPrioritiesWithTheirPriority)
{
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    auto* priority = new CDS_Priority();
    for (int i = 1; i <= 3; ++i) {
        stack->Push(ScriptValue::MakeReal(i));
        queue->Enqueue(ScriptValue::MakeReal(i));
        priority->Add(ScriptValue::MakeReal(i), ScriptValue::MakeReal(10 * i));
    }
    const int32_t s = DataStructures_Get().stackPool.Add(stack);
    const int32_t q = DataStructures_Get().queuePool.Add(queue);
    const int32_t p = DataStructures_Get().priorityPool.Add(priority);

    Written ws(Page(DebugDsKind::Stack, s, 0));
    EXPECT_EQ(ws.U32(), 3u);
    EXPECT_EQ(ws.U32(), 3u);
    EXPECT_EQ(ws.Real(), 3);
    EXPECT_EQ(ws.Real(), 2);
    EXPECT_EQ(ws.Real(), 1);

    // Skipping one of three entries still reports the full size, 3, before the count of entries
    // sent, 2.
    Written wq(Page(DebugDsKind::Queue, q, 1));
    EXPECT_EQ(wq.U32(), 3u);
    EXPECT_EQ(wq.U32(), 2u);
    EXPECT_EQ(wq.Real(), 2);
    EXPECT_EQ(wq.Real(), 3);

    Written wp(Page(DebugDsKind::Priority, p, 2));
    EXPECT_EQ(wp.U32(), 3u);
    EXPECT_EQ(wp.U32(), 1u);
    EXPECT_EQ(wp.Real(), 3);
    // The priority follows its value as a bare double without a kind word, low half first, so
    // Real() cannot read it. For 30.0 the low word is 0 and the high word 0x403E0000.
    uint32_t low = wp.U32();
    uint32_t high = wp.U32();
    const uint64_t bits = uint64_t(high) << 32 | low;
    double value;
    std::memcpy(&value, &bits, 8);
    EXPECT_EQ(value, 30.0);
    EXPECT_TRUE(wp.AtEnd());
}

TEST_F(DebugDsViewsTest, MapsWalkInTheirOrderAfterSkippingFirstEntries)
{
    auto* map = new CDS_Map();
    for (int i = 0; i < 5; ++i) map->Add(ScriptValue::MakeReal(i), ScriptValue::MakeReal(10 * i));
    const int32_t m = DataStructures_Get().mapPool.Add(map);
    // The map's own walk is the reference, not the order of insertion, so the test holds however
    // the map orders its keys. A page from 3 must show walk[3] and walk[4], each key before its
    // value.
    std::vector<double> walk;
    for (DsMapPair* pair = map->FindFirst(); pair; pair = map->FindNext(pair->key)) walk.push_back(pair->key.real);
    ASSERT_EQ(walk.size(), 5u);
    Written w(Page(DebugDsKind::Map, m, 3));
    EXPECT_EQ(w.U32(), 5u);
    EXPECT_EQ(w.U32(), 2u);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(w.Real(), walk[i]);
        EXPECT_EQ(w.Real(), 10 * walk[i]);
    }
    EXPECT_TRUE(w.AtEnd());
}

TEST_F(DebugDsViewsTest, AMissingStructureWritesTheMarkerAlone)
{
    const int32_t list = List(2);
    // Destroying a list first means the list pool is also asked after a structure has gone from
    // it.
    DataStructures_Get().listPool.Destroy(list);
    for (uint32_t kind = 0; kind <= 5; ++kind) {
        for (int32_t index : {-1, 0, 7}) {
            Written w(Page(kind, index, 0));
            EXPECT_EQ(w.U32(), kDebugMissing) << kind << " " << index;
            EXPECT_TRUE(w.AtEnd());
        }
    }
    // A kind outside 0 to 5 writes nothing.
    Written w(Page(6, 0, 0));
    EXPECT_TRUE(w.AtEnd());
}

// Leaves 16 zero bytes where a packet header would be, which the caller steps over. The word 0
// before the double is the value kind of a real. The double goes low word first, so 99.0 is sent
// as 0 and 0x4058C000.
Bytes SetRequest(uint32_t kind, int32_t index, int32_t position, int32_t row, double value)
{
    Bytes out(16, 0);
    auto put = [&](uint32_t word) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(word >> (8 * i)));
    };
    put(kind);
    put(uint32_t(index));
    put(uint32_t(position));
    put(uint32_t(row));
    put(0);
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    put(uint32_t(bits));
    put(uint32_t(bits >> 32));
    return out;
}

// The answer is 1 when an element was replaced, else 0. For a grid, position is the column: in the
// 3 by 2 grid (2, 1) is the last cell, while column 3 and row 2 are one too far. An unknown kind
// answers 0 here, whereas a page of an unknown kind stays empty.
TEST_F(DebugDsViewsTest, SettingAnElementReplacesItOnlyInsideTheStructure)
{
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    for (int i = 1; i <= 3; ++i) {
        stack->Push(ScriptValue::MakeReal(i));
        queue->Enqueue(ScriptValue::MakeReal(i));
    }
    const int32_t s = DataStructures_Get().stackPool.Add(stack);
    const int32_t q = DataStructures_Get().queuePool.Add(queue);
    const int32_t g = Grid(3, 2);
    struct Case {
        uint32_t kind;
        int32_t index, position, row;
        uint32_t answer;
    };
    const std::vector<Case> cases = {
        {DebugDsKind::Stack, s, 0, 0, 1},   // the top
        {DebugDsKind::Queue, q, 3, 0, 0},   // a position equal to the size
        {DebugDsKind::Queue, q, 2, 0, 1},
        {DebugDsKind::Grid, g, 2, 1, 1},
        {DebugDsKind::Grid, g, 3, 0, 0},
        {DebugDsKind::Grid, g, 0, 2, 0},
        {DebugDsKind::List, 9, 0, 0, 0},
        {7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Bytes request = SetRequest(c.kind, c.index, c.position, c.row, 99.0);
        DebugRequest payload(request.data() + 16, request.size() - 16);
        m_reply.Begin(17);
        Debug_SetDataStructureElement(payload, m_reply);
        Written w(m_reply.Finish());
        EXPECT_EQ(w.U32(), c.answer) << c.kind << " " << c.position << "," << c.row;
    }
    // Elements that no accepted request named must keep their values: 2.0 just below the stack's
    // top, and 1.0 in the last cell of the column where row 2 was refused.
    EXPECT_EQ(stack->Top()->real, 99.0);
    EXPECT_EQ(stack->FromTop(1)->real, 2.0);
    EXPECT_EQ(queue->FromHead(2)->real, 99.0);
    EXPECT_EQ(DataStructures_Get().gridPool.Get(g)->Cell(2, 1)->real, 99.0);
    EXPECT_EQ(DataStructures_Get().gridPool.Get(g)->Cell(0, 1)->real, 1.0);
}

TEST_F(DebugDsViewsTest, SettingAStringElementCopiesTheText)
{
    const int32_t list = List(2);
    Bytes request;
    auto put = [&](uint32_t word) {
        for (int i = 0; i < 4; ++i) request.push_back(uint8_t(word >> (8 * i)));
    };
    put(DebugDsKind::List);
    put(uint32_t(list));
    put(1);
    put(0);
    put(ValueKind::String);
    // The count includes the terminator, so the three letters of the text are sent as 4 bytes.
    put(4);
    for (char c : {'a', 'b', 'c', '\0'}) request.push_back(uint8_t(c));
    DebugRequest payload(request.data(), request.size());
    m_reply.Begin(17);
    Debug_SetDataStructureElement(payload, m_reply);
    Written w(m_reply.Finish());
    EXPECT_EQ(w.U32(), 1u);
    const ScriptValue* item = DataStructures_Get().listPool.Get(list)->GetItem(1);
    ASSERT_TRUE(item->Is(ValueKind::String));
    EXPECT_STREQ(ScriptValue_GetText(*item), "abc");
}

}  // namespace
