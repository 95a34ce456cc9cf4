// What a trail draws, read back from a surface in a game child: the listed segments as discs in
// the colour the word selects, hollow second and third bodies in palette kind 8, the first body
// never hollow, an outline form with no listed segment drawing nothing, the outline's order, an
// attached second body hidden in palette kinds 8 and 9, the rooster scene's subtraction, and the
// snakes' end discs.
#include <gtest/gtest.h>

#include <string>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/level_flow/level_road_kit.h"
#include "game/menus/menu_test_kit.h"
#include "runner/instances/instance_commands.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace asset = game_object;
using game_test::CallNamed;
using game_test::GameChild;

// A trail listing segments 3 (at (100, 100)) and 4 (at (200, 100)), both of radius 10.
CInstance* TwoDiscTrail(const char* colour)
{
    CInstance* body = Command_CreateInstance(asset::obj_body_emptiness, 0, 0);
    Cell_Set(Self_Cell(body, slot::color), colour);
    const double list = Cell_Real(Self_Cell(body, slot::draw_list));
    for (const int k : {3, 4}) {
        Cell_SetElement(Self_Cell(body, slot::body_x), Element(k), 100.0 * (k - 2));
        Cell_SetElement(Self_Cell(body, slot::body_y), Element(k), 100.0);
        Cell_SetElement(Self_Cell(body, slot::charge), Element(k), 10.0);
        CallNamed(body, "ds_list_add", list, k);
    }
    return body;
}

// A trail listing segments 0 to n - 1 along y = 100, 50 pixels apart from x = 100, radius 10,
// each facing right.
CInstance* StraightTrail(const char* colour, int n)
{
    CInstance* body = Command_CreateInstance(asset::obj_body_emptiness, 0, 0);
    Cell_Set(Self_Cell(body, slot::color), colour);
    const double list = Cell_Real(Self_Cell(body, slot::draw_list));
    for (int k = 0; k < n; ++k) {
        Cell_SetElement(Self_Cell(body, slot::body_x), Element(k), 100.0 + 50.0 * k);
        Cell_SetElement(Self_Cell(body, slot::body_y), Element(k), 100.0);
        Cell_SetElement(Self_Cell(body, slot::charge), Element(k), 10.0);
        Cell_SetElement(Self_Cell(body, slot::dir), Element(k), 0.0);
        CallNamed(body, "ds_list_add", list, k);
    }
    return body;
}

// Whether a pixel of this colour lies in column x between rows top and bottom (lines may land on
// either row next to their exact place).
bool InColumn(const menu_test::Picture& picture, int x, int top, int bottom, double colour)
{
    for (int y = top; y <= bottom; ++y)
        if (picture.Pixel(x, y) == colour) return true;
    return false;
}

using level_road::PretendRoom;

// The outline's order, the hidden attached second body and the rooster scene's subtraction.
void OutlineHiddenAndSubtracted(GameChild& game, CInstance* any, menu_test::Picture& picture)
{
    const double player1 = Global_Real(global::first_colour + palette::player1Color);
    const double player2 = Global_Real(global::first_colour + palette::player2Color);
    const double white = 16777215.0;

    // The outline of four segments: the first side runs under the newest ones back to the third
    // oldest, then the second side over the oldest forwards.
    Cell_Set(Global_Cell(global::room_type), 0.0);
    CInstance* outline = StraightTrail("player1", 4);
    Cell_Set(Self_Cell(outline, slot::triangle), 1.0);
    picture.Draw([&] { ksl_Object_obj_body_emptiness_Draw_0(outline, outline); });
    game.Check(InColumn(picture, 225, 108, 112, player1), "the first side under the two newest");
    game.Check(!InColumn(picture, 125, 108, 112, player1), "the first side leaves out the two oldest");
    game.Check(InColumn(picture, 125, 88, 92, player1), "the second side over the oldest");
    game.Check(InColumn(picture, 175, 88, 92, player1), "the second side on to the third");
    game.CheckEqual(picture.Pixel(225, 100), 0.0, "not filled");
    CallNamed(outline, "instance_destroy");

    // The second body in palette kinds 8 and 9: attached, hidden under full-size circles in the
    // background's colour; free, hollow.
    CInstance* second = Command_CreateInstance(asset::obj_turret_parent, -50, -50);
    struct Hidden {
        double kind;
        const char* state;
        double centre, rim;
    };
    for (const Hidden& c : {Hidden{8, "touchingPlayer", 0, 0}, Hidden{9, "touchingPlayer", white, white},
                            Hidden{8, "free", 0, player2}}) {
        Cell_Set(Global_Cell(global::room_type), c.kind);
        Cell_Set(Self_Cell(second, slot::state), c.state);
        CInstance* body = StraightTrail("player2", 2);
        Cell_Set(Self_Cell(body, slot::ID), double(second->id));
        picture.Draw([&] { ksl_Object_obj_body_emptiness_Draw_0(body, body); });
        const std::string shown = std::string(c.state) + " kind " + std::to_string(int(c.kind)) + ": ";
        game.CheckEqual(picture.Pixel(100, 100), c.centre, shown + "centre");
        game.CheckEqual(picture.Pixel(100, 91), c.rim, shown + "rim");
        CallNamed(body, "instance_destroy");
    }
    CallNamed(second, "instance_destroy");

    // Over white, the rooster scene's trail takes its colour away; elsewhere it covers.
    Cell_Set(Global_Cell(global::room_type), 0.0);
    for (const bool rooster : {true, false}) {
        const PretendRoom pretend(rooster ? game_room::rooster : game.CurrentRoom());
        CInstance* body = StraightTrail("player1", 1);
        picture.Draw([&] {
            CallNamed(any, "draw_set_colour", white);
            CallNamed(any, "draw_rectangle", 0, 0, 320, 200, 0);
            ksl_Object_obj_body_emptiness_Draw_0(body, body);
        });
        game.CheckEqual(picture.Pixel(100, 100), rooster ? white - player1 : player1,
                        rooster ? "subtracted in rooster" : "drawn over elsewhere");
        game.CheckEqual(picture.Pixel(150, 100), white, "the background");
        CallNamed(body, "instance_destroy");
    }
}

