#pragma once
// The pools the layer model takes its records from: one for layers, one per element kind and one
// for the blocks of old tile maps' tiles. Records come from the memory manager in bulk. A
// pool is filled in bulk (its growth count of records at a time, the count doubling after each
// refill) and never shrinks; a record given back gets its kind's fresh values at once, so a record
// taken holds them. After a pool's first growth a room change makes no allocation for layers or
// elements.
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/memory_manager.h"

#include "runner/rooms/layer_records.h"

// The source name every allocation of the layer code is tagged with in the memory log.
inline constexpr const char* kLayerAllocationSource = "Room_Layers";

template <typename T>
class LayerPool {
public:
    explicit LayerPool(int32_t growth) : m_growth(growth) {}
    ~LayerPool()
    {
        for (const auto& [block, count] : m_blocks) {
            for (int32_t i = 0; i < count; ++i) block[i].~T();
            MemoryManager::FreeBlock(block);
        }
    }
    LayerPool(const LayerPool&) = delete;
    LayerPool& operator=(const LayerPool&) = delete;

    T* Take()
    {
        if (m_free == nullptr) {
            Fill(kGrowthLine);
            m_growth *= 2;
        }
        T* record = m_free;
        m_free = static_cast<T*>(record->next);
        record->next = nullptr;
        --m_freeCount;
        return record;
    }
    void GiveBack(T* record)
    {
        *record = T{};
        record->next = m_free;
        m_free = record;
        ++m_freeCount;
    }

    // The first records, made once; the growth count stays for the first refill.
    void Prime()
    {
        if (m_made == 0) Fill(kCreationLine);
    }

    int32_t Made() const { return m_made; }
    int32_t FreeCount() const { return m_freeCount; }
    int32_t GrowthCount() const { return m_growth; }

private:
    // The lines the records' allocations are tagged with: the first fill, and every later one.
    static constexpr int kCreationLine = 45;
    static constexpr int kGrowthLine = 63;

    void Fill(int line)
    {
        void* memory = MemoryManager::AllocBlock(sizeof(T) * size_t(m_growth), kLayerAllocationSource, line);
        T* block = static_cast<T*>(memory);
        for (int32_t i = 0; i < m_growth; ++i) {
            new (&block[i]) T{};
            block[i].next = m_free;
            m_free = &block[i];
        }
        m_blocks.emplace_back(block, m_growth);
        m_made += m_growth;
        m_freeCount += m_growth;
    }

    T* m_free = nullptr;
    int32_t m_growth;
    int32_t m_made = 0;
    int32_t m_freeCount = 0;
    std::vector<std::pair<T*, int32_t>> m_blocks;   // each allocation and its record count, kept for the whole run
};

struct LayerPools {
    LayerPool<CRoomLayer> layers{32};
    LayerPool<CLayerBackgroundElement> backgrounds{32};
    LayerPool<CLayerInstanceElement> instances{256};
    LayerPool<CLayerOldTilemapElement> oldTilemaps{32};
    LayerPool<CLayerSpriteElement> sprites{64};
    LayerPool<CLayerTilemapElement> tilemaps{32};
    LayerPool<CLayerParticleElement> particles{32};
    LayerPool<CLayerTileElement> tiles{1024};
    LayerPool<OldTileBlock> tileBlocks{32};
};

// The pools, made on first use; they last until the process exits.
LayerPools& Layer_Pools();
// The first time in the process: gives every pool its first records and drops the layer-script
// instance. Every time: puts the global tile mask back to its default. Room loading runs it
// while the pools are not ready, before the first layer list of the process is read.
void LayerPools_Init();
// Whether LayerPools_Init has run in this process.
bool LayerPools_Ready();

// Lines of the layer code's allocations in the memory log.
namespace LayerAllocationLine {
constexpr int LoadedBackground = 213;
constexpr int CopiedName = 545;
constexpr int CopiedTileList = 619;
// Cells the loader reads carry the copy's line: they take the place of the room copy's cells.
constexpr int CopiedTilemapCells = 708;
constexpr int Name = 1081;
constexpr int CreatedTilemapCells = 3445;
constexpr int CopiedBackground = 568;
constexpr int CreatedBackground = 3073;
}  // namespace LayerAllocationLine

// A background element's settings block, from the memory manager, tagged with the line given; a copy
// of `from` when it is given, else the fresh settings.
CLayerBackground* LayerBackground_New(int line, const CLayerBackground* from = nullptr);
// Null is ignored.
void LayerBackground_Free(CLayerBackground* background);

// A fresh record of the kind from its pool.
template <typename Kind>
Kind* LayerPool_Take();
// Back to the pool of its kind (what the record owns must be freed first).
void LayerPool_GiveBack(CRoomLayer* layer);
void LayerPool_GiveBack(CLayerElement* element);
void LayerPool_GiveBack(OldTileBlock* block);
