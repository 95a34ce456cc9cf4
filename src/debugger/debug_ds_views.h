#pragma once
// The debugger's views of data structures, in pages: lists, maps, stacks, queues and priority
// queues 50 entries at a time, grids a column at a time (or whole when small), and the edit of one
// element. A structure is named by its kind (0 list, 1 map, 2 stack, 3 queue, 4 priority, 5 grid)
// and its index in the pool of that kind.
#include <cstdint>

class DebugReply;
class DebugRequest;

namespace DebugDsKind {
constexpr uint32_t List = 0;
constexpr uint32_t Map = 1;
constexpr uint32_t Stack = 2;
constexpr uint32_t Queue = 3;
constexpr uint32_t Priority = 4;
constexpr uint32_t Grid = 5;
}  // namespace DebugDsKind

constexpr int32_t kDebugDsPage = 50;
constexpr int32_t kDebugGridWholeCells = 400;
constexpr uint32_t kDebugMissing = 0xFFFFFFFFu;

// Writes u32 total and u32 n, and answers n: the entries from `first` (made 0 when negative) that
// follow, at most 50; a negative first asks for everything, which is sent only when it is 50 or
// fewer entries.
int32_t Debug_WritePagedCount(DebugReply& reply, int32_t total, int32_t& first);

// One structure's page; a missing structure writes the marker alone.
void Debug_WriteDsPage(DebugReply& reply, uint32_t kind, int32_t index, int32_t first);

// Read sub-command 13: pages of several structures.
void Debug_ReadDataStructures(DebugRequest& request, DebugReply& reply);
// Read sub-command 17: replaces one element; u32 1 when it was replaced, else 0.
void Debug_SetDataStructureElement(DebugRequest& request, DebugReply& reply);
