#pragma once
// The room table: the room templates read from the ROOM chunk with their names, and the look-ups
// over the room order and the id counters that the game header keeps (GEN8). Room switching
// copies a template into the room that plays; the room built-ins look rooms up by index or name
// and add, duplicate and assign rooms. A slot may be empty.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "runner/rooms/room.h"

// Empties the rooms (deleting them), their names and the room order.
void Room_Init();
// Loads the ROOM payload: one template per non-zero record offset at its position in the list,
// named by the text the record's first word points at; the header's format version says whether
// records have physics words. False, with a message on DebugConsole,
// when the payload or a record is damaged; the rooms read before it stay.
bool Room_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// Nothing to prepare; true.
bool Room_Prepare();

int32_t Room_Count();
bool Room_Exists(int32_t index);
// The template, or null for an index out of range or an empty slot.
CGameRoom* Room_Get(int32_t index);
// The name, or "<undefined>" when out of range, empty or nameless.
const char* Room_GetName(int32_t index);
// The name the room's record carries; null when there is no room there or its record names none.
const char* Room_RecordName(int32_t index);
// The lowest index holding a room of exactly that name, else -1.
int32_t Room_Find(const char* name);

// The first and the last room of the order; -1 when the order is empty.
int32_t Room_First();
int32_t Room_Last();
// The room before (after) `room` in the order; -1 when there is none or the order has fewer
// than two rooms.
int32_t Room_Previous(int32_t room);
int32_t Room_Next(int32_t room);

// Appends a new empty room named "__newroom<number of names>"; returns its index. Rooms added at
// run time are not in the room order.
int32_t Room_Add();
// Appends a copy of room `index` under a new "__newroom" name; -1 when index holds no room.
int32_t Room_Duplicate(int32_t index);
// Replaces room `index` by a copy of room `source`; false when either holds no room.
bool Room_Assign(int32_t index, int32_t source);
// Releases the table at shut-down: no current room, no rooms, order or names; step counter 0.
void Room_FreeAll();

// A new instance id: the header's last id plus one, passing over ids of instances in the id map,
// which becomes the last id.
int32_t Room_NewInstanceId();
// Raises the header's last instance id to the highest id a room template holds, so that no id
// given out later repeats a template's (a container may name a last id below its rooms' ids).
void Room_ReserveTemplateIds();

// Registers the ROOM chunk's table with the chunk walk: Room_Load, emptied before every load by
// Room_Init (and, with the layer model, every view's camera reset), finished by
// Room_ReserveTemplateIds.
void Room_ConnectChunkLoader();
// A new tile id: the header's last tile id plus one, which becomes the last tile id.
int32_t Room_NewTileId();
