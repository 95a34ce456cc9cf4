// Entering and leaving rooms: creation events and codes, game and room start and end, persistent
// rooms kept, persistent instances carried, a room asked for while the first room starts, and the
// headless end after the first room creation code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/event_numbers.h"
#include "graphics/graphics_pass.h"
#include "graphics/texture_objects.h"
#include "graphics/window_ops.h"
#include "io/ext/extension_image.h"
#include "io/io_pass.h"
#include "platform/main_window.h"
#include "platform/mapped_pages.h"
#include "room_test_support.h"
#include "runner/load/game_options.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/motion_grid.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/rooms_state.h"
#include "runner/rooms/view_cameras.h"

namespace {

using event_test::Object;
using event_test::On;
using room_test::RoomInstance;
using room_test::RoomRecord;
using room_test::RoomWorld;


RoomInstance Placed(int32_t object, int32_t id, int32_t code = -1)
{
    RoomInstance instance;
    instance.objectIndex = object;
    instance.id = id;
    instance.creationCodeId = code;
    return instance;
}

std::vector<std::string> g_log;
int g_exitCode = -1;

// Notes the exit a headless run asks for instead of ending the test program.
struct NotedExit final : HeadlessExit {
    void Exit(int code) override
    {
        g_exitCode = code;
        g_log.push_back("exit");
    }
};

class RoomSwitchTest : public ::testing::Test {
protected:
    RoomSwitchTest()
    {
        g_log.clear();
        g_exitCode = -1;
        HeadlessExits.Install(&m_exit);
        g_RunnerOptions.headless = false;
    }
    ~RoomSwitchTest() override
    {
        Run_EndGame();
        Run_FreeCarriedInstances();
        HeadlessExits.Install(nullptr);
    }

    // An object that logs "<tag> <event>" for create, game start, room start, room end and game end.
    void LoggingObject(event_test::ObjectRecord& record, const std::string& tag)
    {
        On(record, EventType::Create, 0, world.Bind([tag](CInstance*, CInstance*) { g_log.push_back(tag + " create"); }));
        const std::pair<int32_t, const char*> others[] = {
            {2, "game start"}, {3, "game end"}, {4, "room start"}, {5, "room end"}};
        for (const auto& [number, name] : others) {
            const std::string text = tag + " " + name;
            On(record, EventType::Other, number, world.Bind([text](CInstance*, CInstance*) { g_log.push_back(text); }));
        }
    }
    // The persistent "obj_keeper", logging as "k".
    event_test::ObjectRecord Keeper()
    {
        event_test::ObjectRecord keeper = Object("obj_keeper");
        keeper.persistent = true;
        LoggingObject(keeper, "k");
        return keeper;
    }
    // The keeper alone, placed as 100001 in room_a; room_b empty.
    void LoadKeeperInRoomA()
    {
        ASSERT_TRUE(world.Load({Keeper()}));
        RoomRecord roomA;
        roomA.name = "room_a";
        roomA.instances = {Placed(0, 100001)};
        RoomRecord roomB;
        roomB.name = "room_b";
        ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));
    }
    int32_t LogCode(const std::string& text)
    {
        return world.Bind([text](CInstance*, CInstance*) { g_log.push_back(text); });
    }

    RoomWorld world;

private:
    NotedExit m_exit;
};

TEST_F(RoomSwitchTest, PersistentRoomEnteredAgainRunsOnlyItsRoomStart)
{
    event_test::ObjectRecord a = Object("obj_a");
    LoggingObject(a, "a");
    ASSERT_TRUE(world.Load({a}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.persistent = true;
    roomA.creationCodeId = LogCode("room a code");
    roomA.instances = {Placed(0, 100001, LogCode("instance code"))};
    RoomRecord roomB;
    roomB.name = "room_b";
    roomB.creationCodeId = LogCode("room b code");
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));

    Run_StartGame();
    ASSERT_NE(Instance_FindById(100001), nullptr);
    Instance_SetPosition(*Instance_FindById(100001), 55.0f, 66.0f);
    SwitchRoom(1);
    EXPECT_EQ(RoomsState_Get().currentRoomIndex, 1);
    EXPECT_EQ(Instance_FindById(100001), nullptr);   // held unseen in the kept copy
    SwitchRoom(0);
    EXPECT_EQ(RoomsState_Get().currentRoomIndex, 0);
    CInstance* back = Instance_FindById(100001);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 55.0f);
    EXPECT_EQ(back->y, 66.0f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a create", "instance code", "a game start", "room a code",
                                                "a room start", "a room end", "room b code", "a room start"}));
    EXPECT_EQ(g_exitCode, -1);
}

