// Asset tables registered with the chunk walk from their own folders: each is emptied before every
// load in the order of its tag in the walk, loads its chunk, and is finished after the walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_builder.h"
#include "graphics/graphics_device.h"
#include "graphics/null/null_graphics_device.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/objects/object_table.h"
#include "runner/objects/timeline_table.h"
#include "runner/rooms/room_table.h"
#include "runner_test_support.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::WriteGen8;

// Shared by all the logged tables, whose functions are static and have no object to write to;
// SetUp clears it for each test.
std::vector<std::string> g_log;

// Each tag makes a separate type with its own static functions, so a table can be registered as
// plain function pointers and still log its own name. The tag is given as single characters
// because a string literal cannot be a template argument.
template <char... Tag>
struct LoggedTable {
    static constexpr char kTag[] = {Tag..., '\0'};
    // The chunk's bytes are ignored, and answering true lets the load go on to the next chunk.
    static bool Load(const ByteSpan&, size_t, size_t)
    {
        g_log.push_back(std::string("load ") + kTag);
        return true;
    }
    static void Empty() { g_log.push_back(std::string("empty ") + kTag); }
    static void Finish() { g_log.push_back(std::string("finish ") + kTag); }
    static bool Register() { return Runner_SetChunkTable(kTag, {Load, Empty, Finish}); }
};
using Rooms = LoggedTable<'R', 'O', 'O', 'M'>;
using Objects = LoggedTable<'O', 'B', 'J', 'T'>;
using Timelines = LoggedTable<'T', 'M', 'L', 'N'>;

class ChunkTablesTest : public runner_test::ContainerLoadTest {
protected:
    void SetUp() override
    {
        g_log.clear();
        device.Init(DevicePresentation{.width = 640, .height = 480});
        Graphics_Device.Install(&device);
    }
    void TearDown() override
    {
        // Registering a logged table replaces the loader for its tag beyond the test, so the real
        // timeline, object and room loaders are connected again here.
        TimeLine_ConnectChunkLoader();
        Object_ConnectChunkLoader();
        Room_ConnectChunkLoader();
        // The device is a member of the fixture, so the installed pointer must be gone before the
        // fixture is destroyed.
        Graphics_Device.Install(nullptr);
    }

    static std::vector<uint8_t> Container()
    {
        ContainerBuilder b;
        WriteGen8(b.Chunk("GEN8"), {});
        // The chunks in the opposite order to the walk's table: the empty steps follow the table.
        b.Chunk("ROOM").U32(0);
        b.Chunk("OBJT").U32(0);
        b.Chunk("TMLN").U32(0);
        return b.Finish();
    }

    NullGraphicsDevice device;
};

TEST_F(ChunkTablesTest, TablesAreEmptiedInTheWalksOrderLoadedAsTheirChunksComeAndFinishedAfterTheWalk)
{
    // Registered in yet another order.
    ASSERT_TRUE(Objects::Register());
    ASSERT_TRUE(Rooms::Register());
    ASSERT_TRUE(Timelines::Register());
    ASSERT_TRUE(Process(Container())) << console.Text();
    // Three different orders show which one governs each step. Tables were registered as OBJT,
    // ROOM, TMLN and the chunks lie as ROOM, OBJT, TMLN, yet emptying and finishing run TMLN,
    // OBJT, ROOM. Only the loads follow the container.
    const std::vector<std::string> expected = {"empty TMLN", "empty OBJT", "empty ROOM", "load ROOM", "load OBJT",
                                               "load TMLN", "finish TMLN", "finish OBJT", "finish ROOM"};
    EXPECT_EQ(g_log, expected);
}

TEST_F(ChunkTablesTest, AContainerOfTheWrongSizeEmptiesTheTablesAndNeitherLoadsNorFinishesThem)
{
    ASSERT_TRUE(Rooms::Register());
    std::vector<uint8_t> bytes = Container();
    // One extra byte makes the data longer than the size the finished container states.
    bytes.push_back(0);
    EXPECT_FALSE(Process(bytes));
    // Emptying comes before the size is refused, so a failed load still leaves the registered
    // table emptied.
    EXPECT_EQ(g_log, std::vector<std::string>{"empty ROOM"});
}

TEST_F(ChunkTablesTest, OnlyATagWhoseChunkIsLoadedThroughARegisteredLoaderTakesATable)
{
    const ChunkTable table{Rooms::Load, Rooms::Empty, Rooms::Finish};
    // ROO is the start of a valid tag, so its refusal shows that a tag must match whole.
    for (const char* tag : {"GEN8", "OPTN", "STRG", "ABCD", "ROO"}) EXPECT_FALSE(Runner_SetChunkTable(tag, table)) << tag;
    EXPECT_TRUE(Runner_SetChunkTable("ROOM", table));
    // Comparing the function pointer shows that the table was really stored, not just accepted.
    EXPECT_EQ(Runner_GetChunkLoader("ROOM"), &Rooms::Load);
}

}  // namespace
