/*
 * Keeps a room's layers as a doubly linked list in ascending depth, beside a map from id to layer,
 * and each layer's elements as a list of its own, beside a room-wide map from id to element.
 * Making a layer takes a record from its pool, gives it an id and a depth, then links and maps it;
 * deleting undoes this and ends by handing the record back. The link helpers touch the lists
 * alone, so their callers keep the maps in step. The room also remembers the element last found by
 * id, which deletion has to forget.
 */
#include "runner/rooms/layer_model.h"

#include <algorithm>

#include "core/instance.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/load_state.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"

namespace {

// Layers in the room's depth-ordered list.
void LinkLayerAfter(RoomLayerStore& store, CRoomLayer* layer, CRoomLayer* after)
{
    layer->previous = after;
    // A null `after` means the front of the list. The successor is read here, before `after->next`
    // is overwritten below; otherwise the rest of the list would be lost.
    layer->next = after != nullptr ? after->next : store.first;
    if (layer->next != nullptr) layer->next->previous = layer;
    else store.last = layer;
    if (after != nullptr) after->next = layer;
    else store.first = layer;
    ++store.count;
}

// Leaves the layer map alone, so Layer_SetDepth can relink a layer without entering it again,
// while callers that discard the layer must remove its entry themselves.
void UnlinkLayer(RoomLayerStore& store, CRoomLayer* layer)
{
    if (layer->previous != nullptr) layer->previous->next = layer->next;
    else store.first = layer->next;
    if (layer->next != nullptr) layer->next->previous = layer->previous;
    else store.last = layer->previous;
    layer->next = layer->previous = nullptr;
    --store.count;
}

void AppendElement(CRoomLayer* layer, CLayerElement* element)
{
    element->previous = layer->lastElement;
    element->next = nullptr;
    if (layer->lastElement != nullptr) layer->lastElement->next = element;
    else layer->firstElement = element;
    layer->lastElement = element;
    element->layer = layer;
    ++layer->elementCount;
}

// `element->layer` still names the old layer afterwards; a moved element gets the new one from
// AppendElement.
void UnlinkElement(CRoomLayer* layer, CLayerElement* element)
{
    if (element->previous != nullptr) element->previous->next = element->next;
    else layer->firstElement = element->next;
    if (element->next != nullptr) element->next->previous = element->previous;
    else layer->lastElement = element->previous;
    element->next = element->previous = nullptr;
    --layer->elementCount;
}

// Deletes every element of the layer, from the first.
void DeleteElements(CGameRoom* room, CRoomLayer* layer)
{
    while (layer->firstElement != nullptr) LayerElement_Delete(room, layer, layer->firstElement);
}

// Joins the moving dynamic layer into `into`: its elements follow, it goes back to its pool.
void MergeInto(CGameRoom* room, CRoomLayer* moving, CRoomLayer* into)
{
    // The elements keep their ids, so their entries in the element map stay right. What changes is
    // each element's layer pointer and the layer id stored in a bound instance.
    for (CLayerElement* element = moving->firstElement; element != nullptr; element = element->next) {
        element->layer = into;
        if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held != nullptr && held->instance != nullptr)
            held->instance->layerId = into->id;
    }
    // Joins the whole chain to the end of `into` at once. The old last element is needed for both
    // links of the joint, so `lastElement` is replaced after them. Merging 2 elements into a layer
    // of 3 leaves a count of 5.
    if (moving->firstElement != nullptr) {
        if (into->lastElement != nullptr) into->lastElement->next = moving->firstElement;
        else into->firstElement = moving->firstElement;
        moving->firstElement->previous = into->lastElement;
        into->lastElement = moving->lastElement;
        into->elementCount += moving->elementCount;
    }
    // The chain now belongs to `into`, so the record must let go of it before it returns to the
    // pool.
    moving->firstElement = moving->lastElement = nullptr;
    moving->elementCount = 0;
    UnlinkLayer(room->layers, moving);
    room->layers.layerMap.Remove(moving->id);
    LayerPool_GiveBack(moving);
}

}  // namespace

bool LayerModel_Active() { return LoadState_Get().layerModelActive; }

void LayerModel_ResetState()
{
    LayerModelState& state = LayerModel_State();
    // The instance goes first, because the assignment below overwrites the only pointer to it held
    // in this state. The layer id counters in the state start over too; the element id counter
    // lives in the runner process and runs on.
    if (state.scriptInstance != nullptr) Instance_Delete(state.scriptInstance);
    state = LayerModelState{};
}

