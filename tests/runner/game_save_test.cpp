// Saved games: the record written into a buffer or a file and read back at the start of a frame
// restores rooms, instances, tiles, ids and the game state; queue refusals print their warnings;
// a damaged or foreign record is refused with the running game left as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "core/global_variables.h"
#include "core/instance_queue.h"
#include "core/save_record.h"
#include "core/script_object.h"
#include "core/value_string.h"
#include "graphics/device_setup.h"
#include "io/buffer_table.h"
#include "io/file_test_support.h"
#include "io/io_pass.h"
#include "room_test_support.h"
#include "runner/app/frame_tick.h"
#include "runner/app/game_pass.h"
#include "runner/rooms/game_save_service.h"
#include "runner/instances/instance_geometry.h"
#include "runner/load/load_state.h"
#include "runner/rooms/game_save.h"
#include "runner/rooms/game_save_record.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/layer_services.h"
#include "runner/rooms/room_layer_service.h"
#include "runner/rooms/room_render.h"
#include "runner/rooms/room_switch.h"
#include "runner/rooms/view_update.h"
#include "source_dir.h"

namespace {

using event_test::Object;
using room_test::RoomInstance;
using room_test::RoomRecord;
using room_test::RoomWorld;

RoomInstance Placed(int32_t object, int32_t id, int32_t x, int32_t y)
{
    RoomInstance instance;
    instance.objectIndex = object;
    instance.id = id;
    instance.x = x;
    instance.y = y;
    return instance;
}

struct NoExit final : HeadlessExit {
    void Exit(int) override {}
};

// What a load must restore or leave alone: the current room, its instances (id, object, place,
// deactivated), the kept rooms, the game state and the id counters.
struct GameSnapshot {
    int32_t roomIndex = -1;
    int32_t pendingRoom = -1;
    std::vector<std::string> instances;
    std::vector<int32_t> keptRooms;   // indices of the kept rooms
    std::vector<std::string> tiles;
    int32_t score = 0, lives = 0, step = 0;
    double health = 0;
    std::string captionScore;
    int32_t lastInstanceId = 0, lastTileId = 0;
    double global0 = 0;

    static GameSnapshot Take()
    {
        GameSnapshot s;
        s.roomIndex = RoomsState_Get().currentRoomIndex;
        s.pendingRoom = GameState_Get().pendingRoomChange;
        if (CGameRoom* room = Room_Current()) {
            for (const InstanceList* list : {&room->activeInstances, &room->deactivatedInstances}) {
                for (CInstance* i = list->first; i; i = i->next) {
                    const bool filed = Instance_FindById(i->id) == i;
                    s.instances.push_back(std::to_string(i->id) + " obj" + std::to_string(i->objectIndex) + " at " +
                                          std::to_string(i->x) + "," + std::to_string(i->y) +
                                          (i->deactivated ? " off" : " on") + (filed ? " filed" : " unfiled"));
                }
            }
            for (const RoomTile& t : room->tiles)
                s.tiles.push_back(std::to_string(t.id) + "@" + std::to_string(t.x) + "," + std::to_string(t.depth));
        }
        for (size_t i = 0; i < RoomsState_Get().keptRooms.size(); ++i)
            if (RoomsState_Get().keptRooms[i]) s.keptRooms.push_back(int32_t(i));
        s.score = GameState_Get().score;
        s.lives = GameState_Get().lives;
        s.step = GameState_Get().stepCounter;
        s.health = GameState_Get().health;
        s.captionScore = GameState_Get().captionScore && GameState_Get().captionScore->text ? GameState_Get().captionScore->text : "";
        s.lastInstanceId = LoadState_Get().header.lastInstanceId;
        s.lastTileId = LoadState_Get().header.lastTileId;
        if (QMObjectBase* globals = GlobalVar_Object())
            if (const ScriptValue* v = globals->PeekSlot(0)) s.global0 = v->real;
        return s;
    }
    bool operator==(const GameSnapshot&) const = default;
};

void PrintTo(const GameSnapshot& s, std::ostream* os)
{
    *os << "room " << s.roomIndex << " pending " << s.pendingRoom << " score " << s.score << " ids " << s.lastInstanceId
        << "/" << s.lastTileId << " global " << s.global0 << " instances:";
    for (const std::string& i : s.instances) *os << " [" << i << "]";
    *os << " tiles:";
    for (const std::string& t : s.tiles) *os << " [" << t << "]";
}

class GameSaveTest : public ::testing::Test, public file_test::TestFolders {
protected:
    void SetUp() override
    {
        Make();
        HeadlessExits.Install(&m_exit);
        GameSave.Install(&GameSave_Runner());
        GameSaveState_Get() = GameSaveState{};
        GameState_Init();
        GlobalVar_CreateObject(3);
        GlobalVar_Object()->GetSlot(0)->SetReal(7);

        event_test::ObjectRecord a = Object("obj_a");
        event_test::ObjectRecord b = Object("obj_b");
        ASSERT_TRUE(world.Load({a, b}));
        RoomRecord first;
        first.name = "room_first";
        first.instances = {Placed(0, 100001, 10, 20), Placed(1, 100002, 30, 40)};
        room_test::RoomTile tile;
        tile.x = 5;
        tile.y = 6;
        tile.width = 16;
        tile.height = 16;
        tile.depth = 1000;
        tile.id = 10000001;
        first.tiles = {tile};
        RoomRecord kept;
        kept.name = "room_kept";
        kept.persistent = true;
        kept.instances = {Placed(0, 100003, 1, 2)};
        ASSERT_TRUE(world.LoadRooms({first, kept}, {0, 1}));
        Room_ReserveTemplateIds();
        Run_StartGame();
        ASSERT_EQ(RoomsState_Get().currentRoomIndex, 0);
    }
    void TearDown() override
    {
        Run_EndGame();
        Run_FreeCarriedInstances();
        HeadlessExits.Install(nullptr);
        IoPass_Begin();
        GameSaveState_Get() = GameSaveState{};
        GlobalVar_ResetState();
        GameState_Free();
        Remove();
    }

