#pragma once
// The first-in first-out queue of cell indexes behind the grid path search: a ring of a power of
// two slots (4096 at first use), doubled with the queued entries kept in order when an entry
// arrives at a full ring; one slot always stays empty, so n slots hold at most n - 1 entries.
#include <cstddef>
#include <cstdint>
#include <vector>

class CellQueue {
public:
    static constexpr size_t kInitialSlots = 4096;

    void Clear() { m_head = m_tail = 0; }
    bool Empty() const { return m_head == m_tail; }
    size_t Size() const { return m_slots.empty() ? 0 : (m_tail - m_head) & Mask(); }
    // Slots held: 0 before the first entry.
    size_t Capacity() const { return m_slots.size(); }

    void Push(int64_t cell)
    {
        if (m_slots.empty())
            m_slots.resize(kInitialSlots);
        if (((m_tail + 1) & Mask()) == m_head)
            Grow();
        m_slots[m_tail] = cell;
        m_tail = (m_tail + 1) & Mask();
    }
    // The oldest entry; the queue must not be empty.
    int64_t Pop()
    {
        const int64_t cell = m_slots[m_head];
        m_head = (m_head + 1) & Mask();
        return cell;
    }

private:
    size_t Mask() const { return m_slots.size() - 1; }
    void Grow()
    {
        std::vector<int64_t> grown(m_slots.size() * 2);
        size_t count = 0;
        for (size_t i = m_head; i != m_tail; i = (i + 1) & Mask())
            grown[count++] = m_slots[i];
        m_slots.swap(grown);
        m_head = 0;
        m_tail = count;
    }

    std::vector<int64_t> m_slots;
    size_t m_head = 0;
    size_t m_tail = 0;
};
