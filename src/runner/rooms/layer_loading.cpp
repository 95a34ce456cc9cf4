// A room's layers from its layer list in the container, copies of them for the room that plays,
// their binding at room start and release at room end, and their update in each frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/instance.h"
#include "draw/background.h"
#include "draw/background_table.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "core/instance_id_map.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"

namespace {

// Sizes of the fixed parts of the records, used to check bounds before fields are read. The layer
// header ends at 0x24, so the data of each layer type starts there.
constexpr uint32_t kLayerHeaderBytes = 0x24;
constexpr uint32_t kBackgroundDataBytes = 0x24;
constexpr uint32_t kTileRecordBytes = 48;
constexpr uint32_t kSpriteRecordBytes = 40;
constexpr uint32_t kTilemapHeaderBytes = 0x0C;

// The type word at 0x08 of a layer record.
enum LayerType : int32_t { kBackgroundLayer = 1, kInstancesLayer = 2, kAssetsLayer = 3, kTilemapLayer = 4 };

// Reads the layer data through the container's bounds; the first fault met is kept with the offset
// where it was found, and every later read answers zeros.
class LayerDataReader {
public:
    explicit LayerDataReader(const ByteSpan& data) : m_data(data) {}

    bool Ok() const { return m_fault == nullptr; }
    void Fail(const char* what, uint64_t at)
    {
        if (m_fault != nullptr) return;
        m_fault = what;
        m_at = at;
    }
    // Only for use after a fault, since the fault text is printed as it stands.
    void Report() const
    {
        DebugConsole.Output("Damaged chunk ROOM: layer data: %s (at %llu)\n", m_fault,
                            static_cast<unsigned long long>(m_at));
    }

