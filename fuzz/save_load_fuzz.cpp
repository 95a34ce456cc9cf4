// Fuzzes saved-game loading. A small game (two objects, a room with instances and a tile, a
// persistent room) is started once; its own record is written, and each input becomes a record to
// load: the first byte chooses how. Mode 0 reads the rest of the input as the record; mode 1 lays
// the rest over the game's record at the offset of the next two bytes; mode 2 cuts the game's
// record at that offset and lays the rest over its end. A refused record must leave the game as it
// was; an accepted one replaces it. Any crash, leak or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/byte_stream.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/runner_options.h"
#include "io/buffer_table.h"
#include "runner/app/game_pass.h"
#include "runner/app/wiring.h"
#include "runner/load/load_state.h"
#include "runner/objects/event_lists.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/game_save_record.h"
#include "runner/rooms/room.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/rooms_state.h"

namespace {

struct StayInProcess final : HeadlessExit {
    void Exit(int) override {}
};

container_writer::ContainerWriter g_writer;
std::vector<uint8_t> g_container;
std::vector<uint8_t> g_record;

// One pass of the game, begun as the runner begins one: wired, the game state made, the objects and
// rooms loaded from the container, the game started in its first room after a visit to the kept
// one.
void BeginPass()
{
    static StayInProcess stay;
    GamePass_Begin();
    Runner_Wire();
    HeadlessExits.Install(&stay);
    GameState_Init();
    GlobalVar_CreateObject(2);
    const ByteSpan bytes{g_container.data(), g_container.size()};
    Object_Init();
    Room_Init();
    const auto* objects = g_writer.FindPlacement("OBJT");
    const auto* rooms = g_writer.FindPlacement("ROOM");
    if (!objects || !rooms || !Object_Load(bytes, objects->payloadOffset, objects->payloadSize) ||
        !Room_Load(bytes, rooms->payloadOffset, rooms->payloadSize))
        std::abort();
    Object_Lists_Build();
    LoadState_Get().header.roomOrder = {0, 1};
    Room_ReserveTemplateIds();
    Run_StartGame();
    SwitchRoom(1);
    SwitchRoom(0);
    Room_Current()->views[0].viewX = 10.5f;
}

void StartGame()
{
    g_RunnerOptions.headless = true;
    // As a game started by another game: the runtime error of a record with another number of
    // globals ends the game (a pending room change), not the process.
    g_RunnerOptions.launchedByPlayer = true;
    g_RunnerOptions.exitGamePath = "harness";

    container_writer::ObjectRecord a, b;
    a.name = "obj_a";
    b.name = "obj_b";
    b.persistent = true;
    g_writer.Objects({a, b});
    container_writer::RoomRecord first, kept;
    first.name = "room_first";
    container_writer::RoomInstance placed;
    placed.id = 100001;
    placed.x = 10;
    first.instances = {placed};
    placed.id = 100002;
    placed.objectIndex = 1;
    first.instances.push_back(placed);
    container_writer::RoomTile tile;
    tile.id = 10000001;
    tile.width = 16;
    first.tiles = {tile};
    kept.name = "room_kept";
    kept.persistent = true;
    g_writer.Rooms({first, kept});
    g_container = g_writer.Finish();
    BeginPass();

    // The game lives until the process ends; it is freed before the leak check runs.
    std::atexit([] { GamePass_End(); });

    // The record of the game as it starts: the inputs of modes 1 and 2 change this one.
    CByteStream record;
    GameSave_WriteRecord(record);
    g_record.assign(record.GetBuffer(), record.GetBuffer() + record.GetPosition());
}

uint16_t Offset(const uint8_t* data, size_t size) { return size >= 3 ? uint16_t(data[1] | data[2] << 8) : 0; }

std::vector<uint8_t> RecordOf(const uint8_t* data, size_t size)
{
    if (size == 0 || data[0] % 3 == 0) return std::vector<uint8_t>(data + (size ? 1 : 0), data + size);
    const size_t rest = size >= 3 ? 3 : size;
    std::vector<uint8_t> record = g_record;
    size_t at = g_record.empty() ? 0 : Offset(data, size) % (g_record.size() + 1);
    if (data[0] % 3 == 2) {
        record.resize(at);
        at = record.size();
    }
    if (record.size() < at + (size - rest)) record.resize(at + (size - rest));
    std::memcpy(record.data() + at, data + rest, size - rest);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartGame(), true);
    (void)started;
    const std::vector<uint8_t> record = RecordOf(data, size);
    const int32_t buffer = Buffer_Create(int32_t(record.size()), BufferType::Grow, 1);
    if (!record.empty()) Buffer_Get(buffer)->CopyIn(record.data(), int64_t(record.size()), 0, int64_t(record.size()), 0);
    const int32_t roomBefore = RoomsState_Get().currentRoomIndex;
    const CGameRoom* currentBefore = Room_Current();
    if (!GameSave_LoadFromBuffer(buffer) && (Room_Current() != currentBefore || RoomsState_Get().currentRoomIndex != roomBefore))
        std::abort();   // a refused record changed the game
    Buffer_Free(buffer);
    // Every loaded game can be saved again.
    CByteStream again;
    GameSave_WriteRecord(again);
    // A record whose error ended the game: as the runner does then, the pass ends, and the next
    // input meets the game begun anew.
    if (ErrorState_Get().endedByError) BeginPass();
    return 0;
}
