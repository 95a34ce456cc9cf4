// A game of the layer format written with the container writer and played by the runner program
// with no display (the GL device renders offscreen). Its room's layers, from the deepest: a
// background filling the room, a tile map drawn through a tile set, an assets layer (offset) with a
// tile and a sprite, the instances layer with an instance, a hidden layer, and a top layer whose
// instance saves the screen at the end of the third frame's drawing and prints what the instance's
// layer binding reads. The saved PNG holds the layers drawn from the deepest.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "graphics/images/png_decoder.h"
#include "runner/saved_frame_run.h"

namespace {

using namespace container_writer;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Pixels as the container writer takes them: bytes R, G, B, A.
constexpr uint32_t kWriterRed = 0xFF0000FFu;
constexpr uint32_t kWriterYellow = 0xFF00FFFFu;
constexpr uint32_t kWriterBlue = 0xFFFF0000u;
constexpr uint32_t kWriterCyan = 0xFFFFFF00u;
constexpr uint32_t kWriterMagenta = 0xFFFF00FFu;
constexpr uint32_t kWriterWhite = 0xFFFFFFFFu;

// Device colours (0xAARRGGBB) of the saved frame.
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kCyan = 0xFF00FFFFu;
constexpr uint32_t kMagenta = 0xFFFF00FFu;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The tile set: 8 x 8 tiles with a border of 2, three image cells in a row. Cell 0 is empty (no
// tile shows it), cell 1 cyan, cell 2 magenta on its left half and white on its right; each border
// repeats the colour next to it. Tiles 1 and 2 show cells 1 and 2.
constexpr int32_t kTile = 8;
constexpr int32_t kBorder = 2;
constexpr int32_t kCell = kTile + 2 * kBorder;

BackgroundRecord TileSet()
{
    BackgroundRecord set{.name = "ts_marks", .width = 3 * kCell, .height = kCell};
    set.pixels.resize(size_t(set.width * set.height));
    for (int32_t y = 0; y < set.height; ++y) {
        for (int32_t x = 0; x < set.width; ++x) {
            uint32_t pixel = 0;
            if (x >= kCell && x < 2 * kCell) pixel = kWriterCyan;
            if (x >= 2 * kCell) pixel = x < 2 * kCell + kBorder + kTile / 2 ? kWriterMagenta : kWriterWhite;
            set.pixels[size_t(y * set.width + x)] = pixel;
        }
    }
    set.tileWidth = kTile;
    set.tileHeight = kTile;
    set.borderX = kBorder;
    set.borderY = kBorder;
    set.columns = 3;
    set.framesPerTile = 1;
    set.tileCount = 3;
    set.tileTable = {0, 1, 2};
    return set;
}

// The saver's Create event: the frame counter starts at 0.
const char* const kSaverCreate = R"(
    push.i.e 0
    conv.i.v
    pop.v.v global.frames
    exit.i
)";

// Tile 2 mirrored drawn at (0, 40) and the "Map" tile map at (0, 20).
const char* const kDrawTheTileAndTheMap = R"(
    push.i 40
    conv.i.v
    push.i 0
    conv.i.v
    push.i 0
    conv.i.v
    push.i 268435458
    conv.i.v
    push.i 0
    conv.i.v
    call.i draw_tile 5
    popz.v
    push.i 20
    conv.i.v
    push.i 0
    conv.i.v
    push.s "Map"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_tilemap_get_id 1
    call.i tilemap_draw 3
    popz.v
)";

// The saver's Draw End event: counts the frames; at the third it prints the red instance's `layer`,
// whether the "Instances" layer holds it and how many layers there are, draws tile 2 mirrored at
// (0, 40) with draw_tile and the "Map" tile map at (0, 20) with tilemap_draw, saves the screen and
// ends the game.
const std::string kSaverDrawEnd = R"(
    push.g.v frames
    push.i.e 1
    add.i.v
    pop.v.v global.frames
    push.g.v frames
    push.i.e 3
    set.i.v eq
    bf done
    push.v 100001.layer
    call.i string 1
    call.i show_debug_message 1
    popz.v
    push.i 100001
    conv.i.v
    push.s "Instances"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_has_instance 2
    call.i string 1
    call.i show_debug_message 1
    popz.v
    call.i layer_get_all 0
    call.i array_length_1d 1
    call.i string 1
    call.i show_debug_message 1
    popz.v
)" + std::string(kDrawTheTileAndTheMap) + R"(    push.s "shots/frame.png"
    conv.s.v
    call.i screen_save 1
    popz.v
    call.i game_end 0
    popz.v
done:
    exit.i
)";

