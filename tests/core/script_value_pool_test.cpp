// The slot cells' pool: the order cells come out in (last given back first; a new block's cells from
// its last one down, before any cell free when it was added), the fill byte of cells not handed
// out, and, in sanitizer builds, the poisoning of every cell the pool holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/script_value_pool.h"

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The pool as a plain stack of cells, filled a whole block at a time: the order it must keep.
class StackModel {
public:
    // A block whose cells start at `first`: its cells go on top, the last one topmost.
    void AddBlock(ScriptValue* first)
    {
        for (int32_t i = 0; i < kScriptValuePoolCellsPerBlock; ++i) free.push_back(first + i);
    }
    ScriptValue* Take()
    {
        ScriptValue* cell = free.back();
        free.pop_back();
        return cell;
    }
    void Give(ScriptValue* cell) { free.push_back(cell); }
    size_t FreeCount() const { return free.size(); }

private:
    std::vector<ScriptValue*> free;
};

#if defined(GS_SANITIZE)
constexpr bool kPoisons = true;
#else
constexpr bool kPoisons = false;
#endif

bool IsPoisoned(const ScriptValue* cell)
{
#if defined(GS_SANITIZE)
    return __asan_region_is_poisoned(const_cast<ScriptValue*>(cell), sizeof(ScriptValue)) != nullptr;
#else
    (void)cell;
    return false;
#endif
}

// The bytes of a cell the pool holds, read past its poisoning.
std::vector<uint8_t> FreeCellBytes(ScriptValue* cell)
{
    std::vector<uint8_t> bytes(sizeof(ScriptValue));
#if defined(GS_SANITIZE)
    ASAN_UNPOISON_MEMORY_REGION(cell, sizeof(ScriptValue));
#endif
    std::memcpy(bytes.data(), static_cast<const void*>(cell), bytes.size());
#if defined(GS_SANITIZE)
    ASAN_POISON_MEMORY_REGION(cell, sizeof(ScriptValue));
#endif
    return bytes;
}

// Takes, gives back and adds blocks at random and checks every cell against the stack model: the
// new block's cells come out in the order a block threaded whole onto the free list gives, also
// when a block is added while cells of the last one were never carved and others wait given back.
TEST(ScriptValuePool, CellsComeOutInTheOrderOfABlockThreadedWhole)
{
    ScriptValuePool pool;
    StackModel model;
    std::vector<ScriptValue*> held;
    std::mt19937 random(7);

    auto take = [&] {
        const int32_t blocks = pool.BlockCount();
        ScriptValue* cell = pool.Take(ValueKind::Real);
        if (pool.BlockCount() != blocks) model.AddBlock(cell - (kScriptValuePoolCellsPerBlock - 1));
        ASSERT_EQ(cell, model.Take()) << "take " << held.size();
        EXPECT_FALSE(IsPoisoned(cell));
        held.push_back(cell);
    };
    for (int32_t step = 1; step <= 3000; ++step) {
        const uint32_t roll = random() % 100;
        if (step % 700 == 0) {   // over cells given back, cells never carved and older ones
            pool.AddBlock();
            ScriptValue* cell = pool.Take(ValueKind::Real);
            model.AddBlock(cell - (kScriptValuePoolCellsPerBlock - 1));
            ASSERT_EQ(cell, model.Take());
            held.push_back(cell);
        } else if (roll < 55 || held.empty()) {
            ASSERT_NO_FATAL_FAILURE(take());
        } else {
            const size_t at = random() % held.size();
            ScriptValue* cell = held[at];
            held.erase(held.begin() + std::ptrdiff_t(at));
            pool.Give(cell);
            model.Give(cell);
            EXPECT_EQ(IsPoisoned(cell), kPoisons);
        }
        ASSERT_EQ(size_t(pool.FreeCount()), model.FreeCount());
        ASSERT_EQ(size_t(pool.UsedCount()), held.size());
    }
    ASSERT_EQ(pool.BlockCount(), 5);
    // Every free cell, down to those of the first block, comes out in the model's order.
    while (model.FreeCount() > 0) ASSERT_NO_FATAL_FAILURE(take());
    EXPECT_EQ(pool.FreeCount(), 0);
    const int32_t blocks = pool.BlockCount();
    ASSERT_NO_FATAL_FAILURE(take());
    EXPECT_EQ(pool.BlockCount(), blocks + 1);
}

