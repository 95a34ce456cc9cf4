// The turtles' drawing as it shows, read back from surfaces in one game child: the turtle's body
// running past red into yellow for one frame of its colour cycle, a panicking turtle's sprite in
// the blend mode it finds, the blend mode a calm turtle leaves for what is drawn next (subtractive
// in the rooster room, the palette's elsewhere), the layered turtle's turning inner square, the
// big turtle's sprite in place of its body and ring while it panics, and an orange that is not
// drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "core/error_report.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_test_kit.h"
#include "game/texts/texts_test_kit.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
namespace room = game_room;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Band;
using menu_test::Block;
using menu_test::Picture;
using texts_test::Create;
using texts_test::SetVar;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr double kBmAdd = 1;
constexpr double kBmSubtract = 3;

void SetPalette(int32_t position, double colour) { Cell_Set(Global_Cell(global::first_colour + position), colour); }
void SetGlobalBlend(double mode) { Cell_Set(Global_Cell(global::global_blend_mode), mode); }

// Fills the target with an opaque colour in the normal blend mode.
void Fill(CInstance* any, uint32_t colour, int width, int height)
{
    CallNamed(any, "draw_set_blend_mode", 0);
    CallNamed(any, "draw_set_alpha", 1);
    CallNamed(any, "draw_set_colour", double(colour));
    CallNamed(any, "draw_rectangle", -1, -1, width + 1, height + 1, false);
}

std::string Hex(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06x", unsigned(colour));
    return text;
}

uint32_t Channel(uint32_t colour, int n) { return (colour >> (8 * n)) & 0xFFu; }

void CheckColour(GameChild& game, uint32_t got, uint32_t expected, const std::string& what)
{
    game.Check(got == expected, what + ": got " + Hex(got) + ", expected " + Hex(expected));
}

// What a subtractive draw of `colour` leaves on `under`: each channel times one minus the colour's,
// to the nearest step (none of the tests' values falls near a half).
uint32_t Subtracted(uint32_t under, uint32_t colour)
{
    uint32_t result = 0;
    for (int n = 0; n < 3; ++n) {
        const double channel = Channel(under, n) * (1.0 - Channel(colour, n) / 255.0);
        result |= uint32_t(std::lround(channel)) << (8 * n);
    }
    return result;
}

uint32_t Added(uint32_t under, uint32_t colour)
{
    uint32_t result = 0;
    for (int n = 0; n < 3; ++n) result |= std::min(255u, Channel(under, n) + Channel(colour, n)) << (8 * n);
    return result;
}

// Every quarter scored and counted, so only the body draws; no inset, no swelling.
void OnlyTheBody(CInstance* turtle)
{
    for (int q = 0; q < 4; ++q) Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element(q), 1.0);
    SetVar(turtle, slot::wallsDestroyed, 4);
    SetVar(turtle, slot::grow, 0);
    SetVar(turtle, slot::growth, 0);
    SetVar(turtle, slot::panic, 0);
}

// A calm turtle at (0, 0) whose cycle starts at 0.995 rising: its body (the square from 32 to 96
// with the disc inscribed) is drawn subtractively over white in five frames with the amounts
// 0.995, 1.0, 1.005, 1.0 and 0.995 of the way from yellow to red. merge_color gives green 1, 0, -1, 0 and 1;
// the -1 keeps its low 8 bits, 255, so the third frame is drawn in yellow, not red. Over white a
// subtractive draw shows the colour's complement: the square's corner once, the disc (under both
// shapes) twice.
void TheBodyColourCycle(GameChild& game, CInstance* any)
{
    CInstance* turtle = Create(any, obj::obj_turtle, 0, 0);
    if (!turtle) return game.Check(false, "a turtle made");
    OnlyTheBody(turtle);
    SetVar(turtle, slot::colorMerge, 0.995);
    SetVar(turtle, slot::colorSwitch, 0);
    SetGlobalBlend(0);
    constexpr uint32_t kGreen1 = 0x0001FF, kRed = 0x0000FF, kYellow = 0x00FFFF;
    const uint32_t bodies[] = {kGreen1, kRed, kYellow, kRed, kGreen1};
    Picture picture(any, 128, 128);
    for (int frame = 0; frame < 5; ++frame) {
        picture.Draw([&] {
            Fill(any, kWhite, 128, 128);
            ksl_Object_obj_turtle_Draw_0(turtle, turtle);
        });
        const Block block = picture.Read({0, 0, 128, 128});
        const std::string what = "frame " + std::to_string(frame + 1) + ", ";
        const uint32_t once = Subtracted(kWhite, bodies[frame]);
        CheckColour(game, block.At(36, 36), once, what + "the square's corner, outside the disc");
        CheckColour(game, block.At(92, 92), once, what + "the square's far corner");
        CheckColour(game, block.At(64, 64), Subtracted(once, bodies[frame]), what + "the disc's centre");
        CheckColour(game, block.At(20, 64), kWhite, what + "left of the body");
        CheckColour(game, block.At(100, 64), kWhite, what + "right of the body");
    }
    CallNamed(turtle, "instance_destroy");
}

