/*
 * Holds the room templates in a table of slots, each with an owned room and an owned name, and
 * answers lookups by index, by name and by place in the room order. A room's index is its position
 * in the table, while the order rooms follow one another is a separate list in the load header, so
 * first, last, previous and next never touch the table. Loading replaces the whole table; rooms
 * added at run time are appended, which leaves existing indices valid. The counters for instance
 * and tile ids also live in that header and only move up here.
 */
#include "runner/rooms/room_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/instance_id_map.h"
#include "core/memory_manager.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/game_header.h"
#include "runner/load/record_words.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/view_camera_service.h"
#include "script/runtime_strings.h"
#include "runner/load/load_state.h"

namespace {

std::vector<RoomTableSlot>& Table() { return RoomsState_Get().table; }

// The slot owns its name as a raw allocation, so it is freed by hand; nulling it keeps a second
// call from freeing it twice.
void EmptySlot(RoomTableSlot& slot)
{
    slot.room.reset();
    MemFree(slot.name);
    slot.name = nullptr;
}

void EmptyRooms()
{
    for (RoomTableSlot& slot : Table())
        EmptySlot(slot);
    Table().clear();
    Table().shrink_to_fit();
}

bool InRange(int32_t index) { return index >= 0 && size_t(index) < Table().size(); }

// Appends a room under the name "__newroom<number of names>"; returns its index.
int32_t AppendNewRoom(std::unique_ptr<CGameRoom> room)
{
    // The index is taken before the push, so it is both the new slot's position and the number in
    // its name: with 5 slots the room becomes "__newroom5" at index 5.
    const int32_t index = static_cast<int32_t>(Table().size());
    char name[128];
    std::snprintf(name, sizeof name, "__newroom%d", index);
    Table().push_back(RoomTableSlot{std::move(room), String_Duplicate(name)});
    return index;
}

}  // namespace

void Room_Init()
{
    EmptyRooms();
    LoadState_Get().header.roomOrder.clear();
}

bool Room_Load(const ByteSpan& gameData, size_t payloadOffset, size_t payloadSize)
{
    ContainerList records;
    if (!Chunk_PayloadList(gameData, payloadOffset, payloadSize, records)) {
        Chunk_ReportDamage("ROOM", "the room list is longer than its chunk");
        return false;
    }
    // The old table goes only once the new list has proved readable; a damaged list leaves it as
    // it was.
    EmptyRooms();
    Table().resize(records.count);
    for (uint32_t i = 0; i < records.count; ++i) {
        const uint32_t recordOffset = ContainerList_Entry(gameData, records, i);
        // A zero offset leaves its slot empty but still counted, so later rooms keep their
        // indices.
        if (recordOffset == 0)
            continue;
        auto room = std::make_unique<CGameRoom>();
        if (!room->Load(gameData, recordOffset, LoadState_Get().header.formatVersion)) {
            char what[96];
            std::snprintf(what, sizeof what, "the record of room %u leaves the container or is malformed", i);
            Chunk_ReportDamage("ROOM", what);
            return false;
        }
        // The name is copied before the move, which leaves the local pointer null.
        Table()[i].name = String_Duplicate(room->Name());
        Table()[i].room = std::move(room);
    }
    return true;
}

bool Room_Prepare() { return true; }

// Counts empty slots too, so an index below the count may still have no room.
int32_t Room_Count() { return static_cast<int32_t>(Table().size()); }

bool Room_Exists(int32_t index) { return Room_Get(index) != nullptr; }

CGameRoom* Room_Get(int32_t index) { return InRange(index) ? Table()[index].room.get() : nullptr; }

// Never returns null, unlike Room_RecordName, so the result can go straight into a format string.
const char* Room_GetName(int32_t index)
{
    const char* name = Room_RecordName(index);
    return name ? name : "<undefined>";
}

const char* Room_RecordName(int32_t index) { return Room_Exists(index) ? Table()[index].name : nullptr; }