    // A record of the game as it is now, in a new grow buffer (position left at 0).
    static int32_t SaveNow()
    {
        const int32_t buffer = Buffer_Create(64, BufferType::Grow, 1);
        EXPECT_TRUE(GameSave().SaveToBuffer(buffer));
        Buffer_Get(buffer)->Seek(0, 0);
        return buffer;
    }
    static std::vector<uint8_t> Bytes(int32_t buffer)
    {
        const IBuffer* b = Buffer_Get(buffer);
        return std::vector<uint8_t>(b->Data(), b->Data() + b->UsedSize());
    }
    static int32_t BufferOf(const std::vector<uint8_t>& bytes)
    {
        const int32_t buffer = Buffer_Create(int32_t(bytes.size()), BufferType::Grow, 1);
        if (!bytes.empty()) Buffer_Get(buffer)->CopyIn(bytes.data(), int64_t(bytes.size()), 0, int64_t(bytes.size()), 0);
        return buffer;
    }

    // Changes everything a load puts back.
    static void ChangeTheGame()
    {
        CInstance* a = Instance_FindById(100001);
        Instance_SetPosition(*a, 99.0f, 98.0f);
        a->markedForDestruction = true;
        Room_Current()->RemoveDestroyedInstances();
        Room_Current()->CreateInstance(50.0f, 60.0f, 1);
        Room_Current()->AddTile(RoomTile{});
        GameState_Get().score = 12345;
        GameState_Get().stepCounter = 77;
        GlobalVar_Object()->GetSlot(0)->SetReal(-1);
    }

    RoomWorld world;
    NoExit m_exit;
};

TEST_F(GameSaveTest, BufferRoundTripRestoresRoomsInstancesTilesIdsAndState)
{
    // A kept persistent room, a deactivated instance and changed state before saving.
    SwitchRoom(1);
    SwitchRoom(0);
    Instance_FindById(100002)->deactivated = true;
    Room_Current()->ApplyActivation();
    GameState_Get().score = 40;
    GameState_Get().lives = 3;
    GameState_Get().health = 62.5;
    CountedString_SafeRelease(GameState_Get().captionScore);
    GameState_Get().captionScore = new CountedString("Points: ");
    GameState_Get().pendingRoomChange = 1;   // a change asked for this frame
    const GameSnapshot saved = GameSnapshot::Take();
    ASSERT_EQ(saved.instances.size(), 2u);
    ASSERT_EQ(saved.keptRooms, (std::vector<int32_t>{0, 1}));
    ASSERT_EQ(saved.tiles.size(), 1u);

    const int32_t buffer = SaveNow();
    ChangeTheGame();
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    GameState_Get().captionScore->Release();
    GameState_Get().captionScore = new CountedString("x");
    ASSERT_NE(GameSnapshot::Take(), saved);

    ASSERT_TRUE(GameSave().QueueLoadBuffer(buffer));
    EXPECT_NE(GameSnapshot::Take(), saved) << "nothing loads before the frame's start";
    GameSave().ApplyQueuedLoad();
    EXPECT_EQ(GameSnapshot::Take(), saved);
    EXPECT_EQ(GameState_Get().lives, 3);
    EXPECT_EQ(GameState_Get().health, 62.5);
    EXPECT_EQ(std::string(GameState_Get().captionScore->text), "Points: ");

    // Restored instances are in their objects' lists; new ids and tile ids carry on from the saved
    // counters.
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 1);
    EXPECT_EQ(Object_Get(1)->Instances().Count(), 0) << "the deactivated instance is in no object list";
    EXPECT_EQ(Room_Current()->CreateInstance(0, 0, 0)->id, saved.lastInstanceId + 1);
    const int32_t tile = Room_Current()->AddTile(RoomTile{});
    EXPECT_EQ(Room_Current()->tiles[size_t(tile)].id, saved.lastTileId + 1);
    // The kept persistent room comes back with its instance.
    SwitchRoom(1);
    ASSERT_NE(Instance_FindById(100003), nullptr);
    EXPECT_EQ(Instance_FindById(100003)->x, 1.0f);
    // Nothing is queued any more.
    const GameSnapshot after = GameSnapshot::Take();
    GameSave().ApplyQueuedLoad();
    EXPECT_EQ(GameSnapshot::Take(), after);
}