// A panicking turtle at (0, 0) with its quarters gone shows spr_turtle (128 x 128, a white
// placeholder picture) and no body, in the blend mode the drawing before it left: over grey, white
// after a normal draw, black after a subtractive one. Its colour cycle stands still.
void APanickingTurtleKeepsTheBlendMode(GameChild& game, CInstance* any)
{
    CInstance* turtle = Create(any, obj::obj_turtle, 0, 0);
    if (!turtle) return game.Check(false, "a turtle made");
    OnlyTheBody(turtle);
    SetVar(turtle, slot::panic, 1);
    SetVar(turtle, slot::colorMerge, 0.5);
    constexpr uint32_t kGround = 0x404040;
    Picture picture(any, 160, 160);
    for (const double before : {0.0, kBmSubtract}) {
        picture.Draw([&] {
            Fill(any, kGround, 160, 160);
            CallNamed(any, "draw_set_blend_mode", before);
            ksl_Object_obj_turtle_Draw_0(turtle, turtle);
        });
        const Block block = picture.Read({0, 0, 160, 160});
        const std::string what = before == 0 ? "after a normal draw: " : "after a subtractive draw: ";
        const uint32_t sprite = before == 0 ? kWhite : 0;
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{64, 64}, std::pair{125, 125}})
            CheckColour(game, block.At(x, y), sprite, what + "the sprite at " + std::to_string(x) + ", " + std::to_string(y));
        CheckColour(game, block.At(140, 64), kGround, what + "right of the sprite");
    }
    game.CheckEqual(Cell_Real(Self_Cell(turtle, slot::colorMerge)), 0.5, "the panicking turtle's colour cycle stands still");
    CallNamed(turtle, "instance_destroy");
}

// A calm turtle's draw followed by a second turtle's unscored quarters in wallColor over a grey
// ground, with global_blend_mode additive: in the rooster room the quarters are subtracted (the
// first turtle left bm_subtract), elsewhere added (it left global_blend_mode).
void TheBlendModeLeftForWhatFollows(GameChild& game, bool inRooster)
{
    const std::string where = inRooster ? "in rooster: " : "in room_intro: ";
    CInstance* any = game.Find(inRooster ? obj::obj_control_rooster : obj::obj_globalvars);
    if (!any) return game.Check(false, where + "an instance to draw with");
    CInstance* calm = Create(any, obj::obj_turtle, 0, 0);
    CInstance* next = Create(any, obj::obj_turtle, 160, 0);
    if (!calm || !next) return game.Check(false, where + "two turtles made");
    OnlyTheBody(calm);
    SetVar(calm, slot::colorMerge, 0.5);
    SetVar(next, slot::grow, 0);
    SetVar(next, slot::growth, 0);
    SetVar(next, slot::panic, 0);
    constexpr uint32_t kGround = 0x404040, kWall = 0x202020;
    SetPalette(palette::wallColor, kWall);
    SetGlobalBlend(kBmAdd);
    Picture picture(any, 320, 160);
    picture.Draw([&] {
        Fill(any, kGround, 320, 160);
        ksl_Object_obj_turtle_Draw_0(calm, calm);
        ksl_Object_obj_turtle_Draw_0(next, next);
    });
    const Block block = picture.Read({0, 0, 320, 160});
    const uint32_t expected = inRooster ? Subtracted(kGround, kWall) : Added(kGround, kWall);
    CheckColour(game, block.At(165, 5), expected, where + "the next turtle's top-left quarter");
    CheckColour(game, block.At(283, 123), expected, where + "the next turtle's bottom-right quarter");
    CheckColour(game, block.At(140, 5), kGround, where + "the ground between the turtles");
    CallNamed(calm, "instance_destroy");
    CallNamed(next, "instance_destroy");
}

