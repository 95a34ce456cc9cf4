#pragma once
// The object table: every object definition keyed by its object index in a chained hash of 512
// buckets, so that objects added and deleted at run time keep their indices. Holds the OBJT chunk
// loader, the preparation step of start-up, the look-ups and the run-time add and delete.
#include <cstddef>
#include <cstdint>

#include "core/hash_table.h"
#include "core/byte_span.h"
#include "runner/objects/game_object.h"

constexpr int32_t kObjectTableBuckets = 512;

// A new empty table (any previous one and its objects deleted), count 0.
void Object_Init();
// Loads the OBJT payload: one definition per non-zero record offset, keyed by its position in the
// list (the header's format version gives the record layout), then links the parents. False, with a message on DebugConsole, when the payload or a
// record is damaged; the objects read before it stay.
bool Object_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// Registers the OBJT chunk's table with the chunk walk: Object_Load, emptied by Object_Init.
void Object_ConnectChunkLoader();
// Prints the objects and compiles their events; false on the first failure.
bool Object_Prepare();

CGameObject* Object_Get(int32_t index);
bool Object_Exists(int32_t index);
// The name, or "<undefined>" for a missing or nameless object.
const char* Object_GetName(int32_t index);
// The index of the first object (in the table's walk order) with exactly that name, else -1.
int32_t Object_Find(const char* name);
// A new empty object named "__newobject" and its index; the index is the count before the call.
int32_t Object_Add();
// Removes and deletes the object of that index (nothing when there is none); other objects keep
// their indices and lose their link to it. True.
bool Object_Delete(int32_t index);
// Links every object to its parent object, except where the link would close a cycle in the
// parent relation (reported on DebugConsole, the object left without a parent link).
void Object_ResolveParents();
// Empties both instance lists of every object (a saved game is being loaded).
void Object_ClearInstanceLists();
// Deletes every object and the table; count 0.
void Object_FreeAll();

// The number of objects loaded, which is the next index Object_Add gives out.
int32_t Object_Count();
// The table for walks (null before Object_Init and after Object_FreeAll).
const Hash<CGameObject>* Object_Table();
