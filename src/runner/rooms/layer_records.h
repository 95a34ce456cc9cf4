#pragma once
// The records of a room built in layers. A room keeps its layers in a list ordered by depth (the
// smallest, nearest the viewer, first) and finds them and their elements by id through two id
// maps; each layer keeps its elements in drawing order. Elements come in seven kinds; each kind's
// record holds what its drawer reads (layer_elements.h) and what the layer built-ins change.
// Records come from the layer pools (layer_pools.h) and go back to them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory_manager_allocator.h"
#include "core/pass_slot.h"
#include "runner/load/frame_timer.h"
#include "runner/rooms/layer_elements.h"
#include "runner/rooms/layer_name.h"
#include "runner/rooms/room.h"
#include "runner/rooms/tile_maps.h"

class CInstance;
struct CRoomLayer;

enum LayerElementKind : uint32_t {
    kLayerElementBackground = 1,
    kLayerElementInstance = 2,
    kLayerElementOldTilemap = 3,
    kLayerElementSprite = 4,
    kLayerElementTilemap = 5,
    kLayerElementParticleSystem = 6,
    kLayerElementTile = 7,
};

struct CLayerElement {
    explicit CLayerElement(uint32_t elementKind) : kind(elementKind) {}
    uint32_t kind;
    int32_t id = -1;           // unique for the whole run
    bool setUp = false;        // bound to its instance or its tile blocks
    LayerName name;            // none for elements made at run time
    CRoomLayer* layer = nullptr;
    CLayerElement* next = nullptr;   // in the layer's list, or the pool's free list
    CLayerElement* previous = nullptr;
};

// The settings of a background element: the drawn fields, and the two the drawer does not read.
struct CLayerBackground {
    BackgroundElement drawn;
    bool foreground = false;
    float imageSpeed = 0.0f;
};

struct CLayerBackgroundElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementBackground;
    CLayerBackgroundElement() : CLayerElement(kKind) {}
    CLayerBackground* background = nullptr;   // owned; a background without it is treated as missing
};

struct CLayerInstanceElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementInstance;
    CLayerInstanceElement() : CLayerElement(kKind) {}
    int32_t instanceId = -1;
    CInstance* instance = nullptr;   // set while the element is set up
};

// A legacy tile list carried on a layer: its source records, and the run-time tiles built from
// them while the element is set up.
struct CLayerOldTilemapElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementOldTilemap;
    CLayerOldTilemapElement() : CLayerElement(kKind) {}
    std::vector<RoomTileRecord, MemoryManagerAllocator<RoomTileRecord>> sourceTiles;
    int32_t tileCount = 0;
    OldTilemapElement blocks;
};

struct CLayerSpriteElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementSprite;
    CLayerSpriteElement() : CLayerElement(kKind) { drawn.blend = 0xFFFFFFFFu; }
    SpriteElement drawn;
    float imageSpeed = 1.0f;
};

struct CLayerTilemapElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementTilemap;
    CLayerTilemapElement() : CLayerElement(kKind) { map.mask = kDefaultGlobalTileMask; }
    TilemapElement map;   // cells empty when the map has none
};

struct CLayerParticleElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementParticleSystem;
    CLayerParticleElement() : CLayerElement(kKind) {}
    ParticleSystemElement drawn;
};

struct CLayerTileElement : CLayerElement {
    static constexpr uint32_t kKind = kLayerElementTile;
    CLayerTileElement() : CLayerElement(kKind) { drawn.blend = 0xFFFFFFFFu; }
    TileElement drawn;
};

// The element as its kind's record, or null when it is of another kind (or null).
template <typename Kind>
Kind* LayerElement_As(CLayerElement* element)
{
    return element != nullptr && element->kind == Kind::kKind ? static_cast<Kind*>(element) : nullptr;
}

struct CRoomLayer {
    int32_t id = -1;
    int32_t depth = 0;
    float x = 0.0f;        // offsets added to the positions of everything drawn on it but instances
    float y = 0.0f;
    float hspeed = 0.0f;   // added to the offsets once per frame
    float vspeed = 0.0f;
    bool visible = true;
    bool dynamic = false;  // made by the runner on demand at a depth
    LayerName name;
    int32_t beginScript = -1;
    int32_t endScript = -1;
    int32_t shader = -1;
    CFrameTimer timer;     // measures real time; animates sprites, backgrounds and tile maps
    CLayerElement* firstElement = nullptr;
    CLayerElement* lastElement = nullptr;
    int32_t elementCount = 0;
    CRoomLayer* next = nullptr;       // in the room's depth order, or the pool's free list
    CRoomLayer* previous = nullptr;
};

// The layer model's state over a pass; the game pass's member.
struct LayerModelState {
    int32_t lastRuntimeId = 0;     // the id of the last layer made at run time
    int32_t maxLoadedId = 0;       // the greatest layer id read from room data
    int32_t targetRoom = -1;       // the room the built-ins act on; -1 the current room
    bool forceDepth = false;       // draw every layer at the forced depth
    int32_t forcedDepth = 0;
    CInstance* scriptInstance = nullptr;   // self and other of the layers' begin and end scripts
};
extern constinit PassSlot<LayerModelState> LayerModelPass;
inline LayerModelState& LayerModel_State() { return LayerModelPass.Get(); }
// Layer element ids come from one counter for the process: an id is never reused in a run, across
// restarts too. Takes the next id; the next one to be taken.
int32_t LayerModel_TakeElementId();
int32_t LayerModel_NextElementId();