// An instance deactivated or activated in the step of the save is still in the list it was in,
// with its new flag; the record loads so, and the activation pass then moves the instance.
struct SwitchedCase {
    const char* what;
    bool deactivatedBefore;   // moved to the deactivated list in an earlier step
    bool deactivatedNow;      // its flag in the step of the save
};

class GameSaveSwitchedTest : public GameSaveTest, public ::testing::WithParamInterface<SwitchedCase> {};

TEST_P(GameSaveSwitchedTest, LoadsAndTheActivationPassMovesIt)
{
    const SwitchedCase& c = GetParam();
    CInstance* b = Instance_FindById(100002);
    b->deactivated = c.deactivatedBefore;
    InstanceQueue_RequestWalk();
    Room_Current()->ApplyActivation();
    b->deactivated = c.deactivatedNow;
    const GameSnapshot saved = GameSnapshot::Take();
    const int32_t buffer = SaveNow();
    ChangeTheGame();

    ASSERT_TRUE(GameSave_LoadFromBuffer(buffer));
    EXPECT_EQ(GameSnapshot::Take(), saved) << "each instance in the list it was saved in";
    Room_Current()->ApplyActivation();
    const CInstance* loaded = Instance_FindById(100002);
    ASSERT_NE(loaded, nullptr);
    const InstanceList& list = c.deactivatedNow ? Room_Current()->deactivatedInstances : Room_Current()->activeInstances;
    bool inList = false;
    for (const CInstance* i = list.first; i; i = i->next) inList |= i == loaded;
    EXPECT_TRUE(inList) << "moved by the activation pass";
    EXPECT_EQ(Object_Get(1)->Instances().Count(), c.deactivatedNow ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(GameSave, GameSaveSwitchedTest,
                         ::testing::Values(SwitchedCase{"deactivated", false, true},
                                           SwitchedCase{"activated", true, false}),
                         [](const ::testing::TestParamInfo<SwitchedCase>& info) { return info.param.what; });

// With the layer model, a loaded room's instances go on layers, the deactivated ones too, so that
// one activated later is drawn with its layer.
class GameSaveLayersTest : public GameSaveTest {
protected:
    void SetUp() override
    {
        GameSaveTest::SetUp();
        LoadState_Get().layerModelActive = true;
        RoomLayers.Install(&LayerModel_RoomService());
        RoomLayers().RoomStart();
    }
    void TearDown() override
    {
        GameSaveTest::TearDown();
        RoomLayers.Install(nullptr);
        LayerModel_ResetState();
        LoadState_Get().layerModelActive = false;
    }
};

TEST_F(GameSaveLayersTest, LoadedInstancesActiveAndDeactivatedAreOnLayers)
{
    Instance_FindById(100002)->deactivated = true;
    Room_Current()->ApplyActivation();
    ASSERT_TRUE(Instance_FindById(100002)->onLayer);
    const int32_t buffer = SaveNow();
    ChangeTheGame();

    ASSERT_TRUE(GameSave_LoadFromBuffer(buffer));
    for (int32_t id : {100001, 100002}) {
        const CInstance* instance = Instance_FindById(id);
        ASSERT_NE(instance, nullptr);
        EXPECT_TRUE(instance->onLayer) << id;
    }
    Instance_FindById(100002)->deactivated = false;
    Room_Current()->ApplyActivation();
    EXPECT_TRUE(Instance_FindById(100002)->onLayer) << "activated, it is drawn with its layer";
}

// Offsets of the record's fixed start: mark, game id, current room.
constexpr size_t kGameIdOffset = 4;

void PutWord(std::vector<uint8_t>& bytes, size_t at, int32_t value) { std::memcpy(&bytes[at], &value, 4); }

TEST_F(GameSaveTest, DamagedOrForeignRecordsAreRefusedAndTheGameIsUntouched)
{
    const std::vector<uint8_t> good = Bytes(SaveNow());
    ChangeTheGame();
    const GameSnapshot before = GameSnapshot::Take();

    struct Case {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    std::vector<uint8_t> bytes = good;
    PutWord(bytes, 0, 850);
    cases.push_back({"no mark", bytes});
    bytes = good;
    PutWord(bytes, 8, 5);
    cases.push_back({"current room not saved", bytes});
    // The virtual-button section starts with the last 851 mark of the record.
    bytes = good;
    size_t buttons = bytes.size() - 4;
    while (buttons > 0 && std::memcmp(&bytes[buttons], &kGameSaveMark, 4) != 0) --buttons;
    ASSERT_GT(buttons, 0u);
    PutWord(bytes, buttons, kGameSaveMark + 1);
    cases.push_back({"no virtual-button mark", bytes});
    bytes = good;
    PutWord(bytes, buttons + 4, 129);
    cases.push_back({"too many virtual buttons", bytes});
    // Every cut of the record short of its end.
    for (size_t cut = 1; cut < good.size(); cut += 1) cases.push_back({"cut at " + std::to_string(cut), {good.begin(), good.begin() + long(cut)}});

    for (const Case& c : cases) {
        const int32_t buffer = BufferOf(c.bytes);
        EXPECT_FALSE(GameSave_LoadFromBuffer(buffer)) << c.what;
        ASSERT_EQ(GameSnapshot::Take(), before) << c.what;
        Buffer_Free(buffer);
    }

    // A game with another number of globals refuses the record too, with the runtime error that
    // ends the game.
    GlobalVar_ResetState();
    GlobalVar_CreateObject(5);
    int exitCode = -1;
    static int* exitSeen = nullptr;
    exitSeen = &exitCode;
    TestProcessExit_Install([](int code) { *exitSeen = code; });
    const int32_t buffer = BufferOf(good);
    EXPECT_FALSE(GameSave_LoadFromBuffer(buffer));
    TestProcessExit_Install(nullptr);
    EXPECT_NE(Error_LastText().find("Save game format has changed"), std::string::npos);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(GameSnapshot::Take().instances, before.instances);
    CorePass_Begin();   // the error ended the game: the next load is another pass's

    // The whole record still loads.
    GlobalVar_ResetState();
    GlobalVar_CreateObject(3);
    EXPECT_TRUE(GameSave_LoadFromBuffer(BufferOf(good)));
    EXPECT_EQ(GameSnapshot::Take().instances.size(), 2u);
}

// A record holding an instance of an object the loading game does not have loads whole: that
// instance is made without an object, and the others as they were saved.
TEST_F(GameSaveTest, AnInstanceOfAnObjectTheGameLacksLoadsWithoutAnObject)
{
    std::vector<uint8_t> bytes = Bytes(SaveNow());
    // The instance record starts with the id, the deactivated flag and the object index.
    const uint8_t id[4] = {0xA2, 0x86, 0x01, 0x00};   // 100002
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(id), std::end(id));
    ASSERT_NE(at, bytes.end());
    const size_t objectAt = size_t(at - bytes.begin()) + 8;
    ASSERT_EQ(bytes[objectAt], 1u) << "obj_b";
    PutWord(bytes, objectAt, 7);
    ChangeTheGame();
    ASSERT_TRUE(GameSave_LoadFromBuffer(BufferOf(bytes)));
    CInstance* foreign = Instance_FindById(100002);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->objectIndex, 7);
    EXPECT_EQ(foreign->object, nullptr);
    CInstance* kept = Instance_FindById(100001);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->objectIndex, 0);
    EXPECT_NE(kept->object, nullptr);
}