TEST_F(RoomSwitchTest, CameraScriptInstanceLivesFromRoomStartToRoomEnd)
{
    ASSERT_TRUE(world.Load({Object("obj_a")}));
    RoomRecord roomA;
    roomA.name = "room_a";
    RoomRecord roomB;
    roomB.name = "room_b";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));

    EXPECT_EQ(ViewCameras_ScriptInstance(), nullptr) << "no room has started";
    Run_StartGame();
    const CInstance* first = ViewCameras_ScriptInstance();
    ASSERT_NE(first, nullptr) << "made at room start, before any camera script asks for it";
    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(first->x, 0.0f);
    EXPECT_EQ(first->y, 0.0f);
    EXPECT_EQ(Instance_FindById(0), nullptr) << "the instance is in no room and no id map";
    Run_EndRoom(false);
    EXPECT_EQ(ViewCameras_ScriptInstance(), nullptr) << "deleted at room end";
    Run_StartRoom(1, false);
    EXPECT_NE(ViewCameras_ScriptInstance(), nullptr);
    Run_EndGame();
    EXPECT_EQ(ViewCameras_ScriptInstance(), nullptr);
}

TEST_F(RoomSwitchTest, PersistentInstanceIsCarriedWithItsIdAndState)
{
    ASSERT_NO_FATAL_FAILURE(LoadKeeperInRoomA());

    Run_StartGame();
    CInstance* original = Instance_FindById(100001);
    ASSERT_NE(original, nullptr);
    Instance_SetPosition(*original, 12.0f, 34.0f);
    SwitchRoom(1);
    CInstance* carried = Instance_FindById(100001);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->x, 12.0f);
    EXPECT_EQ(carried->y, 34.0f);
    ASSERT_NE(Room_Current(), nullptr);
    EXPECT_EQ(Room_Current()->activeInstances.first, carried);
    // The carried instance gets room end and start, never a second create.
    EXPECT_EQ(g_log, (std::vector<std::string>{"k create", "k game start", "k room start", "k room end",
                                                "k room start"}));
}

