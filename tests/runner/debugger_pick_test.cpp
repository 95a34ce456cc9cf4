// The debugger's pick of the instance under the mouse reads the window's side of the input, which
// the paused loop keeps pumping while the frames (and their input step) stand still.
#include <gtest/gtest.h>

#include "debugger/debug_game_view.h"
#include "event_test_support.h"
#include "input_start.h"
#include "runner/app/wiring.h"
#include "runner/input/input_frame.h"
#include "runner/input/input_messages.h"
#include "runner/rooms/room_table.h"
#include "room_test_support.h"
#include "container_writer/container_writer.h"

namespace {

using event_test::EventWorld;
using event_test::Object;

// Sprite 0: a 20 x 20 square, origin (0, 0), no masks.
bool FindPickSquare(int32_t index, InstanceSpriteInfo& out)
{
    if (index != 0)
        return false;
    out = InstanceSpriteInfo{};
    out.frameCount = 1;
    out.width = 20;
    out.height = 20;
    out.box = {0, 0, 19, 19};
    return true;
}

TEST(DebuggerPick, AClickWhileTheFramesStandStillPicksTheFirstInstanceUnderIt)
{
    Runner_Wire();
    EventWorld world;
    world.sprites.find = FindPickSquare;
    auto record = Object("obj_block");
    record.spriteIndex = 0;
    ASSERT_TRUE(world.Load({record}));
    runner_test::StartInput();
    const CInstance* first = world.Make(0, 100, 100);
    world.Make(0, 110, 110);   // also under (115, 115), later in the active list

    // No frame runs between the messages and the questions, as while the game is held.
    IO_OnMouseMove(115, 115);
    IO_OnMouseDown(1, 115, 115);
    EXPECT_TRUE(DebugGame().LeftButtonDown());
    EXPECT_EQ(DebugGame().InstanceUnderMouse(), first->id);
    IO_OnMouseUp(1, 115, 115);
    EXPECT_FALSE(DebugGame().LeftButtonDown());
    IO_OnMouseMove(300, 300);
    EXPECT_EQ(DebugGame().InstanceUnderMouse(), -1);
    IO_Shutdown();
}

// The game structure names each room by its record: a record that names none is sent as a missing
// name, not as the name a game reads for it.
TEST(DebuggerRooms, ARoomWhoseRecordNamesNoneHasNoNameForTheDebugger)
{
    Runner_Wire();
    room_test::RoomWorld world;
    container_writer::ContainerWriter writer;
    writer.Rooms({{.name = "room_named"}, {.name = "room_unnamed"}});
    std::vector<uint8_t> bytes = writer.Finish();
    const container_writer::ChunkPlacement* chunk = writer.FindPlacement("ROOM");
    ASSERT_NE(chunk, nullptr);
    const ByteSpan span{bytes.data(), bytes.size()};
    uint32_t second = 0;
    ASSERT_TRUE(span.ReadU32(chunk->payloadOffset + 8, second));   // the second record's offset
    for (int i = 0; i < 4; ++i) bytes[second + i] = 0;             // its name offset: none
    ASSERT_TRUE(Room_Load(ByteSpan{bytes.data(), bytes.size()}, chunk->payloadOffset, chunk->payloadSize));
    std::vector<DebugRoomEntry> rooms;
    DebugGame().Rooms(rooms);
    ASSERT_EQ(rooms.size(), 2u);
    ASSERT_NE(rooms[0].name, nullptr);
    EXPECT_STREQ(rooms[0].name, "room_named");
    EXPECT_EQ(rooms[1].name, nullptr);
    EXPECT_STREQ(Room_GetName(1), "<undefined>") << "the game reads the name it always read";
}

}  // namespace