// The game id is one of the runner's values the record replaces: a record saved under another id
// loads, and the game then has that id.
TEST_F(GameSaveTest, ARecordOfAnotherGameIdLoadsAndGivesItsId)
{
    GameState_Get().score = 4;
    std::vector<uint8_t> bytes = Bytes(SaveNow());
    const int32_t otherId = GameState_Get().gameId + 1;
    PutWord(bytes, kGameIdOffset, otherId);
    GameState_Get().score = 8;
    EXPECT_TRUE(GameSave_LoadFromBuffer(BufferOf(bytes)));
    EXPECT_EQ(GameState_Get().score, 4);
    EXPECT_EQ(GameState_Get().gameId, otherId);
}

TEST_F(GameSaveTest, SecondQueuedBufferReplacesTheFirst)
{
    GameState_Get().score = 1;
    const int32_t first = SaveNow();
    GameState_Get().score = 2;
    const int32_t second = SaveNow();
    GameState_Get().score = 3;
    EXPECT_TRUE(GameSave().QueueLoadBuffer(first));
    EXPECT_TRUE(GameSave().QueueLoadBuffer(second));
    GameSave().ApplyQueuedLoad();
    EXPECT_EQ(GameState_Get().score, 2);
}

TEST_F(GameSaveTest, TheFrameAppliesAQueuedLoadAtItsStart)
{
    GameState_Get().score = 5;
    const int32_t buffer = SaveNow();
    const int32_t savedStep = GameState_Get().stepCounter;
    GameState_Get().score = 9;
    ASSERT_TRUE(GameSave().QueueLoadBuffer(buffer));
    EXPECT_EQ(GameState_Get().score, 9) << "nothing changes until the frame";
    const bool drawEnabled = GameState_Get().drawEnabled;
    GameState_Get().drawEnabled = false;
    Run_Update();
    GameState_Get().drawEnabled = drawEnabled;
    EXPECT_EQ(GameState_Get().score, 5);
    EXPECT_EQ(GameState_Get().stepCounter, savedStep + 1) << "the loaded game then ran its frame";
    Run_Update();
    EXPECT_EQ(GameState_Get().stepCounter, savedStep + 2) << "and the load is not applied again";
}

