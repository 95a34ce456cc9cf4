// A pool's chains: what a cache gives back whole is taken back whole, in the order the pool's own
// Alloc would have handed the blocks out, whatever was put on and taken off the list's head
// between, and however many chains were given back.
#include "core/memory_pool.h"

#include <gtest/gtest.h>

#include "core/memory_free_block.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kChainPoolBlock = 64;
constexpr uint32_t kChainPoolPageBytes = 524356;
constexpr uint32_t kChainPoolBlocksPerPage = 8191;

std::vector<void*>& ChainPoolPages()
{
    static std::vector<void*> pages;
    return pages;
}

void* ChainPoolPage(size_t bytes)
{
    void* page = std::malloc(bytes);
    ChainPoolPages().push_back(page);
    return page;
}

// A pool whose pages are freed with it.
struct ChainPool {
    MemoryPool pool{kChainPoolBlock, kChainPoolPageBytes, kChainPoolBlocksPerPage};
    ~ChainPool()
    {
        for (void* page : ChainPoolPages()) std::free(page);
        ChainPoolPages().clear();
    }
};

// Releases blocks in use into a chain in their order, as a cache's stack holds them.
void LinkChain(const std::vector<void*>& blocks)
{
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_TRUE(FreeBlock::TakeBack(blocks[i], kChainPoolBlock));
        FreeBlock::SetNext(blocks[i], i + 1 < blocks.size() ? blocks[i + 1] : nullptr);
    }
}

// The blocks of a chain taken from the pool, checking that it ends at `last` after `taken` blocks.
std::vector<void*> ChainBlocks(void* first, void* last, uint32_t taken)
{
    std::vector<void*> blocks;
    for (void* block = first; block != nullptr; block = FreeBlock::Next(block)) blocks.push_back(block);
    EXPECT_EQ(blocks.size(), taken);
    EXPECT_EQ(blocks.empty() ? nullptr : blocks.back(), last);
    return blocks;
}

struct ChainCase {
    const char* what;
    std::vector<uint32_t> chainsGiven;   // given back in this order, each of fresh blocks
    uint32_t freedOnTop;                 // then this many blocks in use put back by Free
    uint32_t allocatedOff;               // then this many taken off the head by Alloc
    uint32_t most;
    uint32_t wholeChainMost;
    std::vector<uint32_t> takesExpected; // what each TakeChain answers, newest chain first
};

TEST(MemoryPoolChains, ChainsGivenBackWholeAreTakenWholeInTheOrderAllocWouldHandThemOut)
{
    const ChainCase cases[] = {
        {"one chain of a trim's length, more than a batch", {448}, 0, 0, 64, 448, {448}},
        {"two chains: the newer first, each whole", {448, 300}, 0, 0, 64, 448, {300, 448}},
        {"a chain longer than the whole-chain bound gives a batch, then the rest whole", {500}, 0, 0, 64, 448, {64, 436}},
        {"blocks freed onto the head join the newest chain", {200}, 5, 0, 64, 448, {205}},
        {"blocks taken off the head leave the rest of the chain whole", {200}, 0, 50, 64, 448, {150}},
        {"a chain taken to its last block by Alloc gives way to the one before", {100, 30}, 0, 30, 64, 448, {100}},
        {"more chains than the record holds: the newest each whole, the oldest in order after",
         std::vector<uint32_t>(1030, 3), 0, 0, 64, 448, std::vector<uint32_t>(1024, 3)},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        ChainPool owner;
        MemoryPool& pool = owner.pool;
        // Every chain is made of blocks taken one by one, all before the first is given back, and
        // given back in scattered order.
        std::vector<std::vector<void*>> chains;
        for (uint32_t count : c.chainsGiven) {
            std::vector<void*>& chain = chains.emplace_back();
            for (uint32_t i = 0; i < count; ++i) chain.push_back(pool.Alloc(kChainPoolBlock, false, ChainPoolPage));
            for (size_t i = 0; i + 1 < chain.size(); i += 2) std::swap(chain[i], chain[i + 1]);
        }
        std::vector<void*> freed;
        for (uint32_t i = 0; i < c.freedOnTop; ++i) freed.push_back(pool.Alloc(kChainPoolBlock, false, ChainPoolPage));
        std::vector<void*> expected;   // the order Alloc would hand the free blocks out
        for (const std::vector<void*>& chain : chains) {
            const auto count = static_cast<uint32_t>(chain.size());
            LinkChain(chain);
            pool.GiveBackChain(chain.front(), chain.back(), count);
            expected.insert(expected.begin(), chain.begin(), chain.end());
        }
        // Free puts blocks in use on the head, the last freed first.
        for (void* block : freed) pool.Free(block);
        expected.insert(expected.begin(), freed.rbegin(), freed.rend());
        for (uint32_t i = 0; i < c.allocatedOff; ++i) {
            ASSERT_EQ(pool.Alloc(kChainPoolBlock, false, ChainPoolPage), expected.front()) << i;
            expected.erase(expected.begin());
        }

        const MemoryPoolStats before = pool.Stats();
        size_t next = 0;
        uint32_t takenInAll = 0;
        for (size_t t = 0; t < c.takesExpected.size(); ++t) {
            SCOPED_TRACE(t);
            void* last = nullptr;
            uint32_t taken = 0;
            void* first = pool.TakeChain(c.most, c.wholeChainMost, ChainPoolPage, last, taken);
            ASSERT_EQ(taken, c.takesExpected[t]);
            const std::vector<void*> blocks = ChainBlocks(first, last, taken);
            for (void* block : blocks) {
                ASSERT_LT(next, expected.size());
                ASSERT_EQ(block, expected[next]) << next;
                ++next;
            }
            takenInAll += taken;
        }
        EXPECT_EQ(pool.Stats().used, before.used + takenInAll);
        EXPECT_EQ(pool.Stats().free, before.free - takenInAll);
        EXPECT_EQ(pool.Stats().pages, before.pages);
        // What is left of the list still comes out in order.
        for (; next < expected.size() && next < takenInAll + 40; ++next)
            ASSERT_EQ(pool.Alloc(kChainPoolBlock, false, ChainPoolPage), expected[next]) << next;
    }
}

}  // namespace
