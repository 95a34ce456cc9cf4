#include "core/record_arena.h"

#include <algorithm>
#include <new>

// At the start of each region, on lines of its own, followed by a bit for each record, set while
// the record is in use.
struct RecordArena::Region {
    void* freeList = nullptr;   // records given back, linked through their first words
    uintptr_t unused = 0;       // the first record never handed out, up to `end`
    uintptr_t end = 0;
    size_t inUse = 0;
    Region* nextOpen = nullptr;
    Region* previousOpen = nullptr;
    bool open = false;

    uint64_t* InUseBits() { return reinterpret_cast<uint64_t*>(this + 1); }
};

namespace {

size_t RoundUpToLine(size_t bytes) { return (bytes + RecordArena::kLineBytes - 1) & ~(RecordArena::kLineBytes - 1); }

// The processor fetches lines in aligned pairs: records of an even number of lines start on a pair,
// so that their first lines, those a walk reads, take as few pairs as they can.
size_t RoundUpToLinePair(size_t bytes)
{
    constexpr size_t kPairBytes = 2 * RecordArena::kLineBytes;
    return (bytes + kPairBytes - 1) & ~(kPairBytes - 1);
}

constexpr size_t kBitsPerWord = 64;

size_t InUseWords(size_t records) { return (records + kBitsPerWord - 1) / kBitsPerWord; }

}  // namespace

RecordArena::RecordArena(size_t recordBytes, size_t regionBytes, RecordRegionSource source)
    : m_recordBytes(RoundUpToLine(std::max<size_t>(recordBytes, sizeof(void*)))), m_regionBytes(regionBytes),
      m_source(source)
{
    // The header's bits are counted for as many records as would fit without it: a bound.
    const size_t headerBytes = sizeof(Region) + InUseWords(regionBytes / m_recordBytes) * sizeof(uint64_t);
    m_firstRecordOffset = RoundUpToLinePair(headerBytes);
    m_recordsPerRegion = regionBytes > m_firstRecordOffset ? (regionBytes - m_firstRecordOffset) / m_recordBytes : 0;
}

size_t RecordArena::IndexIn(const Region* region, const void* record) const
{
    return (reinterpret_cast<uintptr_t>(record) - reinterpret_cast<uintptr_t>(region) - m_firstRecordOffset) /
           m_recordBytes;
}

RecordArena::~RecordArena()
{
    for (const uintptr_t start : m_regions) m_source.unmap(reinterpret_cast<void*>(start), m_regionBytes);
}

RecordArena::Region* RecordArena::RegionOf(const void* address) const
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(address) & ~uintptr_t(m_regionBytes - 1);
    const auto found = std::lower_bound(m_regions.begin(), m_regions.end(), start);
    return found != m_regions.end() && *found == start ? reinterpret_cast<Region*>(start) : nullptr;
}

void RecordArena::LinkOpen(Region* region, bool first)
{
    region->open = true;
    region->previousOpen = nullptr;
    region->nextOpen = nullptr;
    if (first || !m_open) {
        region->nextOpen = m_open;
        if (m_open) m_open->previousOpen = region;
        m_open = region;
        return;
    }
    Region* last = m_open;
    while (last->nextOpen) last = last->nextOpen;
    last->nextOpen = region;
    region->previousOpen = last;
}

void RecordArena::UnlinkOpen(Region* region)
{
    if (region->previousOpen) region->previousOpen->nextOpen = region->nextOpen;
    else m_open = region->nextOpen;
    if (region->nextOpen) region->nextOpen->previousOpen = region->previousOpen;
    region->nextOpen = region->previousOpen = nullptr;
    region->open = false;
}

RecordArena::Region* RecordArena::OpenRegion()
{
    if (m_open) return m_open;
    if (m_recordsPerRegion == 0) return nullptr;
    void* memory = m_source.map(m_regionBytes);
    if (!memory) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(memory);
    m_regions.insert(std::lower_bound(m_regions.begin(), m_regions.end(), start), start);
    auto* region = new (memory) Region;
    std::fill_n(region->InUseBits(), InUseWords(m_recordsPerRegion), uint64_t(0));
    region->unused = start + m_firstRecordOffset;
    region->end = region->unused + m_recordsPerRegion * m_recordBytes;
    LinkOpen(region, true);
    ++m_emptyRegions;
    return region;
}

void RecordArena::Release(Region* region)
{
    UnlinkOpen(region);
    const uintptr_t start = reinterpret_cast<uintptr_t>(region);
    m_regions.erase(std::lower_bound(m_regions.begin(), m_regions.end(), start));
    region->~Region();
    m_source.unmap(region, m_regionBytes);
}

void* RecordArena::Take()
{
    Region* region = OpenRegion();
    if (!region) return nullptr;
    void* record;
    if (region->freeList) {
        record = region->freeList;
        region->freeList = *static_cast<void**>(record);
    } else {
        record = reinterpret_cast<void*>(region->unused);
        region->unused += m_recordBytes;
    }
    const size_t index = IndexIn(region, record);
    region->InUseBits()[index / kBitsPerWord] |= uint64_t(1) << (index % kBitsPerWord);
    if (region->inUse++ == 0) --m_emptyRegions;
    ++m_recordsInUse;
    if (!region->freeList && region->unused == region->end) UnlinkOpen(region);
    return record;
}

bool RecordArena::Give(void* record)
{
    Region* region = RegionOf(record);
    if (!region || !HoldsRecordIn(region, record)) return false;
    const size_t index = IndexIn(region, record);
    region->InUseBits()[index / kBitsPerWord] &= ~(uint64_t(1) << (index % kBitsPerWord));
    *static_cast<void**>(record) = region->freeList;
    region->freeList = record;
    --m_recordsInUse;
    // The region goes ahead of the others: the record given back last, its lines likely still in
    // the cache, is the next one handed out, and gaps are filled before fresh lines are touched.
    if (region != m_open) {
        if (region->open) UnlinkOpen(region);
        LinkOpen(region, true);
    }
    if (--region->inUse > 0) return true;
    if (m_emptyRegions > 0) {
        Release(region);
        return true;
    }
    ++m_emptyRegions;
    // The empty region is the last one taken from, after those partly used.
    UnlinkOpen(region);
    LinkOpen(region, false);
    return true;
}

bool RecordArena::HoldsRecordAt(const void* address) const
{
    Region* region = RegionOf(address);
    return region && HoldsRecordIn(region, address);
}

bool RecordArena::HoldsRecordIn(Region* region, const void* address) const
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    const uintptr_t first = reinterpret_cast<uintptr_t>(region) + m_firstRecordOffset;
    if (at < first || at >= region->unused || (at - first) % m_recordBytes != 0) return false;
    const size_t index = IndexIn(region, address);
    return (region->InUseBits()[index / kBitsPerWord] >> (index % kBitsPerWord)) & 1;
}
