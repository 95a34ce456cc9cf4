#include "core/memory_heap_blocks.h"

#include <cstdlib>
#include <iterator>

#include "core/memory_manager.h"

namespace {

constexpr size_t kFirstCapacity = 64;

}  // namespace

HeapBlockTable::~HeapBlockTable()
{
    std::free(m_slots);
    delete m_ordered;
}

void HeapBlockTable::Insert(uintptr_t header, uint32_t size)
{
    size_t i = Home(header);
    while (m_slots[i].header != 0) i = (i + 1) & m_mask;
    m_slots[i] = {header, size};
}

void HeapBlockTable::Grow()
{
    Slot* old = m_slots;
    const size_t oldCapacity = m_slots ? m_mask + 1 : 0;
    const size_t capacity = oldCapacity ? oldCapacity * 2 : kFirstCapacity;
    // Straight from the system: this table belongs to the manager that hands out blocks.
    m_slots = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
    if (!m_slots) MemoryManager_OutOfMemory(capacity * sizeof(Slot));
    m_mask = capacity - 1;
    m_shift = 64 - unsigned(__builtin_ctzll(capacity));
    for (size_t i = 0; i < oldCapacity; ++i)
        if (old[i].header != 0) Insert(old[i].header, old[i].size);
    std::free(old);
}

void HeapBlockTable::Add(uintptr_t header, uint32_t size)
{
    // At most half full, so that probes stay short.
    if (!m_slots || (m_count + 1) * 2 > m_mask + 1) Grow();
    Insert(header, size);
    ++m_count;
    if (m_ordered) m_ordered->emplace(header, size);
}

bool HeapBlockTable::Find(uintptr_t header, uint32_t& size) const
{
    if (!m_slots || header == 0) return false;
    for (size_t i = Home(header);; i = (i + 1) & m_mask) {
        const Slot& slot = m_slots[i];
        if (slot.header == header) {
            size = slot.size;
            return true;
        }
        if (slot.header == 0) return false;
    }
}

void HeapBlockTable::Remove(uintptr_t header)
{
    if (!m_slots) return;
    size_t hole = Home(header);
    while (m_slots[hole].header != header) {
        if (m_slots[hole].header == 0) return;
        hole = (hole + 1) & m_mask;
    }
    --m_count;
    if (m_ordered) m_ordered->erase(header);
    // Later entries of the same run move back into the hole when the hole lies between their home
    // and where they are, so that every entry stays reachable from its home without a gap.
    for (size_t next = (hole + 1) & m_mask;; next = (next + 1) & m_mask) {
        const uintptr_t moved = m_slots[next].header;
        if (moved == 0) break;
        const size_t home = Home(moved);
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysPut) continue;
        m_slots[hole] = m_slots[next];
        hole = next;
    }
    m_slots[hole] = {0, 0};
}

bool HeapBlockTable::LastAtOrBelow(uintptr_t address, Holder& holder)
{
    if (!m_ordered) {
        m_ordered = new std::map<uintptr_t, uint32_t>;
        for (size_t i = 0; m_slots && i <= m_mask; ++i)
            if (m_slots[i].header != 0) m_ordered->emplace(m_slots[i].header, m_slots[i].size);
    }
    auto after = m_ordered->upper_bound(address);
    if (after == m_ordered->begin()) return false;
    const auto& [header, size] = *std::prev(after);
    holder = {header, size};
    return true;
}
