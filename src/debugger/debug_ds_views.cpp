#include "debugger/debug_ds_views.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/console.h"
#include "core/value.h"
#include "core/value_string.h"
#include "debugger/debug_values.h"
#include "debugger/debug_wire.h"
#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

namespace {

// The map's entry `skip` places into its walk, or null.
DsMapPair* MapEntryAt(const CDS_Map& map, int32_t skip)
{
    DsMapPair* pair = map.FindFirst();
    for (int32_t i = 0; pair && i < skip; ++i) pair = map.FindNext(pair->key);
    return pair;
}

void WriteList(DebugReply& reply, const CDS_List& list, int32_t first)
{
    const int32_t n = Debug_WritePagedCount(reply, list.GetLength(), first);
    for (int32_t i = 0; i < n; ++i) Debug_WriteValue(reply, *list.GetItem(first + i));
}

void WriteMap(DebugReply& reply, const CDS_Map& map, int32_t first)
{
    const int32_t requested = first;
    const int32_t n = Debug_WritePagedCount(reply, map.Size(), first);
    DsMapPair* pair = n > 0 ? MapEntryAt(map, first) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (!pair) {
            ReleaseConsole.Output("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", map.Size(), requested, n);
            continue;
        }
        Debug_WriteValue(reply, pair->key);
        Debug_WriteValue(reply, pair->value);
        pair = map.FindNext(pair->key);
    }
}

void WriteStack(DebugReply& reply, const CDS_Stack& stack, int32_t first)
{
    const int32_t n = Debug_WritePagedCount(reply, stack.Size(), first);
    for (int32_t i = 0; i < n; ++i) Debug_WriteValue(reply, *stack.FromTop(first + i));
}

void WriteQueue(DebugReply& reply, const CDS_Queue& queue, int32_t first)
{
    const int32_t n = Debug_WritePagedCount(reply, queue.Size(), first);
    for (int32_t i = 0; i < n; ++i) Debug_WriteValue(reply, *queue.FromHead(first + i));
}

void WritePriority(DebugReply& reply, const CDS_Priority& priority, int32_t first)
{
    const int32_t n = Debug_WritePagedCount(reply, priority.Size(), first);
    for (int32_t i = 0; i < n; ++i) {
        Debug_WriteValue(reply, *priority.ValueAt(first + i));
        reply.U64(static_cast<uint64_t>(priority.PriorityAt(first + i)->i64));
    }
}

void WriteGrid(DebugReply& reply, const CDS_Grid& grid, int32_t first)
{
    const int32_t width = grid.Width();
    const int32_t height = grid.Height();
    reply.U32(static_cast<uint32_t>(width));
    reply.U32(static_cast<uint32_t>(height));
    int32_t columns = 0;
    if (first < 0) {
        first = 0;
        columns = int64_t(width) * height <= kDebugGridWholeCells ? width : 0;
    } else {
        // A column at or past the width does not exist: no column is sent, since its cells would be
        // read from outside the grid.
        columns = first < width ? 1 : 0;
    }
    reply.U32(static_cast<uint32_t>(columns));
    for (int32_t x = first; x < first + columns; ++x)
        for (int32_t y = 0; y < height; ++y) Debug_WriteValue(reply, *grid.Cell(x, y));
}

// The element an edit names, or null when the structure is missing or the place is out of range.
ScriptValue* ElementAt(uint32_t kind, int32_t index, int32_t position, int32_t row)
{
    const DataStructureState& d = DataStructures_Get();
    switch (kind) {
    case DebugDsKind::List:
        if (const CDS_List* list = d.listPool.Get(index))
            return list->GetItem(position);
        return nullptr;
    case DebugDsKind::Map:
        if (const CDS_Map* map = d.mapPool.Get(index)) {
            if (position < 0 || position >= map->Size())
                return nullptr;
            DsMapPair* pair = MapEntryAt(*map, position);
            return pair ? &pair->value : nullptr;
        }
        return nullptr;
    case DebugDsKind::Stack:
        if (const CDS_Stack* stack = d.stackPool.Get(index))
            return stack->FromTop(position);
        return nullptr;
    case DebugDsKind::Queue:
        if (const CDS_Queue* queue = d.queuePool.Get(index))
            return queue->FromHead(position);
        return nullptr;
    case DebugDsKind::Priority:
        if (const CDS_Priority* priority = d.priorityPool.Get(index))
            return priority->ValueAt(position);
        return nullptr;
    case DebugDsKind::Grid:
        if (CDS_Grid* grid = d.gridPool.Get(index)) {
            if (position < 0 || position >= grid->Width() || row < 0 || row >= grid->Height())
                return nullptr;
            return grid->Cell(position, row);
        }
        return nullptr;
    default:
        return nullptr;
    }
}

}  // namespace

int32_t Debug_WritePagedCount(DebugReply& reply, int32_t total, int32_t& first)
{
    const int32_t n = Debug_PageLength(total, first, kDebugDsPage);
    reply.U32(static_cast<uint32_t>(total));
    reply.U32(static_cast<uint32_t>(n));
    return n;
}

void Debug_WriteDsPage(DebugReply& reply, uint32_t kind, int32_t index, int32_t first)
{
    const DataStructureState& d = DataStructures_Get();
    switch (kind) {
    case DebugDsKind::List:
        if (const CDS_List* list = d.listPool.Get(index))
            return WriteList(reply, *list, first);
        break;
    case DebugDsKind::Map:
        if (const CDS_Map* map = d.mapPool.Get(index))
            return WriteMap(reply, *map, first);
        break;
    case DebugDsKind::Stack:
        if (const CDS_Stack* stack = d.stackPool.Get(index))
            return WriteStack(reply, *stack, first);
        break;
    case DebugDsKind::Queue:
        if (const CDS_Queue* queue = d.queuePool.Get(index))
            return WriteQueue(reply, *queue, first);
        break;
    case DebugDsKind::Priority:
        if (const CDS_Priority* priority = d.priorityPool.Get(index))
            return WritePriority(reply, *priority, first);
        break;
    case DebugDsKind::Grid:
        if (const CDS_Grid* grid = d.gridPool.Get(index))
            return WriteGrid(reply, *grid, first);
        break;
    default:
        return;
    }
    reply.U32(kDebugMissing);
}

void Debug_ReadDataStructures(DebugRequest& request, DebugReply& reply)
{
    const uint32_t count = request.Count(12);
    reply.U32(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t kind = request.U32();
        const int32_t index = request.S32();
        const int32_t first = request.S32();
        reply.U32(kind);
        reply.U32(static_cast<uint32_t>(index));
        reply.U32(static_cast<uint32_t>(first < 0 ? 0 : first));
        Debug_WriteDsPage(reply, kind, index, first);
    }
}

void Debug_SetDataStructureElement(DebugRequest& request, DebugReply& reply)
{
    const uint32_t kind = request.U32();
    const int32_t index = request.S32();
    const int32_t position = request.S32();
    const int32_t row = request.S32();
    const uint32_t valueKind = request.U32();
    ScriptValue value = ScriptValue::MakeReal(0.0);
    if (valueKind == ValueKind::String)
        ScriptValue_InitString(value, request.String().c_str());
    else
        value.SetReal(request.F64());
    ScriptValue* element = ElementAt(kind, index, position, row);
    if (element)
        DS_SlotCopy(*element, value);
    reply.U32(element ? 1u : 0u);
    value.Release();
}
