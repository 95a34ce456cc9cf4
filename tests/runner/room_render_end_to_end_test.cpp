// A game written with the container writer, run with no display (the GL device renders
// offscreen): started the way the runner program starts it and read back from the device after a
// few frames, and run by the runner program itself, which saves the screen from a GUI event. Both
// frames are compared with the pixels the room should show through its view.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "core/builtin_variables.h"
#include "core/constants.h"
#include "core/game_state.h"
#include "core/runner_options.h"
#include "core/timing.h"
#include "graphics/graphics_device.h"
#include "graphics/images/png_decoder.h"
#include "runner/app/game_pass.h"
#include "runner/app/frame_tick.h"
#include "runner/app/graphics_choice.h"
#include "runner/app/startup.h"
#include "runner/app/wiring.h"
#include "runner/builtins/builtin_variables_init.h"
#include "runner/saved_frame_run.h"

namespace {

namespace fs = std::filesystem;
using namespace container_writer;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Pixels as the container writer takes them: bytes R, G, B, A.
constexpr uint32_t kWriterRed = 0xFF0000FFu;
constexpr uint32_t kWriterYellow = 0xFF00FFFFu;
constexpr uint32_t kWriterBlue = 0xFFFF0000u;

// Room 0's creation code: background_colour = c_lime (0x00FF00), replacing the record's blue.
const char* const kRoomCode = R"(
    push.i 65280
    conv.i.v
    pop.v.v self.background_colour
    exit.i
)";

// An object whose Draw GUI event saves the screen and ends the game.
const char* const kSaverGui = R"(
    push.s "shots/frame.png"
    conv.s.v
    call.i screen_save 1
    popz.v
    call.i game_end 0
    popz.v
    exit.i
)";

// A 128 x 48 room seen through one view of its right half (64, 0, 64, 48) on the whole window. A
// red 8 x 8 sprite instance stands at room (72, 8) inside the view and a yellow one at (8, 8)
// outside it; a tile of 8 x 4 pixels from a blue background lies at room (100, 30). With `saver`
// an instance of no sprite saves the screen in the GUI pass of the first frame.
std::vector<uint8_t> Game(bool saver = false)
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "render_test",
            .gameName = "render_test",
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .roomOrder = {0}});
    // The background's record: name, transparent, smooth, preload and its texture-page entry, which
    // is set once the pages are laid out (the blue sprite frame's entry, below).
    ChunkPayload& bgnd = w.Chunk("BGND");
    bgnd.U32(1);
    const size_t recordSlot = bgnd.RefSlot();
    bgnd.BindSlotHere(recordSlot);
    bgnd.TextRef("bg_blue");
    bgnd.U32(0);
    bgnd.U32(0);
    bgnd.U32(1);
    const size_t entryWord = bgnd.Size();
    bgnd.U32(0);
    SpriteRecord red{.name = "spr_red", .width = 8, .height = 8, .boxMode = 1};
    red.frames = {std::vector<uint32_t>(64, kWriterRed)};
    SpriteRecord yellow{.name = "spr_yellow", .width = 8, .height = 8, .boxMode = 1};
    yellow.frames = {std::vector<uint32_t>(64, kWriterYellow)};
    SpriteRecord blue{.name = "spr_blue", .width = 16, .height = 16, .boxMode = 1};
    blue.frames = {std::vector<uint32_t>(256, kWriterBlue)};
    w.Sprites({red, yellow, blue});
    ObjectRecord saverObject{.name = "obj_saver"};
    saverObject.events[8] = {{.number = 64, .actionCodeIds = {1}}};   // Draw GUI
    w.Objects({{.name = "obj_red", .spriteIndex = 0}, {.name = "obj_yellow", .spriteIndex = 1}, saverObject});
    RoomRecord room{.name = "room0", .width = 128, .height = 48, .colour = 0xFF0000, .creationCodeId = 0};
    room.viewsEnabled = true;
    room.views[0] = RoomView{.visible = true, .viewX = 64, .viewWidth = 64, .viewHeight = 48, .portWidth = 64,
                             .portHeight = 48};
    room.instances = {{.x = 72, .y = 8, .objectIndex = 0, .id = 100001}, {.x = 8, .y = 8, .objectIndex = 1, .id = 100002}};
    if (saver) room.instances.push_back({.x = 0, .y = 0, .objectIndex = 2, .id = 100003});
    room.tiles = {{.x = 100, .y = 30, .backgroundIndex = 0, .width = 8, .height = 4, .depth = 1000, .id = 10000001}};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_RoomCC_room0_Create", .source = kRoomCode},
                            {.name = "ksl_Object_obj_saver_Draw_64", .source = kSaverGui}},
                .builtinVariables = {"background_colour"}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    const ChunkPlacement* tpag = w.FindPlacement("TPAG");
    const ChunkPlacement* bgndPlaced = w.FindPlacement("BGND");
    if (bytes.empty() || !tpag || !bgndPlaced) return {};
    // TPAG lists one entry per distinct frame image: red, yellow, blue.
    uint32_t blueEntry = 0;
    std::memcpy(&blueEntry, bytes.data() + tpag->payloadOffset + 4 * 3, 4);
    StoreU32(bytes, bgndPlaced->payloadOffset + entryWord, blueEntry);
    return bytes;
}

