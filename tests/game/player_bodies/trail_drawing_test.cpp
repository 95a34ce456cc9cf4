// What a trail draws, read back from a surface in a game child: the listed segments as discs in
// the colour the word selects, hollow second and third bodies in palette kind 8, the first body
// never hollow, and an outline form with no listed segment drawing nothing.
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
#include "game/menus/menu_test_kit.h"
#include "runner/instances/instance_commands.h"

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
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