// A panicking layered turtle with inner_shape_rot 200 turning by 0.005: the frame takes it to
// 195.005, and 360 x 195.005 is 195 turns and 1.8 degrees, so the inner square's corners lie at
// 1.8, 91.8, 181.8 and 271.8 degrees, 0.45 shells from the body's centre. The shell is ten times
// its usual size (640) so that the 1.8-degree turn moves each corner 9 pixels: a point 4 pixels
// inside a corner is in the square, 4 outside is not, and the places the corners would have
// without the turn (1.8 degrees less) or with twice it (1.8 more) are outside.
void TheInnerSquareTurns(GameChild& game, CInstance* any)
{
    CInstance* turtle = Create(any, obj::obj_turtle_multi, -320, -320);
    if (!turtle) return game.Check(false, "a layered turtle made");
    OnlyTheBody(turtle);
    constexpr double kShell = 640;
    SetVar(turtle, slot::shellSize, kShell);
    SetVar(turtle, slot::panic, 1);
    SetVar(turtle, slot::inner_shape_rot, 200);
    SetVar(turtle, slot::inner_shape_rot_var, 0.005);
    SetVar(turtle, slot::colorMerge, 0.995);   // the cycle, taken first while panicking, makes it 1
    SetVar(turtle, slot::colorSwitch, 0);
    constexpr uint32_t kFirst = 0x0000C8, kSecond = 0xC80000;
    SetPalette(palette::seeker_color1, kFirst);
    SetPalette(palette::seeker_color2, kSecond);
    SetGlobalBlend(0);
    // The body at amount 1 is the second colour; the inner square at half of it is half of each.
    constexpr uint32_t kBody = kSecond, kInner = 0x640064;
    constexpr int kSide = 640;   // the body fills the surface, centred on the shell's corner
    constexpr double kCentre = kSide / 2.0, kLength = kShell * 0.45;
    Picture picture(any, kSide, kSide);
    picture.Draw([&] { ksl_Object_obj_turtle_multi_Draw_0(turtle, turtle); });
    const Block block = picture.Read({0, 0, kSide, kSide});
    const auto at = [&](double radius, double degrees) {
        const double a = degrees * kPi / 180;
        return block.At(int(std::floor(kCentre + radius * std::cos(a))), int(std::floor(kCentre - radius * std::sin(a))));
    };
    for (int k = 0; k < 4; ++k) {
        const double corner = 1.8 + 90 * k;
        const std::string what = "the corner at " + std::to_string(corner).substr(0, 5) + " degrees: ";
        CheckColour(game, at(kLength - 4, corner), kInner, what + "4 pixels inside");
        CheckColour(game, at(kLength + 4, corner), kBody, what + "4 pixels past it");
        CheckColour(game, at(kLength - 4, corner - 1.8), kBody, what + "where the unturned corner would be");
        CheckColour(game, at(kLength - 4, corner + 1.8), kBody, what + "1.8 degrees further on");
        CheckColour(game, at(kLength * 0.5, corner + 45), kInner, what + "inside, half way to the next corner");
    }
    CheckColour(game, block.At(int(kCentre), int(kCentre)), kInner, "the inner square's centre");
    CheckColour(game, block.At(4, 4), kBody, "the body square's corner");
    CallNamed(turtle, "instance_destroy");
}

// A big turtle at (32, 32) with every cell scored and counted (so the cells draw nothing), in
// mode 1, body in red. Panicking, it draws spr_bigTurtle (256 x 256, a white placeholder picture)
// at its position and neither body nor ring; calm, the body (96 to 160) and the ring round it (80
// to 176) show in red and the sprite's place stays black.
void TheBigTurtlePanicShowsItsSprite(GameChild& game, CInstance* any)
{
    CInstance* turtle = Create(any, obj::obj_bigTurtle_multi, 32, 32);
    if (!turtle) return game.Check(false, "a big turtle made");
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            Cell_SetElement(Self_Cell(turtle, slot::shellScored), Element2(column, row), 1.0);
    SetVar(turtle, slot::wallsDestroyed, 16);
    SetVar(turtle, slot::grow, 0);
    SetVar(turtle, slot::growth, 0);
    SetVar(turtle, slot::mode, 1);
    constexpr uint32_t kEnemy = 0x0000FF;
    SetPalette(palette::enemyColor, kEnemy);
    SetGlobalBlend(0);
    constexpr int kSide = 320;
    Picture picture(any, kSide, kSide);
    for (const double panic : {1.0, 0.0}) {
        SetVar(turtle, slot::panic, panic);
        picture.Draw([&] { ksl_Object_obj_bigTurtle_multi_Draw_0(turtle, turtle); });
        const Block block = picture.Read({0, 0, kSide, kSide});
        const std::string what = panic == 1 ? "panicking: " : "calm: ";
        int red = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) red += block.At(x, y) == kEnemy ? 1 : 0;
        // The ring's left side, somewhere in the three columns round x 112.
        bool ringSeen = false;
        for (int x = 111; x <= 113; ++x) ringSeen = ringSeen || block.At(x, 160) == kEnemy;
        if (panic == 1) {
            game.CheckEqual(red, 0, what + "pixels in the body's colour");
            for (const auto& [x, y] : {std::pair{33, 33}, std::pair{112, 160}, std::pair{160, 160}, std::pair{286, 286}})
                CheckColour(game, block.At(x, y), kWhite, what + "the sprite at " + std::to_string(x) + ", " + std::to_string(y));
            CheckColour(game, block.At(30, 160), 0, what + "left of the sprite");
            CheckColour(game, block.At(290, 290), 0, what + "past the sprite's corner");
        } else {
            CheckColour(game, block.At(160, 160), kEnemy, what + "the body's centre");
            game.Check(ringSeen, what + "the ring's left side near x 112");
            CheckColour(game, block.At(120, 160), 0, what + "between ring and body");
            CheckColour(game, block.At(40, 40), 0, what + "no sprite");
        }
    }
    CallNamed(turtle, "instance_destroy");
}

