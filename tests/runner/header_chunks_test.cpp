/*
 * Builds small containers in memory, loads them, and checks what the header, options and language
 * chunks leave behind in the runner's global state. Most tests fill a `ContainerBuilder` chunk by
 * chunk and hand the finished bytes to `Process`, while one calls the header functions directly so
 * that it can try each older format. The results are read from `LoadState_Get`, `GameState_Get`,
 * `GameOptions_Get`, `CoreSettings_Get` and `g_RunnerOptions`. Since this state is global, a test
 * that loads several times frees or resets it between rounds, and the fixture puts back the parts
 * it changes itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_host_service.h"
#include "runner/app/wiring.h"
#include "container_builder.h"
#include "container_writer/container_writer.h"
#include "core/constants.h"
#include "core/error_report.h"
#include "core/game_state.h"
#include "runner/instances/instance_bbox.h"
#include "core/core_settings.h"
#include "graphics/graphics_device.h"
#include "graphics/null/null_graphics_device.h"
#include "runner/load/chunk_dispatch.h"
#include "runner/load/frame_timer.h"
#include "runner/load/game_header.h"
#include "runner/load/object_model_service.h"
#include "runner/load/game_options.h"
#include "runner/app/runner_constants.h"
#include "runner/load/language_table.h"
#include "runner/rooms/room_table.h"
#include "runner_test_support.h"
#include "runner/load/load_state.h"

namespace {

using container_builder::ContainerBuilder;
using container_builder::Gen8Fields;
using container_builder::WriteGen8;
using runner_test::UseContainer;
using Bytes = std::vector<uint8_t>;

// Gives each test a null graphics device to load against, and restores the global services and
// settings a header can alter.
class HeaderChunksTest : public runner_test::ContainerLoadTest {
protected:
    void SetUp() override
    {
        // The device is initialised before it is installed, so the load finds a 640 x 480
        // presentation. This differs from the header's 1024 x 768, so a size check cannot pass by
        // reading the device's size.
        device.Init(DevicePresentation{.width = 640, .height = 480});
        Graphics_Device.Install(&device);
        // The header's flags overwrite this setting, so the earlier value is kept for TearDown.
        savedObjectModel = CoreSettings_Get().objectModelMode;
    }
    void TearDown() override
    {
        // The device is a member of the fixture and goes away with it, so the global service must
        // let go of it here.
        Graphics_Device.Install(nullptr);
        CoreSettings_Get().objectModelMode = savedObjectModel;
        ObjectModel.Install(nullptr);
        GameState_Get() = GameState{};
    }

    // Loads a container that holds a GEN8 chunk and nothing else, so whatever the caller then
    // reads comes from the header or from defaults.
    bool LoadHeader(const Gen8Fields& fields)
    {
        ContainerBuilder b;
        WriteGen8(b.Chunk("GEN8"), fields);
        return Process(b.Finish());
    }

    NullGraphicsDevice device;
    bool savedObjectModel = false;
};

// A container may name a last instance id below its rooms' template ids: the load raises it, so
// an instance made later never takes an id a template holds.
TEST_F(HeaderChunksTest, TheLastInstanceIdEndsAtOrAboveEveryRoomTemplateId)
{
    struct Case {
        uint32_t headerLastId;
        std::vector<int32_t> firstRoomIds, secondRoomIds;
        int32_t lastId;
    };
    // In the first row the highest template id, 100007, stands in the second room and is not the
    // last in any order, so the load has to look through every room: 100000 is raised to 100007.
    // In the second row the header's 100123 is already above all ids and stays. Without instances
    // the header's value stays as well.
    const std::vector<Case> cases = {
        {100000, {100004, 100002}, {100007, 100001}, 100007},
        {100123, {100004}, {100007}, 100123},
        {100000, {}, {}, 100000},
    };
    for (const Case& c : cases) {
        auto room = [](const char* name, const std::vector<int32_t>& ids) {
            container_writer::RoomRecord record{.name = name};
            for (int32_t id : ids) record.instances.push_back({.objectIndex = 0, .id = id});
            return record;
        };
        container_writer::ContainerWriter writer;
        // Both rooms are named in the room order, and `Rooms` below writes them in the same
        // sequence, so the indices 0 and 1 refer to room_a and room_b.
        writer.Gen8({.lastInstanceId = c.headerLastId, .gameName = "ids", .roomOrder = {0, 1}});
        writer.Rooms({room("room_a", c.firstRoomIds), room("room_b", c.secondRoomIds)});
        const Bytes bytes = writer.Finish();
        ASSERT_FALSE(bytes.empty()) << writer.Error();
        ASSERT_TRUE(Process(bytes)) << console.Text();
        ASSERT_EQ(Room_Count(), 2);
        EXPECT_EQ(LoadState_Get().header.lastInstanceId, c.lastId) << c.headerLastId;
        // The next id handed out is one above the last, 100008 in the first row. The call comes
        // after the check of `lastInstanceId`, so taking an id cannot disturb that check.
        EXPECT_EQ(Room_NewInstanceId(), c.lastId + 1);
        // The rooms are freed before the next case is loaded, so the count of two and the ids
        // belong to one container only.
        Room_FreeAll();
    }
}

// Only the flags and the Steam id are set here; the other expected values are the ones `WriteGen8`
// writes from the defaults of `Gen8Fields`. A changed default there has to be followed here.
TEST_F(HeaderChunksTest, HeaderOfTheGamesFormatSetsEveryValue)
{
    Gen8Fields fields;
    fields.flags = 0x2000;
    fields.steamAppId = 4242;
    ASSERT_TRUE(LoadHeader(fields)) << console.Text();
    const GameHeader& h = LoadState_Get().header;
    EXPECT_EQ(h.buildFlag, 1);
    EXPECT_EQ(h.formatVersion, 15);
    EXPECT_EQ(h.formatMarker, kHeaderFormatGen8);
    EXPECT_EQ(h.name, "gel_name");
    EXPECT_EQ(h.configName, "Default");
    EXPECT_EQ(h.gameName, "gelshape");
    EXPECT_EQ(h.displayName, "Gel Shape");
    EXPECT_EQ(h.gameId, 7777);
    EXPECT_EQ(GameState_Get().gameId, 7777);
    EXPECT_EQ(h.lastInstanceId, 100123);
    EXPECT_EQ(h.lastTileId, 10000456);
    EXPECT_EQ(h.majorVersion, 1u);
    EXPECT_EQ(h.windowWidth, 1024);
    EXPECT_EQ(h.windowHeight, 768);
    EXPECT_EQ(GameState_Get().applicationSurfaceWidth, 1024);
    EXPECT_EQ(GameState_Get().applicationSurfaceHeight, 768);
    EXPECT_EQ(h.flags, 0x2000u);
    EXPECT_EQ(h.value104, 0x1122334455667788ull);
    EXPECT_EQ(h.featureSet, 0x5u);
    EXPECT_EQ(h.steamAppId, 4242u);
    EXPECT_EQ(h.word124, 9u);
    EXPECT_EQ(h.roomOrder, (std::vector<int32_t>{2, 0, 1}));
    EXPECT_TRUE(h.version15OrLater);
    EXPECT_TRUE(Code_Build().bytecodeFormat15);
    // The sixteen bytes count up from 0xA0 to 0xAF, so a copy that starts one byte off or swaps
    // bytes fails.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(GameState_Get().gen8HeaderBytes[i], 0xA0 + i);
    // Major version 1: no layers, so the game speed is not there to be read.
    EXPECT_FALSE(LoadState_Get().layerModelActive);
    EXPECT_FALSE(h.hasGameSpeed);
    EXPECT_FALSE(CoreSettings_Get().objectModelMode);
    EXPECT_FALSE(g_RunnerOptions.steam);
}

// Runs the scan and the load of the header directly for formats 7 to 14. The fields a format lacks
// must keep their defaults, and the room order, which follows the last field, must be found at the
// matching offset.
TEST_F(HeaderChunksTest, FormatVersionDecidesWhichFieldsAreReadAndWhereTheRoomOrderLies)
{
    struct Case {
        uint8_t version;
        size_t roomOrderAt;
    };
    // Each step in the offset is the size of the fields that the format adds. From format 9 to 10
    // the display name's reference takes 4 bytes (100 to 104), formats 11 and 12 add a 64-bit
    // value each (112, 120), and formats 13 and 14 add one word each (124, 128).
    const std::vector<Case> cases = {{7, 36}, {8, 100}, {9, 100}, {10, 104}, {11, 112}, {12, 120}, {13, 124}, {14, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.version));
        EXPECT_EQ(GEN8_RoomOrderOffset(c.version), c.roomOrderAt);
        // The state is renewed in each round, so a width of 1024 left by one format cannot pass
        // for a value read by the next.
        GameState_Get() = GameState{};
        Gen8Fields fields;
        fields.version = c.version;
        fields.roomOrder = {4, 3};
        fields.steamAppId = 4242;
        ContainerBuilder b;
        WriteGen8(b.Chunk("GEN8"), fields);
        UseContainer(b.Finish());
        GameHeader_Reset();
        const ByteSpan data = GameData_Span();
        const size_t payload = ContainerBuilder::PayloadOffset(std::vector<uint8_t>(data.data, data.data + data.size), "GEN8");
        // A chunk's size word lies directly before its payload, hence the 4 bytes back.
        const size_t size = ContainerBuilder::Get(std::vector<uint8_t>(data.data, data.data + data.size), payload - 4);
        // The scan runs before the load, with the same payload offset and size.
        GEN8_ScanHeader(data, payload, size);
        ASSERT_TRUE(GEN8_Load(data, payload, size)) << console.Text();

        const GameHeader& h = LoadState_Get().header;
        EXPECT_EQ(h.roomOrder, (std::vector<int32_t>{4, 3}));
        EXPECT_EQ(h.windowWidth, c.version >= 8 ? 1024 : 0);
        // Format 7 has no window size, so the surface width stays at the -1 of a fresh state,
        // while the header's own width is 0.
        EXPECT_EQ(GameState_Get().applicationSurfaceWidth, c.version >= 8 ? 1024 : -1);
        EXPECT_EQ(h.displayName, c.version >= 10 ? "Gel Shape" : "");
        EXPECT_EQ(h.value104, c.version >= 11 ? 0x1122334455667788ull : 0u);
        EXPECT_EQ(h.featureSet, c.version >= 12 ? 0x5u : ~uint64_t(0)) << "all features below format 12";
        EXPECT_EQ(h.steamAppId, c.version >= 13 ? 4242u : 0u);
        EXPECT_EQ(h.word124, c.version >= 14 ? 9u : 0u);
        EXPECT_FALSE(h.version15OrLater);
        Runner_FreeGameData();
    }
}

// The major version turns layers and the game speed on, not the format: format 14 is enough here,
// while the format 15 header with major version 1 above has neither.
TEST_F(HeaderChunksTest, MajorVersionTwoTurnsLayersOnAndReadsTheGameSpeed)
{
    Gen8Fields fields;
    fields.version = 14;
    fields.majorVersion = 2;
    fields.gameSpeed = 50.0f;
    ASSERT_TRUE(LoadHeader(fields)) << console.Text();
    EXPECT_TRUE(LoadState_Get().layerModelActive);
    EXPECT_TRUE(LoadState_Get().header.hasGameSpeed);
    EXPECT_EQ(LoadState_Get().header.gameSpeed, 50.0f);
    EXPECT_EQ(Runner_FrameTimer().TargetFps(), 50.0) << "the game speed is the frame timer's target";
    // The frame timer is shared by the whole program, so the 50 is taken out again before other
    // tests use it.
    Runner_FrameTimer().SetTargetFps(0.0);
}

// Loads three headers one after another and follows the options they switch. The steps build on
// each other: the counters and `g_RunnerOptions` carry over from load to load.
TEST_F(HeaderChunksTest, FlagsSwitchSteamObjectModelAndInAWindowDropsFullScreen)
{
    // Counts what the load asks of the object model.
    class CountingObjectModel final : public ObjectModelService {
    public:
        void CreateBuiltinObjects() override { ++builtObjects; }
        void BuildResourceObject() override { ++resourceObjects; }
        void AddBuiltinAccessors(CInstance&) override {}
        void CollectGarbage() override {}
        int builtObjects = 0;
        int resourceObjects = 0;
    } objectModel;
    ObjectModel.Install(&objectModel);

    Gen8Fields fields;
    fields.flags = kHeaderFlagFullScreen | kHeaderFlagSteam | kHeaderFlagObjectModel;
    ASSERT_TRUE(LoadHeader(fields));
    // Outside a window the flags are stored just as the file has them, full screen included.
    EXPECT_EQ(LoadState_Get().header.flags, fields.flags);
    EXPECT_TRUE(g_RunnerOptions.steam);
    EXPECT_TRUE(CoreSettings_Get().objectModelMode);
    EXPECT_EQ(objectModel.builtObjects, 1) << "the load makes the object model's built-in objects once";
    EXPECT_EQ(objectModel.resourceObjects, 1) << "and the resource object after the chunks";

    g_RunnerOptions.inAWindow = true;
    // The first load turned this on, so it is cleared by hand; the check below then shows that a
    // header without the Steam flag does not turn it on.
    g_RunnerOptions.steam = false;
    fields.flags = kHeaderFlagFullScreen;
    ASSERT_TRUE(LoadHeader(fields));
    // Full screen was the only flag in this header, and a run in a window drops it, which leaves
    // 0.
    EXPECT_EQ(LoadState_Get().header.flags, 0u);
    EXPECT_FALSE(g_RunnerOptions.steam);
    EXPECT_FALSE(CoreSettings_Get().objectModelMode);
    // The counters still hold one call each from the first load, so a sum of 2 means this load
    // added none.
    EXPECT_EQ(objectModel.builtObjects + objectModel.resourceObjects, 2) << "a game without the object model asks for none";

    // The header still lacks the Steam flag, so only this option can turn Steam on in the last
    // load.
    g_RunnerOptions.launchedByPlayer = true;
    ASSERT_TRUE(LoadHeader(fields));
    EXPECT_TRUE(g_RunnerOptions.steam) << "a game launched by another game always goes through Steam";
}

// The chunk's contents are the same as for GEN8 and only the tag differs. Both older tags give the
// same marker, and the game name shows that the fields were read as usual.
TEST_F(HeaderChunksTest, OlderHeaderTagsLoadAsTheHeaderWithTheirFormatMarker)
{
    for (const char* tag : {"GEN7", "GENL"}) {
        ContainerBuilder b;
        WriteGen8(b.Chunk(tag), Gen8Fields{});
        ASSERT_TRUE(Process(b.Finish())) << tag;
        EXPECT_EQ(LoadState_Get().header.formatMarker, kHeaderFormatGen7) << tag;
        EXPECT_EQ(LoadState_Get().header.gameName, "gelshape") << tag;
        Runner_FreeGameData();
    }
}

// OPTN: the new layout.
void WriteNewOptions(ContainerBuilder& b, uint32_t format, uint64_t flags, const std::vector<std::string>& constants)
{
    // The word 0x80000000 stands where the old layout keeps its full-screen word. The format
    // number and 64 bits of flags follow it.
    b.Chunk("OPTN").U32(0x80000000u).U32(format).U64(flags);
    // The order is scale, window colour, colour depth, resolution, frequency, vertex sync and
    // priority, then two words left at 0, the loading image and the loading bar's alpha. Nearly
    // all values differ from each other, so a reader that is off by one word is noticed.
    b.I32(120).U32(0x00336699).I32(2).I32(3).I32(4).I32(1).I32(5).U32(0).U32(0).U32(0x1234).U32(200);
    // Constants come as name and value in turn, so six strings make a count of 3. The list passed
    // in must have an even length.
    b.U32(uint32_t(constants.size() / 2));
    for (const std::string& text : constants) b.TextRef(text);
}

TEST_F(HeaderChunksTest, NewOptionsSetEveryValueTheConstantsAndWhatOtherLayersRead)
{
    ContainerBuilder b;
    // The last term is bit 32, just above the low word, and must be gone from the stored flags.
    const uint64_t flags = kOptionNewAudio | kOptionChangeDisplayMode | kOptionEveryErrorAborts |
                           kOptionUnsetVariablesAreErrors | kOptionCollisionTree | 0x100000000ull;
    WriteNewOptions(b, 2, flags, {"VersionMajor", "3", "VersionMinor", " 12x", "gel_limit", "99"});
    ASSERT_TRUE(Process(b.Finish())) << console.Text();

    const GameOptions& o = GameOptions_Get();
    EXPECT_EQ(o.flags, uint32_t(flags)) << "only the low 32 bits carry options";
    EXPECT_EQ(o.scale, 120);
    EXPECT_EQ(o.windowColour, 0x00336699u);
    EXPECT_EQ(device.WindowColour(), 0x00336699u) << "the window colour goes to the window";
    EXPECT_EQ(o.colourDepthCode, 2);
    EXPECT_EQ(o.resolutionCode, 3);
    EXPECT_EQ(o.frequencyCode, 4);
    EXPECT_EQ(o.vertexSync, 1);
    EXPECT_EQ(o.priority, 5);
    EXPECT_EQ(o.loadingImage, 0x1234u);
    // The file holds 200, but the option keeps only whether the word was nonzero.
    EXPECT_EQ(o.loadingBarAlpha, 1);
    EXPECT_EQ(o.versionMajor, 3);
    // The text " 12x" gives 12: the leading blank is skipped and reading stops at the letter.
    EXPECT_EQ(o.versionMinor, 12);
    // The two version constants set the version and still stay in the list, so all three are
    // counted and gel_limit is at index 2.
    ASSERT_EQ(o.constantCount, 3);
    EXPECT_STREQ(o.constants[2].name, "gel_limit");
    EXPECT_STREQ(o.constants[2].value, "99");
    EXPECT_FALSE(o.Has(kOptionShowCursor));

    EXPECT_TRUE(CoreSettings_Get().unsetVariablesAreErrors);
    EXPECT_EQ(Box_ToCoordinate(2.7f), 2) << "the collision-tree option truncates box coordinates";
    // The error hosts and the constants table are asked only after the wiring that connects them
    // to the options.
    Runner_Wire();
    EXPECT_TRUE(ErrorHosts().EveryErrorAborts());
    const GameConstantText* list = nullptr;
    ASSERT_EQ(Runner_Constants().GameConstants(list), 3) << "the constants table defines them from here";
    EXPECT_STREQ(list[0].name, "VersionMajor");

    // Going back to the defaults must undo what other layers took from the options. Nothing is
    // wired again, so the services follow the change by themselves; 2.7 now rounds to 3 where it
    // was cut to 2.
    Option_SetDefaults();
    EXPECT_FALSE(CoreSettings_Get().unsetVariablesAreErrors);
    EXPECT_EQ(Box_ToCoordinate(2.7f), 3);
    EXPECT_FALSE(ErrorHosts().EveryErrorAborts());
    EXPECT_EQ(Runner_Constants().GameConstants(list), 0);
}

// Format 3 differs from the accepted options only in its format word. None of its values may get
// through, not even the scale of 120 or the window colour, and the LANG chunk behind it must still
// load.
TEST_F(HeaderChunksTest, OptionsOfAnotherFormatAreIgnoredAndTheLoadGoesOn)
{
    ContainerBuilder b;
    WriteNewOptions(b, 3, kOptionNewAudio, {});
    b.Chunk("LANG").U32(0).U32(1).U32(1).TextRef("key").TextRef("English").TextRef("GB").TextRef("hello");
    ASSERT_TRUE(Process(b.Finish())) << console.Text();
    EXPECT_EQ(GameOptions_Get().flags, kDefaultOptionFlags);
    EXPECT_EQ(GameOptions_Get().scale, 100);
    EXPECT_EQ(GameOptions_Get().windowColour, 0xFFFFFFu);
    EXPECT_EQ(LoadState_Get().languages.current, 0) << "the chunks after it are loaded";
}

// OPTN: the old layout, one word per option.
Bytes OldOptions(const std::vector<std::pair<size_t, uint32_t>>& words, uint8_t headerVersion = 15)
{
    // The header is written first, because its format decides whether the last option word is
    // read. The 140 zero bytes are 35 words, the last at offset 136, and `words` then replaces
    // some of them by byte offset. One constant follows the words.
    ContainerBuilder b;
    Gen8Fields header;
    header.version = headerVersion;
    WriteGen8(b.Chunk("GEN8"), header);
    b.Chunk("OPTN").Zeros(140);
    for (const auto& [at, value] : words) b.PatchU32(at, value);
    b.U32(1).TextRef("VersionMinor").TextRef("8");
    return b.Finish();
}

TEST_F(HeaderChunksTest, OldOptionsMapEachWordToItsOption)
{
    struct Case {
        size_t at;
        uint32_t option;
    };
    // The offsets left out here include the words that carry values, checked at the end of this
    // test, and word 16 for the cursor.
    const std::vector<Case> flags = {
        {0, kOptionFullScreen}, {4, 0x2},        {8, kOptionNewAudio},  {12, 0x8},
        {24, 0x20},             {28, 0x40},      {36, kOptionChangeDisplayMode}, {52, 0x100},
        {60, kOptionAltEnterFullScreen}, {64, 0x400}, {68, 0x800},      {72, 0x1000},
        {76, 0x2000},           {80, 0x4000},    {88, kOptionPauseWhileInactive}, {92, 0x10000},
        {108, 0x20000},         {116, 0x40000},  {124, 0x100000},      {128, kOptionEveryErrorAborts},
        {132, kOptionUnsetVariablesAreErrors},   {136, 0x800000},
    };
    // Every word zero: every flag off (the cursor too), the values zero.
    ASSERT_TRUE(Process(OldOptions({}))) << console.Text();
    EXPECT_EQ(GameOptions_Get().flags, 0u);
    EXPECT_FALSE(GameOptions_Get().Has(kOptionShowCursor)) << "word 16 of 0 hides the cursor";
    EXPECT_EQ(GameOptions_Get().versionMinor, 8);

    for (const Case& c : flags) {
        Runner_FreeGameData();
        // The word is 7 rather than 1, so the option must come from the word being nonzero and not
        // from its bits. The word at 12, for example, has to give exactly 0x8, with no other flag
        // set.
        ASSERT_TRUE(Process(OldOptions({{c.at, 7}}))) << c.at;
        EXPECT_EQ(GameOptions_Get().flags, c.option) << "word at " << c.at;
    }

    Runner_FreeGameData();
    // Each value gets its own number, so two exchanged offsets show up. Word 16 is the only flag
    // word set, which makes the cursor option the whole of the flags; the 9 at offset 112 becomes
    // 1.
    ASSERT_TRUE(Process(OldOptions({{20, 150}, {32, 0x123456}, {40, 1}, {44, 2}, {48, 3}, {56, 4}, {84, 6},
                                        {104, 0x500}, {112, 9}, {16, 1}})));
    const GameOptions& o = GameOptions_Get();
    EXPECT_EQ(o.flags, kOptionShowCursor);
    EXPECT_EQ(o.scale, 150);
    EXPECT_EQ(o.windowColour, 0x123456u);
    EXPECT_EQ(o.colourDepthCode, 1);
    EXPECT_EQ(o.resolutionCode, 2);
    EXPECT_EQ(o.frequencyCode, 3);
    EXPECT_EQ(o.vertexSync, 4);
    EXPECT_EQ(o.priority, 6);
    EXPECT_EQ(o.loadingImage, 0x500u);
    EXPECT_EQ(o.loadingBarAlpha, 1);
}

// The same word at offset 136 is ignored under header format 4 and read under format 5, which puts
// the limit between the two.
TEST_F(HeaderChunksTest, OldOptionsReadTheLastFlagOnlyAfterHeaderFormatFourAndClearTwoTheyDoNotCarry)
{
    ASSERT_TRUE(Process(OldOptions({{136, 1}}, 4)));
    EXPECT_FALSE(GameOptions_Get().Has(0x800000));
    Runner_FreeGameData();
    ASSERT_TRUE(Process(OldOptions({{136, 1}}, 5)));
    EXPECT_TRUE(GameOptions_Get().Has(0x800000));
    // None of these options has a word in the old layout, so they must come out off.
    EXPECT_FALSE(GameOptions_Get().Has(0x1000000 | 0x2000000 | kOptionCollisionTree));
}

// The rule holds for both layouts: each container asks for full screen and one more option, and
// only the other option remains.
TEST_F(HeaderChunksTest, InAWindowTurnsTheFullScreenOptionOff)
{
    g_RunnerOptions.inAWindow = true;
    ASSERT_TRUE(Process(OldOptions({{0, 1}, {16, 1}})));
    EXPECT_EQ(GameOptions_Get().flags, kOptionShowCursor);
    ContainerBuilder b;
    WriteNewOptions(b, 2, kOptionFullScreen | kOptionNewAudio, {});
    Runner_FreeGameData();
    ASSERT_TRUE(Process(b.Finish()));
    EXPECT_EQ(GameOptions_Get().flags, kOptionNewAudio);
}

TEST_F(HeaderChunksTest, LanguageTableWithoutLanguagesOrKeysIsEmpty)
{
    // One count of zero or below is enough to empty the table, even when the other is positive: 2
    // languages with -5 keys give no languages either.
    for (const auto& counts : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {0, 3}, {-1, 2}, {2, -5}}) {
        ContainerBuilder b;
        b.Chunk("LANG").U32(1).I32(counts.first).I32(counts.second);
        Runner_FreeGameData();
        ASSERT_TRUE(Process(b.Finish())) << counts.first << "," << counts.second;
        EXPECT_EQ(LoadState_Get().languages.current, -1);
        EXPECT_TRUE(LoadState_Get().languages.keys.empty());
        EXPECT_TRUE(LoadState_Get().languages.languages.empty());
    }
}

// The chunk lists the keys first, then for each language its name, its region and one text per key
// in key order. With two keys, a language therefore takes four references.
TEST_F(HeaderChunksTest, LanguageTableKeepsKeysAndEachLanguagesTextsInPlace)
{
    ContainerBuilder b;
    b.Chunk("LANG").U32(0).U32(2).U32(2).TextRef("greeting").TextRef("farewell");
    b.TextRef("English").TextRef("GB").TextRef("hello").TextRef("bye");
    b.TextRef("Deutsch").U32(0).TextRef("hallo").U32(0);
    ASSERT_TRUE(Process(b.Finish())) << console.Text();
    const LanguageTable& t = LoadState_Get().languages;
    EXPECT_EQ(t.current, 0);
    ASSERT_EQ(t.keys.size(), 2u);
    EXPECT_STREQ(t.keys[1], "farewell");
    ASSERT_EQ(t.languages.size(), 2u);
    EXPECT_STREQ(t.languages[0].region, "GB");
    EXPECT_STREQ(t.languages[0].texts[1], "bye");
    EXPECT_STREQ(t.languages[1].name, "Deutsch");
    EXPECT_EQ(t.languages[1].region, nullptr) << "offset 0 is no text";
    EXPECT_STREQ(t.languages[1].texts[0], "hallo");
    EXPECT_EQ(t.languages[1].texts[1], nullptr);
    // The table points into the loaded container instead of copying its texts, so its pointers are
    // good only as long as the container's bytes are.
    const uint8_t* begin = LoadState_Get().gameData.bytes;
    EXPECT_TRUE(reinterpret_cast<const uint8_t*>(t.keys[0]) > begin &&
                reinterpret_cast<const uint8_t*>(t.keys[0]) < begin + LoadState_Get().gameData.size)
        << "the texts stay inside the container";
}

}  // namespace
