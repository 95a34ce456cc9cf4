#pragma once
// Index pools: scripts never hold a data structure, only a small index into the pool of its kind.
// A new structure takes the lowest free index, else the next one (the slot table grows by 16 slots,
// or by half its size once that is more);
// destroying frees the index for reuse; the table never shrinks and the used count never falls.
// Indices of different kinds are unrelated. Main thread only, no locks.
//
// Also here: the conventions every ds_* built-in shares (reading and checking its index, the one
// error message, handing a stored value back, the legacy flag of the read built-ins).
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

#include "core/memory_manager.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "library/ds_value.h"

// Kind numbers as the script constants ds_type_* give them.
namespace DsKind {
constexpr int32_t Map = 1;
constexpr int32_t List = 2;
constexpr int32_t Stack = 3;
constexpr int32_t Queue = 4;
constexpr int32_t Grid = 5;
constexpr int32_t Priority = 6;
}  // namespace DsKind

// A real truncated toward zero where it fits an int32; INT32_MIN for every other real, NaN and
// the infinities included. On x86 that is the conversion instruction alone.
inline int32_t DS_RealToIndexOrMin(double v)
{
#if defined(__x86_64__)
    return _mm_cvttsd_si32(_mm_set_sd(v));
#else
    return std::isfinite(v) ? Real_TruncateToInt32(v) : INT32_MIN;
#endif
}

// A real truncated toward zero in 64 bits; INT64_MIN for NaN, the infinities and reals beyond the
// int64 range. On x86 that is the conversion instruction alone. A coordinate read this way lies in
// 0 .. n - 1 (n below 2^31) exactly when the int32 getter reads it so, and as the same number.
inline int64_t DS_RealToWideIndexOrMin(double v)
{
#if defined(__x86_64__)
    return _mm_cvttsd_si64(_mm_set_sd(v));
#else
    return std::isfinite(v) && std::fabs(v) < 0x1p63 ? static_cast<int64_t>(v) : INT64_MIN;
#endif
}

// A real truncated as the int32 getter reads it: toward zero, NaN and infinities 0, other reals
// outside the range INT32_MIN (Real_TruncateToInt32). Only an answer of INT32_MIN needs the test
// for NaN and the infinities.
inline int32_t DS_RealToIndex(double v)
{
    const int32_t index = DS_RealToIndexOrMin(v);
    if (index == INT32_MIN && !std::isfinite(v)) [[unlikely]]
        return 0;
    return index;
}

constexpr int32_t kDsPoolGrowth = 16;

// What a pool's memory of the last real index holds while it remembers no structure: null for most
// kinds. The grid pool holds an empty grid there instead (0 x 0 with no storage, so every
// coordinate test fails on it and nothing is ever written into it): the cell built-ins' commonest
// call then takes the remembered grid with no test for null (GetByRealOrStandIn).
template <typename T>
constexpr T* DsPoolStandIn()
{
    return nullptr;
}
class CDS_Grid;
extern const CDS_Grid g_EmptyGridStandIn;   // ds_grid.cpp
template <>
constexpr CDS_Grid* DsPoolStandIn<CDS_Grid>()
{
    // Never written (see above): the pool only hands it to code that tests coordinates first.
    return const_cast<CDS_Grid*>(&g_EmptyGridStandIn);
}

template <typename T>
class DsPool;

// Bits of a NaN, which names nothing: what a pool's memory of its last real index holds while it
// remembers no structure (GetByReal answering null for them, and GetByRealOrStandIn the stand-in,
// is right).
constexpr uint64_t kDsNoStructureBits = 0x7FF8000000000000u;

// The living pass's grid pool memory, copied where the cell built-ins' in-place forms read it
// without reaching the pass first: the bits of the last real index that named a live grid, and
// the grid; the NaN bits of "nothing" and the stand-in while that pool remembers nothing or no
// pass lives. The library's pass names its grid pool here as it begins (null as it ends), and
// only that pool writes the copy, as it remembers and as it forgets.
struct DsSharedGridMemory {
    const DsPool<CDS_Grid>* pool;
    uint64_t bits;
    CDS_Grid* grid;
};
extern constinit DsSharedGridMemory g_SharedGridMemory;   // library_pass.cpp
// The copy of a pool that remembers nothing, for the pool named (or none).
inline void DsSharedGridMemory_Reset(const DsPool<CDS_Grid>* pool)
{
    g_SharedGridMemory = {pool, kDsNoStructureBits, DsPoolStandIn<CDS_Grid>()};
}

template <typename T>
class DsPool {
public:
    constexpr DsPool() = default;
    DsPool(const DsPool&) = delete;
    DsPool& operator=(const DsPool&) = delete;

