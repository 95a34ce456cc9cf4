/*
 * Plays the same random adds and removals into a HeapBlockTable and a std::map, then checks that
 * both give the same answers. The map's key order supplies the expected result for exact lookups
 * and for "last header at or below" questions. Each case has its own table, so the moment its
 * ordered view is first asked for can differ between cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "core/memory_heap_blocks.h"

namespace {

// Every question the table answers, asked of a reference map too.
void ExpectSameAnswers(HeapBlockTable& table, const std::map<uintptr_t, uint32_t>& reference,
                       const std::vector<uintptr_t>& probes, bool askOrdered)
{
    ASSERT_EQ(table.Count(), reference.size());
    for (uintptr_t probe : probes) {
        uint32_t size = 0;
        const auto exact = reference.find(probe);
        ASSERT_EQ(table.Find(probe, size), exact != reference.end()) << std::hex << probe;
        if (exact != reference.end()) {
            ASSERT_EQ(size, exact->second) << std::hex << probe;
        }
        // An ordered question here would bring the ordered view into being too early for the cases
        // that want it made after the changes.
        if (!askOrdered) continue;
        HeapBlockTable::Holder holder;
        // upper_bound finds the first header above the probe, so the one before it is the answer.
        // With headers 0x10000 and 0x10020, probe 0x10010 gives 0x10000.
        const auto after = reference.upper_bound(probe);
        const bool below = after != reference.begin();
        ASSERT_EQ(table.LastAtOrBelow(probe, holder), below) << std::hex << probe;
        if (below) {
            EXPECT_EQ(holder.header, std::prev(after)->first) << std::hex << probe;
            EXPECT_EQ(holder.size, std::prev(after)->second) << std::hex << probe;
        }
    }
}

// Headers that crowd into few home slots (close, 16-byte aligned addresses) make long probe runs
// that wrap around the table's end, so removal has to close gaps across them.
TEST(HeapBlockTable, AgreesWithAnOrderedMapThroughAddsRemovalsAndGrowth)
{
    struct Case {
        const char* why;
        uintptr_t base;
        uintptr_t spread;     // headers are base + 16 * (0 .. spread-1)
        bool orderedFromStart;
    } cases[] = {
        {"crowded addresses, ordered view made after the changes", 0x10000, 600, false},
        {"crowded addresses, ordered view made at once and kept", 0x10000, 600, true},
        {"scattered addresses", 0x7f0000000000, 1u << 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::mt19937_64 random(42);
        HeapBlockTable table;
        std::map<uintptr_t, uint32_t> reference;
        std::vector<uintptr_t> probes;
        if (c.orderedFromStart) {
            HeapBlockTable::Holder holder;
            EXPECT_FALSE(table.LastAtOrBelow(c.base, holder)) << "nothing recorded yet";
        }
        for (int round = 0; round < 4000; ++round) {
            const uintptr_t header = c.base + 16 * (random() % c.spread);
            probes.push_back(header);
            // A header drawn twice is removed the second time. 4000 draws from 600 slots therefore
            // mix adds and removals, while the scattered case mostly adds and so grows.
            if (reference.count(header)) {
                table.Remove(header);
                reference.erase(header);
            } else {
                const uint32_t size = uint32_t(129 + random() % 5000);
                table.Add(header, size);
                reference.emplace(header, size);
            }
            if (round % 500 == 499) ExpectSameAnswers(table, reference, probes, c.orderedFromStart);
        }
        // Addresses between and around the recorded ones, then everything removed again.
        for (uintptr_t p : std::vector<uintptr_t>(probes)) probes.push_back(p + 8);
        // No recorded header lies at or below these two probes, so the ordered question must
        // answer false.
        probes.push_back(c.base - 16);
        probes.push_back(0);
        ExpectSameAnswers(table, reference, probes, true);
        // Walks a copy, because erasing from the map being walked would invalidate the loop's
        // iterator.
        for (auto [header, size] : std::map<uintptr_t, uint32_t>(reference)) {
            table.Remove(header);
            reference.erase(header);
        }
        table.Remove(c.base);   // not recorded: nothing happens
        ExpectSameAnswers(table, reference, probes, true);
    }
}

}  // namespace