TEST_F(GameSaveTest, RecordIsReadFromTheBufferPosition)
{
    GameState_Get().score = 5;
    const int32_t buffer = Buffer_Create(16, BufferType::Grow, 1);
    Buffer_Get(buffer)->Seek(0, 10);
    ASSERT_TRUE(GameSave().SaveToBuffer(buffer));
    GameState_Get().score = 6;
    Buffer_Get(buffer)->Seek(0, 0);
    EXPECT_FALSE(GameSave_LoadFromBuffer(buffer)) << "ten zero bytes come first";
    Buffer_Get(buffer)->Seek(0, 10);
    EXPECT_TRUE(GameSave_LoadFromBuffer(buffer));
    EXPECT_EQ(GameState_Get().score, 5);
    EXPECT_FALSE(GameSave().SaveToBuffer(buffer + 1));
}

// A record read from a buffer moves its position past the record, so that what the game wrote
// after it reads next; a record that does not load leaves the position where it was.
TEST_F(GameSaveTest, ALoadedRecordMovesTheBufferPastIt)
{
    const int32_t buffer = Buffer_Create(16, BufferType::Grow, 1);
    Buffer_Get(buffer)->Seek(0, 10);
    ASSERT_TRUE(GameSave().SaveToBuffer(buffer));
    const int32_t end = Buffer_Get(buffer)->Position();
    const uint8_t after[] = {7, 7, 7, 7};
    Buffer_Get(buffer)->WriteBytes(after, 1, sizeof after);
    Buffer_Get(buffer)->Seek(0, 10);
    ASSERT_TRUE(GameSave_LoadFromBuffer(buffer));
    EXPECT_EQ(Buffer_Get(buffer)->Position(), end);

    Buffer_Get(buffer)->Data()[10] ^= 0xFF;   // the format mark
    Buffer_Get(buffer)->Seek(0, 10);
    EXPECT_FALSE(GameSave_LoadFromBuffer(buffer));
    EXPECT_EQ(Buffer_Get(buffer)->Position(), 10);
}

TEST_F(GameSaveTest, QueueWarnings)
{
    GameSave().QueueLoadFile(nullptr);
    EXPECT_EQ(file_test::Printed("WARNING: Game load failed, null filename passed\n"), 1);
    GameSave().QueueLoadFile("nothing.sav");
    EXPECT_EQ(file_test::Printed("WARNING: Game load failed, nothing.sav not found\n"), 1);
    EXPECT_FALSE(GameSave().QueueLoadBuffer(42));
    EXPECT_EQ(file_test::Printed("WARNING: No buffer available for 42\n"), 1);
    EXPECT_EQ(GameSaveState_Get().queuedBuffer, -1);

    GameSave().SaveToFile("one.sav");
    GameSave().QueueLoadFile("one.sav");
    const int32_t fileBuffer = GameSaveState_Get().fileLoadBuffer;
    ASSERT_GE(fileBuffer, 0);
    GameSave().QueueLoadFile("one.sav");
    EXPECT_FALSE(GameSave().QueueLoadBuffer(SaveNow()));
    EXPECT_EQ(file_test::Printed("WARNING: Load game being ignored due to load game already queued\n"), 2);
    EXPECT_EQ(GameSaveState_Get().queuedBuffer, fileBuffer) << "the first file load stays queued";
}

TEST_F(GameSaveTest, FileRoundTripThroughTheSaveAreaFreesItsBuffer)
{
    GameState_Get().score = 31;
    const GameSnapshot saved = GameSnapshot::Take();
    GameSave().SaveToFile("slot1.sav");
    ASSERT_TRUE(file_test::fs::exists(save / "slot1.sav"));
    const std::string file = file_test::ReadFile(save / "slot1.sav");
    int32_t mark = 0;
    std::memcpy(&mark, file.data(), 4);
    EXPECT_EQ(mark, kGameSaveMark);

    ChangeTheGame();
    GameSave().QueueLoadFile("slot1.sav");
    const int32_t fileBuffer = GameSaveState_Get().fileLoadBuffer;
    ASSERT_NE(Buffer_Get(fileBuffer), nullptr);
    GameSave().ApplyQueuedLoad();
    EXPECT_EQ(GameSnapshot::Take(), saved);
    EXPECT_EQ(Buffer_Get(fileBuffer), nullptr);
    EXPECT_EQ(GameSaveState_Get().fileLoadBuffer, -1);
}