// The object whose Create event is code 0 and whose Draw End event is code 1.
ObjectRecord Saver()
{
    ObjectRecord saver{.name = "obj_saver"};
    saver.events[0] = {{.number = 0, .actionCodeIds = {0}}};    // Create
    saver.events[8] = {{.number = 73, .actionCodeIds = {1}}};   // Draw End
    return saver;
}

// The deepest layer: a green background.
RoomLayer GreenBack()
{
    RoomLayer back{.name = "Back", .id = 1, .type = RoomLayerType::Background, .depth = 1000};
    back.backgroundSprite = -1;
    back.backgroundColour = 0xFF00FF00u;
    return back;
}

// The "Map" tile map at (32, 36): tiles 1, none, 2 and 2 mirrored.
RoomLayer MapOfFourTiles(int32_t id)
{
    RoomLayer map{.name = "Map", .id = id, .type = RoomLayerType::Tilemap, .depth = 500, .x = 32, .y = 36};
    map.tileSet = 0;
    map.mapWidth = 4;
    map.mapHeight = 1;
    map.cells = {1, 0, 2, 2 | (1u << 28)};
    return map;
}

// Layers from the deepest: "Back" (1000) a background without a sprite, which fills the target
// with its green; "Map" (500, offset (32, 36)) a row of four cells: tile 1, empty, tile 2 and tile
// 2 mirrored; "Assets" (100, offset 2 to the right) a 8 x 4 tile of the blue sprite at (20, 30) and
// the yellow sprite at (40, 8); "Instances" (0) the red instance 100001 at (8, 8); "Hidden" (-10,
// not visible) a yellow sprite over the instance; "Top" (-20) the saver, which draws nothing.
std::vector<uint8_t> Game()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "layer_e2e",
            .gameName = "layer_e2e",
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
    w.Sprites({red, yellow, blue}, {}, {TileSet()});
    const ObjectRecord saver = Saver();
    w.Objects({{.name = "obj_red", .spriteIndex = 0}, saver});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x000000, .formatVersion = 2};
    room.instances = {{.x = 8, .y = 8, .objectIndex = 0, .id = 100001}, {.x = 0, .y = 0, .objectIndex = 1, .id = 100002}};
    const RoomLayer back = GreenBack();
    const RoomLayer map = MapOfFourTiles(5);
    RoomLayer assets{.name = "Assets", .id = 2, .type = RoomLayerType::Assets, .depth = 100, .x = 2};
    assets.tiles = {{.x = 18, .y = 30, .spriteIndex = 2, .width = 8, .height = 4}};
    assets.sprites = {{.name = "Sun", .spriteIndex = 1, .x = 38, .y = 8}};
    RoomLayer instances{.name = "Instances", .id = 3, .type = RoomLayerType::Instances, .depth = 0};
    instances.instanceIds = {100001};
    RoomLayer hidden{.name = "Hidden", .id = 4, .type = RoomLayerType::Assets, .depth = -10, .visible = false};
    hidden.sprites = {{.spriteIndex = 1, .x = 8, .y = 8}};
    RoomLayer top{.name = "Top", .id = 6, .type = RoomLayerType::Instances, .depth = -20};
    top.instanceIds = {100002};
    room.layers = {back, instances, hidden, top, assets, map};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_saver_Create_0", .source = kSaverCreate},
                            {.name = "ksl_Object_obj_saver_Draw_73", .source = kSaverDrawEnd}},
                .builtinVariables = {"layer"}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// What each pixel of the frame shows, from the nearest layer down.
uint32_t Expected(int32_t x, int32_t y)
{
    if (y >= 40 && y < 48 && x < 8) return x < 4 ? kWhite : kMagenta;   // draw_tile: tile 2 mirrored
    if (y >= 20 && y < 28 && x < 32) {                                 // tilemap_draw: the map at (0, 20)
        if (x < 8) return kCyan;
        if (x >= 16 && x < 20) return kMagenta;
        if (x >= 20 && x < 28) return kWhite;
        if (x >= 28) return kMagenta;
    }
    if (x >= 8 && x < 16 && y >= 8 && y < 16) return kRed;         // the instance (the hidden sprite does not show)
    if (x >= 40 && x < 48 && y >= 8 && y < 16) return kYellow;     // the sprite, moved 2 right by its layer
    if (x >= 20 && x < 28 && y >= 30 && y < 34) return kBlue;      // the tile, moved 2 right by its layer
    if (y >= 36 && y < 44) {                                       // the tile map's row
        if (x >= 32 && x < 40) return kCyan;
        if (x >= 48 && x < 52) return kMagenta;
        if (x >= 52 && x < 56) return kWhite;
        if (x >= 56 && x < 60) return kWhite;                      // mirrored: the halves change sides
        if (x >= 60 && x < 64) return kMagenta;
    }
    return kGreen;
}

