// The collector's object table hands out entries exactly as a walk over the entries from the hint
// would: checked against such a walk through fills, growth, removals at word edges, wrapping, and
// long runs of taken entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/core_pass.h"
#include "core/gc_object_table.h"

namespace {

// The table as entries and a hint, searched one entry at a time.
struct WalkedTable {
    std::vector<bool> taken;
    int32_t hint = 0;
    int32_t count = 0;

    int32_t Add()
    {
        if (count >= static_cast<int32_t>(taken.size()))
            taken.resize(taken.empty() ? 128 : taken.size() * 3 / 2, false);
        const int32_t capacity = static_cast<int32_t>(taken.size());
        int32_t index = hint < capacity ? hint : 0;
        while (taken[static_cast<size_t>(index)]) index = index + 1 < capacity ? index + 1 : 0;
        taken[static_cast<size_t>(index)] = true;
        ++count;
        hint = index;
        return index;
    }
    void Remove(int32_t index)
    {
        taken[static_cast<size_t>(index)] = false;
        --count;
        hint = index;
    }
};

// Stand-ins for registered objects: the table only keeps and compares their addresses.
class GCObjectTableTest : public ::testing::Test {
protected:
    void SetUp() override { CorePass_Begin(); }
    // A fresh table again: no stand-in may reach a collection.
    void TearDown() override { CorePass_Begin(); }

    QMObjectBase* StandIn(size_t n) { return reinterpret_cast<QMObjectBase*>(&marks[n % marks.size()]); }

    // Adds to both; the indexes must agree.
    void Add(size_t n)
    {
        const int32_t expected = walked.Add();
        const int32_t index = GCObjectTable::Add(StandIn(n));
        ASSERT_EQ(index, expected) << "add " << n;
        held.resize(std::max(held.size(), static_cast<size_t>(index) + 1), nullptr);
        held[static_cast<size_t>(index)] = StandIn(n);
    }
    void Remove(int32_t index)
    {
        ASSERT_TRUE(GCObjectTable::RemoveEntry(index, held[static_cast<size_t>(index)])) << index;
        held[static_cast<size_t>(index)] = nullptr;
        walked.Remove(index);
        EXPECT_EQ(GCObjectTable::Hint(), index);
    }
    void ExpectSame()
    {
        ASSERT_EQ(GCObjectTable::Capacity(), static_cast<int32_t>(walked.taken.size()));
        EXPECT_EQ(GCObjectTable::Count(), walked.count);
        for (int32_t i = 0; i < GCObjectTable::Capacity(); ++i)
            ASSERT_EQ(GCObjectTable::At(i) != nullptr, walked.taken[static_cast<size_t>(i)]) << "entry " << i;
    }

    std::vector<char> marks = std::vector<char>(4096);
    std::vector<QMObjectBase*> held;
    WalkedTable walked;
    size_t next = 0;
};

TEST_F(GCObjectTableTest, FreedEntriesAreFoundFromTheHintAsAWalkFindsThem)
{
    struct Case {
        const char* what;
        int32_t fill;                   // entries added first (the table grows by half past 128)
        std::vector<int32_t> removed;   // then freed, in this order
        int32_t added;                  // then added
    };
    const Case cases[] = {
        {"the freed entry is taken again at once", 100, {40}, 3},
        {"the next free entry in the same word", 128, {70, 75}, 2},
        {"past whole words of taken entries", 420, {3, 399}, 3},
        {"the first and last of a word", 300, {192, 191, 128, 127, 64, 63}, 6},
        {"wrapping from the last entry to the first", 288, {287, 0, 5}, 4},
        {"wrapping into the hint's own word below the hint", 192, {129, 140}, 2},
        {"a run that fills the table, wraps and grows it", 300, {10, 20, 30}, 140},
        {"a freed entry past the fill after a grow", 129, {128, 5}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CorePass_Begin();
        walked = WalkedTable{};
        held.clear();
        for (int32_t i = 0; i < c.fill; ++i) Add(next++);
        for (int32_t index : c.removed) Remove(index);
        for (int32_t i = 0; i < c.added; ++i) Add(next++);
        ExpectSame();
    }
}

// Many rounds of a crowded room: the oldest go and new ones come, with short-lived objects taken
// and given back between them.
TEST_F(GCObjectTableTest, ARoomsWorthOfComingsAndGoingsAgreesWithTheWalk)
{
    std::mt19937 random(7);
    std::vector<int32_t> lived;
    for (int32_t i = 0; i < 3000; ++i) {
        Add(next++);
        lived.push_back(walked.hint);
    }
    for (int round = 0; round < 60; ++round) {
        for (int i = 0; i < 40 && !lived.empty(); ++i) {
            const size_t pick = random() % 4 == 0 ? random() % lived.size() : 0;
            Remove(lived[pick]);
            lived.erase(lived.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        for (int i = 0; i < 45; ++i) {
            Add(next++);
            const int32_t shortLived = walked.hint;
            if (random() % 3 == 0) Remove(shortLived);
            else lived.push_back(shortLived);
        }
        if (HasFatalFailure()) return;
    }
    ExpectSame();
}

}  // namespace