TEST_F(GameSaveTest, ViewsAreStoredTruncated)
{
    RoomView& view = Room_Current()->views[3];
    view.viewX = 10.7f;
    view.viewY = -3.9f;
    view.portWidth = 321;
    const int32_t buffer = SaveNow();
    view.viewX = 0;
    view.viewY = 0;
    view.portWidth = 0;
    ASSERT_TRUE(GameSave_LoadFromBuffer(buffer));
    const RoomView& loaded = Room_Current()->views[3];
    EXPECT_EQ(loaded.viewX, 10.0f);
    EXPECT_EQ(loaded.viewY, -3.0f);
    EXPECT_EQ(loaded.portWidth, 321);
}

// A saved game can carry any port; the window fitted after the load stays within what it can hold.
TEST_F(GameSaveTest, APortPastTheIntegerRangeLoadsToAScreenTheWindowCanHold)
{
    CGameRoom* room = Room_Current();
    room->viewsEnabled = 1;
    RoomView& view = room->views[0];
    view.visible = 1;
    view.portX = 2147483600;
    view.portWidth = 100;
    view.portY = 0;
    view.portHeight = 240;
    const int32_t buffer = SaveNow();
    view.portX = 0;
    ASSERT_TRUE(GameSave_LoadFromBuffer(buffer));
    EXPECT_EQ(Room_Current()->views[0].portX, 2147483600);
    EXPECT_EQ(DeviceSetup_State().screenWidth, 16384);
    EXPECT_EQ(DeviceSetup_State().screenHeight, 240);
}

// Extreme ports and views come back from a saved game as saved, and the view update after the
// load takes their extent without overflow.
TEST_F(GameSaveTest, ExtremePortsFromASavedGameUpdateTheViewsWithoutOverflow)
{
    struct Case {
        int32_t firstX, firstWidth, secondX, secondWidth;
        float viewX, viewWidth;
        float scaleX;  // 640 / the ports' extent
    };
    const Case cases[] = {
        {2147483600, 100, 0, 0, 0.0f, 640.0f, 640.0f / float(2147483700LL - 999999)},  // the extent starts at 999999
        {-2147483000, 100, 2147483000, 100, 1.0e30f, -5.0f, 640.0f / float(2147483100LL + 2147483000LL)},
        {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, -3.0e38f, 3.0e38f, 640.0f / float(2LL * INT32_MAX - INT32_MIN)},
    };
    for (const Case& c : cases) {
        CGameRoom* room = Room_Current();
        room->viewsEnabled = 1;
        RoomView& first = room->views[0];
        RoomView& second = room->views[1];
        first.visible = 1;
        first.portX = c.firstX;
        first.portWidth = c.firstWidth;
        first.portY = 0;
        first.portHeight = 480;
        first.viewX = c.viewX;
        first.viewWidth = c.viewWidth;
        second.visible = c.secondWidth != 0 ? 1 : 0;
        second.portX = c.secondX;
        second.portWidth = c.secondWidth;
        second.portY = 0;
        second.portHeight = 480;
        const int32_t buffer = SaveNow();
        first.portX = second.portX = 0;
        ASSERT_TRUE(GameSave_LoadFromBuffer(buffer)) << c.firstX;
        room = Room_Current();
        EXPECT_EQ(room->views[0].portX, c.firstX);
        EXPECT_EQ(room->views[1].portX, c.secondX);
        EXPECT_EQ(room->views[0].viewX, float(Float_TruncateToInt32(c.viewX)));  // stored truncated
        Room_UpdateViews(*room, 640, 480);
        EXPECT_EQ(RoomRender_State().portScaleX, c.scaleX) << c.firstX;
        EXPECT_EQ(RoomRender_State().portScaleY, 1.0f) << c.firstX;
    }
}

TEST_F(GameSaveTest, ARoomWithPhysicsEndsTheGameWithItsErrorAndIsWrittenAllTheSame)
{
    const std::vector<uint8_t> plain = Bytes(SaveNow());
    EXPECT_FALSE(Error_Occurred()) << "no error without physics";
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeNone);

    const uint8_t runState = GameState_Get().runState;
    GameState_Get().runState = 1;
    Room_Current()->physicsEnabled = 1;
    const int32_t buffer = SaveNow();
    Room_Current()->physicsEnabled = 0;
    EXPECT_EQ(GameState_Get().runState, 0) << "the quit is posted";
    GameState_Get().runState = runState;
    EXPECT_NE(Error_LastText().find("ERROR: game_save unavailable for rooms using physics"), std::string::npos)
        << Error_LastText();
    EXPECT_TRUE(ErrorState_Get().endedByError) << "the error ends the game";
    EXPECT_EQ(GameState_Get().pendingRoomChange, kRoomChangeAbort) << "after the frame";
    EXPECT_EQ(Bytes(buffer), plain) << "the record is written whole";
    GameState_Get().pendingRoomChange = kRoomChangeNone;
    GamePass_End();   // the game ended by the error ends with its pass
}

}  // namespace