    // The lowest empty index below the used count, else the used count itself (the table growing
    // by 16 slots when full). The slot stays empty: the caller stores its new object at once.
    int32_t NewIndex()
    {
        // Every slot below m_firstFree is taken, so the search starts there: filling a pool costs
        // no walk over what it holds.
        for (; m_firstFree < m_count; ++m_firstFree) {
            if (m_slots[m_firstFree] == nullptr)
                return m_firstFree;
        }
        if (m_count >= m_capacity) {
            // By 16 slots while the table is small, then by half of it, so that filling a table
            // of n slots moves O(n) of them in all.
            const int32_t growth = m_count / 2 > kDsPoolGrowth ? m_count / 2 : kDsPoolGrowth;
            const int64_t capacity = static_cast<int64_t>(m_count) + growth;
            const int32_t newCapacity = capacity > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity);
            if (newCapacity <= m_count)
                MemoryManager_OutOfMemory(static_cast<size_t>(capacity) * sizeof(T*));
            const size_t bytes = static_cast<size_t>(newCapacity) * sizeof(T*);
            T** grown = static_cast<T**>(MemResize(m_slots, bytes));
            if (grown == nullptr)
                MemoryManager_OutOfMemory(bytes);
            m_slots = grown;
            m_capacity = newCapacity;
        }
        m_firstFree = m_count;
        return m_count++;
    }
    // Stores a new object in a fresh index and answers it.
    int32_t Add(T* object)
    {
        const int32_t index = NewIndex();
        m_slots[index] = object;
        Forget();
        return index;
    }
    // Stores the object in an index that NewIndex handed out.
    void Store(int32_t index, T* object)
    {
        if (!InRange(index))
            return;
        m_slots[index] = object;
        Forget();
        if (object == nullptr && index < m_firstFree)
            m_firstFree = index;
    }

    // 0 <= index < the used count: the range the destroy built-ins of lists and maps accept.
    // (One unsigned comparison: the count is never negative.)
    bool InRange(int32_t index) const { return static_cast<uint32_t>(index) < static_cast<uint32_t>(m_count); }
    // The live structure of an index, or null.
    T* Get(int32_t index) const { return InRange(index) ? m_slots[static_cast<uint32_t>(index)] : nullptr; }
    bool IsLive(int32_t index) const { return Get(index) != nullptr; }
    // Get of an index held as a real (a value of kind Real), read as DS_RealToIndexOrMin reads it:
    // a real outside the int32 range, NaN and the infinities name nothing. The pool remembers the
    // bits of the last real that named a live structure, and the structure, until any slot
    // changes: scripts mostly name one structure call after call, and the answer then waits on no
    // conversion and no table.
    T* GetByReal(const ScriptValue& index)
    {
        T* object = GetByRealOrStandIn(index);
        // Nothing to compare for a kind whose stand-in is null.
        return object != DsPoolStandIn<T>() ? object : nullptr;
    }
    // The same with the kind's stand-in (DsPoolStandIn) in place of null: for the grid pool an
    // empty grid, which the remembered answer also is while the pool remembers nothing.
    T* GetByRealOrStandIn(const ScriptValue& index)
    {
        const uint64_t bits = static_cast<uint64_t>(index.i64);
        if (bits == m_lastBits) [[likely]]
            return m_lastObject;
        T* object = Get(DS_RealToIndexOrMin(index.real));
        if (object == nullptr)
            return DsPoolStandIn<T>();
        m_lastBits = bits;
        m_lastObject = object;
        if constexpr (std::is_same_v<T, CDS_Grid>) {
            if (g_SharedGridMemory.pool == this) {
                g_SharedGridMemory.bits = bits;
                g_SharedGridMemory.grid = object;
            }
        }
        return object;
    }

    // Empties the slot and hands its object to the caller (null when it was empty).
    T* Detach(int32_t index)
    {
        T* object = Get(index);
        if (object != nullptr) {
            m_slots[index] = nullptr;
            Forget();
            if (index < m_firstFree)
                m_firstFree = index;
        }
        return object;
    }
    // Deletes the structure of a live index. The slot is emptied before the destructor runs, so
    // nothing the destructor reaches (nested structures naming this one) finds it by its index.
    bool Destroy(int32_t index)
    {
        // Deleting an incomplete type would skip the destructor: include the kind's header.
        static_assert(sizeof(T) > 0, "DsPool::Destroy needs the structure's complete type");
        T* object = Detach(index);
        if (object == nullptr)
            return false;
        delete object;
        return true;
    }
    // The end of a run: every structure destroyed (lowest index first) and the pool empty again.
    void DestroyAll()
    {
        for (int32_t i = 0; i < m_count; ++i)
            Destroy(i);
        MemFree(m_slots);
        m_slots = nullptr;
        Forget();
        m_count = 0;
        m_capacity = 0;
        m_firstFree = 0;
    }

    int32_t Count() const { return m_count; }
    int32_t Capacity() const { return m_capacity; }
    // The slot table (null entries are free), for whoever walks every structure of a kind: the
    // garbage collector, the debugger.
    T* const* Slots() const { return m_slots; }

