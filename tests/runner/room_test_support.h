#pragma once
// Shared by the room, instance-command and timeline tests: the event world of the event tests
// (objects from a container, a compiled game whose entries call test handlers, the playing room
// as the current room) with rooms and timelines loaded from containers made with the container
// writer, the room services installed, a sprite table of plain boxes, and the runner state the
// commands touch put back afterwards.
#include <cstdint>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "event_test_support.h"
#include "runner/app/game_pass.h"
#include "runner/instances/collision_tree_service.h"
#include "core/game_state.h"
#include "runner/rooms/current_room.h"
#include "runner/load/game_header.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_commands.h"
#include "runner/instances/instance_queries.h"
#include "core/pending_room_change.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_table.h"
#include "runner/objects/timeline_table.h"
#include "runner/rooms/rooms_state.h"
#include "runner/load/load_state.h"

namespace room_test {

using container_writer::RoomInstance;
using container_writer::RoomRecord;
using container_writer::RoomTile;
using container_writer::TimelineMoment;
using container_writer::TimelineRecord;

// Sprite i (0 to 3) is a box of (i + 1) x 16 pixels: sprite 0 is 16 x 16, sprite 1 32 x 16 and so
// on, origin at its top-left corner, one frame, not precise.
inline bool FindBoxSprite(int32_t index, InstanceSpriteInfo& out)
{
    if (index < 0 || index > 3)
        return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 16 * (index + 1);
    out.height = 16;
    out.box = InstanceBox{0, 0, out.width - 1, out.height - 1};
    return true;
}

class RoomWorld : public event_test::EventWorld {
public:
    RoomWorld() : m_options(GameOptions_Get())
    {
        Room_Init();
        TimeLine_Init();
        Rooms_Connect();
        sprites.find = FindBoxSprite;
        LoadState_Get().header.lastInstanceId = 100000;
        LoadState_Get().header.lastTileId = 10000000;
        Command_ResetDestroyedCount();
        RoomsState_Get().currentRoomIndex = -1;
    }
    ~RoomWorld()
    {
        room.Reset();
        GamePass_Begin();
        TimeLine_FreeAll();
        CollisionTree.Install(nullptr);
        GameOptions_Get().flags = m_options.flags;
        Command_ResetDestroyedCount();
    }
    RoomWorld(const RoomWorld&) = delete;
    RoomWorld& operator=(const RoomWorld&) = delete;

    // Loads the room templates (index = position) with this room order.
    bool LoadRooms(const std::vector<RoomRecord>& rooms, const std::vector<int32_t>& order = {})
    {
        container_writer::ContainerWriter writer;
        writer.Rooms(rooms);
        const std::vector<uint8_t> bytes = writer.Finish();
        const container_writer::ChunkPlacement* chunk = writer.FindPlacement("ROOM");
        LoadState_Get().header.roomOrder = order;
        return chunk != nullptr &&
               Room_Load(ByteSpan{bytes.data(), bytes.size()}, chunk->payloadOffset, chunk->payloadSize);
    }

    bool LoadTimelines(const std::vector<TimelineRecord>& timelines)
    {
        container_writer::ContainerWriter writer;
        writer.Timelines(timelines);
        const std::vector<uint8_t> bytes = writer.Finish();
        const container_writer::ChunkPlacement* chunk = writer.FindPlacement("TMLN");
        return chunk != nullptr &&
               TimeLine_Load(ByteSpan{bytes.data(), bytes.size()}, chunk->payloadOffset, chunk->payloadSize);
    }

    // Starts playing room `index`: the playing room becomes a copy of its template with instances.
    void Play(int32_t index)
    {
        room.CopyFrom(Room_Get(index), true);
        RoomsState_Get().currentRoomIndex = index;
    }

    // The ids of the active list, first to last.
    std::vector<int32_t> ActiveIds() const
    {
        std::vector<int32_t> ids;
        for (const CInstance* instance = room.activeInstances.first; instance; instance = instance->next)
            ids.push_back(instance->id);
        return ids;
    }

private:
    GameOptions m_options;
};

}  // namespace room_test