int32_t Room_Find(const char* name)
{
    if (name == nullptr)
        return -1;
    for (size_t i = 0; i < Table().size(); ++i) {
        const RoomTableSlot& slot = Table()[i];
        if (slot.room && slot.name != nullptr && std::strcmp(slot.name, name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t Room_First()
{
    const std::vector<int32_t>& order = LoadState_Get().header.roomOrder;
    return order.empty() ? -1 : order.front();
}

int32_t Room_Last()
{
    const std::vector<int32_t>& order = LoadState_Get().header.roomOrder;
    return order.empty() ? -1 : order.back();
}

int32_t Room_Previous(int32_t room)
{
    const std::vector<int32_t>& order = LoadState_Get().header.roomOrder;
    // Starts at the second entry, since the first has none before it. For a room listed twice the
    // earlier place counts: in 4, 7, 2, 7 the room before 7 is 4.
    for (size_t i = 1; i < order.size(); ++i)
        if (order[i] == room)
            return order[i - 1];
    return -1;
}

int32_t Room_Next(int32_t room)
{
    // Searched from the second-to-last entry down, so a room listed twice gets the later one.
    const std::vector<int32_t>& order = LoadState_Get().header.roomOrder;
    for (size_t i = order.size(); i >= 2; --i)
        if (order[i - 2] == room)
            return order[i - 1];
    return -1;
}

int32_t Room_Add()
{
    auto room = std::make_unique<CGameRoom>();
    room->NewTemplateRecord();
    return AppendNewRoom(std::move(room));
}

int32_t Room_Duplicate(int32_t index)
{
    const CGameRoom* source = Room_Get(index);
    if (source == nullptr)
        return -1;
    auto room = std::make_unique<CGameRoom>();
    room->madeAtRunTime = 1;
    room->CopyFrom(source);
    return AppendNewRoom(std::move(room));
}

bool Room_Assign(int32_t index, int32_t source)
{
    if (!Room_Exists(index) || !Room_Exists(source))
        return false;
    // The copy is made before the old room goes, so a room can be assigned to itself. It is a
    // template copy without instances: instances made into a template would sit in the
    // instance-id map beside the ones its room start makes from the same records.
    auto room = std::make_unique<CGameRoom>();
    room->CopyFrom(Room_Get(source));
    // Destroys the old template, so pointers Room_Get gave out for this index dangle afterwards.
    // The slot's name stays, and Room_Find still finds the room under it.
    Table()[index].room = std::move(room);
    return true;
}

void Room_FreeAll()
{
    GameState_SetCurrentRoom(nullptr);
    EmptyRooms();
    LoadState_Get().header.roomOrder.clear();
    LoadState_Get().header.roomOrder.shrink_to_fit();
    GameState_Get().stepCounter = 0;
}

// Skips ids that Instance_FindById already finds: with the counter at 100 and 101 taken, it
// returns 102.
int32_t Room_NewInstanceId()
{
    int32_t& last = LoadState_Get().header.lastInstanceId;
    do
        ++last;
    while (Instance_FindById(last) != nullptr);
    return last;
}

// Raises the counter to the highest id in any template, so that new ids do not collide with
// instances of rooms not yet entered. A counter already higher stays.
void Room_ReserveTemplateIds()
{
    int32_t& last = LoadState_Get().header.lastInstanceId;
    for (const RoomTableSlot& slot : Table()) {
        if (!slot.room)
            continue;
        for (const RoomInstanceRecord& record : slot.room->templateInstances)
            last = std::max(last, record.id);
    }
}

int32_t Room_NewTileId() { return ++LoadState_Get().header.lastTileId; }

void Room_ConnectChunkLoader()
{
    const auto empty = [] {
        Room_Init();
        if (LoadState_Get().layerModelActive) ViewCameras().ResetAll();
    };
    Runner_SetChunkTable("ROOM", {Room_Load, empty, Room_ReserveTemplateIds});
}
