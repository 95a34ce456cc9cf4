// The record arena: records one after another on whole lines, reused once given back, regions
// taken as records need them and given back when empty (but for one), whatever the order.
#include "core/record_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace {

// The region size is also its alignment, so clearing the low 12 bits of a record's address gives
// the start of its region. 4096 bytes would hold 32 records of 128; the region's header takes the
// place of one, which leaves the 31 per region that the tests count with.
constexpr size_t kArenaRegionBytes = 4096;
constexpr size_t kArenaAskedBytes = 100;
constexpr size_t kArenaRecordBytes = 128;   // 100 rounded up to whole lines

// A region source over the C library that keeps count, and can be told to fail.
struct CountingRegions {
    // Regions mapped and not yet given back. Reset leaves this set alone, so a region still mapped
    // when a test ends would show in the next test's counts instead of being forgotten.
    static inline std::set<void*> live;
    // Counts calls that mapped a region and does not go down in Unmap, so it tells a region kept
    // from one given back and mapped again.
    static inline size_t mapped = 0;
    static inline bool failing = false;
    static void* Map(size_t bytes)
    {
        if (failing) return nullptr;
        // Alignment equal to the size is what the address masks in these tests rely on; it needs a
        // size that is a power of two.
        void* region = std::aligned_alloc(bytes, bytes);
        std::memset(region, 0, bytes);
        live.insert(region);
        ++mapped;
        return region;
    }
    static void Unmap(void* region, size_t)
    {
        // Erasing answers 1 only for an address in the set, so a region given back twice or one
        // from elsewhere is reported here.
        EXPECT_EQ(live.erase(region), 1u) << "a region given back that was not mapped";
        std::free(region);
    }
    static void Reset()
    {
        mapped = 0;
        failing = false;
    }
};

constexpr RecordRegionSource kCountingSource{CountingRegions::Map, CountingRegions::Unmap};

uintptr_t Address(const void* record) { return reinterpret_cast<uintptr_t>(record); }

// Each record in use holds its own tag over every byte; any overlap or stray write shows.
void Tag(void* record, unsigned char tag) { std::memset(record, tag, kArenaAskedBytes); }
// Looks at the 100 bytes asked for, the same ones Tag fills, and not at the 28 that rounding adds.
bool HoldsTag(const void* record, unsigned char tag)
{
    const auto* bytes = static_cast<const unsigned char*>(record);
    return std::all_of(bytes, bytes + kArenaAskedBytes, [tag](unsigned char b) { return b == tag; });
}

struct TakenRecord {
    void* record;
    // Tags are the record's number plus one, cut to a byte, so they repeat after 256 records: in
    // the cases of 377 records, numbers 0 and 256 both carry tag 1.
    unsigned char tag;
};

// Checks what holds at every step: records apart, on lines, in live regions, counts exact, and no
// more than one region without a record in use.
void ExpectSound(const RecordArena& arena, const std::vector<TakenRecord>& taken)
{
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(arena.RecordsInUse(), taken.size());
    ASSERT_EQ(arena.Regions(), CountingRegions::live.size());
    std::set<uintptr_t> regionsInUse;
    // Clearing the offset maps records of one region to one value, so the set's size is the number
    // of regions with a record in use.
    for (const TakenRecord& t : taken) regionsInUse.insert(Address(t.record) & ~(kArenaRegionBytes - 1));
    EXPECT_LE(arena.Regions(), regionsInUse.size() + 1) << "more than one region left empty";
    std::vector<uintptr_t> starts;
    for (const TakenRecord& t : taken) {
        const uintptr_t at = Address(t.record);
        EXPECT_EQ(at % RecordArena::kLineBytes, 0u);
        EXPECT_TRUE(CountingRegions::live.count(reinterpret_cast<void*>(at & ~(kArenaRegionBytes - 1))));
        // The last of the 31 records starts at offset 3968, and 3968 + 128 is exactly 4096, so the
        // bound must allow equality.
        EXPECT_LE((at & (kArenaRegionBytes - 1)) + kArenaRecordBytes, kArenaRegionBytes);
        EXPECT_TRUE(arena.HoldsRecordAt(t.record));
        EXPECT_TRUE(HoldsTag(t.record, t.tag)) << "record " << int(t.tag) << " was written over";
        starts.push_back(at);
    }
    std::sort(starts.begin(), starts.end());
    // Once the starts are sorted, comparing neighbours is enough: if no two neighbours overlap, no
    // other pair can.
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], kArenaRecordBytes);
}