CRoomLayer* Layer_FindById(CGameRoom* room, int32_t id) { return room != nullptr ? room->layers.layerMap.Get(id) : nullptr; }

CRoomLayer* Layer_FindByName(CGameRoom* room, const char* name)
{
    if (room == nullptr || name == nullptr) return nullptr;
    // A layer without a name matches nothing, not even the empty text.
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        if (layer->name.SameIgnoringCase(name)) return layer;
    return nullptr;
}

CRoomLayer* Layer_FindByDepth(CGameRoom* room, int32_t depth, bool onlyDynamic)
{
    if (room == nullptr) return nullptr;
    for (CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        if (layer->depth == depth && (!onlyDynamic || layer->dynamic)) return layer;
    return nullptr;
}

// Compares the id stored in the element, not the bound instance, so elements that are not set up
// yet are found as well.
int32_t Layer_FindHoldingInstance(const CGameRoom* room, int32_t instanceId)
{
    if (room == nullptr) return -1;
    for (const CRoomLayer* layer = room->layers.first; layer != nullptr; layer = layer->next)
        for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
            if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held && held->instanceId == instanceId)
                return layer->id;
    return -1;
}

void Layer_InsertByDepth(CGameRoom* room, CRoomLayer* layer)
{
    RoomLayerStore& store = room->layers;
    CRoomLayer* after = store.last;
    // Stops at the first deeper layer, so ties keep their order of insertion: with depths 0, 100,
    // 200, a new 100 lands between the old 100 and 200. With no deeper layer it goes last, and in
    // an empty list `after` is null, which makes it the first.
    for (CRoomLayer* walk = store.first; walk != nullptr; walk = walk->next) {
        if (walk->depth > layer->depth) {
            after = walk->previous;
            break;
        }
    }
    LinkLayerAfter(store, layer, after);
    store.layerMap.Insert(layer->id, layer);
}

int32_t Layer_NextRuntimeId()
{
    LayerModelState& state = LayerModel_State();
    // Taking the larger of the two counters keeps the id above loaded ids even when a room is
    // loaded later: after 5 with a highest loaded id of 12 comes 13, then 14.
    state.lastRuntimeId = 1 + std::max(state.lastRuntimeId, state.maxLoadedId);
    return state.lastRuntimeId;
}

CRoomLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name)
{
    if (room == nullptr) return nullptr;
    CRoomLayer* layer = LayerPool_Take<CRoomLayer>();
    // Id and depth must be set before Layer_InsertByDepth, which sorts by the one and keys the map
    // by the other.
    layer->id = Layer_NextRuntimeId();
    layer->depth = depth;
    layer->dynamic = false;
    if (name != nullptr) layer->name.Set(name, LayerAllocationLine::Name);
    layer->timer.Reset();
    Layer_InsertByDepth(room, layer);
    return layer;
}

CRoomLayer* Layer_CreateDynamic(CGameRoom* room, int32_t depth)
{
    CRoomLayer* layer = Layer_Create(room, depth, nullptr);
    // Setting the flag after linking is fine, since the list order depends on depth alone.
    if (layer != nullptr) layer->dynamic = true;
    return layer;
}

// The layer must already be in the room's list. After a merge its record is back in the pool, so a
// caller that passes `merge` must not use the pointer again without looking the layer up.
void Layer_SetDepth(CGameRoom* room, CRoomLayer* layer, int32_t depth, bool merge)
{
    if (room == nullptr || layer == nullptr || layer->depth == depth) return;
    RoomLayerStore& store = room->layers;
    const int32_t oldDepth = layer->depth;
    layer->depth = depth;
    if (depth < oldDepth) {
        // Walks back past every layer at or below the new position. With depths 0, 100, 200, 300,
        // lowering 300 to 100 stops at 0 and gives 0, 100 (moved), 100, 200.
        CRoomLayer* before = layer->previous;
        while (before != nullptr && before->depth >= depth) before = before->previous;
        // The neighbour in front is still the right one, so the new depth alone is enough.
        if (before == layer->previous) return;
        UnlinkLayer(store, layer);
        LinkLayerAfter(store, layer, before);
        return;
    }
    for (CRoomLayer* walk = layer->next; walk != nullptr; walk = walk->next) {
        if (walk->depth > depth) {
            // The next layer is already deeper, so the layer stands where it should.
            if (walk == layer->next) return;
            UnlinkLayer(store, layer);
            // `walk` is not the direct successor here, so its `previous` is another layer and
            // remains valid after the unlink.
            LinkLayerAfter(store, layer, walk->previous);
            return;
        }
        // Layers of equal depth that cannot take the merge are passed over, which places a raised
        // layer behind them.
        if (walk->depth == depth && merge && walk->dynamic && layer->dynamic) {
            MergeInto(room, layer, walk);
            return;
        }
    }
    if (store.last == layer) return;
    UnlinkLayer(store, layer);
    // `store.last` is read after the unlink. No layer is deeper, so the end of the list is the
    // place.
    LinkLayerAfter(store, layer, store.last);
}

