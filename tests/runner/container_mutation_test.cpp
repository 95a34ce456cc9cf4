#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../fuzz/container_harness.h"
#include "container_writer/container_writer.h"
#include "core/error_report.h"
#include "runner/app/game_pass.h"
#include "runner_test_support.h"

namespace {

using namespace container_writer;

// A small game with a record in every chunk the loaders read: the header (with a Steam id that
// cannot be negated), options with constants, languages, sprites with a tile set and a font,
// paths, scripts, objects with events, a timeline, a room with views at extreme ports, layers and
// instances, and the code.
std::vector<uint8_t> EveryChunkGame(ContainerWriter& w)
{
    w.Gen8({.formatVersion = 15,
            .name = "damaged",
            .gameName = "damaged",
            .majorVersion = 2,
            .steamAppId = 0x80000000u,
            .roomOrder = {0}});
    container_writer::GameOptions options;
    options.constants = {{"speed", "4"}, {"title", "\"x\""}};
    w.Optn(options);
    w.Lang({.keys = {"hello", "bye"}, .languages = {{.name = "english", .region = "en", .texts = {"Hello", "Bye"}}}});
    SpriteRecord red{.name = "spr_red", .width = 4, .height = 4, .boxMode = 1};
    red.frames = {std::vector<uint32_t>(16, 0xFF0000FFu), std::vector<uint32_t>(16, 0xFF00FF00u)};
    BackgroundRecord tiles{.name = "ts", .width = 8, .height = 4};
    tiles.pixels.assign(32, 0xFFFFFFFFu);
    tiles.tileWidth = 4;
    tiles.tileHeight = 4;
    tiles.columns = 2;
    tiles.tileCount = 2;
    tiles.tileTable = {0, 1};
    FontRecord font{.name = "fnt", .faceName = "Sans", .first = 65, .last = 66};
    font.glyphs = {{.character = 65, .width = 4, .height = 4, .shift = 5}, {.character = 66, .x = 4, .width = 4, .height = 4, .shift = 5}};
    font.sheetWidth = 8;
    font.sheetHeight = 4;
    font.sheet.assign(32, 0xFFFFFFFFu);
    w.Sprites({red}, {font}, {tiles});
    w.Paths({{.name = "pth", .points = {{0, 0, 100}, {10, 0, 100}, {10, 10, 50}}}});
    w.Scripts({{.name = "scr", .codeIndex = 2}});
    ObjectRecord mover{.name = "obj_mover", .spriteIndex = 0};
    mover.events[0] = {{.number = 0, .actionCodeIds = {0}}};
    mover.events[3] = {{.number = 0, .actionCodeIds = {1}}};
    w.Objects({mover, {.name = "obj_child", .parentIndex = 0}});
    w.Timelines({{.name = "tl", .moments = {{.step = 5, .actionCodeIds = {1}}}}});
    RoomRecord room{.name = "room0", .width = 320, .height = 240, .viewsEnabled = true, .formatVersion = 2};
    room.views[0] = {.visible = true, .portX = 2147483600, .portWidth = 100};
    room.views[1] = {.visible = true, .viewWidth = -5, .portY = -2147483600, .portHeight = 2147483647};
    room.instances = {{.x = 8, .y = 8, .objectIndex = 0, .id = 100001}, {.x = 20, .y = 8, .objectIndex = 1, .id = 100002}};
    RoomLayer map{.name = "Map", .id = 1, .type = RoomLayerType::Tilemap, .depth = 100};
    map.tileSet = 0;
    map.mapWidth = 2;
    map.mapHeight = 2;
    map.cells = {1, 0, 2, 1u << 28};
    RoomLayer instances{.name = "Instances", .id = 2, .type = RoomLayerType::Instances, .depth = 0};
    instances.instanceIds = {100001, 100002};
    room.layers = {map, instances};
    w.Rooms({room});
    w.Bytecode({.formatVersion = 15,
                .entries = {{.name = "ksl_Object_obj_mover_Create_0", .source = "push.i 3\npop.v.i self.speed\nexit.i"},
                            {.name = "ksl_Object_obj_mover_Step_0", .source = "call.i scr 0\npopz.v\nexit.i"},
                            {.name = "scr", .source = "push.v global.n\nret.v"}}});
    return w.Finish();
}

// Random damage to one chunk at a time (its header and payload; the texture pages' images are left
// to the image readers' own tests), each damaged game loaded as a pass of the runner loads it:
// under the sanitizers any read or write outside the data, overflow or runaway allocation shows up.
TEST(ContainerMutationTest, DamagedChunksOfEveryKindNeverFault)
{
    runner_test::RunnerStateScope state;
    runner_test::ConsoleCapture console;
    ContainerWriter w;
    const std::vector<uint8_t> good = EveryChunkGame(w);
    ASSERT_FALSE(good.empty()) << w.Error();
    std::vector<ChunkPlacement> targets;
    for (const ChunkPlacement& placement : w.Placements())
        if (placement.tag != "TXTR") targets.push_back(placement);
    for (const char* tag : {"GEN8", "OPTN", "LANG", "SPRT", "TPAG", "FONT", "PATH", "SCPT", "OBJT", "TMLN", "ROOM", "CODE"})
        ASSERT_NE(w.FindPlacement(tag), nullptr) << tag << " is missing from the fixture";

    static bool loadedCleanly;
    static int32_t roomsLoaded;
    loadedCleanly = false;
    ContainerHarness_Run(good.data(), good.size(), [] {
        loadedCleanly = !Error_Occurred();
        roomsLoaded = Room_Count();
    });
    EXPECT_TRUE(loadedCleanly) << "the undamaged game loads";
    EXPECT_EQ(roomsLoaded, 1);

    std::mt19937 random(4711);
    for (int round = 0; round < 1200; ++round) {
        std::vector<uint8_t> bytes = good;
        const ChunkPlacement& chunk = targets[random() % targets.size()];
        const uint32_t length = chunk.payloadSize + 8;
        const int changes = 1 + int(random() % 4);
        for (int c = 0; c < changes; ++c) {
            const size_t at = chunk.headerOffset + random() % length;
            switch (random() % 3) {
            case 0: bytes[at] = uint8_t(random()); break;
            case 1: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
            default: bytes[at] = (random() % 2) ? 0xFF : 0x7F; break;   // counts and sizes at their extremes
            }
        }
        ContainerHarness_Run(bytes.data(), bytes.size());
    }
    GamePass_End();   // the damaged games' errors end with their pass
}

}  // namespace