TEST(ScriptValuePool, CellsNotHandedOutArePoisonedAndReadAsTheFillOnceTheirPageIsReached)
{
    ScriptValuePool pool;
    ScriptValue* last = pool.Take(ValueKind::Unset);
    ScriptValue* first = last - (kScriptValuePoolCellsPerBlock - 1);
    ScriptValue* below = last - 1;
    EXPECT_EQ(IsPoisoned(below), kPoisons);
    EXPECT_EQ(IsPoisoned(first), kPoisons);
    EXPECT_EQ(FreeCellBytes(below), std::vector<uint8_t>(sizeof(ScriptValue), 0x78)) << "a neighbour of a cell handed out";

    // The cells handed out over several pages: the next one down on the same page reads as the
    // fill each time.
    std::vector<ScriptValue*> taken = {last};
    int32_t neighboursRead = 0;
    for (int32_t i = 0; i < 700; ++i) {
        taken.push_back(pool.Take(ValueKind::Unset));
        ASSERT_EQ(taken.back(), last - taken.size() + 1);
        EXPECT_EQ(IsPoisoned(taken.back() - 1), kPoisons);
        if (reinterpret_cast<uintptr_t>(taken.back()) % 4096 == 0) continue;
        ASSERT_EQ(FreeCellBytes(taken.back() - 1), std::vector<uint8_t>(sizeof(ScriptValue), 0x78)) << i;
        ++neighboursRead;
    }
    EXPECT_GE(neighboursRead, 697);
    // A cell given back keeps its bytes but its first word, and is poisoned until taken again.
    taken[5]->i64 = 0x1122334455667788;
    taken[5]->flags = 0xAABBCCDD;
    pool.Give(taken[5]);
    EXPECT_EQ(IsPoisoned(taken[5]), kPoisons);
    const std::vector<uint8_t> given = FreeCellBytes(taken[5]);
    EXPECT_EQ(std::vector<uint8_t>(given.begin() + 8, given.begin() + 12), (std::vector<uint8_t>{0xDD, 0xCC, 0xBB, 0xAA}));
    ScriptValue* again = pool.Take(ValueKind::Real);
    ASSERT_EQ(again, taken[5]);
    EXPECT_FALSE(IsPoisoned(again));
    EXPECT_EQ(again->i64, 0);
    EXPECT_EQ(again->flags, 0u);
    EXPECT_EQ(again->kindWord, ValueKind::Real);

    // A block added now leaves the older cells free, poisoned and filled but for their link, until
    // its own are taken.
    pool.Give(taken[9]);
    pool.AddBlock();
    EXPECT_EQ(IsPoisoned(first), kPoisons);
    const std::vector<uint8_t> linked = FreeCellBytes(first);   // its first word links the next free cell
    EXPECT_EQ(std::vector<uint8_t>(linked.begin() + 8, linked.end()), std::vector<uint8_t>(8, 0x78));
    EXPECT_EQ(IsPoisoned(taken[9]), kPoisons);
    for (int32_t i = 0; i < kScriptValuePoolCellsPerBlock; ++i) pool.Take(ValueKind::Unset);
    EXPECT_EQ(pool.Take(ValueKind::Unset), taken[9]) << "then the cell given back";
    EXPECT_EQ(pool.Take(ValueKind::Unset), taken.back() - 1) << "then the older block's, downwards";
    EXPECT_EQ(pool.BlockCount(), 2);
}

}  // namespace
