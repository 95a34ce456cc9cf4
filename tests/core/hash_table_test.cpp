/*
 * Checks the hash from integer keys to value pointers: the order of a walk, lookup among equal
 * keys and shared buckets, and what removal does to the value. The tests pick keys that fall in
 * one bucket, the key modulo the bucket count, and compare whole walks as (key, tag) pairs. The
 * mode passed on removal decides whether the value is destroyed, which a shared counter of
 * destructor calls shows.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/hash_table.h"
#include "core/memory_manager.h"

namespace {

struct Counted {
    // Shared by all values in the program, so a test that reads it sets it to 0 first.
    static inline int destroyed = 0;
    int tag;
    explicit Counted(int t) : tag(t) {}
    ~Counted() { ++destroyed; }
};

// (key, tag) pairs in the order a walk visits them.
std::vector<std::pair<int32_t, int>> Walk(const Hash<Counted>& hash)
{
    std::vector<std::pair<int32_t, int>> seen;
    HashIterator<Counted> it = hash.GetIterator();
    for (Counted* value = it.Current(); value; value = it.Next())
        seen.emplace_back(it.CurrentKey(), value->tag);
    // Once the walk has run out, the iterator stands on no bucket.
    EXPECT_EQ(it.BucketIndex(), -1);
    return seen;
}

TEST(HashTable, AWalkOverAnEmptyHashEndsAtOnce)
{
    Hash<Counted> hash(512);
    HashIterator<Counted> it = hash.GetIterator();
    EXPECT_EQ(it.BucketIndex(), -1);
    EXPECT_EQ(it.Current(), nullptr);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.SeekBucket(), nullptr);
}

TEST(HashTable, WalkGoesBucketByBucketAndEachBucketInInsertionOrder)
{
    Counted a(1), b(2), c(3), d(4), e(5);
    Hash<Counted> hash(512);
    hash.Insert(529, &a);   // bucket 17
    hash.Insert(3, &b);     // bucket 3
    hash.Insert(17, &c);    // bucket 17, after 529
    hash.Insert(511, &d);   // the last bucket
    hash.Insert(3, &e);     // a second node of key 3
    EXPECT_EQ(hash.Count(), 5);
    const std::vector<std::pair<int32_t, int>> expected = {{3, 2}, {3, 5}, {529, 1}, {17, 3}, {511, 4}};
    EXPECT_EQ(Walk(hash), expected);

    EXPECT_EQ(hash.Find(17), &c);
    EXPECT_EQ(hash.Find(529), &a);
    EXPECT_EQ(hash.Find(3), &b) << "the first node of a key wins";
    // 1041 is 2 * 512 + 17, so the search enters a filled bucket and must compare keys to find
    // nothing.
    EXPECT_EQ(hash.Find(1041), nullptr) << "same bucket as 17, no such key";
}

TEST(HashTable, DeleteUnlinksTheFirstNodeOfTheKeyAndDisposesByMode)
{
    Counted::destroyed = 0;
    Hash<Counted> hash(8);
    Counted kept(1);
    // Keys 1, 9, 17 and 25 all fall in bucket 1 of 8, so each removal unlinks from the same chain.
    hash.Insert(1, &kept);
    hash.Insert(9, new Counted(2));
    // This value is built in a block from MemAlloc, so it needs its destructor run and the block
    // freed, not a plain delete.
    void* block = MemAlloc(sizeof(Counted));
    hash.Insert(17, new (block) Counted(3));
    hash.Insert(25, new Counted(4));

    EXPECT_TRUE(hash.Delete(1));                       // value left alone
    EXPECT_TRUE(hash.Delete(9, HashDispose::Delete));
    EXPECT_TRUE(hash.Delete(17, HashDispose::DestructThenFree));
    EXPECT_FALSE(hash.Delete(9));
    // Tags 2 and 3; kept lives on the stack and was removed without being destroyed.
    EXPECT_EQ(Counted::destroyed, 2);
    EXPECT_EQ(hash.Count(), 1);
    const std::vector<std::pair<int32_t, int>> expected = {{25, 4}};
    EXPECT_EQ(Walk(hash), expected);

    hash.Clear(HashDispose::Delete);
    EXPECT_EQ(Counted::destroyed, 3);
    EXPECT_EQ(hash.Count(), 0);
    EXPECT_TRUE(Walk(hash).empty());
    EXPECT_EQ(kept.tag, 1);
}

TEST(HashTable, DeleteEntryTakesTheNodeHoldingTheValueWhereverItStandsAmongItsKey)
{
    // Three nodes of key 5 (and one of 13 in the same bucket); each row removes one of them.
    struct Case {
        int removed;   // index into values
        std::vector<std::pair<int32_t, int>> left;
        int firstOfFive;
    };
    const std::vector<Case> cases = {
        {0, {{5, 2}, {13, 9}, {5, 3}}, 2},
        {1, {{5, 1}, {13, 9}, {5, 3}}, 1},
        {2, {{5, 1}, {5, 2}, {13, 9}}, 1},
    };
    for (const Case& c : cases) {
        // The stack values of the row before were destroyed when it ended, which raised the
        // counter.
        Counted::destroyed = 0;
        Counted values[3] = {Counted(1), Counted(2), Counted(3)};
        Counted other(9);
        Hash<Counted> hash(8);
        hash.Insert(5, &values[0]);
        hash.Insert(5, &values[1]);
        hash.Insert(13, &other);
        hash.Insert(5, &values[2]);
        EXPECT_TRUE(hash.DeleteEntry(5, &values[c.removed])) << c.removed;
        EXPECT_FALSE(hash.DeleteEntry(5, &values[c.removed])) << "already gone";
        // Key 13 shares bucket 5 with key 5, so other is in the chain searched, but the key must
        // match as well.
        EXPECT_FALSE(hash.DeleteEntry(5, &other)) << "filed under another key";
        EXPECT_EQ(Walk(hash), c.left) << c.removed;
        EXPECT_EQ(hash.Count(), 3);
        EXPECT_EQ(hash.Find(5)->tag, c.firstOfFive);
        EXPECT_EQ(Counted::destroyed, 0) << "the value is left alone";
        // The values are on the stack, so the nodes go and the values stay.
        hash.Clear(HashDispose::None);
    }
}

}  // namespace