enum class GiveOrder { AsTaken, Reversed, EveryOther, MiddleOut, Shuffled };

struct ArenaCase {
    const char* name;
    size_t records;
    GiveOrder order;
    size_t given;   // how many of the records are given back, in that order
};

// The counts sit around the 31 records of a region: 31 fill one, 32 need a second, and 31 * 12 + 5
// = 377 leave the thirteenth with only 5.
const ArenaCase kArenaCases[] = {
    {"one record", 1, GiveOrder::AsTaken, 1},
    {"one region exactly", 31, GiveOrder::AsTaken, 31},
    {"a region and one more", 32, GiveOrder::Reversed, 32},
    {"many regions in order", 31 * 12 + 5, GiveOrder::AsTaken, 31 * 12 + 5},
    {"many regions newest first", 31 * 12 + 5, GiveOrder::Reversed, 31 * 12 + 5},
    {"every other record", 31 * 6, GiveOrder::EveryOther, 31 * 6},
    {"from the middle outwards", 31 * 6 + 7, GiveOrder::MiddleOut, 31 * 6 + 7},
    {"shuffled, all", 31 * 9 + 3, GiveOrder::Shuffled, 31 * 9 + 3},
    {"shuffled, half", 31 * 9 + 3, GiveOrder::Shuffled, (31 * 9 + 3) / 2},
};

// Answers positions in the order the records were taken, each at most once, arranged as the case
// asks and then cut to the number to give back.
std::vector<size_t> GiveSequence(const ArenaCase& c)
{
    std::vector<size_t> order(c.records);
    for (size_t i = 0; i < c.records; ++i) order[i] = i;
    switch (c.order) {
    case GiveOrder::AsTaken: break;
    case GiveOrder::Reversed: std::reverse(order.begin(), order.end()); break;
    case GiveOrder::EveryOther:
        // Even positions go first and both halves stay ascending (0, 2, 4, ..., 1, 3, 5, ...), so
        // full regions are all half drained before one of them becomes empty.
        std::stable_partition(order.begin(), order.end(), [](size_t i) { return i % 2 == 0; });
        break;
    case GiveOrder::MiddleOut:
        // With 193 records the middle is 96 and the order runs 96, 95, 97, 94, 98 and so on. Equal
        // distances are settled by the lower position because std::sort does not keep ties in
        // order, and the distance is taken larger minus smaller because size_t would wrap below
        // zero.
        std::sort(order.begin(), order.end(), [&c](size_t a, size_t b) {
            const auto off = [&c](size_t i) { return i > c.records / 2 ? i - c.records / 2 : c.records / 2 - i; };
            return off(a) < off(b) || (off(a) == off(b) && a < b);
        });
        break;
    case GiveOrder::Shuffled: std::shuffle(order.begin(), order.end(), std::mt19937(1234)); break;
    }
    order.resize(c.given);
    return order;
}