private:
    static constexpr uint64_t kNoStructure = kDsNoStructureBits;
    void Forget()
    {
        m_lastBits = kNoStructure;
        m_lastObject = DsPoolStandIn<T>();
        if constexpr (std::is_same_v<T, CDS_Grid>) {
            if (g_SharedGridMemory.pool == this)
                DsSharedGridMemory_Reset(this);
        }
    }

    T** m_slots = nullptr;
    uint64_t m_lastBits = kNoStructure;
    T* m_lastObject = DsPoolStandIn<T>();
    int32_t m_count = 0;
    int32_t m_capacity = 0;
    int32_t m_firstFree = 0;   // no slot below it is empty
};

// Whether the index is live in the pool of that kind number; any other kind number gives false.
bool DsPool_IsLive(int32_t kind, int32_t index);

// "Data structure with index does not exist.", the one message of a bad index.
extern const char* const kDsMissingIndexMessage;
// Reports it as a non-fatal runtime error.
void DS_ReportMissingIndex();

// The dispatcher does not enforce a built-in's argument count: a handler given fewer arguments
// than it reads does nothing (result undefined) rather than read past the argument array.
inline bool DS_HasArguments(int32_t argumentCount, int32_t needed) { return argumentCount >= needed; }

// The index argument: read with the int32 getter (truncation toward zero, NaN and infinities 0).
// A real, the index as scripts hold it, is read here without the getter's call.
int32_t DS_ArgIndexSlow(const ScriptValue* arguments, int position);

inline int32_t DS_ArgIndex(const ScriptValue* arguments, int position)
{
    const ScriptValue& a = arguments[position];
    if (a.kindWord == ValueKind::Real) [[likely]]
        return DS_RealToIndex(a.real);
    return DS_ArgIndexSlow(arguments, position);
}

// The live structure named by argument `position`; reports the message and answers null when the
// index is not live.
template <typename T>
T* DS_ArgLive(DsPool<T>& pool, const ScriptValue* arguments, int position)
{
    const ScriptValue& a = arguments[position];
    if (a.kindWord == ValueKind::Real) [[likely]] {
        if (T* object = pool.GetByReal(a)) [[likely]]
            return object;
    }
    T* object = pool.Get(DS_ArgIndex(arguments, position));
    if (object == nullptr)
        DS_ReportMissingIndex();
    return object;
}

// A stored value handed back: result := copy (old content released; strings and arrays by
// reference). The Unmarked forms also clear the top 8 bits of the copy's kind word, as every list
// and map read does, so that a nested-structure mark never reaches script code. The Slot forms
// take what the structure yielded: null (an empty stack, queue or priority queue, a position
// outside a list, a missing key) makes the result undefined.
// A number into a number result is copied here; anything else goes through Assign.
void DS_ReturnCopySlow(ScriptValue& result, const ScriptValue& stored);
void DS_ReturnSlotSlow(ScriptValue& result, const ScriptValue* slot);
inline void DS_ReturnCopy(ScriptValue& result, const ScriptValue& stored)
{
    if (!stored.NeedsRelease() && !result.NeedsRelease()) [[likely]] {
        DS_CopyBits(result, stored);
        return;
    }
    DS_ReturnCopySlow(result, stored);
}
inline void DS_ReturnSlot(ScriptValue& result, const ScriptValue* slot)
{
    if (slot != nullptr && !slot->NeedsRelease() && !result.NeedsRelease()) [[likely]] {
        DS_CopyBits(result, *slot);
        return;
    }
    DS_ReturnSlotSlow(result, slot);
}
inline void DS_ReturnUnmarkedSlot(ScriptValue& result, const ScriptValue* slot)
{
    if (slot != nullptr && !slot->NeedsRelease() && !result.NeedsRelease()) [[likely]] {
        // Unmarked before it is stored, so the result is written once.
        DS_CopyBitsUnmarked(result, *slot);
        return;
    }
    DS_ReturnSlotSlow(result, slot);
    result.kindWord &= ~kDsScriptHiddenBits;
}

// The legacy flag of the read built-ins: exactly 3 arguments and the third, as an int32, above 0.
bool DS_LegacyFlag(int32_t argumentCount, const ScriptValue* arguments);