void Layer_Destroy(CGameRoom* room, int32_t layerId)
{
    CRoomLayer* layer = Layer_FindById(room, layerId);
    if (layer == nullptr) return;
    // The elements go while the layer is still linked and mapped, since each deletion works on the
    // layer's list and count.
    DeleteElements(room, layer);
    UnlinkLayer(room->layers, layer);
    room->layers.layerMap.Remove(layerId);
    LayerPool_GiveBack(layer);
}

void Layer_DestroyAll(CGameRoom* room)
{
    if (room == nullptr) return;
    RoomLayerStore& store = room->layers;
    // Takes the first layer until none is left; the map is emptied once at the end instead of
    // entry by entry.
    while (store.first != nullptr) {
        CRoomLayer* layer = store.first;
        DeleteElements(room, layer);
        UnlinkLayer(store, layer);
        LayerPool_GiveBack(layer);
    }
    store.layerMap.Clear();
    store.lastFound = nullptr;
}

void Layer_AddElement(CGameRoom* room, CRoomLayer* layer, CLayerElement* element)
{
    AppendElement(layer, element);
    room->layers.elementMap.Insert(element->id, element);
}

int32_t Layer_AddNewElement(CGameRoom* room, CRoomLayer* layer, CLayerElement* element, bool setUpNow)
{
    if (room == nullptr || layer == nullptr || element == nullptr) return -1;
    // The id has to be there before Layer_AddElement, which uses it as the map key. Set-up comes
    // last, when the element is already on its layer.
    element->id = LayerModel_TakeElementId();
    Layer_AddElement(room, layer, element);
    if (setUpNow) LayerElement_SetUp(room, layer, element);
    return element->id;
}

int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerElement* element, bool setUpNow,
                                bool onlyDynamic)
{
    if (room == nullptr || element == nullptr) return -1;
    CRoomLayer* layer = Layer_FindByDepth(room, depth, onlyDynamic);
    if (layer == nullptr) {
        // Without `onlyDynamic` no layer is made: the answer is -1 and the element, still without
        // a layer, stays with the caller.
        if (!onlyDynamic) return -1;
        layer = Layer_CreateDynamic(room, depth);
    }
    return Layer_AddNewElement(room, layer, element, setUpNow);
}

CLayerElement* LayerElement_FindById(CGameRoom* room, int32_t id, CRoomLayer** outLayer)
{
    if (room == nullptr) return nullptr;
    RoomLayerStore& store = room->layers;
    // Repeated lookups of one id skip the map. When nothing is found, the remembered element and
    // `outLayer` stay as they were.
    CLayerElement* element = store.lastFound;
    if (element == nullptr || element->id != id) {
        element = store.elementMap.Get(id);
        if (element == nullptr) return nullptr;
        store.lastFound = element;
    }
    if (outLayer != nullptr) *outLayer = element->layer;
    return element;
}

CLayerElement* LayerElement_FindByName(CRoomLayer* layer, const char* name)
{
    if (layer == nullptr || name == nullptr) return nullptr;
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
        if (element->name.SameIgnoringCase(name)) return element;
    return nullptr;
}

CLayerElement* LayerElement_FindInLayer(CRoomLayer* layer, int32_t id)
{
    if (layer == nullptr) return nullptr;
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
        if (element->id == id) return element;
    return nullptr;
}

void LayerElement_Move(CGameRoom* room, CLayerElement* element, CRoomLayer* target)
{
    if (room == nullptr || element == nullptr || target == nullptr || element->layer == target) return;
    // Must come before AppendElement, which overwrites the links that the old layer's list needs
    // to close the gap. The element map needs no change, as the id stays.
    if (element->layer != nullptr) UnlinkElement(element->layer, element);
    if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held != nullptr && held->instance != nullptr) {
        held->instance->layerId = target->id;
        held->instance->onLayer = true;
    }
    AppendElement(target, element);
}