    // The record of `bytes` bytes at the offset lies in the container (offset 0 is no record).
    bool Record(uint32_t offset, uint64_t bytes, const char* what)
    {
        // After an earlier fault this refuses without recording another, so callers need no check
        // of their own before calling it.
        if (!Ok()) return false;
        if (offset == 0 || !m_data.Contains(offset, bytes)) {
            Fail(what, offset);
            return false;
        }
        return true;
    }
    uint32_t U32(uint64_t offset)
    {
        uint32_t word = 0;
        if (Ok() && !m_data.ReadU32(size_t(offset), word)) Fail("a word leaves the container", offset);
        // The state is tested again after the read, so the read that fails answers 0 as well.
        return Ok() ? word : 0;
    }
    int32_t I32(uint64_t offset) { return int32_t(U32(offset)); }
    float F32(uint64_t offset)
    {
        const uint32_t word = U32(offset);
        float value;
        // The bits are copied rather than converted: the word is already the float's stored form.
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    // The text at a name offset: empty for 0; a fault when it does not end inside the container.
    std::string Name(uint32_t offset)
    {
        if (offset == 0 || !Ok()) return {};
        const char* text = m_data.TextAt(offset);
        if (text == nullptr) {
            Fail("a name runs past the end of the container", offset);
            return {};
        }
        return text;
    }
    // A count at `offset` followed by `count` items of `itemBytes` bytes; -1 on a fault.
    int32_t Count(uint64_t offset, uint64_t itemBytes, const char* what)
    {
        const int32_t count = I32(offset);
        if (!Ok()) return -1;
        // The sign is tested before the cast, which would turn a negative count into a huge one.
        // The items begin 4 bytes after the count, so 3 items of 4 bytes need 12 bytes from offset
        // + 4.
        if (count < 0 || !m_data.Contains(size_t(offset) + 4, uint64_t(count) * itemBytes)) {
            Fail(what, offset);
            // With -1 the callers' loops run zero times, so they need no separate test.
            return -1;
        }
        return count;
    }

private:
    // Held by reference: the span must outlive the reader.
    const ByteSpan& m_data;
    const char* m_fault = nullptr;
    uint64_t m_at = 0;
};

// The top byte of a blend word is the alpha and the low 24 bits are the colour. For 0x80FFFFFF the
// alpha is 128 / 255, about 0.502, and the callers mask out 0xFFFFFF as the blend.
float AlphaOf(uint32_t blend) { return float(double(blend >> 24) / 255.0); }

void LoadBackground(LayerDataReader& in, uint32_t at, CGameRoom* room, CRoomLayer* layer)
{
    // One check covers the header and the data together, 0x48 bytes, so the last word read below,
    // at 0x44, still lies inside.
    if (!in.Record(at, kLayerHeaderBytes + kBackgroundDataBytes, "a background layer's data leaves the container"))
        return;
    auto* background = LayerBackground_New(LayerAllocationLine::LoadedBackground);
    BackgroundElement& drawn = background->drawn;
    drawn.visible = in.U32(at + 0x24) != 0;
    background->foreground = in.U32(at + 0x28) != 0;
    drawn.spriteIndex = in.I32(at + 0x2C);
    drawn.tileHorizontally = in.U32(at + 0x30) != 0;
    drawn.tileVertically = in.U32(at + 0x34) != 0;
    const bool stretch = in.U32(at + 0x38) != 0;
    const uint32_t blend = in.U32(at + 0x3C);
    drawn.blend = blend & 0xFFFFFFu;
    drawn.alpha = AlphaOf(blend);
    drawn.imageIndex = in.F32(at + 0x40);
    background->imageSpeed = in.F32(at + 0x44);
    // Stretching becomes a plain scale: a room 1024 wide with a sprite 256 wide gives 4. The
    // room's size must be known before its layers are loaded. A missing sprite or a zero dimension
    // leaves the scale at 1 and avoids dividing by zero.
    if (stretch) {
        if (const CSprite* sprite = Sprite_Get(drawn.spriteIndex)) {
            if (sprite->width > 0) drawn.xscale = float(double(float(room->width)) / double(float(sprite->width)));
            if (sprite->height > 0) drawn.yscale = float(double(float(room->height)) / double(float(sprite->height)));
        }
    }
    auto* element = LayerPool_Take<CLayerBackgroundElement>();
    element->background = background;
    // The background record has no name field that is read here, so the element takes the layer's
    // name.
    element->name.CopyFrom(layer->name, LayerAllocationLine::Name);
    Layer_AddNewElement(room, layer, element, false);
}

void LoadInstances(LayerDataReader& in, uint32_t at, CGameRoom* room, CRoomLayer* layer)
{
    const int32_t count = in.Count(uint64_t(at) + 0x24, 4, "an instance layer's count runs past the end");
    for (int32_t i = 0; i < count; ++i) {
        auto* element = LayerPool_Take<CLayerInstanceElement>();
        // Only the id is stored. The pointer is filled in when the element is attached to a living
        // instance, which need not exist while the room is being loaded.
        element->instanceId = in.I32(uint64_t(at) + 0x28 + uint64_t(i) * 4);
        Layer_AddNewElement(room, layer, element, false);
    }
}

// A list of record offsets (count, then offsets); calls `read` with each record's offset.
template <typename Read>
void ForEachListed(LayerDataReader& in, uint32_t listOffset, uint32_t recordBytes, const char* what, Read read)
{
    // An offset of 0 stands for an absent list and is not a fault, unlike a record offset of 0
    // inside a list.
    if (listOffset == 0) return;
    const int32_t count = in.Count(listOffset, 4, "an asset list's count runs past the end");
    // The first bad record ends the walk. Elements read before it stay on the layer.
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        const uint32_t record = in.U32(uint64_t(listOffset) + 4 + uint64_t(i) * 4);
        if (in.Record(record, recordBytes, what)) read(record);
    }
}

void LoadAssets(LayerDataReader& in, uint32_t at, CGameRoom* room, CRoomLayer* layer)
{
    // The 8 bytes after the header are the offsets of the two lists, tiles and then sprites.
    if (!in.Record(at, kLayerHeaderBytes + 8, "an assets layer's data leaves the container")) return;
    const uint32_t tiles = in.U32(at + 0x24);
    const uint32_t sprites = in.U32(at + 0x28);
    ForEachListed(in, tiles, kTileRecordBytes, "a tile record offset is zero or leaves the container", [&](uint32_t r) {
        auto* element = LayerPool_Take<CLayerTileElement>();
        TileElement& tile = element->drawn;
        // Positions are stored as whole numbers and become floats here, while the scales further
        // down are stored as floats.
        tile.x = float(in.I32(r));
        tile.y = float(in.I32(r + 0x04));
        tile.spriteIndex = in.I32(r + 0x08);
        tile.left = in.I32(r + 0x0C);
        tile.top = in.I32(r + 0x10);
        tile.width = in.I32(r + 0x14);
        tile.height = in.I32(r + 0x18);
        tile.xscale = in.F32(r + 0x24);
        tile.yscale = in.F32(r + 0x28);
        const uint32_t blend = in.U32(r + 0x2C);
        tile.blend = blend & 0xFFFFFFu;
        tile.alpha = AlphaOf(blend);
        tile.visible = true;
        Layer_AddNewElement(room, layer, element, false);
    });
    ForEachListed(in, sprites, kSpriteRecordBytes, "a sprite record offset is zero or leaves the container",
                  [&](uint32_t r) {
                      const uint32_t nameOffset = in.U32(r);
                      std::string name = in.Name(nameOffset);
                      // Tested before an element is taken from the pool, so a bad name does not
                      // leave an element that belongs to no layer.
                      if (!in.Ok()) return;
                      auto* element = LayerPool_Take<CLayerSpriteElement>();
                      SpriteElement& sprite = element->drawn;
                      // A name offset of 0 leaves the element's name unset, rather than set to an
                      // empty text.
                      if (nameOffset != 0) element->name.Set(name, LayerAllocationLine::Name);
                      sprite.spriteIndex = in.I32(r + 0x04);
                      sprite.x = float(in.I32(r + 0x08));
                      sprite.y = float(in.I32(r + 0x0C));
                      sprite.xscale = in.F32(r + 0x10);
                      sprite.yscale = in.F32(r + 0x14);
                      const uint32_t blend = in.U32(r + 0x18);
                      sprite.blend = blend & 0xFFFFFFu;
                      sprite.alpha = AlphaOf(blend);
                      element->imageSpeed = in.F32(r + 0x1C);
                      sprite.imageIndex = in.F32(r + 0x20);
                      sprite.angle = in.F32(r + 0x24);
                      Layer_AddNewElement(room, layer, element, false);
                  });
}

void LoadTilemap(LayerDataReader& in, uint32_t at, CGameRoom* room, CRoomLayer* layer)
{
    if (!in.Record(at, kLayerHeaderBytes + kTilemapHeaderBytes, "a tile map layer's data leaves the container"))
        return;
    const int32_t tileSet = in.I32(at + 0x24);
    const int32_t width = in.I32(at + 0x28);
    const int32_t height = in.I32(at + 0x2C);
    // Must come before the product: a negative size cast to 64 bits would become an enormous cell
    // count.
    if (width < 0 || height < 0) {
        in.Fail("a tile map has a negative size", at + 0x28);
        return;
    }
    // Multiplied in 64 bits: 65536 by 65536 cells would wrap to 0 in 32 bits. Even the largest two
    // sizes, times 4 bytes and with the headers added, still fit in 64 bits.
    const uint64_t cells = uint64_t(width) * uint64_t(height);
    // The whole cell table is checked before memory is taken for it, so a damaged size ends as a
    // fault and not as a huge allocation.
    if (!in.Record(at, kLayerHeaderBytes + kTilemapHeaderBytes + cells * 4, "a tile map's cells overrun the container"))
        return;
    auto* element = LayerPool_Take<CLayerTilemapElement>();
    TilemapElement& map = element->map;
    map.tileSet = tileSet;
    map.width = width;
    map.height = height;
    // Cells are read through the container's little-endian reader rather than used in place.
    map.cells = TilemapCells(size_t(cells), 0u,
                             MemoryManagerAllocator<uint32_t>(kLayerAllocationSource,
                                                              LayerAllocationLine::CopiedTilemapCells));
    // The cells start at 0x30, the 0x24 bytes of the layer header plus the 0x0C of the tile map
    // header.
    for (uint64_t i = 0; i < cells; ++i) map.cells[size_t(i)] = in.U32(uint64_t(at) + 0x30 + i * 4);
    element->name.CopyFrom(layer->name, LayerAllocationLine::Name);
    Layer_AddNewElement(room, layer, element, false);
}

// Makes an unlinked copy with the same id and name, which the caller adds to a layer. Answers null
// when there is nothing to copy or the kind is unknown. The kind decides the cast, so it must
// match the record's real type.
CLayerElement* CopyElement(const CLayerElement* source)
{
    CLayerElement* copy = nullptr;
    switch (source->kind) {
    case kLayerElementBackground: {
        const auto* from = static_cast<const CLayerBackgroundElement*>(source);
        if (from->background == nullptr) return nullptr;
        auto* to = LayerPool_Take<CLayerBackgroundElement>();
        // The copy gets a background record of its own, because Layer_UpdateRoom advances the
        // image index in that record and the source room must keep its starting value.
        to->background = LayerBackground_New(LayerAllocationLine::CopiedBackground, from->background);
        copy = to;
        break;
    }
    case kLayerElementInstance: {
        auto* to = LayerPool_Take<CLayerInstanceElement>();
        // Neither the instance pointer nor the set-up mark is carried over, so the copy is bound
        // afresh at room start.
        to->instanceId = static_cast<const CLayerInstanceElement*>(source)->instanceId;
        copy = to;
        break;
    }
    case kLayerElementOldTilemap: {
        const auto* from = static_cast<const CLayerOldTilemapElement*>(source);
        // Either form of the tiles is enough: the source list from loading, or blocks already
        // built from it.
        if (from->sourceTiles.empty() && from->blocks.Empty()) return nullptr;
        auto* to = LayerPool_Take<CLayerOldTilemapElement>();
        to->sourceTiles = decltype(to->sourceTiles)(
            from->sourceTiles.begin(), from->sourceTiles.end(),
            MemoryManagerAllocator<RoomTileRecord>(kLayerAllocationSource, LayerAllocationLine::CopiedTileList));
        to->tileCount = from->tileCount;
        for (const OldTileBlock* block = from->blocks.first; block != nullptr; block = block->next) {
            // Blocks carry their own list links, so they cannot be shared between elements. Only
            // tiles and count are copied, and Append writes the links of the new list.
            OldTileBlock* duplicate = LayerPool_Take<OldTileBlock>();
            std::copy(std::begin(block->tiles), std::end(block->tiles), std::begin(duplicate->tiles));
            duplicate->count = block->count;
            to->blocks.Append(duplicate);
        }
        // With blocks present the element counts as set up and room start passes over it; with
        // only the source list it is still to be set up.
        to->setUp = !from->blocks.Empty();
        copy = to;
        break;
    }
    case kLayerElementSprite: {
        const auto* from = static_cast<const CLayerSpriteElement*>(source);
        auto* to = LayerPool_Take<CLayerSpriteElement>();
        to->drawn = from->drawn;
        to->imageSpeed = from->imageSpeed;
        copy = to;
        break;
    }
    case kLayerElementTilemap: {
        const TilemapElement& from = static_cast<const CLayerTilemapElement*>(source)->map;
        auto* to = LayerPool_Take<CLayerTilemapElement>();
        // Copied field by field. The animation frame is left out, as Layer_UpdateRoom works it out
        // from the layer's timer for animated tile sets.
        to->map.tileSet = from.tileSet;
        to->map.x = from.x;
        to->map.y = from.y;
        to->map.width = from.width;
        to->map.height = from.height;
        // A separate cell table, so cells changed in the playing room do not alter the room it was
        // copied from.
        to->map.cells = TilemapCells(from.cells.begin(), from.cells.end(),
                                     MemoryManagerAllocator<uint32_t>(kLayerAllocationSource,
                                                                      LayerAllocationLine::CopiedTilemapCells));
        copy = to;
        break;
    }
    case kLayerElementParticleSystem: {
        auto* to = LayerPool_Take<CLayerParticleElement>();
        to->drawn = static_cast<const CLayerParticleElement*>(source)->drawn;
        copy = to;
        break;
    }
    case kLayerElementTile: {
        auto* to = LayerPool_Take<CLayerTileElement>();
        to->drawn = static_cast<const CLayerTileElement*>(source)->drawn;
        copy = to;
        break;
    }
    default: return nullptr;
    }
    // The id is kept and no new one is taken, so an element is found in the copy under the id it
    // has in the source.
    copy->id = source->id;
    copy->name.CopyFrom(source->name, LayerAllocationLine::CopiedName);
    return copy;
}

// The tile set's animation: frames per tile, and the microseconds of one frame (0: none).
bool TilesetAnimation(int32_t backgroundIndex, int64_t& frameMicros, int32_t& frames)
{
    const CBackgroundImage* background = Background_Get(backgroundIndex);
    // No background, or one without a tile set, means no animation, and the outputs are left
    // untouched.
    if (background == nullptr || background->tileSet.tableOffset == 0) return false;
    frames = int32_t(background->tileSet.fields[5]);
    // The duration is split over two words, low half first: 33333 and 0 give 33333 microseconds.
    // The high word is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    frameMicros = int64_t(uint64_t(background->tileSet.extra[0]) | uint64_t(background->tileSet.extra[1]) << 32);
    return true;
}

}  // namespace

