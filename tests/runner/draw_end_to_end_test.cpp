// A game written with the container writer whose Draw event draws a rectangle, a sprite and text
// and saves the screen, run by the runner program with no display (the GL device renders
// offscreen). The saved PNG holds the pixels the drawing rules give.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "container_writer/container_writer.h"
#include "graphics/images/png_decoder.h"
#include "runner/saved_frame_run.h"

namespace {

using namespace container_writer;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;

// Device colours (0xAARRGGBB) of what is drawn.
constexpr uint32_t kLime = 0xFF00FF00;   // the room colour
constexpr uint32_t kRed = 0xFFFF0000;    // the rectangle
constexpr uint32_t kBlue = 0xFF0000FF;   // the sprite
constexpr uint32_t kWhite = 0xFFFFFFFF;  // the text's A
constexpr uint32_t kYellow = 0xFFFFFF00; // the text's B

// One call of a built-in in listing form: arguments pushed last first, the result dropped.
// Arguments in quotes are strings, the others integers.
std::string CallLine(const std::string& name, std::initializer_list<std::string> arguments)
{
    std::vector<std::string> reversed(arguments);
    std::string listing;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        if (!it->empty() && it->front() == '"')
            listing += "    push.s " + *it + "\n    conv.s.v\n";
        else
            listing += "    push.i " + *it + "\n    conv.i.v\n";
    }
    listing += "    call.i " + name + " " + std::to_string(reversed.size()) + "\n    popz.v\n";
    return listing;
}

// The painter's Draw event: a red rectangle from (4, 4) to (13, 9), the blue 8 x 8 sprite at
// (20, 4), "AB" in white at (30, 20) through font 0, made from the two frames of sprite 1 with a
// separation of 1, then the screen saved and the game ended.
std::string PainterDraw()
{
    return CallLine("draw_set_colour", {"255"}) + CallLine("draw_rectangle", {"4", "4", "13", "9", "0"}) +
           CallLine("draw_sprite", {"0", "0", "20", "4"}) +
           CallLine("font_add_sprite_ext", {"1", "\"AB\"", "0", "1"}) + CallLine("draw_set_font", {"0"}) +
           CallLine("draw_set_colour", {"16777215"}) + CallLine("draw_text", {"30", "20", "\"AB\""}) +
           CallLine("screen_save", {"\"shots/frame.png\""}) + CallLine("game_end", {}) + "    exit.i\n";
}

std::vector<uint8_t> Game()
{
    ContainerWriter w;
    w.Gen8({.formatVersion = 15,
            .name = "draw_e2e",
            .gameName = "draw_e2e",
            .windowWidth = kWidth,
            .windowHeight = kHeight,
            .roomOrder = {0}});
    // Frames as the container writer takes them: bytes R, G, B, A.
    SpriteRecord blue{.name = "spr_blue", .width = 8, .height = 8, .boxMode = 1};
    blue.frames = {std::vector<uint32_t>(64, 0xFFFF0000u)};
    // The glyphs: A white, B yellow, 4 x 6 each.
    SpriteRecord glyphs{.name = "spr_glyphs", .width = 4, .height = 6, .boxMode = 1};
    glyphs.frames = {std::vector<uint32_t>(24, 0xFFFFFFFFu), std::vector<uint32_t>(24, 0xFF00FFFFu)};
    w.Sprites({blue, glyphs});
    ObjectRecord painter{.name = "obj_painter"};
    painter.events[8] = {{.number = 0, .actionCodeIds = {0}}};   // Draw
    w.Objects({painter});
    RoomRecord room{.name = "room0", .width = kWidth, .height = kHeight, .colour = 0x00FF00};
    room.instances = {{.x = 0, .y = 0, .objectIndex = 0, .id = 100001}};
    w.Rooms({room});
    w.Bytecode({.entries = {{.name = "ksl_Object_obj_painter_Draw_0", .source = PainterDraw()}}});
    std::vector<uint8_t> bytes = w.Finish();
    EXPECT_FALSE(bytes.empty()) << w.Error();
    return bytes;
}

TEST(DrawEndToEnd, TheSavedScreenHoldsTheShapeTheSpriteAndTheText)
{
    const std::vector<uint8_t> game = Game();
    ASSERT_FALSE(game.empty());
    const runner_test::FrameRun run = runner_test::RunRunnerForFrame(game, "draw_e2e", "draw_e2e");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exitCode, 0) << run.printed;

    // The rectangle covers its corners' pixels; the sprite its 8 x 8 from its top-left corner. Each
    // glyph of a fixed-width sprite font moves the pen by the sprite's width plus the separation:
    // A at x 30, B at x 35, both from the text's y down.
    const auto expected = [](int32_t x, int32_t y) {
        if (x >= 4 && x <= 13 && y >= 4 && y <= 9) return kRed;
        if (x >= 20 && x < 28 && y >= 4 && y < 12) return kBlue;
        if (x >= 30 && x < 34 && y >= 20 && y < 26) return kWhite;
        if (x >= 35 && x < 39 && y >= 20 && y < 26) return kYellow;
        return kLime;
    };
    runner_test::ExpectFrame(run.frame, kWidth, kHeight, expected, run.printed);
}

}  // namespace