TEST(RecordArena, RecordsStayApartOnLinesAndRegionsFollowTheRecordsInEveryOrder)
{
    for (const ArenaCase& c : kArenaCases) {
        SCOPED_TRACE(c.name);
        CountingRegions::Reset();
        {
            // The arena lives in a block of its own so that its destructor has run before the
            // check that no region is left mapped.
            RecordArena arena(kArenaAskedBytes, kArenaRegionBytes, kCountingSource);
            ASSERT_EQ(arena.RecordBytes(), kArenaRecordBytes);
            ASSERT_EQ(arena.RecordsPerRegion(), 31u);
            std::vector<TakenRecord> taken;
            for (size_t i = 0; i < c.records; ++i) {
                void* record = arena.Take();
                ASSERT_NE(record, nullptr);
                // Fresh records follow one another within their region: a walk in the order made
                // reads memory in order.
                if (i % arena.RecordsPerRegion() != 0) {
                    // The first record of each region is left out, since a new region may lie
                    // anywhere; that also keeps back() from being called while nothing has been
                    // taken.
                    EXPECT_EQ(Address(record), Address(taken.back().record) + kArenaRecordBytes) << "record " << i;
                }
                Tag(record, static_cast<unsigned char>(i + 1));
                taken.push_back({record, static_cast<unsigned char>(i + 1)});
            }
            ExpectSound(arena, taken);
            // Division rounded up: 31 records give 61 / 31 = 1 region, 32 give 62 / 31 = 2.
            ASSERT_EQ(arena.Regions(), (c.records + 30) / 31);

            // The sequence holds positions in the original order, so that list must stay as it is;
            // only this copy shrinks as records are given back.
            std::vector<TakenRecord> kept = taken;
            std::vector<void*> given;
            for (const size_t index : GiveSequence(c)) {
                void* record = taken[index].record;
                ASSERT_TRUE(arena.Give(record));
                given.push_back(record);
                kept.erase(std::find_if(kept.begin(), kept.end(), [record](const TakenRecord& t) { return t.record == record; }));
                ExpectSound(arena, kept);
            }
            if (kept.empty()) {
                EXPECT_EQ(arena.Regions(), 1u) << "an empty arena keeps one region";
            }

            // Taken again, the records given back are reused before any new region is mapped.
            const size_t mappedBefore = CountingRegions::mapped;
            const size_t regionsBefore = arena.Regions();
            // Free places in the regions still mapped, counting both records given back and lines
            // never used. In the half case, 282 records with 141 given back leave 10 * 31 - 141 =
            // 169 places if all ten regions remain.
            const size_t roomLeft = regionsBefore * arena.RecordsPerRegion() - kept.size();
            // Regions given back took their records with them; those kept hand every given one
            // out again before their fresh lines run out.
            size_t givenInKeptRegions = 0;
            // Works on the addresses alone, because the region behind a record given back may
            // already have been freed and must not be read.
            for (void* record : given)
                givenInKeptRegions += CountingRegions::live.count(reinterpret_cast<void*>(Address(record) & ~(kArenaRegionBytes - 1)));
            std::set<void*> again;
            for (size_t i = 0; i < roomLeft; ++i) {
                void* record = arena.Take();
                ASSERT_NE(record, nullptr);
                again.insert(record);
                Tag(record, 0xEE);
                kept.push_back({record, 0xEE});
            }
            EXPECT_EQ(CountingRegions::mapped, mappedBefore);
            EXPECT_EQ(arena.Regions(), regionsBefore);
            size_t reused = 0;
            for (void* record : given) reused += again.count(record);
            // The loop took every free place, so a record given back whose region is still mapped
            // must be among those handed out again.
            EXPECT_EQ(reused, givenInKeptRegions);
            ExpectSound(arena, kept);
        }
        EXPECT_TRUE(CountingRegions::live.empty()) << "the arena gives every region back when it ends";
    }
}

