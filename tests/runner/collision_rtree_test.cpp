// The R-tree of the collision index against a brute-force list of the same entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "runner/instances/collision_rtree.h"

namespace {

// Entries stand for instances by address only; the tree never reads through them.
struct Tokens {
    std::vector<char> bytes = std::vector<char>(20000);
    CInstance* operator[](size_t i) { return reinterpret_cast<CInstance*>(&bytes[i]); }
};

bool Collect(CInstance* instance, void* context)
{
    static_cast<std::multiset<CInstance*>*>(context)->insert(instance);
    return true;
}

bool Overlaps(const InstanceBox& a, const InstanceBox& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

InstanceBox RandomBox(std::mt19937& random)
{
    std::uniform_int_distribution<int32_t> position(-500, 1500);
    std::uniform_int_distribution<int32_t> size(0, 60);
    const int32_t x = position(random);
    const int32_t y = position(random);
    return {x, y, x + size(random), y + size(random)};
}

TEST(CollisionRTreeTest, RandomOperationsAgreeWithABruteForceSearch)
{
    std::mt19937 random(1234);
    Tokens tokens;
    RTree tree;
    struct Entry {
        InstanceBox box;
        CInstance* instance;
    };
    std::vector<Entry> entries;
    size_t nextToken = 0;
    int32_t searches = 0;
    std::uniform_int_distribution<int> operation(0, 9);
    for (int step = 0; step < 10000; ++step) {
        const int op = operation(random);
        if (op < 4 || entries.empty()) {
            const Entry entry{RandomBox(random), tokens[nextToken++]};
            tree.Insert(entry.box, entry.instance);
            entries.push_back(entry);
        } else if (op < 6) {
            const size_t victim = std::uniform_int_distribution<size_t>(0, entries.size() - 1)(random);
            ASSERT_TRUE(tree.Remove(entries[victim].box, entries[victim].instance)) << step;
            entries.erase(entries.begin() + std::ptrdiff_t(victim));
        } else if (op < 8) {
            const InstanceBox query = RandomBox(random);
            std::multiset<CInstance*> found;
            const int32_t count = tree.Search(query, Collect, &found);
            std::multiset<CInstance*> expected;
            for (const Entry& entry : entries) {
                if (Overlaps(query, entry.box))
                    expected.insert(entry.instance);
            }
            ASSERT_EQ(found, expected) << "box search at step " << step;
            ASSERT_EQ(count, int32_t(expected.size()));
            searches += expected.empty() ? 0 : 1;
        } else {
            std::uniform_int_distribution<int32_t> point(-600, 1600);
            const int32_t x1 = point(random), y1 = point(random), x2 = point(random), y2 = point(random);
            std::multiset<CInstance*> found;
            const int32_t count = tree.SearchSegment(x1, y1, x2, y2, Collect, &found);
            const SegmentProbe probe(x1, y1, x2, y2);
            std::multiset<CInstance*> expected;
            for (const Entry& entry : entries) {
                if (probe.Crosses(entry.box))
                    expected.insert(entry.instance);
            }
            ASSERT_EQ(found, expected) << "segment search at step " << step;
            ASSERT_EQ(count, int32_t(expected.size()));
        }
    }
    EXPECT_GT(searches, 100);   // the searches found something
    EXPECT_GE(tree.RootLevel(), 3);
    // Emptied again, the root is a single leaf.
    for (const Entry& entry : entries)
        ASSERT_TRUE(tree.Remove(entry.box, entry.instance));
    EXPECT_EQ(tree.RootLevel(), 0);
    std::multiset<CInstance*> found;
    EXPECT_EQ(tree.Search({-100000, -100000, 100000, 100000}, Collect, &found), 0);
}

TEST(CollisionRTreeTest, AnEntryFiledUnderAnotherBoxIsStillRemoved)
{
    Tokens tokens;
    RTree tree;
    for (size_t i = 0; i < 50; ++i)
        tree.Insert({int32_t(i) * 20, 0, int32_t(i) * 20 + 5, 5}, tokens[i]);
    // The box changed without the tree hearing of it: the entry is found by a whole-tree search.
    EXPECT_TRUE(tree.Remove({5000, 5000, 5010, 5010}, tokens[7]));
    EXPECT_FALSE(tree.Remove({140, 0, 145, 5}, tokens[7]));
    EXPECT_FALSE(tree.Remove({0, 0, 5, 5}, tokens[999]));
    std::multiset<CInstance*> found;
    tree.Search({0, 0, 2000, 5}, Collect, &found);
    EXPECT_EQ(found.size(), 49u);
    EXPECT_EQ(found.count(tokens[7]), 0u);
}

TEST(CollisionRTreeTest, ASearchStopsWhenTheVisitSaysSo)
{
    Tokens tokens;
    RTree tree;
    for (size_t i = 0; i < 30; ++i)
        tree.Insert({0, 0, 10, 10}, tokens[i]);
    int visits = 0;
    const int32_t count = tree.Search({5, 5, 5, 5}, [](CInstance*, void* context) { return ++*static_cast<int*>(context) < 4; },
                                      &visits);
    EXPECT_EQ(visits, 4);
    EXPECT_EQ(count, 4);
}

TEST(CollisionRTreeTest, SegmentsCrossRectanglesTheyPassThrough)
{
    const InstanceBox box{10, 10, 19, 19};   // covers x 10..20, y 10..20 when edges are pixels
    struct Case {
        int32_t x1, y1, x2, y2;
        bool crosses;
    };
    const Case cases[] = {
        {0, 0, 30, 30, true},      // the diagonal
        {30, 30, 0, 0, true},      // the same, given right to left
        {0, 15, 5, 15, false},     // ends before the box
        {0, 15, 10, 15, true},     // ends on the left edge
        {20, 15, 40, 15, false},   // starts one past the right edge
        {19, 15, 40, 15, true},
        {0, 0, 30, 5, false},      // passes above
        {0, 40, 30, 25, false},    // passes below
        {15, 0, 15, 40, true},     // vertical through it
        {15, 0, 15, 9, false},     // vertical, stopping above
        {25, 0, 25, 40, false},    // vertical beside it
        {0, 30, 30, 0, true},      // the other diagonal
        {0, 21, 9, 30, false},     // below-left, never reaching the columns
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentProbe(c.x1, c.y1, c.x2, c.y2).Crosses(box), c.crosses) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

}  // namespace
