/*
 * Hands out and takes back the records of the layer model from one set of pools, and numbers its
 * elements. The pools, their ready flag and the element counter hang on the runner process, so
 * they outlast a reset of the layer model state. Taking picks the pool by type at compile time;
 * giving back an element picks it by the kind stored in the record. Background data bypasses the
 * pools and comes from the memory manager.
 */
#include "runner/rooms/layer_pools.h"

#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/runner_process.h"

// Returns the current value, then advances it: at 7 this gives 7, and LayerModel_NextElementId,
// which only looks, then answers 8.
int32_t LayerModel_TakeElementId() { return RunnerProcess_Get().nextElementId++; }

int32_t LayerModel_NextElementId() { return RunnerProcess_Get().nextElementId; }

LayerPools& Layer_Pools()
{
    // Reachable for the whole run, so never a leak.
    LayerPools*& pools = RunnerProcess_Get().layerPools;
    // Made on first use. `pools` is a reference to the process's pointer, so the assignment stores
    // it there for later calls.
    if (pools == nullptr) pools = new LayerPools;
    return *pools;
}

bool LayerPools_Ready() { return RunnerProcess_Get().layerPoolsReady; }

void LayerPools_Init()
{
    RunnerProcess& process = RunnerProcess_Get();
    // Priming happens once per process, guarded by the flag, while the tile mask below is put back
    // to its default on every call.
    if (!process.layerPoolsReady) {
        LayerPools& pools = Layer_Pools();
        pools.layers.Prime();
        pools.backgrounds.Prime();
        pools.instances.Prime();
        pools.oldTilemaps.Prime();
        pools.sprites.Prime();
        pools.tilemaps.Prime();
        pools.particles.Prime();
        pools.tiles.Prime();
        pools.tileBlocks.Prime();
        if (LayerModel_State().scriptInstance != nullptr) Instance_Delete(LayerModel_State().scriptInstance);
        LayerModel_State().scriptInstance = nullptr;
        process.layerPoolsReady = true;
    }
    Tilemap_SetGlobalMask(kDefaultGlobalTileMask);
}

template <>
CRoomLayer* LayerPool_Take<CRoomLayer>() { return Layer_Pools().layers.Take(); }
template <>
CLayerBackgroundElement* LayerPool_Take<CLayerBackgroundElement>() { return Layer_Pools().backgrounds.Take(); }
template <>
CLayerInstanceElement* LayerPool_Take<CLayerInstanceElement>() { return Layer_Pools().instances.Take(); }
template <>
CLayerOldTilemapElement* LayerPool_Take<CLayerOldTilemapElement>() { return Layer_Pools().oldTilemaps.Take(); }
template <>
CLayerSpriteElement* LayerPool_Take<CLayerSpriteElement>() { return Layer_Pools().sprites.Take(); }
template <>
CLayerTilemapElement* LayerPool_Take<CLayerTilemapElement>() { return Layer_Pools().tilemaps.Take(); }
template <>
CLayerParticleElement* LayerPool_Take<CLayerParticleElement>() { return Layer_Pools().particles.Take(); }
template <>
CLayerTileElement* LayerPool_Take<CLayerTileElement>() { return Layer_Pools().tiles.Take(); }

// A tile block is no layer element and has no kind, so it returns through its own GiveBack
// overload.
template <>
OldTileBlock* LayerPool_Take<OldTileBlock>() { return Layer_Pools().tileBlocks.Take(); }

CLayerBackground* LayerBackground_New(int line, const CLayerBackground* from)
{
    // Built in place in a memory manager block, so it must be released through
    // LayerBackground_Free, not with `delete`. With `from` it starts as a copy, otherwise with
    // default values.
    void* memory = MemoryManager::AllocBlock(sizeof(CLayerBackground), kLayerAllocationSource, line);
    return from != nullptr ? new (memory) CLayerBackground(*from) : new (memory) CLayerBackground{};
}

void LayerBackground_Free(CLayerBackground* background)
{
    if (background == nullptr) return;
    // Placement new needs the destructor called by hand before the block is freed.
    background->~CLayerBackground();
    MemoryManager::FreeBlock(background);
}

void LayerPool_GiveBack(CRoomLayer* layer) { Layer_Pools().layers.GiveBack(layer); }

void LayerPool_GiveBack(OldTileBlock* block) { Layer_Pools().tileBlocks.GiveBack(block); }

void LayerPool_GiveBack(CLayerElement* element)
{
    LayerPools& pools = Layer_Pools();
    // The casts are unchecked, so `kind` must still name the type the record was taken as; a
    // changed kind would put it into another type's pool.
    switch (element->kind) {
    case kLayerElementBackground: pools.backgrounds.GiveBack(static_cast<CLayerBackgroundElement*>(element)); break;
    case kLayerElementInstance: pools.instances.GiveBack(static_cast<CLayerInstanceElement*>(element)); break;
    case kLayerElementOldTilemap: pools.oldTilemaps.GiveBack(static_cast<CLayerOldTilemapElement*>(element)); break;
    case kLayerElementSprite: pools.sprites.GiveBack(static_cast<CLayerSpriteElement*>(element)); break;
    case kLayerElementTilemap: pools.tilemaps.GiveBack(static_cast<CLayerTilemapElement*>(element)); break;
    case kLayerElementParticleSystem: pools.particles.GiveBack(static_cast<CLayerParticleElement*>(element)); break;
    case kLayerElementTile: pools.tiles.GiveBack(static_cast<CLayerTileElement*>(element)); break;
    default: break;
    }
}