// In a child process (the pass's globals stay there): the subsystems as the program sets them up,
// start-up on the container, three frames, then the frame's pixels at the places named, printed
// as "x,y=AARRGGBB".
void RunAndPrintPixels(const std::string& path, const std::vector<std::pair<int32_t, int32_t>>& places)
{
    g_RunnerOptions.gameDataPath = path;
    g_RunnerOptions.headless = false;
    GamePass_Begin();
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
    std::fflush(stderr);
    std::_Exit(0);
}

TEST(RoomRenderEndToEnd, TheFrameShowsTheRoomColourASpriteInstanceAndATileThroughTheView)
{
    // The child starts afresh from the test program (a fork of a process that already made a GL
    // context, as other tests here do, would wait forever on the driver's threads); it writes the
    // same container to the same place before it runs it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path root = fs::path(::testing::TempDir()) / "render_e2e";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::vector<uint8_t> game = Game();
    ASSERT_FALSE(game.empty());
    const std::string path = (root / "t.win").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(game.data()), std::streamsize(game.size()));

    // The red instance at room (72, 8) shows at window (8, 8); the yellow one at room (8, 8) lies
    // outside the view, so window (8, 8)..(15, 15) is red, not yellow. The tile at room (100, 30)
    // shows at window (36, 30)..(43, 33). The rest is lime.
    EXPECT_EXIT(RunAndPrintPixels(path, {{8, 8}, {15, 15}, {7, 8}, {16, 15}, {36, 30}, {43, 33}, {35, 30}, {44, 33},
                                         {36, 34}, {63, 47}}),
                ::testing::ExitedWithCode(0),
                "8,8=FFFF0000\n15,15=FFFF0000\n7,8=FF00FF00\n16,15=FF00FF00\n36,30=FF0000FF\n43,33=FF0000FF\n"
                "35,30=FF00FF00\n44,33=FF00FF00\n36,34=FF00FF00\n63,47=FF00FF00\n");
    fs::remove_all(root);
}

// The runner program itself, given the container: its saved screen holds, pixel for pixel, the
// room colour, the red instance and the tile where the view puts them.
TEST(RoomRenderEndToEnd, TheRunnerProgramSavesTheRoomAsItsViewShowsIt)
{
    const std::vector<uint8_t> game = Game(true);
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = runner_test::RunRunnerForFrame(game, "render_e2e_program", "render_test");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0) << run.printed;

    // The red instance at room (72, 8) shows at window (8, 8); the tile at room (100, 30) at window
    // (36, 30); the yellow instance lies outside the view; the rest is the room colour.
    const auto expected = [](int32_t x, int32_t y) -> uint32_t {
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return 0xFFFF0000;
        if (x >= 36 && x < 44 && y >= 30 && y < 34) return 0xFF0000FF;
        return 0xFF00FF00;
    };
    runner_test::ExpectFrame(run.frame, kWidth, kHeight, expected, run.printed);
}

}  // namespace