// A room without a layer list counts as success. On a fault the answer is false, and the layers
// entered so far remain in the room for its reset to free.
bool Layer_LoadRoomLayers(CGameRoom* room, const ByteSpan& container, uint32_t listOffset)
{
    if (room == nullptr || listOffset == 0) return true;
    // The pools are set up by the first room that has a layer list.
    if (!LayerPools_Ready()) LayerPools_Init();
    LayerDataReader in(container);
    const int32_t count = in.Count(listOffset, 4, "the layer list's count runs past the end");
    for (int32_t i = 0; i < count && in.Ok(); ++i) {
        const uint32_t at = in.U32(uint64_t(listOffset) + 4 + uint64_t(i) * 4);
        // The record and its name are both checked before a layer is taken from the pool, so
        // leaving the loop here strands no layer.
        if (!in.Record(at, kLayerHeaderBytes, "a layer record offset is zero or leaves the container")) break;
        const uint32_t nameOffset = in.U32(at);
        std::string name = in.Name(nameOffset);
        if (!in.Ok()) break;
        CRoomLayer* layer = LayerPool_Take<CRoomLayer>();
        if (nameOffset != 0) layer->name.Set(name, LayerAllocationLine::Name);
        layer->id = in.I32(at + 0x04);
        const int32_t type = in.I32(at + 0x08);
        layer->depth = in.I32(at + 0x0C);
        layer->x = in.F32(at + 0x10);
        layer->y = in.F32(at + 0x14);
        layer->hspeed = in.F32(at + 0x18);
        layer->vspeed = in.F32(at + 0x1C);
        layer->visible = in.U32(at + 0x20) != 0;
        layer->timer.Reset();
        // Entered first, so that a fault in its elements leaves it to the room's reset.
        Layer_InsertByDepth(room, layer);
        LayerModelState& state = LayerModel_State();
        // Keeps the highest layer id over all rooms loaded so far. The layers of a list need not
        // come in id order, hence the maximum and not the last id.
        state.maxLoadedId = std::max(state.maxLoadedId, layer->id);
        switch (type) {
        case kBackgroundLayer: LoadBackground(in, at, room, layer); break;
        case kInstancesLayer: LoadInstances(in, at, room, layer); break;
        case kAssetsLayer: LoadAssets(in, at, room, layer); break;
        case kTilemapLayer: LoadTilemap(in, at, room, layer); break;
        // A layer of another type stays in the room with its header fields and no elements; it is
        // not a fault.
        default: break;
        }
    }
    // Faults inside the element loaders also arrive here, because they share the one reader; the
    // loaders themselves return nothing.
    if (in.Ok()) return true;
    in.Report();
    return false;
}