// Instances of a persistent room switched in its room-end event take their lists when the room is
// entered again: the activated one is active and takes its events, the deactivated one is not, and
// neither is filed twice.
TEST_F(RoomSwitchTest, InstancesSwitchedAsAPersistentRoomEndsComeBackSwitched)
{
    event_test::ObjectRecord a = Object("obj_a");
    LoggingObject(a, "a");
    event_test::ObjectRecord b = Object("obj_b");
    LoggingObject(b, "b");
    event_test::ObjectRecord switcher = Object("obj_switcher");
    On(switcher, EventType::Other, OtherEvent::RoomEnd, world.Bind([](CInstance*, CInstance*) {
           Instance_FindById(100001)->deactivated = false;
           Instance_FindById(100002)->deactivated = true;
       }));
    ASSERT_TRUE(world.Load({a, b, switcher}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.persistent = true;
    roomA.instances = {Placed(0, 100001), Placed(1, 100002), Placed(2, 100003)};
    RoomRecord roomB;
    roomB.name = "room_b";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));

    Run_StartGame();
    Instance_FindById(100001)->deactivated = true;
    Room_Current()->ApplyActivation();
    SwitchRoom(1);
    Room_Current()->ApplyActivation();   // a stage of room_b
    SwitchRoom(0);
    CGameRoom* room = Room_Current();
    room->ApplyActivation();   // the first stage of room_a again
    // The active ones are filed once on their objects, the deactivated one not at all.
    const int32_t filed[] = {1, 0, 1};
    for (int32_t object = 0; object < 3; ++object)
        EXPECT_EQ(Object_Get(object)->Instances().Count(), filed[object]) << "object " << object;
    CInstance* activated = Instance_FindById(100001);
    CInstance* deactivated = Instance_FindById(100002);
    ASSERT_NE(activated, nullptr);
    ASSERT_NE(deactivated, nullptr);
    EXPECT_EQ(activated->roomList, &room->activeInstances);
    EXPECT_EQ(deactivated->roomList, &room->deactivatedInstances);
    g_log.clear();
    SwitchRoom(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a room end"}));
}

// The carried instance is the same record all along: a reference held to it stays good across two
// changes, also back into its first room, whose new copy places an instance of the same id.
TEST_F(RoomSwitchTest, PersistentInstanceKeepsItsRecordAcrossTwoRoomChanges)
{
    event_test::ObjectRecord keeper = Keeper();
    event_test::ObjectRecord other = Object("obj_other");
    ASSERT_TRUE(world.Load({keeper, other}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.instances = {Placed(0, 100001), Placed(1, 100002)};
    RoomRecord roomB;
    roomB.name = "room_b";
    roomB.instances = {Placed(1, 100003)};
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));

    Run_StartGame();
    CInstance* held = Instance_FindById(100001);
    ASSERT_NE(held, nullptr);
    Instance_SetPosition(*held, 12.0f, 34.0f);
    held->imageIndex = 3.0f;
    for (int32_t room : {1, 0}) {
        SwitchRoom(room);
        SCOPED_TRACE(room);
        EXPECT_EQ(Instance_FindById(100001), held) << "the same record";
        EXPECT_EQ(held->x, 12.0f);
        EXPECT_EQ(held->y, 34.0f);
        EXPECT_EQ(held->imageIndex, 3.0f);
        int32_t found = 0;
        for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
            found += instance->id == 100001 ? 1 : 0;
        EXPECT_EQ(found, 1) << "once in the room";
        ASSERT_NE(held->object, nullptr);
        EXPECT_EQ(held->object->Instances().Count(), 1);
    }
    EXPECT_EQ(g_log, (std::vector<std::string>{"k create", "k game start", "k room start", "k room end",
                                                "k room start", "k room end", "k room start"}));
}

TEST_F(RoomSwitchTest, CarriedInstanceMeetingItsTemplateInstanceIsListedOnce)
{
    ASSERT_NO_FATAL_FAILURE(LoadKeeperInRoomA());

    Run_StartGame();
    SwitchRoom(1);
    // Back in room_a its template places the keeper's id again: the carried state goes into it.
    SwitchRoom(0);
    const CGameObject* object = Object_Get(0);
    ASSERT_NE(object, nullptr);
    CInstance* kept = Instance_FindById(100001);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(object->Instances().Count(), 1);
    EXPECT_EQ(object->Instances().First()->instance, kept);
    EXPECT_EQ(object->AllInstances().Count(), 1);
    // Leaving destroys the room's copy; the next room's events never reach it.
    SwitchRoom(1);
    ASSERT_EQ(object->Instances().Count(), 1);
    EXPECT_EQ(object->Instances().First()->instance, Instance_FindById(100001));
    EXPECT_EQ(object->AllInstances().Count(), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"k create", "k game start", "k room start", "k room end",
                                                "k room start", "k room end", "k room start", "k room end",
                                                "k room start"}));
}

// The game start reaches the first room's instances whether or not they persist; after it, the
// pending change holds back the room start of an instance that does not persist, and a persistent
// one gets its other events in both rooms.
class RoomAskedForInTheFirstCreate : public RoomSwitchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RoomAskedForInTheFirstCreate, FollowsAfterGameStart)
{
    const bool persistent = GetParam();
    event_test::ObjectRecord mover = Object("obj_mover");
    mover.persistent = persistent;
    On(mover, EventType::Create, 0, world.Bind([](CInstance*, CInstance*) {
        g_log.push_back("create");
        GameState_Get().pendingRoomChange = 1;
    }));
    On(mover, EventType::Other, OtherEvent::GameStart, LogCode("game start"));
    On(mover, EventType::Other, OtherEvent::RoomStart, LogCode("room start"));
    ASSERT_TRUE(world.Load({mover}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.instances = {Placed(0, 100001)};
    RoomRecord roomB;
    roomB.name = "room_b";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));

    Run_StartGame();
    EXPECT_EQ(RoomsState_Get().currentRoomIndex, 1);
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeNone);
    const std::vector<std::string> expected =
        persistent ? std::vector<std::string>{"create", "game start", "room start", "room start"}
                   : std::vector<std::string>{"create", "game start"};
    EXPECT_EQ(g_log, expected);
}

INSTANTIATE_TEST_SUITE_P(PersistentOrNot, RoomAskedForInTheFirstCreate, ::testing::Bool());