// An orange centred at (64, 64) with no inset: drawn, its outer square (half side 30) and inner
// square (half side 18) add their colours to the grey ground, the inner one over the outer; with `draw` false nothing shows, yet
// what is drawn after it (a grey square drawn over a subtractive state set before the orange) is
// added, the palette's blend mode.
void AnOrangeNotDrawnStillSetsTheBlendMode(GameChild& game, CInstance* any)
{
    CInstance* orange = Create(any, obj::obj_orange_multi, 64, 64);
    if (!orange) return game.Check(false, "an orange made");
    SetVar(orange, slot::grow, 0);
    SetVar(orange, slot::spawnGrow, 0);
    constexpr uint32_t kGround = 0x404040, kOuter = 0x000080, kInner = 0x800000, kAfter = 0x202020;
    SetPalette(palette::seeker_color1, kOuter);
    SetPalette(palette::seeker_color2, kOuter);
    SetPalette(palette::seeker_color3, kInner);
    SetPalette(palette::seeker_color4, kInner);
    SetGlobalBlend(kBmAdd);
    Picture picture(any, 160, 128);
    for (const double draw : {1.0, 0.0}) {
        SetVar(orange, slot::draw, draw);
        picture.Draw([&] {
            Fill(any, kGround, 160, 128);
            CallNamed(any, "draw_set_blend_mode", kBmSubtract);
            ksl_Object_obj_orange_multi_Draw_0(orange, orange);
            CallNamed(any, "draw_set_colour", double(kAfter));
            CallNamed(any, "draw_rectangle", 120, 40, 150, 90, false);
        });
        const Block block = picture.Read({0, 0, 160, 128});
        const std::string what = draw == 1 ? "drawn: " : "draw false: ";
        CheckColour(game, block.At(64, 64), draw == 1 ? Added(Added(kGround, kOuter), kInner) : kGround,
                    what + "the centre, both squares");
        CheckColour(game, block.At(64 + 24, 64), draw == 1 ? Added(kGround, kOuter) : kGround, what + "24 right of it");
        CheckColour(game, block.At(64, 64 - 40), kGround, what + "40 above it");
        CheckColour(game, block.At(135, 64), Added(kGround, kAfter), what + "the square drawn after it");
    }
    CallNamed(orange, "instance_destroy");
}

TEST(TurtlePixels, BodyColoursBlendModesTheTurningSquareAndPanicSprites)
{
    ExpectInGameChild([](GameChild& game) {
        CInstance* any = texts_test::StartInIntro(game);
        if (!any) return;
        TheBodyColourCycle(game, any);
        APanickingTurtleKeepsTheBlendMode(game, any);
        TheBlendModeLeftForWhatFollows(game, false);
        TheInnerSquareTurns(game, any);
        TheBigTurtlePanicShowsItsSprite(game, any);
        AnOrangeNotDrawnStillSetsTheBlendMode(game, any);
        game.Check(!Error_Occurred(), "no runtime error in room_intro: " + Error_LastText());
        if (!game.EnterRoom(room::rooster)) return game.Check(false, "rooster is entered");
        TheBlendModeLeftForWhatFollows(game, true);
        game.Check(!Error_Occurred(), "no runtime error in rooster: " + Error_LastText());
    });
}

}  // namespace
