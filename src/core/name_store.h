#pragma once
// Texts of names copied into blocks through the memory manager, for tables that make hundreds of
// names at every start of a game and free them all at once: one block for many names instead of
// one each. A stored text never moves; every text goes when the store is cleared.
//
// The store is plain data without a destructor: a table's names stay reachable from it (and are
// not reported as leaks) for as long as the process lives.
#include <cstddef>

class NameStore {
public:
    constexpr NameStore() = default;

    // A copy of the text, terminator included.
    char* Store(const char* text);
    // Frees every block: every text stored is gone.
    void Clear();

private:
    static constexpr size_t kBlockSize = 8192;
    char* m_newest = nullptr;   // the newest block; each block begins with the address of the one before
    size_t m_used = 0;          // bytes taken of the newest block, its link included
    size_t m_size = 0;          // bytes of the newest block
};
