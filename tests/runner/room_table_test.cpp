/*
 * Builds small ROOM containers in memory, loads them with Room_Load and checks the resulting
 * rooms, names, order, id counters and instances. A RoomSpec is written out by RoomRecord into a
 * ContainerBytes, and the offset it returns goes into the room list of the chunk that Load hands
 * to the loader. Whatever a record points at is written before the record, because the record
 * stores its offset. The room table, the header's order and counters, the id map and the installed
 * services are global, so the fixture starts and frees the table around each test and takes the
 * services out again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "container_bytes_test_support.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/game_header.h"
#include "runner/rooms/background_service.h"
#include "runner/rooms/physics_world_service.h"
#include "runner/rooms/room_table.h"
#include "runner/rooms/view_camera_service.h"
#include "script/code.h"
#include "runner/load/load_state.h"

using container_test::CompiledGameScope;
using container_test::ContainerBytes;

namespace {

// The members stand in the order of the record's words, and the tests fill them by position, so
// reordering them would shift values silently. A codeId of -1 stands for no creation code.
struct InstanceSpec {
    int32_t x, y, object, id, codeId;
    float xscale, yscale;
    uint32_t colour;
    float angle;
};

// The defaults describe a valid room without content, so a test sets just the values it checks.
struct RoomSpec {
    std::string name = "room";
    std::string caption;     // empty: no caption
    int32_t width = 640;
    int32_t height = 480;
    int32_t speed = 30;
    bool persistent = false;
    int32_t colour = 0x102030;
    bool showColour = true;
    int32_t creationCode = -1;
    // The upper 16 bits hold the signed format version: 1u << 16 loads as 1 and 0xFFFF0000 as -1.
    // Bit 0x4 turns clearDisplay off.
    uint32_t flags = 0;
    std::vector<std::vector<uint32_t>> backgrounds;   // 10 words each
    std::vector<std::vector<uint32_t>> views;         // 14 words each
    std::vector<InstanceSpec> instances;
    std::vector<std::vector<uint32_t>> tiles;         // 12 words each
    // This and the three values below reach the container only from data version 6 on.
    bool physics = false;
    float gravityX = 0.0f;
    float gravityY = 10.0f;
    float pixelsToMetres = 0.1f;
};

// Writes the records first to learn their offsets, then a list of those offsets. An empty vector
// still gives a list, one with no entries.
uint32_t RecordList(ContainerBytes& data, const std::vector<std::vector<uint32_t>>& records)
{
    std::vector<uint32_t> offsets;
    for (const std::vector<uint32_t>& record : records)
        offsets.push_back(data.Words(record));
    return data.List(offsets);
}

// A ROOM record in the layout of `dataVersion` (physics words from 6).
uint32_t RoomRecord(ContainerBytes& data, const RoomSpec& spec, int32_t dataVersion = 15)
{
    // Text and lists go in before the room's own words; writing them later would leave no offset
    // to store and would split the record.
    const uint32_t name = data.Text(spec.name);
    // Offset 0 means no caption, which the loader turns into a null pointer.
    const uint32_t caption = spec.caption.empty() ? 0 : data.Text(spec.caption);
    const uint32_t backgrounds = RecordList(data, spec.backgrounds);
    const uint32_t views = RecordList(data, spec.views);
    // Signed values keep their bits as unsigned words, so -1 becomes 0xFFFFFFFF, and floats are
    // stored as their bit patterns rather than converted.
    std::vector<std::vector<uint32_t>> instanceWords;
    for (const InstanceSpec& i : spec.instances)
        instanceWords.push_back({uint32_t(i.x), uint32_t(i.y), uint32_t(i.object), uint32_t(i.id), uint32_t(i.codeId),
                                 std::bit_cast<uint32_t>(i.xscale), std::bit_cast<uint32_t>(i.yscale), i.colour,
                                 std::bit_cast<uint32_t>(i.angle)});
    const uint32_t instances = RecordList(data, instanceWords);
    const uint32_t tiles = RecordList(data, spec.tiles);
    // Fourteen words, so the offsets of the background, view, instance and tile lists sit at bytes
    // 40, 44, 48 and 52 of the record. The damage test patches those byte positions.
    const uint32_t record =
        data.Words({name, caption, uint32_t(spec.width), uint32_t(spec.height), uint32_t(spec.speed), spec.persistent,
                    uint32_t(spec.colour), spec.showColour, uint32_t(spec.creationCode), spec.flags, backgrounds, views,
                    instances, tiles});
    // These words belong to the same record and must follow it directly, so nothing else may be
    // written to the container in between.
    if (dataVersion >= 6) {
        data.Word(spec.physics);
        data.Words({0, 0, 1024, 768});
        data.Float(spec.gravityX);
        data.Float(spec.gravityY);
        data.Float(spec.pixelsToMetres);
    }
    return record;
}

// Ten words in record order. The arguments leave fixed values for foreground (1), horizontal and
// vertical tiling (0 and 1) and the speeds (-2 and 3), which the slot test expects.
std::vector<uint32_t> Background(uint32_t visible, int32_t index, int32_t x, int32_t y, uint32_t stretch)
{
    return {visible, 1, uint32_t(index), uint32_t(x), uint32_t(y), 0, 1, uint32_t(-2), 3, stretch};
}

// Word i holds base + i, so a loaded value tells which word it came from: with base 200, a portX
// of 205 was read from word 5. Word 0 is the visible flag and is 1 whatever the base.
std::vector<uint32_t> View(int32_t base)
{
    std::vector<uint32_t> words;
    words.push_back(1);
    for (int32_t i = 1; i < 14; ++i)
        words.push_back(uint32_t(base + i));
    return words;
}

class RoomTableTest : public ::testing::Test {
protected:
    void SetUp() override { Room_Init(); }
    // The services are global pointers to fakes that live inside one test's body, so they are
    // taken out here before another test can load a room through them.
    void TearDown() override
    {
        Room_FreeAll();
        Backgrounds.Install(nullptr);
        PhysicsWorlds.Install(nullptr);
        ViewCameras.Install(nullptr);
    }

    // The records must already be written to data; only their offsets are passed. An offset of 0
    // makes an empty slot in the table. A version given here must match the one the records were
    // written with.
    void Load(const std::vector<uint32_t>& records, int32_t dataVersion = 15)
    {
        ASSERT_TRUE(data.Chunk(records).LoadWith(Room_Load, dataVersion));
    }
    // Rooms named room_0 .. room_{n-1}.
    void LoadNamed(int32_t n)
    {
        // The records are collected first and loaded as one chunk, so the index in the name is
        // also the room's index in the table.
        std::vector<uint32_t> records;
        for (int32_t i = 0; i < n; ++i) {
            RoomSpec spec;
            spec.name = "room_" + std::to_string(i);
            records.push_back(RoomRecord(data, spec));
        }
        Load(records);
    }

    container_test::HeaderScope header;
    CompiledGameScope game;
    ContainerBytes data;
};

TEST_F(RoomTableTest, LoadsTheSettingsOfARoomRecord)
{
    RoomSpec spec;
    spec.name = "room_intro";
    spec.caption = "Intro";
    spec.width = 1024;
    spec.height = 768;
    spec.speed = 60;
    spec.persistent = true;
    spec.showColour = false;
    spec.creationCode = 7;
    // The two low bits turn on viewsEnabled and clearWindow, bit 0x4 stays clear so that the
    // display is cleared, and the upper half gives format version 1.
    spec.flags = 0x1 | 0x2 | (1u << 16);
    spec.physics = true;
    spec.gravityX = -2.5f;
    spec.gravityY = 9.8f;
    spec.pixelsToMetres = 0.03125f;
    Load({RoomRecord(data, spec)});

    const CGameRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->Name(), "room_intro");
    EXPECT_STREQ(room->caption, "Intro");
    EXPECT_EQ(room->width, 1024);
    EXPECT_EQ(room->height, 768);
    EXPECT_EQ(room->speed, 60);
    EXPECT_EQ(room->persistent, 1);
    EXPECT_EQ(room->colour, 0x102030);
    EXPECT_EQ(room->showColour, 0);
    EXPECT_EQ(room->viewsEnabled, 1);
    EXPECT_EQ(room->clearWindow, 1);
    EXPECT_EQ(room->clearDisplay, 1);
    EXPECT_EQ(room->formatVersion, 1);
    // The code id of the record is resolved to a code object while loading, and that object's
    // index is the id again.
    ASSERT_NE(room->creationCode, nullptr);
    EXPECT_EQ(room->creationCode->index, 7);
    EXPECT_STREQ(room->creationCodeText, "");
    EXPECT_EQ(room->physicsEnabled, 1);
    EXPECT_EQ(room->gravityX, -2);   // toward zero
    EXPECT_EQ(room->gravityY, 9);
    EXPECT_EQ(room->pixelsToMetres, 0.03125f);
    // Untouched by the record: the defaults.
    EXPECT_EQ(room->backgrounds[0].backgroundIndex, -1);
    // The record has no views, so even the last of the eight slots must show its default.
    EXPECT_EQ(room->views[7].portWidth, 640);
    EXPECT_EQ(room->tileCache, -1);
    EXPECT_EQ(room->self, room);
}

TEST_F(RoomTableTest, FlagBitTwoKeepsTheDisplayAndNegativeFormatVersionsStaySigned)
{
    RoomSpec spec;
    // The upper half is 0xFFFF, which reads as -1 when its sign is kept and would read as 65535 if
    // it were not.
    spec.flags = 0x4 | 0xFFFF0000u;
    spec.creationCode = -1;
    Load({RoomRecord(data, spec)});
    const CGameRoom* room = Room_Get(0);
    EXPECT_EQ(room->clearDisplay, 0);
    EXPECT_EQ(room->viewsEnabled, 0);
    EXPECT_EQ(room->formatVersion, -1);
    EXPECT_EQ(room->creationCode, nullptr);
    EXPECT_EQ(room->caption, nullptr);
}

TEST_F(RoomTableTest, RecordsBeforeDataVersionSixHaveNoPhysicsWords)
{
    RoomSpec spec;
    spec.name = "room_old";
    spec.physics = true;
    // The version is given twice: once to leave the physics words out of the record, once to tell
    // the loader not to look for them.
    Load({RoomRecord(data, spec, 5)}, 5);
    const CGameRoom* room = Room_Get(0);
    EXPECT_STREQ(Room_GetName(0), "room_old");
    // The spec asks for physics and a gravity of 10, but neither was written, so both fields stay
    // 0.
    EXPECT_EQ(room->physicsEnabled, 0);
    EXPECT_EQ(room->gravityY, 0);
}

TEST_F(RoomTableTest, BackgroundsAndViewsFillTheirSlots)
{
    // Knows a single background, index 4, and counts the questions, which shows when the loader
    // needs a size at all.
    struct FakeBackgrounds final : BackgroundService {
        bool Size(int32_t index, int32_t& width, int32_t& height) override
        {
            ++sizeAsked;
            if (index != 4)
                return false;
            width = 256;
            height = 0;   // no height: the y scale stays 1
            return true;
        }
        int32_t sizeAsked = 0;
    } backgrounds;
    // Must be installed before Load, because the stretch scales are worked out while the record is
    // read.
    Backgrounds.Install(&backgrounds);
    RoomSpec spec;
    spec.width = 1024;
    spec.height = 768;
    // Three cases: stretched and existing, stretched but unknown to the service, and existing but
    // not stretched.
    spec.backgrounds = {Background(1, 4, 10, -20, 1), Background(0, 9, 0, 0, 1), Background(1, 4, 0, 0, 0)};
    spec.views = {View(100), View(200)};
    Load({RoomRecord(data, spec)});
    const CGameRoom* room = Room_Get(0);

    const RoomBackground& first = room->backgrounds[0];
    EXPECT_EQ(first.visible, 1);
    EXPECT_EQ(first.foreground, 1);
    EXPECT_EQ(first.backgroundIndex, 4);
    EXPECT_EQ(first.x, 10.0f);
    EXPECT_EQ(first.y, -20.0f);
    EXPECT_EQ(first.tileHorizontal, 0);
    EXPECT_EQ(first.tileVertical, 1);
    EXPECT_EQ(first.hspeed, -2.0f);
    EXPECT_EQ(first.vspeed, 3.0f);
    EXPECT_EQ(first.xscale, 4.0f);   // stretched: 1024 / 256
    EXPECT_EQ(first.yscale, 1.0f);
    EXPECT_EQ(first.blend, 0xFFFFFF);
    EXPECT_EQ(first.alpha, 1.0f);
    EXPECT_EQ(room->backgrounds[1].xscale, 1.0f);   // a stretched background that does not exist
    EXPECT_EQ(room->backgrounds[2].xscale, 1.0f);   // not stretched
    // Only the two stretched records ask for a size; the third has no use for one.
    EXPECT_EQ(backgrounds.sizeAsked, 2);

    // The second view was built from base 200, so each expected value is 200 plus the position of
    // its word, up to 213 for the last one.
    const RoomView& view = room->views[1];
    EXPECT_EQ(view.visible, 1);
    EXPECT_EQ(view.viewX, 201.0f);
    EXPECT_EQ(view.viewHeight, 204.0f);
    EXPECT_EQ(view.portX, 205);
    EXPECT_EQ(view.portHeight, 208);
    EXPECT_EQ(view.hborder, 209);
    EXPECT_EQ(view.vborder, 210);
    EXPECT_EQ(view.hspeed, 211);
    EXPECT_EQ(view.vspeed, 212);
    EXPECT_EQ(view.followObject, 213);
    EXPECT_EQ(view.angle, 0.0f);
    // No camera service is installed in this test, so the view has no camera.
    EXPECT_EQ(view.cameraId, -1);
    EXPECT_EQ(room->views[2].visible, 0);
}

TEST_F(RoomTableTest, MoreThanEightBackgroundRecordsFillOnlyTheEightSlots)
{
    RoomSpec spec;
    for (int32_t i = 0; i < 10; ++i)
        spec.backgrounds.push_back(Background(1, i, 0, 0, 0));
    Load({RoomRecord(data, spec)});
    // The records carry indices 0 to 9. The last slot still holds 7, so records 8 and 9 neither
    // wrapped round nor overwrote it.
    EXPECT_EQ(Room_Get(0)->backgrounds[7].backgroundIndex, 7);
}

TEST_F(RoomTableTest, TemplateInstancesGetCodeObjectsAndTilesAreKept)
{
    RoomSpec spec;
    // The second instance has neither an object nor a code, and the template keeps it all the
    // same.
    spec.instances = {{16, 32, 3, 100001, 5, 2.0f, 0.5f, 0x80FF0000u, 90.0f}, {0, 0, -1, 100002, -1, 1.0f, 1.0f, 0, 0.0f}};
    spec.tiles = {{8, 16, 2, 0, 0, 32, 32, uint32_t(-100), 10000001, std::bit_cast<uint32_t>(1.0f),
                   std::bit_cast<uint32_t>(2.0f), 0xFFFFFFFFu}};
    Load({RoomRecord(data, spec)});
    const CGameRoom* room = Room_Get(0);

    ASSERT_EQ(room->templateInstances.size(), 2u);
    const RoomInstanceRecord& first = room->templateInstances[0];
    EXPECT_EQ(first.x, 16);
    EXPECT_EQ(first.y, 32);
    EXPECT_EQ(first.objectIndex, 3);
    EXPECT_EQ(first.id, 100001);
    // The template stores a handle rather than a pointer; Code_GetCodeObject turns it into the
    // code object, or into null when the code id was -1.
    ASSERT_NE(Code_GetCodeObject(first.creationCode), nullptr);
    EXPECT_EQ(Code_GetCodeObject(first.creationCode)->index, 5);
    EXPECT_EQ(first.xscale, 2.0f);
    EXPECT_EQ(first.yscale, 0.5f);
    EXPECT_EQ(first.colour, 0x80FF0000u);
    EXPECT_EQ(first.angle, 90.0f);
    EXPECT_EQ(Code_GetCodeObject(room->templateInstances[1].creationCode), nullptr);   // code id -1
    EXPECT_EQ(room->templateInstances[1].objectIndex, -1);

    ASSERT_EQ(room->templateTiles.size(), 1u);
    EXPECT_EQ(room->templateTiles[0].depth, -100);
    EXPECT_EQ(room->templateTiles[0].id, 10000001);
    EXPECT_EQ(room->templateTiles[0].yscale, 2.0f);
    // Loading fills just the template list; the room's live tile list stays empty.
    EXPECT_TRUE(room->tiles.empty());
}

TEST_F(RoomTableTest, EmptyInstanceListKeepsNoTemplateInstances)
{
    RoomSpec spec;
    Load({RoomRecord(data, spec)});
    EXPECT_TRUE(Room_Get(0)->templateInstances.empty());
}

TEST_F(RoomTableTest, NamesFindAndEmptySlots)
{
    RoomSpec intro;
    intro.name = "room_intro";
    RoomSpec menu;
    menu.name = "room_menu";
    // The 0 between the two offsets is an empty slot. It counts towards Room_Count and keeps the
    // menu at index 2.
    Load({RoomRecord(data, intro), 0, RoomRecord(data, menu)});
    EXPECT_EQ(Room_Count(), 3);
    EXPECT_TRUE(Room_Exists(0));
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_EQ(Room_Get(1), nullptr);
    EXPECT_EQ(Room_Find("room_intro"), 0);
    EXPECT_EQ(Room_Find("room_menu"), 2);
    EXPECT_EQ(Room_Find("ROOM_INTRO"), -1);
    EXPECT_EQ(Room_Find(nullptr), -1);
    EXPECT_STREQ(Room_GetName(2), "room_menu");
    // One index below the table, one empty slot and one just past the end.
    for (int32_t index : {-1, 1, 3})
        EXPECT_STREQ(Room_GetName(index), "<undefined>") << index;
    EXPECT_EQ(Room_Get(-1), nullptr);
    EXPECT_EQ(Room_Get(3), nullptr);
    // Preparing the rooms succeeds although slot 1 is empty.
    EXPECT_TRUE(Room_Prepare());
}

TEST_F(RoomTableTest, PreviousAndNextFollowTheRoomOrder)
{
    // No room is loaded here: these functions read the header's order alone and do not ask whether
    // a room exists.
    LoadState_Get().header.roomOrder = {3, 1, 2};
    EXPECT_EQ(Room_First(), 3);
    EXPECT_EQ(Room_Last(), 2);
    struct Case {
        int32_t room;
        int32_t previous;
        int32_t next;
    };
    // In the order 3, 1, 2 room 1 lies between 3 and 2, the ends have a neighbour on one side
    // only, and room 7 is not in the order, so it has none.
    for (const Case& c : {Case{1, 3, 2}, Case{3, -1, 1}, Case{2, 1, -1}, Case{7, -1, -1}}) {
        EXPECT_EQ(Room_Previous(c.room), c.previous) << c.room;
        EXPECT_EQ(Room_Next(c.room), c.next) << c.room;
    }

    LoadState_Get().header.roomOrder = {4};
    EXPECT_EQ(Room_Previous(4), -1);
    EXPECT_EQ(Room_Next(4), -1);

    LoadState_Get().header.roomOrder.clear();
    EXPECT_EQ(Room_First(), -1);
    EXPECT_EQ(Room_Last(), -1);
}

TEST_F(RoomTableTest, AddedRoomsAreNamedByTheNumberOfNamesAndStayOutOfTheOrder)
{
    LoadNamed(130);
    // The order is filled with all 130 loaded rooms, so that an added room slipping into it would
    // change Room_Last and Room_Next below.
    LoadState_Get().header.roomOrder.resize(130);
    for (int32_t i = 0; i < 130; ++i)
        LoadState_Get().header.roomOrder[i] = i;

    EXPECT_EQ(Room_Add(), 130);
    EXPECT_EQ(Room_Add(), 131);
    EXPECT_STREQ(Room_GetName(130), "__newroom130");
    EXPECT_STREQ(Room_GetName(131), "__newroom131");
    EXPECT_EQ(Room_Find("__newroom131"), 131);
    EXPECT_EQ(Room_Last(), 129);
    EXPECT_EQ(Room_Next(129), -1);
    const CGameRoom* added = Room_Get(131);
    EXPECT_EQ(added->speed, 30);
    EXPECT_EQ(added->width, 640);
    EXPECT_TRUE(added->templateInstances.empty());
}

TEST_F(RoomTableTest, DuplicateCopiesTheTemplateUnderANewName)
{
    RoomSpec spec;
    spec.name = "room_level";
    spec.caption = "Level";
    spec.width = 800;
    spec.speed = 45;
    spec.creationCode = 2;
    spec.backgrounds = {Background(1, 6, 5, 5, 0)};
    spec.views = {View(10)};
    spec.instances = {{1, 2, 3, 100005, 4, 1.0f, 1.0f, 0xFFFFFFFFu, 0.0f}};
    spec.tiles = {{0, 0, 1, 0, 0, 16, 16, 0, 10000002, std::bit_cast<uint32_t>(1.0f), std::bit_cast<uint32_t>(1.0f), 0}};
    Load({RoomRecord(data, spec), 0});

    // Slot 1 is empty and 5 is out of range. A refused call adds no slot, so the real copy below
    // still gets index 2.
    EXPECT_EQ(Room_Duplicate(1), -1);
    EXPECT_EQ(Room_Duplicate(5), -1);
    const int32_t copy = Room_Duplicate(0);
    EXPECT_EQ(copy, 2);
    EXPECT_STREQ(Room_GetName(copy), "__newroom2");
    const CGameRoom* source = Room_Get(0);
    const CGameRoom* room = Room_Get(copy);
    ASSERT_NE(room, nullptr);
    EXPECT_NE(room, source);
    EXPECT_EQ(room->madeAtRunTime, 1);
    EXPECT_STREQ(room->caption, "Level");
    EXPECT_NE(room->caption, source->caption);   // its own copy
    EXPECT_EQ(room->width, 800);
    EXPECT_EQ(room->speed, 45);
    // The caption is copied but the creation code is shared: both rooms point to the same code
    // object.
    EXPECT_EQ(room->creationCode, source->creationCode);
    EXPECT_EQ(room->backgrounds[0].backgroundIndex, 6);
    // View(10) puts 10 + 5 in the portX word.
    EXPECT_EQ(room->views[0].portX, 15);
    ASSERT_EQ(room->templateInstances.size(), 1u);
    EXPECT_EQ(room->templateInstances[0].id, 100005);
    EXPECT_EQ(room->templateInstances[0].creationCode, source->templateInstances[0].creationCode);
    EXPECT_EQ(room->templateTiles.size(), 1u);
    EXPECT_TRUE(room->tiles.empty());
}

TEST_F(RoomTableTest, AssignReplacesARoomByACopyEvenOfItself)
{
    RoomSpec a;
    a.name = "room_a";
    a.width = 100;
    RoomSpec b;
    b.name = "room_b";
    b.width = 200;
    b.caption = "B";
    Load({RoomRecord(data, a), RoomRecord(data, b), 0});

    // The first index is the slot that is replaced, the second the room that is copied.
    EXPECT_TRUE(Room_Assign(0, 1));
    EXPECT_EQ(Room_Get(0)->width, 200);
    EXPECT_STREQ(Room_Get(0)->caption, "B");
    // Unlike a duplicate, an assigned room is not marked as made at run time.
    EXPECT_EQ(Room_Get(0)->madeAtRunTime, 0);
    EXPECT_STREQ(Room_GetName(0), "room_a");   // the table keeps the slot's name

    // Works only if the copy is complete before the slot's old room is freed, since here they are
    // the same room; a wrong order would lose the width and the caption.
    EXPECT_TRUE(Room_Assign(1, 1));
    EXPECT_EQ(Room_Get(1)->width, 200);
    EXPECT_STREQ(Room_Get(1)->caption, "B");

    // An empty slot is refused both as target and as source, and so is an index outside the table
    // on either side.
    EXPECT_FALSE(Room_Assign(2, 0));
    EXPECT_FALSE(Room_Assign(0, 2));
    EXPECT_FALSE(Room_Assign(-1, 0));
    EXPECT_FALSE(Room_Assign(0, 3));
}

TEST_F(RoomTableTest, FreeAllClearsTheTableTheCurrentRoomAndTheStepCounter)
{
    LoadNamed(2);
    LoadState_Get().header.roomOrder = {0, 1};
    // This room lives on the stack and outside the table, so Room_FreeAll may only forget it as
    // the current room, not delete it.
    CGameRoom playing;
    GameState_SetCurrentRoom(&playing);
    GameState_Get().stepCounter = 55;
    Room_FreeAll();
    EXPECT_EQ(Room_Count(), 0);
    EXPECT_TRUE(LoadState_Get().header.roomOrder.empty());
    EXPECT_EQ(GameState_Get().currentRoom, nullptr);
    EXPECT_EQ(GameState_Get().stepCounter, 0);
    // The stored names are gone as well, so numbering starts again at 0.
    EXPECT_EQ(Room_Add(), 0);
    EXPECT_STREQ(Room_GetName(0), "__newroom0");
}

TEST_F(RoomTableTest, IdCountersHandOutTheNextId)
{
    // The counters hold the last id given out, so each call adds one first and then returns the
    // result: 100129 gives 100130.
    LoadState_Get().header.lastInstanceId = 100129;
    LoadState_Get().header.lastTileId = 10000400;
    EXPECT_EQ(Room_NewInstanceId(), 100130);
    EXPECT_EQ(Room_NewInstanceId(), 100131);
    EXPECT_EQ(LoadState_Get().header.lastInstanceId, 100131);
    EXPECT_EQ(Room_NewTileId(), 10000401);
    EXPECT_EQ(LoadState_Get().header.lastTileId, 10000401);
}

TEST_F(RoomTableTest, NewInstanceIdsPassOverTemplateIdsAndIdsInTheIdMap)
{
    RoomSpec first, second;
    // The highest id is in the second room and the first room's ids are out of order, so the
    // search has to cover each template instance rather than the last one.
    first.instances = {{0, 0, 0, 100005, -1, 1, 1, 0xFFFFFFFF, 0}, {0, 0, 0, 100002, -1, 1, 1, 0xFFFFFFFF, 0}};
    second.instances = {{0, 0, 0, 100009, -1, 1, 1, 0xFFFFFFFF, 0}};
    Load({RoomRecord(data, first), RoomRecord(data, second)});
    LoadState_Get().header.lastInstanceId = 100000;
    Room_ReserveTemplateIds();
    EXPECT_EQ(LoadState_Get().header.lastInstanceId, 100009);

    // Ids already filed in the map (a kept instance, say) are passed over too.
    auto* held = Instance_Create(0, 0, 100011, -1, false);
    auto* alsoHeld = Instance_Create(0, 0, 100012, -1, false);
    // These two are in no room, so the test files them in the map itself and takes them out again
    // below.
    InstanceIdMap.Insert(held->id, held);
    InstanceIdMap.Insert(alsoHeld->id, alsoHeld);
    EXPECT_EQ(Room_NewInstanceId(), 100010);
    // 100011 and 100012 are taken in the map, so the counter steps over both and stops at 100013.
    EXPECT_EQ(Room_NewInstanceId(), 100013);
    EXPECT_EQ(LoadState_Get().header.lastInstanceId, 100013);
    // The map entry goes before the instance is deleted; otherwise the map would keep a pointer to
    // freed memory for later tests.
    for (CInstance* instance : {held, alsoHeld}) {
        EXPECT_TRUE(InstanceIdMap.Remove(instance));
        Instance_Delete(instance);
    }

    // A last id above every template id stays where it is.
    LoadState_Get().header.lastInstanceId = 100500;
    // Reserving raises the counter but does not lower it: the highest template id is 100009, so
    // 100500 stands.
    Room_ReserveTemplateIds();
    EXPECT_EQ(Room_NewInstanceId(), 100501);
}

// Two instances may share an id (the map files both); each one's destruction takes its own node,
// so the map never keeps a node of a freed instance.
TEST_F(RoomTableTest, DestroyingAnInstanceTakesItsOwnNodeOutOfTheIdMapWhenAnotherSharesItsId)
{
    // Both orders are tried because a removal by id alone would happen to hit the right node in
    // one of them.
    for (const bool laterFirst : {true, false}) {
        auto room = std::make_unique<CGameRoom>();
        auto* earlier = Instance_Create(0, 0, 100300, -1, false);
        auto* later = Instance_Create(0, 0, 100300, -1, false);
        InstanceIdMap.Insert(earlier->id, earlier);
        InstanceIdMap.Insert(later->id, later);
        room->activeInstances.InsertByDepth(earlier);
        room->activeInstances.InsertByDepth(later);

        room->DeleteInstance(laterFirst ? later : earlier);
        // The survivor must still be found under the shared id, which shows that the other
        // instance's node was the one removed.
        EXPECT_EQ(Instance_FindById(100300), laterFirst ? earlier : later) << laterFirst;
        EXPECT_EQ(InstanceIdMap.Count(), 1);
        room->DeleteInstance(laterFirst ? earlier : later);
        EXPECT_EQ(Instance_FindById(100300), nullptr) << laterFirst;
        EXPECT_EQ(InstanceIdMap.Count(), 0);
    }
}

// Each case damages one part of a valid one-room container.
TEST_F(RoomTableTest, DamagedRecordsAreRefusedWithoutReadingPastTheEnd)
{
    enum Damage { ListCount, RecordOffset, NameOffset, CaptionOffset, BackgroundList, BackgroundRecord, ViewCount,
                  InstanceRecord, TileList };
    for (int damage = ListCount; damage <= TileList; ++damage) {
        // Each round starts from an empty table and its own container, so that no room or patch of
        // the round before can affect the result.
        Room_Init();
        ContainerBytes bad;
        RoomSpec spec;
        spec.caption = "c";
        spec.backgrounds = {Background(1, 0, 0, 0, 0)};
        spec.views = {View(0)};
        spec.instances = {{0, 0, 1, 100001, 2, 1.0f, 1.0f, 0, 0.0f}};
        spec.tiles = {{0, 0, 1, 0, 0, 16, 16, 0, 10000002, 0, 0, 0}};
        const uint32_t record = RoomRecord(bad, spec);
        container_test::Chunk chunk = bad.Chunk({record});
        // The payload starts with the room list: its count at this offset and the first record
        // offset four bytes on. Patches are made in place, so the chunk made above sees them.
        const uint32_t list = static_cast<uint32_t>(chunk.payloadOffset);
        const uint32_t end = static_cast<uint32_t>(bad.bytes.size());
        switch (damage) {
        // Four bytes per entry plus the count word come to 0x100000000, which wraps to 0 in 32
        // bits, so a size check done in 32 bits would let this count through.
        case ListCount: bad.Patch(list, 0x3FFFFFFFu); break;
        // Leaves 8 bytes, far fewer than the 56 of the record's first fourteen words.
        case RecordOffset: bad.Patch(list + 4, end - 8); break;
        case NameOffset: bad.Patch(record, end + 4); break;
        case CaptionOffset: bad.Patch(record + 4, 0xFFFFFFFFu); break;
        // Leaves two bytes, not enough even for the list's count.
        case BackgroundList: bad.Patch(record + 40, end - 2); break;
        // Follows the room's list offset to the list and patches its first entry. Twelve bytes
        // remain there, three of a background's ten words.
        case BackgroundRecord: bad.Patch(bad.WordAt(record + 40) + 4, end - 12); break;
        case ViewCount: bad.Patch(bad.WordAt(record + 44), 0x7FFFFFFFu); break;
        // In the room list an offset of 0 means an empty slot, but inside a room an instance
        // record at 0 is damage.
        case InstanceRecord: bad.Patch(bad.WordAt(record + 48) + 4, 0); break;
        case TileList: bad.Patch(record + 52, 0x80000000u); break;
        }
        EXPECT_FALSE(chunk.LoadWith(Room_Load)) << damage;
        // A refused record must not leave a half-loaded room behind in the table.
        EXPECT_FALSE(Room_Exists(0)) << damage;
    }
}

TEST_F(RoomTableTest, RecordCutShortByTheContainerIsRefused)
{
    // The physics words of the record lie past the container's end.
    ContainerBytes cut;
    // The list goes first with a placeholder offset, patched below, so that the record can be the
    // last thing in the container and end exactly where it ends.
    const uint32_t list = cut.List({0});
    const uint32_t name = cut.Text("room_cut");
    // Fourteen room words with all four list offsets 0, then a single physics word. Version 15
    // needs seven more words after it, while version 5 stops before it.
    const uint32_t record = cut.Words({name, 0, 640, 480, 30, 0, 0, 1, uint32_t(-1), 0, 0, 0, 0, 0, 1});
    cut.Patch(list + 4, record);
    // The chunk is 8 bytes long: the count and one offset.
    EXPECT_FALSE((container_test::Chunk{cut.Span(), list, 8}.LoadWith(Room_Load, 15)));
    EXPECT_FALSE(Room_Exists(0));
    // The same record is whole for a container without physics words.
    EXPECT_TRUE((container_test::Chunk{cut.Span(), list, 8}.LoadWith(Room_Load, 5)));
    EXPECT_STREQ(Room_GetName(0), "room_cut");
}

TEST_F(RoomTableTest, ResetDeletesTheRoomsInstancesAndTakesThemOutOfTheIdMap)
{
    // Held by pointer so that the destructor can be run in the middle of the test, before the last
    // lookup.
    auto room = std::make_unique<CGameRoom>();
    auto* active = Instance_Create(0, 0, 100201, -1, false);
    auto* asleep = Instance_Create(0, 0, 100202, -1, false);
    // The room keeps deactivated instances in a list of their own, and Reset has to empty that one
    // as well as the active list.
    asleep->deactivated = true;
    InstanceIdMap.Insert(active->id, active);
    InstanceIdMap.Insert(asleep->id, asleep);
    room->activeInstances.InsertByDepth(active);
    room->deactivatedInstances.InsertByDepth(asleep);
    room->pendingCreateIds = {100201};

    room->Reset();
    EXPECT_EQ(room->activeInstances.count, 0);
    EXPECT_EQ(room->deactivatedInstances.count, 0);
    EXPECT_TRUE(room->pendingCreateIds.empty());
    EXPECT_EQ(Instance_FindById(100201), nullptr);
    EXPECT_EQ(Instance_FindById(100202), nullptr);

    auto* later = Instance_Create(0, 0, 100203, -1, false);
    InstanceIdMap.Insert(later->id, later);
    room->activeInstances.InsertByDepth(later);
    room.reset();   // the destructor deletes it too (the leak checker sees any left behind)
    EXPECT_EQ(Instance_FindById(100203), nullptr);
}

TEST_F(RoomTableTest, PhysicsWorldsAndCamerasComeFromTheirModules)
{
    // Hands out made-up addresses that are compared but not dereferenced. Make and Copy return
    // different ones, so the test can tell which of them a room's world came from.
    struct FakeWorlds final : PhysicsWorldService {
        CPhysicsWorld* Make(const CGameRoom& room) override
        {
            ++made;
            // 9.8 has already been cut to 9 here, so the world is made after the room's gravity
            // has been read.
            EXPECT_EQ(room.gravityY, 9);
            return reinterpret_cast<CPhysicsWorld*>(uintptr_t(0x100));
        }
        CPhysicsWorld* Copy(const CPhysicsWorld&) override
        {
            ++made;
            return reinterpret_cast<CPhysicsWorld*>(uintptr_t(0x200));
        }
        void Delete(CPhysicsWorld*) override { ++deleted; }
        bool Update(CGameRoom&, bool) override { return false; }
        int32_t made = 0;
        int32_t deleted = 0;
    } worlds;
    // The ids it returns show their origin: a new camera takes the view's portX, a copied one adds
    // 1000 to the id it was copied from.
    struct FakeCameras final : ViewCameraService {
        int32_t Make(const RoomView& view) override { return view.visible ? view.portX : -1; }
        int32_t Copy(int32_t id) override { return id + 1000; }
        void Destroy(int32_t id) override { destroyed.push_back(id); }
        void ResetAll() override {}
        bool InverseViewProjection(int32_t, float[16]) override { return false; }
        std::vector<int32_t> destroyed;
    } cameras;
    // Both must be in place before Load, since loading a room already makes its world and its
    // cameras.
    PhysicsWorlds.Install(&worlds);
    ViewCameras.Install(&cameras);

    RoomSpec spec;
    spec.physics = true;
    spec.gravityY = 9.8f;
    spec.views = {View(0)};
    Load({RoomRecord(data, spec)});
    EXPECT_EQ(worlds.made, 1);
    // View(0) holds 5 in its portX word, and that becomes the camera id.
    EXPECT_EQ(Room_Get(0)->views[0].cameraId, 5);
    const int32_t copy = Room_Duplicate(0);
    EXPECT_EQ(worlds.made, 2);
    EXPECT_EQ(Room_Get(copy)->views[0].cameraId, 1005);
    // A view without a camera is not passed to Copy, which would have turned -1 into 999.
    EXPECT_EQ(Room_Get(copy)->views[1].cameraId, -1);
    EXPECT_EQ(Room_Get(copy)->physicsWorld, reinterpret_cast<CPhysicsWorld*>(uintptr_t(0x200)));

    // Frees the rooms while both fakes are still alive, so that their worlds and cameras are given
    // back to them; the fixture's own call then finds an empty table.
    Room_FreeAll();
    EXPECT_EQ(worlds.deleted, 2);
    // One camera for each of the two rooms; the views without a camera have nothing to destroy.
    EXPECT_EQ(cameras.destroyed.size(), 2u);
}

}  // namespace
