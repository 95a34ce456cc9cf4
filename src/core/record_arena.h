#pragma once
// Records of one size that are made by the thousand and walked in the order they were made
// (instances): taken from regions of their own, one after another within a region, each record
// starting on a cache line so that the lines a walk reads of it never straddle two. The regions
// are huge-page regions of the platform unless the arena is given another source. The record given
// back last is the next one handed out, unless its region was left empty by it and another region
// has records to give. A region left empty goes back to the source, except
// one kept empty for the records that follow (so that one record made and ended over and over at a
// region's edge does not map and unmap a region each time). Not locked: its owner locks.
#include <cstddef>
#include <cstdint>
#include <vector>

struct RecordRegionSource {
    // A zero-filled region of `bytes`, aligned to `bytes`; null when there is no memory.
    void* (*map)(size_t bytes);
    void (*unmap)(void* region, size_t bytes);
};

class RecordArena {
public:
    static constexpr size_t kLineBytes = 64;

    // Records of `recordBytes` (rounded up to whole lines) from regions of `regionBytes`, a power
    // of two large enough for the region's header and one record.
    RecordArena(size_t recordBytes, size_t regionBytes, RecordRegionSource source);
    // Gives every region back, records in use or not.
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // A record, not cleared (a record given back keeps what was written in it, but for its first
    // word); null when the source has no region to give.
    void* Take();
    // A record of Take back to its region. Anything else (a record given back already included)
    // is ignored and answers false.
    bool Give(void* record);
    // True for the start of a record of this arena in use, false for any other address (a record
    // given back, inside a record, a region's header, or not in a region).
    bool HoldsRecordAt(const void* address) const;
    // True for any address in one of the arena's regions.
    bool InRegion(const void* address) const { return RegionOf(address) != nullptr; }

    size_t RecordBytes() const { return m_recordBytes; }
    size_t RecordsPerRegion() const { return m_recordsPerRegion; }
    uint64_t RecordsInUse() const { return m_recordsInUse; }
    size_t Regions() const { return m_regions.size(); }

private:
    struct Region;

    Region* RegionOf(const void* address) const;
    bool HoldsRecordIn(Region* region, const void* address) const;
    size_t IndexIn(const Region* region, const void* record) const;
    Region* OpenRegion();
    void LinkOpen(Region* region, bool first);
    void UnlinkOpen(Region* region);
    void Release(Region* region);

    size_t m_recordBytes;
    size_t m_regionBytes;
    size_t m_firstRecordOffset = 0;
    size_t m_recordsPerRegion = 0;
    RecordRegionSource m_source;
    std::vector<uintptr_t> m_regions;   // region starts, ascending
    Region* m_open = nullptr;           // regions with a record to give, those partly used first
    size_t m_emptyRegions = 0;          // open regions with no record in use
    uint64_t m_recordsInUse = 0;
};
