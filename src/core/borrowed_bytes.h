#pragma once
// Bytes read where they lie in a block that belongs to someone else (the loaded game data), or a
// copy of their own. Whoever frees such a block first names it with CopyIfWithin, so that what was
// borrowed from it is copied before it goes.
#include <cstddef>
#include <cstdint>
#include <vector>

class BorrowedBytes {
public:
    const uint8_t* data() const { return m_borrowed != nullptr ? m_borrowed : m_copy.data(); }
    size_t size() const { return m_borrowed != nullptr ? m_borrowedSize : m_copy.size(); }
    bool empty() const { return size() == 0; }
    bool Borrowed() const { return m_borrowed != nullptr; }

    // Reads [data, data + size) where they lie until CopyIfWithin names their block.
    void Borrow(const uint8_t* data, size_t size);
    // Keeps a copy of [data, data + size).
    void Copy(const uint8_t* data, size_t size);
    // Keeps these bytes as its own.
    void Take(std::vector<uint8_t> bytes);
    // The block [block, block + size) is about to go: bytes borrowed from it become a copy.
    void CopyIfWithin(const uint8_t* block, size_t size);
    void clear();
    bool operator==(const std::vector<uint8_t>& bytes) const;

private:
    std::vector<uint8_t> m_copy;
    const uint8_t* m_borrowed = nullptr;
    size_t m_borrowedSize = 0;
};
