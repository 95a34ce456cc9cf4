/*
 * Keeps the table of script objects as two parallel arrays: object pointers, and a bitmap where a
 * set bit marks a free entry. Table() makes both on first use, so most accessors go through it;
 * Grow enlarges both together, and FreeEntryAfter searches the bitmap.
 */
#include "core/gc_object_table.h"

#include <bit>
#include <cstring>

#include "core/memory_manager.h"
#include "core/script_object.h"

// Frees the two arrays only, not the objects the entries point to.
GCObjectTableState::~GCObjectTableState()
{
    MemFree(entries);
    MemFree(freeBits);
}

namespace {

constexpr int32_t kInitialCapacity = 128;

// Rounds up to whole 64-bit words: 128 entries take 2 words, 288 take 5.
size_t WordsFor(int32_t capacity) { return (static_cast<size_t>(capacity) + 63) / 64; }

// Marks entries [from, to) free.
void MarkFree(uint64_t* bits, int32_t from, int32_t to)
{
    for (int32_t i = from; i < to; ++i) bits[i >> 6] |= uint64_t{1} << (i & 63);
}

GCObjectTableState& Table()
{
    GCObjectTableState& table = GCObjectTablePass.Get();
    if (table.entries == nullptr) {
        table.entries = static_cast<QMObjectBase**>(MemAllocClear(sizeof(QMObjectBase*) * kInitialCapacity));
        table.freeBits = static_cast<uint64_t*>(MemAllocClear(sizeof(uint64_t) * WordsFor(kInitialCapacity)));
        // The cleared bitmap would read as all entries in use, so the new ones are marked free.
        MarkFree(table.freeBits, 0, kInitialCapacity);
        table.capacity = kInitialCapacity;
    }
    return table;
}

}  // namespace

void GCObjectTable::Grow()
{
    GCObjectTableState& t = GCObjectTablePass.Get();
    // Growing a capacity of 0 by half would give 0 again, so a missing table is created instead.
    if (t.entries == nullptr) {
        Table();
        return;
    }
    const int32_t grown = t.capacity * 3 / 2;
    t.entries = static_cast<QMObjectBase**>(MemResize(t.entries, sizeof(QMObjectBase*) * static_cast<size_t>(grown)));
    // The added tail is cleared so that new entries read as null; t.capacity must still hold the
    // old size until the end.
    std::memset(t.entries + t.capacity, 0, sizeof(QMObjectBase*) * static_cast<size_t>(grown - t.capacity));
    const size_t words = WordsFor(t.capacity);
    const size_t grownWords = WordsFor(grown);
    t.freeBits = static_cast<uint64_t*>(MemResize(t.freeBits, sizeof(uint64_t) * grownWords));
    std::memset(t.freeBits + words, 0, sizeof(uint64_t) * (grownWords - words));
    // Going from 192 to 288 entries adds words 3 and 4, but only bits 0 to 31 of word 4 are set.
    // Bits past the capacity stay clear, so the search never offers an entry beyond the array.
    MarkFree(t.freeBits, t.capacity, grown);
    t.capacity = grown;
}

// Needs an existing table with at least one free entry, because it neither creates nor grows one.
// The search begins after `index` and wraps to 0 at the end.
int32_t GCObjectTable::FreeEntryAfter(int32_t index)
{
    const GCObjectTableState& t = GCObjectTablePass.Get();
    const int32_t words = static_cast<int32_t>(WordsFor(t.capacity));
    const int32_t start = index + 1 < t.capacity ? index + 1 : 0;
    int32_t word = start >> 6;
    // Masks off entries before the start: for index 130 the start is 131, which is word 2 with
    // bits 0 to 2 hidden.
    uint64_t free = t.freeBits[word] & (~uint64_t{0} << (start & 63));
    // At most one lap, and the word we started in once more for the entries before the start.
    for (int32_t looked = 0; free == 0 && looked <= words; ++looked) {
        word = word + 1 < words ? word + 1 : 0;
        free = t.freeBits[word];
    }
    return word * 64 + std::countr_zero(free);
}

void GCObjectTable::Remove(QMObjectBase* object)
{
    Table();
    // The object forgets its index only when RemoveEntry answers true; otherwise m_gcIndex stays
    // as it was.
    if (RemoveEntry(object->m_gcIndex, object))
        object->m_gcIndex = -1;
}

int32_t GCObjectTable::Capacity() { return Table().capacity; }

int32_t GCObjectTable::Count() { return Table().count; }

int32_t GCObjectTable::Hint() { return Table().hint; }

QMObjectBase* GCObjectTable::At(int32_t index)
{
    GCObjectTableState& t = Table();
    // An index of -1, as Remove leaves in an object, gives null here.
    return index >= 0 && index < t.capacity ? t.entries[index] : nullptr;
}
