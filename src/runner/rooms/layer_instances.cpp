// Instances on layers: the two-sided binding between an instance and the instance element that
// draws it, made at room start, on creation, by the layer variable and the built-ins, and undone
// when the instance leaves its layer, its room or the game.
#include "core/float_to_int.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_pools.h"
#include "runner/rooms/room.h"

namespace {

// Matches the bound pointer, so an element that holds only an id and was never attached is not
// found. Walks the layer's list in order and answers null when no element draws the instance.
CLayerInstanceElement* ElementOf(CRoomLayer* layer, const CInstance* instance)
{
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
        if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held && held->instance == instance) return held;
    return nullptr;
}

// Matches the stored id instead of the pointer, so it also finds elements whose instance pointer
// is null, before attaching or after detaching.
CLayerInstanceElement* ElementOfId(CRoomLayer* layer, int32_t instanceId)
{
    for (CLayerElement* element = layer->firstElement; element != nullptr; element = element->next)
        if (auto* held = LayerElement_As<CLayerInstanceElement>(element); held && held->instanceId == instanceId)
            return held;
    return nullptr;
}

// Out of the map and the layer, back to the pool; no instance is touched.
void DropElement(CGameRoom* room, CRoomLayer* layer, CLayerInstanceElement* element)
{
    room->layers.elementMap.Remove(element->id);
    // lastFound would otherwise keep pointing at a record that is back in the pool.
    if (room->layers.lastFound == element) room->layers.lastFound = nullptr;
    CLayerElement* previous = element->previous;
    CLayerElement* next = element->next;
    // Without a previous element this one was the head, and without a next one the tail, so the
    // layer's own pointers move instead. For a sole element both end up null.
    if (previous != nullptr) previous->next = next;
    else layer->firstElement = next;
    if (next != nullptr) next->previous = previous;
    else layer->lastElement = previous;
    --layer->elementCount;
    // Comes last, because the pool may hand the same record out again as another element.
    LayerPool_GiveBack(element);
}

// The layer may be gone after this call, so callers make it their last step and do not touch the
// layer pointer again.
void DestroyIfEmptyDynamic(CGameRoom* room, CRoomLayer* layer)
{
    if (layer->dynamic && layer->elementCount == 0) Layer_Destroy(room, layer->id);
}

// The id goes back to -1 along with the flag, so a later Layer_PlaceInstance chooses a layer by
// depth instead of returning to the old one.
void LeaveLayers(CInstance* instance)
{
    instance->onLayer = false;
    instance->layerId = -1;
}

// Layer depths are integers. Placing and depth changes both convert through here, so they agree on
// which layer matches an instance.
int32_t TruncatedDepth(const CInstance* instance) { return Float_ToInt32Trunc(instance->depth); }

}  // namespace

// Binds an element that so far knows only an id to the living instance. When no instance has the
// id, nothing changes and setUp is not set.
void LayerElement_AttachInstance(CGameRoom* room, CRoomLayer* layer, CLayerInstanceElement* element)
{
    CInstance* instance = element->instanceId >= 0 ? Instance_FindById(element->instanceId) : nullptr;
    if (instance == nullptr) return;
    // An instance is drawn by one element: if another one still holds it, that one is deleted
    // before the new binding is written. The comparison with the element itself keeps a repeated
    // attach from deleting it.
    if (instance->layerId != -1 && instance->onLayer) {
        for (CRoomLayer* walk = room->layers.first; walk != nullptr; walk = walk->next) {
            if (walk->id != instance->layerId) continue;
            if (CLayerInstanceElement* old = ElementOf(walk, instance); old != nullptr && old != element)
                LayerElement_Delete(room, walk, old);
            break;
        }
    }
    element->instance = instance;
    instance->layerId = layer->id;
    instance->onLayer = true;
    element->setUp = true;
}

// Finds the instance by id and not through the held pointer, so an instance that has left the id
// map is not written to. The element keeps its id and its place on the layer.
void LayerElement_DetachInstance(CLayerInstanceElement* element)
{
    if (CInstance* instance = element->instanceId >= 0 ? Instance_FindById(element->instanceId) : nullptr)
        LeaveLayers(instance);
    element->instance = nullptr;
}