namespace {

// A field of the record's opening section, and where a buffer of alignment 4 or 8 puts it.
struct PaddedField {
    const char* name;
    size_t at4, at8;
    enum { S32, F64, Text } kind;
    double number;
    const char* text;
};

int32_t WordAt(const IBuffer& b, size_t at)
{
    int32_t value = 0;
    std::memcpy(&value, b.Data() + at, 4);
    return value;
}

// Captions and numbers that make the texts of the opening section end off the alignment.
void SetOpeningFields()
{
    GameState& g = GameState_Get();
    g.score = 5;
    g.showScore = true;
    g.lives = 3;
    g.health = 2.5;
    g.cursorSprite = 2;
    for (auto [caption, text] : {std::pair{&g.captionScore, "ab"}, {&g.captionLives, "xyz"}, {&g.captionHealth, "h"}}) {
        CountedString_SafeRelease(*caption);
        *caption = new CountedString(text);
    }
}

}  // namespace

// Into a buffer of alignment 4 or 8 every item of the record starts at a multiple of the
// alignment, texts included, and the record reads back from there.
TEST_F(GameSaveTest, ABufferOfAlignmentFourOrEightPadsEveryItemAndLoadsBack)
{
    SetOpeningFields();
    const GameState& g = GameState_Get();
    const std::vector<PaddedField> fields = {
        {"format mark", 0, 0, PaddedField::S32, 851, nullptr},
        {"game id", 4, 8, PaddedField::S32, double(g.gameId), nullptr},
        {"room", 8, 16, PaddedField::S32, 0, nullptr},
        {"pending room", 12, 24, PaddedField::S32, double(g.pendingRoomChange), nullptr},
        {"score", 20, 40, PaddedField::S32, 5, nullptr},
        {"show score", 24, 48, PaddedField::S32, 1, nullptr},
        {"score caption", 32, 64, PaddedField::Text, 0, "ab"},
        {"lives", 36, 72, PaddedField::S32, 3, nullptr},
        {"lives caption", 44, 88, PaddedField::Text, 0, "xyz"},
        {"health", 48, 96, PaddedField::F64, 2.5, nullptr},
        {"health caption", 60, 112, PaddedField::Text, 0, "h"},
        {"cursor sprite", 64, 120, PaddedField::S32, 2, nullptr},
        {"step counter", 68, 128, PaddedField::S32, double(g.stepCounter), nullptr},
        {"global count", 76, 144, PaddedField::S32, 3, nullptr},
    };
    const GameSnapshot saved = GameSnapshot::Take();
    const int32_t packed = Buffer_Create(64, BufferType::Grow, 1);
    ASSERT_TRUE(GameSave().SaveToBuffer(packed));

    for (int32_t alignment : {4, 8}) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        const int32_t index = Buffer_Create(64, BufferType::Grow, alignment);
        ASSERT_TRUE(GameSave().SaveToBuffer(index));
        const IBuffer& b = *Buffer_Get(index);
        const int32_t end = b.Position();
        EXPECT_GT(end, Buffer_Get(packed)->Position()) << "padding makes the record longer";
        for (const PaddedField& f : fields) {
            const size_t at = alignment == 4 ? f.at4 : f.at8;
            ASSERT_LT(at + 8, size_t(b.Size())) << f.name;
            switch (f.kind) {
            case PaddedField::S32: EXPECT_EQ(WordAt(b, at), int32_t(f.number)) << f.name; break;
            case PaddedField::F64: {
                double value = 0;
                std::memcpy(&value, b.Data() + at, 8);
                EXPECT_EQ(value, f.number) << f.name;
                break;
            }
            case PaddedField::Text:
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.Data() + at)), f.text) << f.name;
                break;
            }
        }
        if (alignment == 8) {
            EXPECT_EQ(WordAt(b, 4), 0) << "the mark's padding";
        } else {
            EXPECT_EQ(b.Data()[35], 0) << "the score caption's padding";
        }

        ChangeTheGame();
        Buffer_Get(index)->Seek(0, 0);
        ASSERT_TRUE(GameSave_LoadFromBuffer(index));
        EXPECT_EQ(GameSnapshot::Take(), saved);
        EXPECT_EQ(GameState_Get().score, 5);
        EXPECT_STREQ(GameState_Get().captionLives->text, "xyz");
        EXPECT_EQ(GameState_Get().health, 2.5);
        EXPECT_EQ(Buffer_Get(index)->Position(), end) << "the reads end where the writes did";
        Buffer_Free(index);
    }
    Buffer_Free(packed);
}

