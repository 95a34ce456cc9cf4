#pragma once
// The memory manager's record of its heap blocks: header address -> size requested. Only addresses
// inside one of these blocks are ever read to look for a header or an inside-pointer word.
//
// Blocks are found by their header address in an open-addressed table, so recording, finding and
// forgetting a block cost a hash and a short probe, and nothing is allocated once the table is
// large enough. The block that holds an arbitrary address needs the blocks in address order: that
// ordered view is made the first time such a question is asked (in most runs never: it takes a
// pointer that is neither a pool block nor a heap block's start) and kept from then on.
// Not thread-safe: the manager's lock guards it.
#include <cstddef>
#include <cstdint>
#include <map>

class HeapBlockTable {
public:
    HeapBlockTable() = default;
    ~HeapBlockTable();
    HeapBlockTable(const HeapBlockTable&) = delete;
    HeapBlockTable& operator=(const HeapBlockTable&) = delete;

    // `header` is not recorded yet and is not 0.
    void Add(uintptr_t header, uint32_t size);
    // The size recorded for a block whose header is exactly `header`, or false.
    bool Find(uintptr_t header, uint32_t& size) const;
    // Forgets a recorded block.
    void Remove(uintptr_t header);

    struct Holder {
        uintptr_t header = 0;
        uint32_t size = 0;
    };
    // The recorded block with the highest header at or below `address`, or false. (Whether its
    // bytes reach `address` is the caller's question.)
    bool LastAtOrBelow(uintptr_t address, Holder& holder);

    size_t Count() const { return m_count; }

private:
    struct Slot {
        uintptr_t header;   // 0: empty
        uint32_t size;
    };

    size_t Home(uintptr_t header) const
    {
        // Headers are 16-byte aligned: the low bits carry nothing.
        return size_t(((header >> 4) * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void Grow();
    void Insert(uintptr_t header, uint32_t size);

    Slot* m_slots = nullptr;
    size_t m_mask = 0;   // capacity - 1
    unsigned m_shift = 64;
    size_t m_count = 0;
    std::map<uintptr_t, uint32_t>* m_ordered = nullptr;   // the address-ordered view, once asked for
};
