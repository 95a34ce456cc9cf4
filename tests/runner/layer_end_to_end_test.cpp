// A game of the layer format written with the container writer and run the way the runner program
// runs it (no display: the GL device renders offscreen): the frame read back shows the room's
// layers drawn from the deepest (a background filling the room, a tile and a sprite of an assets
// layer, an instance of an instances layer), and the instance is bound to its layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/builtin_variables.h"
#include "core/constants.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "graphics/graphics_device.h"
#include "runner/app/engine_state.h"
#include "runner/app/frame_tick.h"
#include "runner/app/graphics_choice.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/rooms/current_room.h"
#include "runner/rooms/layer_model.h"
#include "runner/rooms/room.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Pixels as the container writer takes them: bytes R, G, B, A.
constexpr uint32_t kWriterRed = 0xFF0000FFu;
constexpr uint32_t kWriterYellow = 0xFF00FFFFu;
constexpr uint32_t kWriterBlue = 0xFFFF0000u;

// Layers from the deepest: "Back" (depth 1000) a background without a sprite, which fills the
// target with its green; "Assets" (depth 100, offset 2 to the right) a 8 x 4 tile of the blue
// sprite at (20, 30) and the yellow sprite at (40, 8); "Instances" (depth 0) the red instance
// 100001 at (8, 8). A hidden layer (depth -10) holds a yellow sprite over the instance.
std::vector<uint8_t> Game()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "layer_test",
            .gameName = "layer_test",
            .majorVersion = 2,
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .roomOrder = {0}});
    SpriteRecord red{.name = "spr_red", .width = 8, .height = 8, .boxMode = 1};
    red.frames = {std::vector<uint32_t>(64, kWriterRed)};
    SpriteRecord yellow{.name = "spr_yellow", .width = 8, .height = 8, .boxMode = 1};
    yellow.frames = {std::vector<uint32_t>(64, kWriterYellow)};
    SpriteRecord blue{.name = "spr_blue", .width = 16, .height = 16, .boxMode = 1};
    blue.frames = {std::vector<uint32_t>(256, kWriterBlue)};
    w.Sprites({red, yellow, blue});
    w.Objects({{.name = "obj_red", .spriteIndex = 0}});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x000000, .formatVersion = 2};
    room.instances = {{.x = 8, .y = 8, .objectIndex = 0, .id = 100001}};
    RoomLayer back{.name = "Back", .id = 1, .type = RoomLayerType::Background, .depth = 1000};
    back.backgroundSprite = -1;
    back.backgroundColour = 0xFF00FF00u;
    RoomLayer assets{.name = "Assets", .id = 2, .type = RoomLayerType::Assets, .depth = 100, .x = 2};
    assets.tiles = {{.x = 18, .y = 30, .spriteIndex = 2, .width = 8, .height = 4}};
    assets.sprites = {{.name = "Sun", .spriteIndex = 1, .x = 38, .y = 8}};
    RoomLayer instances{.name = "Instances", .id = 3, .type = RoomLayerType::Instances, .depth = 0};
    instances.instanceIds = {100001};
    RoomLayer hidden{.name = "Hidden", .id = 4, .type = RoomLayerType::Assets, .depth = -10, .visible = false};
    hidden.sprites = {{.spriteIndex = 1, .x = 8, .y = 8}};
    room.layers = {back, instances, hidden, assets};
    w.Rooms({room});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// In a child process: the subsystems as the program sets them up, start-up on the container, three
// frames, then the frame's pixels at the places named ("x,y=AARRGGBB") and the instance's layer.
void RunAndPrint(const std::string& path, const std::vector<std::pair<int32_t, int32_t>>& places)
{
    g_RunnerOptions.gameDataPath = path;
    g_RunnerOptions.headless = false;
    Engine_ResetState();
    Timing_Init();
    Code_Constant_Init();
    GameState_Init();
    BuiltinVariables_Init();
    Runner_Wire();
    Runner_ChooseGraphicsDevice();
    if (!Runner_StartUp(nullptr)) std::_Exit(2);
    for (int frame = 0; frame < 3; ++frame) Run_FrameTick();
    std::vector<uint32_t> pixels(size_t(kWidth * kHeight));
    if (!Graphics_Device().ReadPixels(0, 0, kWidth, kHeight, pixels.data())) std::_Exit(3);
    for (const auto& [x, y] : places) std::fprintf(stderr, "%d,%d=%08X\n", x, y, pixels[size_t(y * kWidth + x)]);
    const CInstance* instance = Instance_FindById(100001);
    CGameRoom* room = Room_Current();
    std::fprintf(stderr, "instance layer=%d on=%d layers=%d\n", instance ? instance->layerId : -2,
                 instance ? int(instance->onLayer) : -2, room ? room->layers.count : -2);
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(LayerEndToEnd, TheFrameShowsTheVisibleLayersFromTheDeepestAndTheInstanceIsOnItsLayer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path root = fs::path(::testing::TempDir()) / "layer_e2e";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::vector<uint8_t> game = Game();
    ASSERT_FALSE(game.empty());
    const std::string path = (root / "t.win").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(game.data()), std::streamsize(game.size()));

    // The red instance covers (8, 8)..(15, 15) (the hidden yellow sprite does not show); the tile,
    // moved 2 right by its layer, (20, 30)..(27, 33); the yellow sprite (40, 8)..(47, 15); the
    // rest is the background's green.
    EXPECT_EXIT(RunAndPrint(path, {{8, 8}, {15, 15}, {20, 30}, {27, 33}, {19, 30}, {40, 8}, {47, 15}, {60, 40}}),
                ::testing::ExitedWithCode(0),
                "8,8=FFFF0000\n15,15=FFFF0000\n20,30=FF0000FF\n27,33=FF0000FF\n19,30=FF00FF00\n40,8=FFFFFF00\n"
                "47,15=FFFFFF00\n60,40=FF00FF00\ninstance layer=3 on=1 layers=4\n");
    fs::remove_all(root);
}

}  // namespace