namespace {

// The record's items in the order written, each as its bytes.
class ItemLog final : public SaveRecordWriter {
public:
    std::vector<std::vector<uint8_t>> items;

    void PutS32(int32_t value) override { Add(&value, 4); }
    void PutU32(uint32_t value) override { Add(&value, 4); }
    void PutS16(int16_t value) override { Add(&value, 2); }
    void PutF32(float value) override { Add(&value, 4); }
    void PutF64(double value) override { Add(&value, 8); }
    void PutText(const char* text) override { Add(text, std::strlen(text) + 1); }

    // The bytes a buffer of this alignment holds after writing the items from `start` on: each
    // item at the next multiple of the alignment, zeros between.
    std::vector<uint8_t> LaidOut(size_t start, size_t alignment) const
    {
        std::vector<uint8_t> bytes(start, 0);
        for (const std::vector<uint8_t>& item : items) {
            bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, 0);
            bytes.insert(bytes.end(), item.begin(), item.end());
        }
        return bytes;
    }

private:
    void Add(const void* bytes, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(bytes);
        items.emplace_back(p, p + n);
    }
};

}  // namespace

// The whole record, item by item, lies where a buffer's aligned writes put it, from wherever the
// position stood; the position ends past the last item.
TEST_F(GameSaveTest, TheWholeRecordFollowsTheBufferAlignmentFromItsPosition)
{
    SetOpeningFields();
    ScriptValue_SetString(*GlobalVar_Object()->GetSlot(1), "odd");   // a text inside the values
    ItemLog log;
    GameSave_WriteRecord(log);
    ASSERT_GT(log.items.size(), 100u);

    for (int32_t alignment : {1, 4, 8}) {
        for (int32_t start : {0, 3}) {
            SCOPED_TRACE("alignment " + std::to_string(alignment) + " from " + std::to_string(start));
            const int32_t index = Buffer_Create(16, BufferType::Grow, alignment);
            Buffer_Get(index)->Seek(0, start);
            ASSERT_TRUE(GameSave().SaveToBuffer(index));
            const IBuffer& b = *Buffer_Get(index);
            const std::vector<uint8_t> expected = log.LaidOut(size_t(start), size_t(alignment));
            ASSERT_EQ(b.Position(), int32_t(expected.size()));
            EXPECT_EQ(std::vector<uint8_t>(b.Data(), b.Data() + b.Position()), expected);
            Buffer_Free(index);
        }
    }
}

// Alignment 1 packs the record as the file save writes it, byte for byte, and as the saved games
// written before the record went through the buffer's own writes; such a file still loads.
TEST_F(GameSaveTest, AlignmentOneIsTheFileLayoutAndEarlierSaveFilesStillLoad)
{
    const std::vector<uint8_t> buffered = Bytes(SaveNow());
    GameSave().SaveToFile("packed.sav");
    const std::string file = file_test::ReadFile(save / "packed.sav");
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), buffered);

    const std::string earlier =
        file_test::ReadFile(file_test::fs::path(test_support::SourceDir()) / "tests/runner/data/earlier_game_save.sav");
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(std::vector<uint8_t>(earlier.begin(), earlier.end()), buffered);

    const GameSnapshot saved = GameSnapshot::Take();
    ChangeTheGame();
    const int32_t index = BufferOf(std::vector<uint8_t>(earlier.begin(), earlier.end()));
    ASSERT_TRUE(GameSave_LoadFromBuffer(index));
    EXPECT_EQ(GameSnapshot::Take(), saved);
    EXPECT_EQ(Buffer_Get(index)->Position(), int32_t(earlier.size()));
}

// A padded record cut short anywhere is refused as a packed one is, the game and the buffer's
// position left as they were.
TEST_F(GameSaveTest, APaddedRecordCutShortIsRefused)
{
    const int32_t whole = Buffer_Create(64, BufferType::Grow, 8);
    ASSERT_TRUE(GameSave().SaveToBuffer(whole));
    const IBuffer& saved = *Buffer_Get(whole);
    const std::vector<uint8_t> good(saved.Data(), saved.Data() + saved.Position());
    ChangeTheGame();
    const GameSnapshot before = GameSnapshot::Take();
    for (size_t cut = 1; cut < good.size(); cut += 3) {
        const int32_t index = Buffer_Create(int32_t(cut), BufferType::Grow, 8);
        Buffer_Get(index)->CopyIn(good.data(), int64_t(cut), 0, int64_t(cut), 0);
        EXPECT_FALSE(GameSave_LoadFromBuffer(index)) << "cut at " << cut;
        EXPECT_EQ(Buffer_Get(index)->Position(), 0) << "cut at " << cut;
        ASSERT_EQ(GameSnapshot::Take(), before) << "cut at " << cut;
        Buffer_Free(index);
    }
    Buffer_Free(whole);
}