void Layer_CopyRoomLayers(CGameRoom* destination, const CGameRoom* source)
{
    if (destination == nullptr || source == nullptr) return;
    // The destination's old layers go first, so the copied ids do not meet earlier entries in its
    // maps.
    Layer_DestroyAll(destination);
    RoomLayerStore& store = destination->layers;
    for (const CRoomLayer* from = source->layers.first; from != nullptr; from = from->next) {
        CRoomLayer* layer = LayerPool_Take<CRoomLayer>();
        layer->id = from->id;
        layer->depth = from->depth;
        layer->x = from->x;
        layer->y = from->y;
        layer->hspeed = from->hspeed;
        layer->vspeed = from->vspeed;
        layer->visible = from->visible;
        layer->beginScript = from->beginScript;
        layer->endScript = from->endScript;
        layer->shader = from->shader;
        layer->name.CopyFrom(from->name, LayerAllocationLine::CopiedName);
        layer->timer.Reset();
        // Elements that CopyElement answers with null are left out, and the rest keep their order.
        for (const CLayerElement* element = from->firstElement; element != nullptr; element = element->next)
            if (CLayerElement* copy = CopyElement(element)) Layer_AddElement(destination, layer, copy);
        // Appended at the tail instead of inserted by depth: the source list is already in order,
        // and this keeps layers of equal depth in the same sequence.
        layer->previous = store.last;
        if (store.last != nullptr) store.last->next = layer;
        else store.first = layer;
        store.last = layer;
        ++store.count;
        // The list alone is not enough; lookups by id go through this map, so each layer is
        // entered in both.
        store.layerMap.Insert(layer->id, layer);
    }
}