TEST_F(RoomSwitchTest, AGameStartThatAsksForARoomReplacesTheChangeACreateAskedFor)
{
    event_test::ObjectRecord mover = Object("obj_mover");
    On(mover, EventType::Create, 0, world.Bind([](CInstance*, CInstance*) { GameState_Get().pendingRoomChange = 1; }));
    On(mover, EventType::Other, OtherEvent::GameStart, world.Bind([](CInstance*, CInstance*) { GameState_Get().pendingRoomChange = 2; }));
    ASSERT_TRUE(world.Load({mover}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.instances = {Placed(0, 100001)};
    RoomRecord roomB;
    roomB.name = "room_b";
    RoomRecord roomC;
    roomC.name = "room_c";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB, roomC}, {0, 1, 2}));

    Run_StartGame();
    EXPECT_EQ(RoomsState_Get().currentRoomIndex, 2);
}

TEST_F(RoomSwitchTest, HeadlessEndsAfterTheFirstRoomCreationCodeBeforeRoomStart)
{
    event_test::ObjectRecord a = Object("obj_a");
    LoggingObject(a, "a");
    ASSERT_TRUE(world.Load({a}));
    RoomRecord quiet;   // no creation code: does not end the run
    quiet.name = "room_quiet";
    quiet.instances = {Placed(0, 100001)};
    RoomRecord coded;
    coded.name = "room_coded";
    coded.creationCodeId = LogCode("room code");
    ASSERT_TRUE(world.LoadRooms({quiet, coded}, {0, 1}));
    g_RunnerOptions.headless = true;

    Run_StartGame();
    EXPECT_EQ(g_exitCode, -1);
    SwitchRoom(1);
    EXPECT_EQ(g_exitCode, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a create", "a game start", "a room start", "a room end",
                                                "room code", "exit"}));
}

}  // namespace

// Motion grids belong to one game: its end deletes them, so a restarted game starts from grid 0.
TEST_F(RoomSwitchTest, GameEndDeletesTheMotionGrids)
{
    RoomRecord room;
    room.name = "room_a";
    ASSERT_TRUE(world.LoadRooms({room}, {0}));
    Run_StartGame();
    const int32_t first = Motion_Grid_Create(0, 0, 4, 4, 16, 16);
    const int32_t second = Motion_Grid_Create(0, 0, 2, 2, 8, 8);
    ASSERT_NE(Motion_Grid_Get(second), nullptr);
    Run_EndGame();
    EXPECT_EQ(Motion_Grid_Get(first), nullptr);
    EXPECT_EQ(Motion_Grid_Get(second), nullptr);
    EXPECT_EQ(Motion_Grid_Create(0, 0, 1, 1, 1, 1), 0);
    Motion_Grid_FreeAll();
}

namespace {

// The game's start shows the default cursor when the game's options show one, else none.
TEST_F(RoomSwitchTest, TheGameStartsWithTheCursorItsOptionsAskFor)
{
    ASSERT_TRUE(world.Load({Object("obj_a")}));
    RoomRecord room;
    room.name = "room_a";
    ASSERT_TRUE(world.LoadRooms({room}, {0}));
    for (const bool shown : {false, true}) {
        GameOptions_Get().flags = shown ? GameOptions_Get().flags | kOptionShowCursor : GameOptions_Get().flags & ~kOptionShowCursor;
        Window_SetCursor(-7);
        Run_StartGame();
        EXPECT_EQ(Window_GetCursor(), shown ? 0 : -1);
        EXPECT_EQ(MainWindow_State().cursor, shown ? 0 : 1) << "the window's arrow, or its hidden cursor";
        Run_EndGame();
    }
    GraphicsPass_Begin();
    MainWindow_SetCursor(-1);
}

// Each room's start begins a round of texture use, so that the pages the rooms before drew with go
// as this room's are made (graphics/texture_objects.h), entered anew or kept.
TEST_F(RoomSwitchTest, EachRoomsStartBeginsARoundOfTextureUse)
{
    ASSERT_TRUE(world.Load({Object("obj_a")}));
    RoomRecord roomA;
    roomA.name = "room_a";
    roomA.persistent = true;
    RoomRecord roomB;
    roomB.name = "room_b";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));
    const uint64_t before = TextureObjects_State().useRound;
    Run_StartGame();
    EXPECT_EQ(TextureObjects_State().useRound, before + 1);
    for (int32_t room : {1, 0, 0}) SwitchRoom(room);   // entered anew, kept, restarted
    EXPECT_EQ(TextureObjects_State().useRound, before + 4);
}

