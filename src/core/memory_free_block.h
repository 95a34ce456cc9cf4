#pragma once
// Free pool blocks, in the pools and in the threads' caches, are linked through their first word.
// In sanitizer builds a free block is poisoned whole (AddressSanitizer then reports a use after
// release, or an overrun into the unused tail of a block, as it would for the system allocator's
// blocks), so reading or writing its link word exposes that word for the moment only.
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(GS_SANITIZE)
#include <sanitizer/asan_interface.h>
#endif

namespace FreeBlock {

// What a block handed out for the first time reads as, and a reused block's link word.
constexpr unsigned char kFill = 0x78;

#if defined(GS_SANITIZE)
inline void Poison(void* address, size_t bytes) { ASAN_POISON_MEMORY_REGION(address, bytes); }
inline void Unpoison(void* address, size_t bytes) { ASAN_UNPOISON_MEMORY_REGION(address, bytes); }
#else
inline void Poison(void*, size_t) {}
inline void Unpoison(void*, size_t) {}
#endif

inline void* Next(void* block)
{
    Unpoison(block, sizeof(void*));
    void* next;
    std::memcpy(&next, block, sizeof next);
    Poison(block, sizeof(void*));
    return next;
}

inline void SetNext(void* block, void* next)
{
    Unpoison(block, sizeof(void*));
    std::memcpy(block, &next, sizeof next);
    Poison(block, sizeof(void*));
}

// Makes a free block the caller's: the first `requested` bytes addressable, the link word reading
// as the fill byte, all of it zero with `clear`. Answers the block.
inline void* HandOut(void* block, uint32_t blockSize, [[maybe_unused]] size_t requested, bool clear)
{
#if defined(GS_SANITIZE)
    Unpoison(block, blockSize);
    std::memset(block, kFill, sizeof(void*));
    if (clear) std::memset(block, 0, blockSize);
    Poison(block, blockSize);
    Unpoison(block, requested);
    return block;
#else
    // memset answers the block, so a cleared block's hand-out ends in a jump to it.
    if (clear) return std::memset(block, 0, blockSize);
    std::memset(block, kFill, sizeof(void*));
    return block;
#endif
}

// False for a block that is free: in sanitizer builds that is reported as a use after poison and
// does not return. A block in use always has its first byte addressable.
inline bool InUse([[maybe_unused]] void* block)
{
#if defined(GS_SANITIZE)
    if (__asan_address_is_poisoned(block)) {
        volatile const char* probe = static_cast<volatile const char*>(block);
        (void)*probe;
        return false;
    }
#endif
    return true;
}

// Makes a whole block in use readable, for copying it out before its release (a free block is
// reported as by InUse).
inline void ExposeInUse(void* block, size_t blockSize)
{
    if (InUse(block)) Unpoison(block, blockSize);
}

// Prepares a block in use for a free list (poisoned whole). False for a block that is free already
// (reported as by InUse), which must not go on the list a second time.
inline bool TakeBack(void* block, uint32_t blockSize)
{
    if (!InUse(block)) return false;
    Poison(block, blockSize);
    return true;
}

}  // namespace FreeBlock
