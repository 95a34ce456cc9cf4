#pragma once
// The operations on a room's layers and their elements. Layer ids come from the room data for
// loaded layers and from a run-wide counter above every loaded id for layers made at run time;
// element ids from one run-wide counter, kept by copies. Null rooms, layers and elements make the
// operations do nothing (or answer null or -1); messages belong to the built-ins.
#include <cstdint>

#include "core/byte_span.h"
#include "runner/rooms/layer_records.h"

class CGameRoom;
class CInstance;

// Layers.
CRoomLayer* Layer_FindById(CGameRoom* room, int32_t id);
// The first layer in depth order with a name equal to the text without regard to ASCII case.
CRoomLayer* Layer_FindByName(CGameRoom* room, const char* name);
// The first layer in depth order of that depth (and dynamic, when asked).
CRoomLayer* Layer_FindByDepth(CGameRoom* room, int32_t depth, bool onlyDynamic);
// The id of the first layer in depth order holding an instance element for the instance id; -1.
int32_t Layer_FindHoldingInstance(const CGameRoom* room, int32_t instanceId);
// Links the layer after every layer of smaller or equal depth and enters it in the layer map.
void Layer_InsertByDepth(CGameRoom* room, CRoomLayer* layer);
// A new layer with the next run-time id; the name (null for none) is copied.
CRoomLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name);
CRoomLayer* Layer_CreateDynamic(CGameRoom* room, int32_t depth);
// Moves the layer to a new depth: lowered, before the layers of equal depth; raised, after them,
// or, with `merge` when both are dynamic, into the first of them.
void Layer_SetDepth(CGameRoom* room, CRoomLayer* layer, int32_t depth, bool merge);
// Deletes the layer's elements and the layer; instances on it stay in the room on no layer.
void Layer_Destroy(CGameRoom* room, int32_t layerId);
void Layer_DestroyAll(CGameRoom* room);
// The next run-time layer id (and records it as the last one given).
int32_t Layer_NextRuntimeId();

// Elements.
// Appends the element (which keeps its id) and enters it in the element map.
void Layer_AddElement(CGameRoom* room, CRoomLayer* layer, CLayerElement* element);
// Gives the element the next element id, appends it and sets it up when asked; its id, or -1.
int32_t Layer_AddNewElement(CGameRoom* room, CRoomLayer* layer, CLayerElement* element, bool setUpNow);
// On the first layer of that depth (dynamic only when asked; then one is made when missing).
int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerElement* element, bool setUpNow,
                                bool onlyDynamic);
CLayerElement* LayerElement_FindById(CGameRoom* room, int32_t id, CRoomLayer** outLayer = nullptr);
CLayerElement* LayerElement_FindByName(CRoomLayer* layer, const char* name);
CLayerElement* LayerElement_FindInLayer(CRoomLayer* layer, int32_t id);
// To another layer of the room, keeping its id; an emptied dynamic layer stays.
void LayerElement_Move(CGameRoom* room, CLayerElement* element, CRoomLayer* target);
void LayerElement_SetUp(CGameRoom* room, CRoomLayer* layer, CLayerElement* element);
void LayerElement_TearDown(CLayerElement* element);
// Removes the element from its layer and the element map, frees what it owns, back to its pool.
void LayerElement_Delete(CGameRoom* room, CRoomLayer* layer, CLayerElement* element);
// Deletes the element with that id; with `destroyEmptiedDynamic` an emptied dynamic layer goes too.
void Layer_RemoveElement(CGameRoom* room, int32_t elementId, bool destroyEmptiedDynamic);
// A particle-system element for the particle code to fill in and place.
CLayerParticleElement* Layer_NewParticleSystemElement();
// The old tile map's run-time tiles from its source list, and back.
void LayerElement_BuildTileBlocks(CLayerOldTilemapElement* element);
void LayerElement_ReleaseTileBlocks(CLayerOldTilemapElement* element);

// Loading, copying, room start and end.
// Reads the room's layer list at `listOffset` of the container (0: none). False, with a line on the
// console, when the layer data is damaged; the layers read so far stay for the room's reset.
bool Layer_LoadRoomLayers(CGameRoom* room, const ByteSpan& container, uint32_t listOffset);
// Replaces the destination's layers by copies of the source's, with the same layer and element ids.
void Layer_CopyRoomLayers(CGameRoom* destination, const CGameRoom* source);
void Layer_RoomStart(CGameRoom* room);
void Layer_RoomEnd(CGameRoom* room);
// The frame's layer update: timers, offsets moved by their speeds, animation.
void Layer_UpdateRoom(CGameRoom* room);

// Instances on layers.
void LayerElement_AttachInstance(CGameRoom* room, CRoomLayer* layer, CLayerInstanceElement* element);
void LayerElement_DetachInstance(CLayerInstanceElement* element);
// Binds an instance that is on no layer to the layer.
void Layer_AddInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
// Onto the layer its layer id names, or (id -1) the dynamic layer of its truncated depth.
void Layer_PlaceInstance(CGameRoom* room, CInstance* instance);
// Off the layer it is on and onto this one, with a new element (also when it is the same layer).
void Layer_MoveInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
void Layer_RemoveInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
void Layer_RemoveInstanceId(CGameRoom* room, CRoomLayer* layer, int32_t instanceId);
void Layer_DetachInstance(CGameRoom* room, CInstance* instance);
void Layer_InstanceDepthChanged(CGameRoom* room, CInstance* instance);

// The layer model is on (a container of major version 2 or more).
bool LayerModel_Active();
// Deletes the layers' script instance and puts the layer model's pass state back to its start
// (the end of a pass; the room tests' worlds).
void LayerModel_ResetState();