// Runs in two passes. Elements that came with the room are set up first, which binds the instances
// they name; then the instances still on no layer are placed.
void Layer_RoomStart(CGameRoom* room)
{
    if (!LayerModel_Active() || room == nullptr) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        layer->timer.Reset();
        for (CLayerElement* element = layer->firstElement; element != nullptr;) {
            // Setting up an instance element may delete another element of this layer.
            CLayerElement* next = element->next;
            // Elements already set up are passed over, among them instance elements made by
            // Layer_AddInstance.
            if (!element->setUp) LayerElement_SetUp(room, layer, element);
            element = next;
        }
    }
    // The room's instances in the order of the instance-id map, active and deactivated alike; the
    // map may also hold instances of a kept room that is not playing, which stay off these layers.
    for (InstanceHash::Iterator walk = InstanceIdMap.GetIterator(); walk.BucketIndex() >= 0; walk.Next()) {
        // Membership is told by which list the instance is in, compared by address. Instances
        // bound in the first pass are on a layer by now, and Layer_PlaceInstance ignores them.
        CInstance* instance = walk.Current();
        if (instance != nullptr &&
            (instance->roomList == &room->activeInstances || instance->roomList == &room->deactivatedInstances))
            Layer_PlaceInstance(room, instance);
    }
    LayerModelState& state = LayerModel_State();
    // One instance held in the shared state and not by the room. It is created only when none
    // exists, and Layer_RoomEnd deletes it.
    if (state.scriptInstance == nullptr) state.scriptInstance = Instance_Create(0.0f, 0.0f, 0, -1, false);
}