// A fresh snake's two end discs of radius 4.5 on one spot and no line; headtail hides the first
// snake's discs only.
void SnakeDiscs(GameChild& game, menu_test::Picture& picture)
{
    struct Case {
        int32_t object;
        bool headtail;
        int32_t colour;
        bool drawn;
    };
    for (const Case& c : {Case{asset::obj_snakeBody, false, palette::player1Color, true},
                          Case{asset::obj_snakeBody, true, palette::player1Color, false},
                          Case{asset::obj_snakeBody22, true, palette::player2Color, true}}) {
        CInstance* snake = Command_CreateInstance(c.object, 100, 100);
        Cell_Set(Self_Cell(snake, slot::headtail), c.headtail ? 1.0 : 0.0);
        auto draw = c.object == asset::obj_snakeBody ? ksl_Object_obj_snakeBody_Draw_0 : ksl_Object_obj_snakeBody22_Draw_0;
        picture.Draw([&] {
            // Black under it, drawn rather than cleared: the surface's clear does not reach it
            // after the white ground above.
            CallNamed(snake, "draw_set_colour", 0);
            CallNamed(snake, "draw_rectangle", 0, 0, 320, 200, 0);
            draw(snake, snake);
        });
        const double colour = Global_Real(global::first_colour + c.colour);
        const std::string shown = std::string(c.object == asset::obj_snakeBody ? "first" : "second") + " snake" +
                                  (c.headtail ? " with headtail: " : ": ");
        game.CheckEqual(picture.Pixel(103, 100), c.drawn ? colour : 0.0, shown + "inside the disc");
        game.CheckEqual(picture.Pixel(100, 97), c.drawn ? colour : 0.0, shown + "inside the disc");
        game.CheckEqual(picture.Pixel(106, 100), 0.0, shown + "outside radius 4.5");
        if (CInstance* disc = game.Find(asset::obj_body)) CallNamed(disc, "instance_destroy");
        CallNamed(snake, "instance_destroy");
    }
}

TEST(TrailDrawing, DiscsInTheOwnersColourHollowInPaletteKindEightNothingForAnEmptyOutline)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        CInstance* any = game_test::EnterIntro(game);
        if (any == nullptr) return;
        const double player1 = Global_Real(global::first_colour + 0);
        const double player3 = Global_Real(global::first_colour + 1);
        Cell_Set(Global_Cell(global::global_blend_mode), 0.0);
        menu_test::Picture picture(any, 320, 200);
        struct Case {
            const char* colour;
            double roomType;
            double centre, rim;
        };
        for (const Case& c : {Case{"player1", 0, player1, player1}, Case{"player1", 8, player1, player1},
                              Case{"player3", 0, player3, player3}, Case{"player3", 8, 0, player3}}) {
            Cell_Set(Global_Cell(global::room_type), c.roomType);
            CInstance* body = TwoDiscTrail(c.colour);
            picture.Draw([&] { ksl_Object_obj_body_emptiness_Draw_0(body, body); });
            const std::string shown = std::string(c.colour) + " kind " + std::to_string(int(c.roomType)) + ": ";
            game.CheckEqual(picture.Pixel(100, 100), c.centre, shown + "centre of the first disc");
            game.CheckEqual(picture.Pixel(200, 100), c.centre, shown + "centre of the second disc");
            game.CheckEqual(picture.Pixel(100, 91), c.rim, shown + "rim");
            game.CheckEqual(picture.Pixel(150, 100), 0.0, shown + "between the discs");
            CallNamed(body, "instance_destroy");
        }
        // The outline form of the brain-exploration room with no segment listed.
        Cell_Set(Global_Cell(global::room_type), 0.0);
        CInstance* empty = Command_CreateInstance(asset::obj_body_emptiness, 0, 0);
        Cell_Set(Self_Cell(empty, slot::triangle), 1.0);
        picture.Draw([&] { ksl_Object_obj_body_emptiness_Draw_0(empty, empty); });
        game.CheckEqual(double(picture.Count({0, 0, 320, 200}, player1)), 0.0, "nothing drawn");
        OutlineHiddenAndSubtracted(game, any, picture);
        SnakeDiscs(game, picture);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