// Each room's start gives back the code and constant pages the rooms before touched (a screen's
// first frames would otherwise hold them beside what they touch themselves); they read the same.
TEST_F(RoomSwitchTest, EachRoomsStartGivesBackTheFilePagesTouchedBefore)
{
    ASSERT_TRUE(world.Load({Object("obj_a")}));
    RoomRecord roomA;
    roomA.name = "room_a";
    RoomRecord roomB;
    roomB.name = "room_b";
    ASSERT_TRUE(world.LoadRooms({roomA, roomB}, {0, 1}));
    mapped_pages::PageFile file;
    ASSERT_GE(file.descriptor, 0);
    uint8_t* bytes = file.MapAndTouch(PROT_READ);
    ASSERT_NE(bytes, nullptr);
    ASSERT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), mapped_pages::kFilePages);
    Run_StartGame();
    EXPECT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), 0u) << "the first room's start";
    unsigned sum = 0;
    for (size_t i = 0; i < mapped_pages::kFilePages; ++i) sum += bytes[i * mapped_pages::PageBytes()];
    ASSERT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), mapped_pages::kFilePages) << sum;
    SwitchRoom(1);
    EXPECT_EQ(mapped_pages::MappedPages(bytes, mapped_pages::kFilePages), 0u) << "a room switched to";
    EXPECT_EQ(bytes[5], mapped_pages::FileByte(5));
    munmap(bytes, mapped_pages::kFilePages * mapped_pages::PageBytes());
}

// An extension file whose initialisation function exists nowhere ends the game before its first
// room: that room's instances, codes and events never run.
TEST_F(RoomSwitchTest, AGameWhoseExtensionCannotStartEntersNoRoom)
{
    event_test::ObjectRecord a = Object("obj_a");
    LoggingObject(a, "a");
    ASSERT_TRUE(world.Load({a}));
    RoomRecord first;
    first.name = "room_a";
    first.creationCodeId = LogCode("room a code");
    first.instances = {Placed(0, 100001, LogCode("instance code"))};
    ASSERT_TRUE(world.LoadRooms({first}, {0}));

    // One package of one file without binding, whose initialisation name is "nowhere".
    ext_test::ContainerImage image;
    const char* damage = nullptr;
    const uint32_t file = image.File("probe.js", kExtensionFileUnbound, {}, "nowhere");
    ASSERT_TRUE(image.Load({image.Package("pkg", {file})}, damage));
    ASSERT_TRUE(Extension_Prepare());

    GameState_SetCurrentRoom(nullptr);   // as at the program's start: no room yet
    Run_StartGame();
    EXPECT_EQ(Error_LastText(), "Could not locate initialization function nowhere");
    EXPECT_EQ(g_log, std::vector<std::string>{});
    EXPECT_EQ(RoomsState_Get().currentRoomIndex, -1);
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeAbort) << "the main loop then ends the game";

    ErrorState_Get().endedByError = false;
    ErrorVariables_Clear();
    IoPass_Begin();
}

// An extension file whose finalisation function exists nowhere stops the game's end at that call:
// the rooms are gone, but the cursor is not set back to the default arrow.
TEST_F(RoomSwitchTest, AGameWhoseExtensionCannotFinishStopsItsEndThere)
{
    ASSERT_TRUE(world.Load({Object("obj_a")}));
    RoomRecord first;
    first.name = "room_a";
    first.instances = {Placed(0, 100001)};
    ASSERT_TRUE(world.LoadRooms({first}, {0}));

    ext_test::ContainerImage image;
    const char* damage = nullptr;
    const uint32_t file = image.File("probe.js", kExtensionFileUnbound, {}, "", "gone");
    ASSERT_TRUE(image.Load({image.Package("pkg", {file})}, damage));
    ASSERT_TRUE(Extension_Prepare());

    GameOptions_Get().flags &= ~kOptionShowCursor;
    Run_StartGame();
    ASSERT_NE(Instance_FindById(100001), nullptr);
    ASSERT_EQ(Window_GetCursor(), -1);
    Run_EndGame();
    EXPECT_EQ(Error_LastText(), "Could not locate finalization function gone");
    EXPECT_EQ(Room_Current(), nullptr);
    EXPECT_EQ(Instance_FindById(100001), nullptr);
    EXPECT_EQ(Window_GetCursor(), -1) << "the end stops before the cursor is set back";

    ErrorState_Get().endedByError = false;
    ErrorVariables_Clear();
    IoPass_Begin();
    GraphicsPass_Begin();
    MainWindow_SetCursor(-1);
}

}  // namespace