void Layer_AddInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance)
{
    if (room == nullptr || layer == nullptr || instance == nullptr || instance->onLayer) return;
    auto* element = LayerPool_Take<CLayerInstanceElement>();
    element->instanceId = instance->id;
    element->instance = instance;
    instance->layerId = layer->id;
    instance->onLayer = true;
    // The element is born bound, so Layer_RoomStart does not set it up again.
    element->setUp = true;
    element->id = LayerModel_TakeElementId();
    Layer_AddElement(room, layer, element);
}

void Layer_PlaceInstance(CGameRoom* room, CInstance* instance)
{
    if (!LayerModel_Active() || room == nullptr || instance == nullptr || instance->onLayer) return;
    // A layer id of -1 means no layer was chosen: the instance goes to a layer at its depth, made
    // on demand. Otherwise it goes to the named layer, and if that is not found Layer_AddInstance
    // gets null and leaves the instance as it is.
    if (instance->layerId == -1) {
        const int32_t depth = TruncatedDepth(instance);
        CRoomLayer* layer = Layer_FindByDepth(room, depth, true);
        if (layer == nullptr) layer = Layer_CreateDynamic(room, depth);
        Layer_AddInstance(room, layer, instance);
        return;
    }
    Layer_AddInstance(room, Layer_FindById(room, instance->layerId), instance);
}

void Layer_MoveInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance)
{
    if (room == nullptr || layer == nullptr || instance == nullptr) return;
    // Its element on the layer it is given again goes without the layer: a dynamic layer it is
    // alone on would be destroyed, and the new element added to a layer given back to its pool.
    if (instance->onLayer && instance->layerId == layer->id) {
        if (CLayerInstanceElement* element = ElementOf(layer, instance)) {
            DropElement(room, layer, element);
            LeaveLayers(instance);
        }
    }
    // Does nothing after the branch above, which has already cleared onLayer.
    Layer_DetachInstance(room, instance);
    Layer_AddInstance(room, layer, instance);
}

void Layer_RemoveInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance)
{
    if (room == nullptr || layer == nullptr || instance == nullptr || !instance->onLayer) return;
    CLayerInstanceElement* element = ElementOf(layer, instance);
    if (element == nullptr) return;
    DropElement(room, layer, element);
    LeaveLayers(instance);
    DestroyIfEmptyDynamic(room, layer);
}

// Works from the id alone and leaves the instance's own fields as they are; the instance need not
// exist.
void Layer_RemoveInstanceId(CGameRoom* room, CRoomLayer* layer, int32_t instanceId)
{
    if (room == nullptr || layer == nullptr || instanceId == -1) return;
    if (CLayerInstanceElement* element = ElementOfId(layer, instanceId)) DropElement(room, layer, element);
    DestroyIfEmptyDynamic(room, layer);
}

void Layer_DetachInstance(CGameRoom* room, CInstance* instance)
{
    if (instance == nullptr || !instance->onLayer) return;
    if (CRoomLayer* layer = Layer_FindById(room, instance->layerId)) {
        Layer_RemoveInstance(room, layer, instance);
        return;
    }
    // The layer it names is no longer in the room, so only the instance's side of the binding is
    // left to clear.
    LeaveLayers(instance);
}

void Layer_InstanceDepthChanged(CGameRoom* room, CInstance* instance)
{
    if (room == nullptr || instance == nullptr || !instance->onLayer) return;
    CRoomLayer* layer = Layer_FindById(room, instance->layerId);
    if (layer == nullptr) return;
    const int32_t depth = TruncatedDepth(instance);
    if (depth == layer->depth) return;
    // A layer that holds nothing but this instance is moved to the new depth as a whole, which
    // spares removing the element and placing it again.
    if (layer->elementCount == 1) {
        auto* only = LayerElement_As<CLayerInstanceElement>(layer->firstElement);
        if (only != nullptr && only->instance == instance) Layer_SetDepth(room, layer, depth, true);
        return;
    }
    // Detaching can destroy the old layer, so it is not used below. The id of -1 then sends
    // Layer_PlaceInstance to its choice by depth.
    Layer_DetachInstance(room, instance);
    instance->layerId = -1;
    Layer_PlaceInstance(room, instance);
}
