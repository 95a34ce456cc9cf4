/*
 * Holds bytes either as a pointer into someone else's block or in a vector of its own; a non-null
 * m_borrowed selects the first. Each setter clears the old state before it stores the new one.
 */
#include "core/borrowed_bytes.h"

#include <algorithm>
#include <utility>

void BorrowedBytes::Borrow(const uint8_t* data, size_t size)
{
    clear();
    if (data == nullptr || size == 0) return;
    m_borrowed = data;
    m_borrowedSize = size;
}

void BorrowedBytes::Copy(const uint8_t* data, size_t size)
{
    clear();
    if (data != nullptr) m_copy.assign(data, data + size);
}

void BorrowedBytes::Take(std::vector<uint8_t> bytes)
{
    clear();
    m_copy = std::move(bytes);
}

void BorrowedBytes::CopyIfWithin(const uint8_t* block, size_t size)
{
    const auto begin = reinterpret_cast<uintptr_t>(block), at = reinterpret_cast<uintptr_t>(m_borrowed);
    // Testing the start is enough, as a borrowed range lies within one block. The address just
    // past the block does not count.
    if (m_borrowed == nullptr || at < begin || at - begin >= size) return;
    m_copy.assign(m_borrowed, m_borrowed + m_borrowedSize);
    m_borrowed = nullptr;
    m_borrowedSize = 0;
}

void BorrowedBytes::clear()
{
    // Swapping with an empty vector gives the memory back, where a plain clear would keep the
    // capacity.
    std::vector<uint8_t>().swap(m_copy);
    m_borrowed = nullptr;
    m_borrowedSize = 0;
}

bool BorrowedBytes::operator==(const std::vector<uint8_t>& bytes) const
{
    return size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), data());
}