void LayerElement_SetUp(CGameRoom* room, CRoomLayer* layer, CLayerElement* element)
{
    if (room == nullptr || layer == nullptr || element == nullptr || element->setUp) return;
    switch (element->kind) {
    case kLayerElementInstance:
        LayerElement_AttachInstance(room, layer, static_cast<CLayerInstanceElement*>(element));
        break;
    case kLayerElementOldTilemap: LayerElement_BuildTileBlocks(static_cast<CLayerOldTilemapElement*>(element)); break;
    // These kinds have nothing to build here, so they are only marked as set up.
    case kLayerElementBackground:
    case kLayerElementSprite:
    case kLayerElementTilemap:
    case kLayerElementParticleSystem:
    case kLayerElementTile: element->setUp = true; break;
    default: break;
    }
}

void LayerElement_TearDown(CLayerElement* element)
{
    if (element == nullptr) return;
    // Only a bound element has an instance to let go: a template's elements hold bare ids, which
    // may name instances of the room that plays.
    auto* held = LayerElement_As<CLayerInstanceElement>(element);
    if (held != nullptr && held->setUp) LayerElement_DetachInstance(held);
    if (auto* old = LayerElement_As<CLayerOldTilemapElement>(element)) LayerElement_ReleaseTileBlocks(old);
    // Cleared last, because the test for a bound instance above reads it; afterwards the element
    // can be set up again.
    element->setUp = false;
}

void LayerElement_Delete(CGameRoom* room, CRoomLayer* layer, CLayerElement* element)
{
    if (layer == nullptr || element == nullptr) return;
    if (room != nullptr) {
        room->layers.elementMap.Remove(element->id);
        // The record will be reused by the pool, so a remembered pointer to it would answer a
        // later lookup with the wrong element.
        if (room->layers.lastFound == element) room->layers.lastFound = nullptr;
    }
    LayerElement_TearDown(element);
    UnlinkElement(layer, element);
    if (auto* background = LayerElement_As<CLayerBackgroundElement>(element)) LayerBackground_Free(background->background);
    // Comes last: the steps before it still read the element's links, kind and background.
    LayerPool_GiveBack(element);
}

void Layer_RemoveElement(CGameRoom* room, int32_t elementId, bool destroyEmptiedDynamic)
{
    CRoomLayer* layer = nullptr;
    CLayerElement* element = LayerElement_FindById(room, elementId, &layer);
    if (element == nullptr) return;
    LayerElement_Delete(room, layer, element);
    // The layer outlives its element, so its count can be read here, already lowered by the
    // deletion.
    if (destroyEmptiedDynamic && layer != nullptr && layer->dynamic && layer->elementCount == 0)
        Layer_Destroy(room, layer->id);
}

CLayerParticleElement* Layer_NewParticleSystemElement() { return LayerPool_Take<CLayerParticleElement>(); }

void LayerElement_BuildTileBlocks(CLayerOldTilemapElement* element)
{
    const int32_t count = int32_t(element->sourceTiles.size());
    element->tileCount = count;
    // Drops blocks from an earlier build, so building twice does not double the tiles. `tileCount`
    // lies outside `blocks` and survives the reset.
    LayerElement_ReleaseTileBlocks(element);
    for (int32_t i = 0; i < count; ++i) {
        const RoomTileRecord& source = element->sourceTiles[size_t(i)];
        // A new block opens at index 0 and at each multiple of the block size, so `blocks.last`
        // exists below and has room for this tile.
        if (i % kOldTileBlockSize == 0) element->blocks.Append(LayerPool_Take<OldTileBlock>());
        OldTileBlock& block = *element->blocks.last;
        RoomTile& tile = block.tiles[i % kOldTileBlockSize];
        tile.x = float(source.x);
        tile.y = float(source.y);
        tile.backgroundIndex = source.backgroundIndex;
        tile.left = source.left;
        tile.top = source.top;
        tile.width = source.width;
        tile.height = source.height;
        tile.depth = float(source.depth);
        tile.id = source.id;
        tile.xscale = source.xscale;
        tile.yscale = source.yscale;
        // The colour word carries alpha in its top byte: 0x80FF8040 gives blend 0xFF8040 and alpha
        // 128 / 255, about 0.5.
        tile.blend = int32_t(source.colour & 0xFFFFFFu);
        tile.alpha = float(double(source.colour >> 24) / 255.0);
        tile.visible = 1;
        ++block.count;
    }
    element->setUp = true;
}

void LayerElement_ReleaseTileBlocks(CLayerOldTilemapElement* element)
{
    for (OldTileBlock* block = element->blocks.first; block != nullptr;) {
        // Read before the block goes back, since the pool may overwrite its link.
        OldTileBlock* next = block->next;
        LayerPool_GiveBack(block);
        block = next;
    }
    element->blocks = OldTilemapElement{};
}