TEST(RecordArena, ARecordMadeAndEndedAtARegionsEdgeKeepsItsRegions)
{
    CountingRegions::Reset();
    {
        RecordArena arena(kArenaAskedBytes, kArenaRegionBytes, kCountingSource);
        std::vector<void*> full;
        // Fills the first region exactly, so each Take in the rounds below has to use a second
        // one.
        for (size_t i = 0; i < arena.RecordsPerRegion(); ++i) full.push_back(arena.Take());
        for (int round = 0; round < 50; ++round) {
            void* record = arena.Take();
            ASSERT_NE(record, nullptr);
            ASSERT_TRUE(arena.Give(record));
        }
        // One map for the full region and one for the region the rounds empty and refill. Giving
        // the empty region back each time would make it 1 + 50 = 51.
        EXPECT_EQ(CountingRegions::mapped, 2u) << "one empty region is kept, not mapped again each time";
        EXPECT_EQ(arena.Regions(), 2u);
        // The last record of a full region given back is the next one taken.
        ASSERT_TRUE(arena.Give(full[7]));
        // The second region is empty and has all its places free, yet the single gap in the fuller
        // region is used first.
        EXPECT_EQ(arena.Take(), full[7]);
    }
    EXPECT_TRUE(CountingRegions::live.empty());
}

TEST(RecordArena, OnlyTheStartsOfRecordsHandedOutAreHeld)
{
    CountingRegions::Reset();
    RecordArena arena(kArenaAskedBytes, kArenaRegionBytes, kCountingSource);
    char* first = static_cast<char*>(arena.Take());
    char* second = static_cast<char*>(arena.Take());
    ASSERT_EQ(second, first + kArenaRecordBytes);
    // The header lies at this address, ahead of the first record, so it is inside the region
    // without being a record.
    const uintptr_t regionStart = Address(first) & ~(kArenaRegionBytes - 1);
    int local = 0;
    const struct {
        const char* name;
        const void* address;
        bool held;
        bool inRegion;
    } cases[] = {
        {"first record", first, true, true},
        {"second record", second, true, true},
        {"inside a record", first + 8, false, true},
        {"the region's header", reinterpret_cast<const void*>(regionStart), false, true},
        {"a record not handed out yet", second + kArenaRecordBytes, false, true},
        {"the region's last byte", reinterpret_cast<const void*>(regionStart + kArenaRegionBytes - 1), false, true},
        {"just past the region", reinterpret_cast<const void*>(regionStart + kArenaRegionBytes), false, false},
        {"outside every region", &local, false, false},
        {"null", nullptr, false, false},
    };
    for (const auto& c : cases) {
        // The two questions differ for an address within a region that is not the start of a
        // record in use: InRegion says yes and HoldsRecordAt no.
        EXPECT_EQ(arena.HoldsRecordAt(c.address), c.held) << c.name;
        EXPECT_EQ(arena.InRegion(c.address), c.inRegion) << c.name;
    }
    // An address that is no record's start is refused with false, and the count below shows that
    // the two records in use are untouched.
    EXPECT_FALSE(arena.Give(first + 8));
    EXPECT_FALSE(arena.Give(&local));
    EXPECT_EQ(arena.RecordsInUse(), 2u);

    // A record given back is held no more, and giving it back again changes nothing.
    ASSERT_TRUE(arena.Give(second));
    EXPECT_FALSE(arena.HoldsRecordAt(second));
    EXPECT_TRUE(arena.InRegion(second));
    EXPECT_FALSE(arena.Give(second));
    EXPECT_EQ(arena.RecordsInUse(), 1u);
    // The place given back is preferred to the third one, which has not been used yet.
    EXPECT_EQ(arena.Take(), second);
    EXPECT_TRUE(arena.HoldsRecordAt(second));
}

TEST(RecordArena, ASourceWithoutMemoryGivesNoRecordAndCountsNone)
{
    CountingRegions::Reset();
    CountingRegions::failing = true;
    RecordArena arena(kArenaAskedBytes, kArenaRegionBytes, kCountingSource);
    EXPECT_EQ(arena.Take(), nullptr);
    EXPECT_EQ(arena.RecordsInUse(), 0u);
    EXPECT_EQ(arena.Regions(), 0u);
    CountingRegions::failing = false;
    // A failed Take leaves the arena usable: once the source has memory again, the next call maps
    // a region as if it were the first.
    EXPECT_NE(arena.Take(), nullptr);
    EXPECT_EQ(arena.Regions(), 1u);
}

}  // namespace
