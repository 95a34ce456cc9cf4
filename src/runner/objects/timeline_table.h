#pragma once
// The timeline table: timelines by timeline index with their names, the TMLN chunk loader, the
// preparation step of start-up, the look-ups and the run-time add and delete. A slot may be empty.
#include <cstddef>
#include <cstdint>

#include "core/byte_span.h"
#include "runner/objects/timeline.h"

// Empties the table, deleting every timeline and name it held.
void TimeLine_Init();
// Loads the TMLN payload: one timeline per non-zero record offset at its position in the list,
// named by the text the record's first word points at. False, with a message on DebugConsole,
// when the payload or a record is damaged; the timelines read before it stay.
bool TimeLine_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize);
// Registers the TMLN chunk's table with the chunk walk: TimeLine_Load, emptied by TimeLine_Init.
void TimeLine_ConnectChunkLoader();
// Compiles the moments of every timeline in index order, the error context naming the timeline;
// false on the first failure.
bool TimeLine_Prepare();

int32_t TimeLine_Count();
bool TimeLine_Exists(int32_t index);
// Null for an index out of range or an empty slot.
CTimeLine* TimeLine_Get(int32_t index);
// The name, or "<undefined>" when out of range, empty or nameless.
const char* TimeLine_GetName(int32_t index);
// The lowest index holding a timeline of exactly that name, else -1.
int32_t TimeLine_Find(const char* name);
// Appends a new empty timeline named "__newtimeline<count>"; returns its index.
int32_t TimeLine_Add();
// Deletes the timeline and its name; the slot stays, empty, and every other timeline keeps its
// index (instances name timelines by index). The count does not change. False when the index
// holds no timeline.
bool TimeLine_Delete(int32_t index);
// Deletes every timeline and name; count 0 (shut-down, and the release of the game data).
void TimeLine_FreeAll();
void TimeLine_Release();