// The second game: a layer's begin and end scripts draw before and after its elements, and a
// layer's shader colours what that layer draws.
const char* const kSetUpLayersCreate = R"(
    push.i 0
    conv.i.v
    push.s "Mid"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_script_begin 2
    popz.v
    push.i 1
    conv.i.v
    push.s "Mid"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_script_end 2
    popz.v
    push.i 0
    conv.i.v
    push.s "Tinted"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_shader 2
    popz.v
    push.i.e 0
    conv.i.v
    pop.v.v global.frames
    exit.i
)";

const char* const kSaveOnThirdFrame = R"(
    push.g.v frames
    push.i.e 1
    add.i.v
    pop.v.v global.frames
    push.g.v frames
    push.i.e 3
    set.i.v eq
    bf done
    push.s "shots/frame.png"
    conv.s.v
    call.i screen_save 1
    popz.v
    call.i game_end 0
    popz.v
done:
    exit.i
)";

// A filled rectangle from (left, top) to (right, bottom) in a colour (0xBBGGRR). A layer's scripts
// run around every draw sub-event of the layer too: the rectangle is drawn in the Draw pass alone.
std::string RectangleScript(int32_t colour, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    std::string text = "    push.v self.event_number\n    push.i.e 0\n    set.i.v eq\n    bf done\n";
    text += "    push.i " + std::to_string(colour) + "\n    conv.i.v\n    call.i draw_set_colour 1\n    popz.v\n";
    for (int32_t value : {0, bottom, right, top, left})
        text += "    push.i " + std::to_string(value) + "\n    conv.i.v\n";
    return text + "    call.i draw_rectangle 5\n    popz.v\ndone:\n    exit.i\n";
}

constexpr const char* kPlainVertex = R"(#version 330 core
in vec3 in_Position;
in vec4 in_Colour;
in vec2 in_TextureCoord;
uniform mat4 cl_Matrices[5];
out vec4 v_colour;
void main()
{
    gl_Position = cl_Matrices[4] * vec4(in_Position, 1.0);
    v_colour = in_Colour;
}
)";

constexpr const char* kMagentaFragment = R"(#version 330 core
in vec4 v_colour;
out vec4 o_colour;
void main()
{
    o_colour = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

// Layers from the deepest: "Back" (1000) green; "Mid" (100) the red sprite at (8, 8), with a begin
// script that fills (0, 0)..(15, 15) blue and an end script that fills (12, 12)..(19, 19) yellow;
// "Tinted" (50) the red sprite at (40, 8) under a shader that paints magenta; "Top" (-20) the
// instance that sets the scripts and the shader up in its Create event and saves the third frame.
std::vector<uint8_t> ScriptsAndShaderGame()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "layer_scripts",
            .gameName = "layer_scripts",
            .majorVersion = 2,
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .roomOrder = {0}});
    SpriteRecord red{.name = "spr_red", .width = 8, .height = 8, .boxMode = 1};
    red.frames = {std::vector<uint32_t>(64, kWriterRed)};
    w.Sprites({red});
    w.Shaders({{.name = "shd_magenta", .glslVertex = kPlainVertex, .glslFragment = kMagentaFragment}});
    w.Scripts({{.name = "scr_begin", .codeIndex = 2}, {.name = "scr_end", .codeIndex = 3}});
    const ObjectRecord saver = Saver();
    w.Objects({saver});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x000000, .formatVersion = 2};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    RoomLayer back{.name = "Back", .id = 1, .type = RoomLayerType::Background, .depth = 1000};
    back.backgroundColour = 0xFF00FF00u;
    RoomLayer mid{.name = "Mid", .id = 2, .type = RoomLayerType::Assets, .depth = 100};
    mid.sprites = {{.spriteIndex = 0, .x = 8, .y = 8}};
    RoomLayer tinted{.name = "Tinted", .id = 3, .type = RoomLayerType::Assets, .depth = 50};
    tinted.sprites = {{.spriteIndex = 0, .x = 40, .y = 8}};
    RoomLayer top{.name = "Top", .id = 4, .type = RoomLayerType::Instances, .depth = -20};
    top.instanceIds = {100001};
    room.layers = {back, mid, tinted, top};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_saver_Create_0", .source = kSetUpLayersCreate},
                            {.name = "ksl_Object_obj_saver_Draw_73", .source = kSaveOnThirdFrame},
                            {.name = "ksl_Script_scr_begin", .source = RectangleScript(0xFF0000, 0, 0, 15, 15)},
                            {.name = "ksl_Script_scr_end", .source = RectangleScript(0x00FFFF, 12, 12, 19, 19)}},
                .builtinVariables = {"event_number"}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The counter's Create event: "Mid" runs scr_count before its elements; both counts start at 0.
