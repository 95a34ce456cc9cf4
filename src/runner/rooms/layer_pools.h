#pragma once
// The pools the layer model takes its records from: one for layers and one per element kind. A
// pool is filled in bulk (its growth count of records at a time, the count doubling after each
// refill) and never shrinks; a record given back gets its kind's fresh values at once, so a record
// taken holds them. After a pool's first growth a room change makes no allocation for layers or
// elements.
#include <cstdint>
#include <vector>

#include "runner/rooms/layer_records.h"

template <typename T>
class LayerPool {
public:
    explicit LayerPool(int32_t growth) : m_growth(growth) {}
    ~LayerPool()
    {
        for (T* block : m_blocks) delete[] block;
    }
    LayerPool(const LayerPool&) = delete;
    LayerPool& operator=(const LayerPool&) = delete;

    T* Take()
    {
        if (m_free == nullptr) {
            Fill();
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
        if (m_made == 0) Fill();
    }

    int32_t Made() const { return m_made; }
    int32_t FreeCount() const { return m_freeCount; }
    int32_t GrowthCount() const { return m_growth; }

private:
    void Fill()
    {
        T* block = new T[size_t(m_growth)];
        m_blocks.push_back(block);
        for (int32_t i = 0; i < m_growth; ++i) {
            block[i].next = m_free;
            m_free = &block[i];
        }
        m_made += m_growth;
        m_freeCount += m_growth;
    }

    T* m_free = nullptr;
    int32_t m_growth;
    int32_t m_made = 0;
    int32_t m_freeCount = 0;
    std::vector<T*> m_blocks;   // kept for the whole run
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
};

// The pools, made with their first records on first use; they last until the process exits.
LayerPools& Layer_Pools();
// Makes the pools when they do not exist yet, drops the layer-script instance, and puts the global
// tile mask back to its default. Room loading runs it before the first layer list is read.
void LayerPools_Init();

// A fresh record of the kind from its pool.
template <typename Kind>
Kind* LayerPool_Take();
// Back to the pool of its kind (what the record owns must be freed first).
void LayerPool_GiveBack(CRoomLayer* layer);
void LayerPool_GiveBack(CLayerElement* element);
