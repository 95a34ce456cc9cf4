// The tutorials' prompts (a line of text, the keys to press) are drawn clear of every wall the
// shipped level brings in any of its layers: a wall under a prompt would be hidden by it, or the
// prompt by the wall. Each prompt's own draw event runs, fully faded in, into a surface the size of
// the room, and no pixel of it may fall inside a wall's square.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::GameChild;
namespace obj = game_object;
namespace room = game_room;
namespace slot = instance_slot;

// The frames a level may take to start (gameState "active").
constexpr int kFramesToStart = 240;
constexpr double kCell = 32.0;
// The wall kind of a square; records of this type and above stand for enemies, paths and cameras.
constexpr int kSquare = 33;
constexpr double kFirstUncountedType = 100.0;

struct PromptRow {
    int32_t room;
    int32_t prompt;
    void (*draw)(CInstance*, CInstance*);
};

const PromptRow kPrompts[] = {
    {room::room_paint_walls_tut, obj::obj_tut_paints, ksl_Object_obj_tut_paints_Draw_0},
    {room::room_ghost_push_tut, obj::obj_tut_mergeghost, ksl_Object_obj_drawnText_parent_Draw_0},
    {room::room_turret_tut, obj::obj_tut_avoidProjectiles, ksl_Object_obj_drawnText_parent_Draw_0},
    {room::room_pop_tut, obj::obj_tut_pop, ksl_Object_obj_drawnText_parent_Draw_0},
    {room::room_detach_ghost, obj::obj_tut_detach, ksl_Object_obj_tut_detach_Draw_0},
    {room::room_pop_things, obj::obj_tut_useGhost, ksl_Object_obj_drawnText_parent_Draw_0},
    {room::room_turtles_tut, obj::obj_tut_moveSlower, ksl_Object_obj_tut_moveSlower_Draw_0},
};

double ListValue(CInstance* walls, int32_t list, int index)
{
    return autoplayer_kit::Call(walls, "ds_list_find_value", Self_Real(walls, list), index).Real();
}

TEST(TutorialPrompts, EachIsDrawnClearOfEveryWallOfItsLevel)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (const PromptRow& row : kPrompts) {
            const std::string name = walk_road::RoomName(any, row.room);
            if (!game.EnterRoom(row.room) || !level_play::WaitForActive(game, kFramesToStart)) {
                game.Check(false, name + " comes into play");
                continue;
            }
            CInstance* prompt = game.Find(row.prompt);
            if (!prompt) {
                game.Check(false, name + ": its prompt is there");
                continue;
            }
            Cell_Set(Self_Cell(prompt, slot::alpha), 1.0);
            menu_test::Picture picture(any, int(Builtin_Real(any, game_variable::room_width)),
                                       int(Builtin_Real(any, game_variable::room_height)));
            picture.Draw([&] { row.draw(prompt, prompt); });
            // Every layer's wall controller is made as the level is read, with its records.
            int walls = 0;
            for (CInstance* layer : autoplayer_kit::InstancesOf(game, obj::obj_wall_controller)) {
                const int count = int(autoplayer_kit::Call(layer, "ds_list_size", Self_Real(layer, slot::xx)).Real());
                for (int i = 0; i < count; ++i) {
                    const double type = ListValue(layer, slot::wall_type, i);
                    if (type >= kFirstUncountedType || int(type) != kSquare) continue;
                    const int x = int(ListValue(layer, slot::xx, i)), y = int(ListValue(layer, slot::qm, i));
                    ++walls;
                    game.CheckEqual(picture.Lit({x, y, x + int(kCell), y + int(kCell)}), 0,
                                    name + ": pixels of the prompt over the wall at " + std::to_string(x) + "," + std::to_string(y));
                }
            }
            game.Check(walls > 0, name + ": its walls are read");
            game.Check(picture.Lit({0, 0, int(Builtin_Real(any, game_variable::room_width)),
                                    int(Builtin_Real(any, game_variable::room_height))}) > 0,
                       name + ": the prompt draws");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