const char* const kCounterCreate = R"(
    push.i 0
    conv.i.v
    push.s "Mid"
    conv.s.v
    call.i layer_get_id 1
    call.i layer_script_begin 2
    popz.v
    push.i.e 0
    conv.i.v
    pop.v.v global.draw_ends
    push.i.e 0
    conv.i.v
    pop.v.v global.draw_begins
    exit.i
)";

// The counter's Draw End event, run by each of its three instances: after the third frame's nine
// it prints how often the layer's script saw a Draw Begin, and ends the game.
const char* const kCounterDrawEnd = R"(
    push.g.v draw_ends
    push.i.e 1
    add.i.v
    pop.v.v global.draw_ends
    push.g.v draw_ends
    push.i.e 9
    set.i.v eq
    bf done
    push.g.v draw_begins
    call.i string 1
    call.i show_debug_message 1
    popz.v
    call.i game_end 0
    popz.v
done:
    exit.i
)";

// scr_count: counts the Draw Begin events (8/72) it runs in.
const char* const kCountDrawBegin = R"(
    push.v self.event_number
    push.i.e 72
    set.i.v eq
    bf done
    push.g.v draw_begins
    push.i.e 1
    add.i.v
    pop.v.v global.draw_begins
done:
    exit.i
)";

// Three instances of one object, which has no Draw Begin event, on "Top" (-20); "Mid" (100) holds
// nothing and runs scr_count as its begin script.
std::vector<uint8_t> ScriptWithoutHandlersGame()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "layer_script_events",
            .gameName = "layer_script_events",
            .majorVersion = 2,
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .roomOrder = {0}});
    w.Scripts({{.name = "scr_count", .codeIndex = 2}});
    ObjectRecord counter{.name = "obj_counter"};
    counter.events[0] = {{.number = 0, .actionCodeIds = {0}}};    // Create
    counter.events[8] = {{.number = 73, .actionCodeIds = {1}}};   // Draw End
    w.Objects({counter});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x000000, .formatVersion = 2};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001},
                      {.x = 0, .y = 0, .objectIndex = 0, .id = 100002},
                      {.x = 0, .y = 0, .objectIndex = 0, .id = 100003}};
    RoomLayer mid{.name = "Mid", .id = 1, .type = RoomLayerType::Assets, .depth = 100};
    RoomLayer top{.name = "Top", .id = 2, .type = RoomLayerType::Instances, .depth = -20};
    top.instanceIds = {100001, 100002, 100003};
    room.layers = {mid, top};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_counter_Create_0", .source = kCounterCreate},
                            {.name = "ksl_Object_obj_counter_Draw_73", .source = kCounterDrawEnd},
                            {.name = "ksl_Script_scr_count", .source = kCountDrawBegin}},
                .builtinVariables = {"event_number"}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

// The third game, of the object model: at the third frame's Draw End the saver draws tile 2
// mirrored at (0, 40) and the "Map" tile map at (0, 20) inside a with over the global object, which
// is no instance: they are drawn as for no instance.
const std::string kDrawInsideAWithOverGlobal = R"(
    push.g.v frames
    push.i.e 1
    add.i.v
    pop.v.v global.frames
    push.g.v frames
    push.i.e 3
    set.i.v eq
    bf done
    call.i @@GlobalScope@@ 0
; pushenv over an object value (bit 23), to the popenv 35 words on
    .word 0xBA800023