void Layer_RoomEnd(CGameRoom* room)
{
    // Elements are torn down but stay on their layers. The walk reads the next link after the
    // call, so tearing down must not free the element.
    if (room != nullptr) {
        for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
            for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
                LayerElement_TearDown(element);
    }
    // Done even without a room, because this instance belongs to the shared state.
    LayerModelState& state = LayerModel_State();
    if (state.scriptInstance != nullptr) Instance_Delete(state.scriptInstance);
    // Cleared so that the next room start creates a new one instead of keeping a pointer to the
    // deleted instance.
    state.scriptInstance = nullptr;
}

void Layer_UpdateRoom(CGameRoom* room)
{
    if (!LayerModel_Active() || room == nullptr) return;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next) {
        // The timer moves on before the rate is read, so this frame's time counts in the animation
        // steps below.
        layer->timer.Advance();
        const double rate = layer->timer.CurrentFps();
        // Layer speeds are offsets per update and are not scaled by the frame rate, unlike the
        // image speeds below.
        layer->x += layer->hspeed;
        layer->y += layer->vspeed;
        for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next) {
            if (auto* background = LayerElement_As<CLayerBackgroundElement>(element)) {
                // Image speed is in frames per second: a speed of 15 at a rate of 60 adds 0.25
                // each update. A rate of 0 skips the step, as dividing by it would spoil the
                // index. The index is not wrapped here.
                if (background->background != nullptr && rate != 0.0)
                    background->background->drawn.imageIndex += float(background->background->imageSpeed / rate);
            } else if (auto* sprite = LayerElement_As<CLayerSpriteElement>(element)) {
                if (rate != 0.0) sprite->drawn.imageIndex += float(sprite->imageSpeed / rate);
            } else if (auto* tilemap = LayerElement_As<CLayerTilemapElement>(element)) {
                int64_t frameMicros = 0;
                int32_t frames = 0;
                // The frame comes from the layer's total time, not from a running step, so it does
                // not drift. With 100000 microseconds a frame and 4 frames, 250000 gives frame 2
                // and 450000 wraps to frame 0. Both values are tested above zero because both are
                // divisors.
                if (TilesetAnimation(tilemap->map.tileSet, frameMicros, frames) && frameMicros > 0 && frames > 0)
                    tilemap->map.frame = int32_t((layer->timer.Accumulated() / frameMicros) % frames);
            }
        }
    }
}