body:
)" + std::string(kDrawTheTileAndTheMap) + R"(    popenv body
    push.s "drawn"
    conv.s.v
    call.i show_debug_message 1
    popz.v
    push.s "shots/frame.png"
    conv.s.v
    call.i screen_save 1
    popz.v
    call.i game_end 0
    popz.v
done:
    exit.i
)";

// "Back" (1000) the green background, "Map" (500, offset (32, 36)) the first game's row of cells,
// "Top" (0) the saver.
std::vector<uint8_t> DrawOnTheGlobalObjectGame()
{
    constexpr uint32_t kObjectModelFlag = 0x8000;
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "layer_global_draw",
            .gameName = "layer_global_draw",
            .majorVersion = 2,
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .infoFlags = kObjectModelFlag,
            .roomOrder = {0}});
    w.Sprites({}, {}, {TileSet()});
    const ObjectRecord saver = Saver();
    w.Objects({saver});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x000000, .formatVersion = 2};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    const RoomLayer back = GreenBack();
    const RoomLayer map = MapOfFourTiles(2);
    RoomLayer top{.name = "Top", .id = 3, .type = RoomLayerType::Instances, .depth = 0};
    top.instanceIds = {100001};
    room.layers = {back, map, top};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_saver_Create_0", .source = kSaverCreate},
                            {.name = "ksl_Object_obj_saver_Draw_73", .source = kDrawInsideAWithOverGlobal}}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

runner_test::FrameRun RunGame(const std::vector<uint8_t>& game, const std::string& gameName)
{
    return runner_test::RunRunnerForFrame(game, gameName, gameName, "-output out.txt");
}

template <typename ExpectedColour>
void ExpectFrame(const DecodedImage& image, ExpectedColour expected)
{
    runner_test::ExpectFrame(image, kWidth, kHeight, expected);
}

TEST(LayerEndToEnd, TheRunnerDrawsTheVisibleLayersFromTheDeepestAndBindsTheInstanceToItsLayer)
{
    const std::vector<uint8_t> game = Game();
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = RunGame(game, "layer_e2e");
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    // The instance's `layer` reads its layer's id, the layer holds it, and the room has six layers.
    EXPECT_EQ(run.debugOutput, "3\n1\n6\n") << run.printed;
    ExpectFrame(run.frame, Expected);
}

TEST(LayerEndToEnd, ALayersScriptsDrawAroundItsElementsAndItsShaderColoursThem)
{
    const std::vector<uint8_t> game = ScriptsAndShaderGame();
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = RunGame(game, "layer_scripts");
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    ExpectFrame(run.frame, [](int32_t x, int32_t y) {
        if (x >= 12 && x < 20 && y >= 12 && y < 20) return kYellow;    // the end script, over the sprite
        if (x >= 8 && x < 16 && y >= 8 && y < 16) return kRed;         // the sprite, over the begin script
        if (x < 16 && y < 16) return kBlue;                            // the begin script
        if (x >= 40 && x < 48 && y >= 8 && y < 16) return kMagenta;    // the sprite through the shader
        return kGreen;
    });
}

// A layer's scripts run around every draw sub-event, also one that no object has a handler for,
// in a room with more instances than objects.
TEST(LayerEndToEnd, ALayersScriptsRunForADrawEventThatNoObjectHandles)
{
    const std::vector<uint8_t> game = ScriptWithoutHandlersGame();
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = RunGame(game, "layer_script_events");
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    EXPECT_EQ(run.debugOutput, "3\n") << "one Draw Begin a frame for three frames; " << run.printed;
}

// In an object-model game, draw_tile and tilemap_draw inside a with over the global object draw as
// for no instance, as the first game draws them from its saver.
TEST(LayerEndToEnd, TilesDrawnInsideAWithOverTheGlobalObjectDrawAsForNoInstance)
{
    const std::vector<uint8_t> game = DrawOnTheGlobalObjectGame();
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = RunGame(game, "layer_global_draw");
    EXPECT_EQ(run.exitCode, 0) << run.printed;
    EXPECT_EQ(run.debugOutput, "drawn\n") << run.printed;
    ExpectFrame(run.frame, [](int32_t x, int32_t y) {
        const uint32_t first = Expected(x, y);
        const bool drawnHere = (y >= 40 && x < 8) || (y >= 20 && y < 28 && x < 32) || (y >= 36 && y < 44 && x >= 32);
        return drawnHere ? first : kGreen;
    });
}

}  // namespace
