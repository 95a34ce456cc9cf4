// The tutorials' prompts (a line of text, the keys to press) are drawn clear of every wall the
// shipped level brings in any of its layers: a wall under a prompt would be hidden by it, or the
// prompt by the wall. Each prompt's own draw event runs, fully faded in, into a surface the size of
// the room, and no pixel of it may fall inside a wall's square. So is the use-the-ghost hint that a
// detach rail's head carries below it, wherever along its rail the head stands.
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

// The rails whose head carries the use-the-ghost hint, and how finely the head's places along
// its rail are sampled (a fraction of the rail's length).
const int32_t kHintedRails[] = {room::room_detach_ghost};
constexpr double kDetachRail = 3.0;
constexpr double kRailStep = 1.0 / 64.0;
// The hint shows once the head has counted this many of the room's steps without a touch.
constexpr double kStepsBeforeTheHint = 8.0;

double ListValue(CInstance* walls, int32_t list, int index)
{
    return autoplayer_kit::Call(walls, "ds_list_find_value", Self_Real(walls, list), index).Real();
}

// The squares of every layer's walls: each layer's wall controller is made as the level is read,
// with its records.
std::vector<menu_test::Band> WallSquares(GameChild& game)
{
    std::vector<menu_test::Band> squares;
    for (CInstance* layer : autoplayer_kit::InstancesOf(game, obj::obj_wall_controller)) {
        const int count = int(autoplayer_kit::Call(layer, "ds_list_size", Self_Real(layer, slot::xx)).Real());
        for (int i = 0; i < count; ++i) {
            const double type = ListValue(layer, slot::wall_type, i);
            if (type >= kFirstUncountedType || int(type) != kSquare) continue;
            const int x = int(ListValue(layer, slot::xx, i)), y = int(ListValue(layer, slot::qm, i));
            squares.push_back({x, y, x + int(kCell), y + int(kCell)});
        }
    }
    return squares;
}

// The whole room, as a band of a picture the room's size.
menu_test::Band RoomBand(CInstance* any)
{
    return {0, 0, int(Builtin_Real(any, game_variable::room_width)), int(Builtin_Real(any, game_variable::room_height))};
}

std::string Where(const menu_test::Band& square) { return std::to_string(square.left) + "," + std::to_string(square.top); }

bool EnterLevel(GameChild& game, int32_t room, const std::string& name)
{
    const bool entered = game.EnterRoom(room) && level_play::WaitForActive(game, kFramesToStart);
    game.Check(entered, name + " comes into play");
    return entered;
}

TEST(TutorialPrompts, EachIsDrawnClearOfEveryWallOfItsLevel)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (const PromptRow& row : kPrompts) {
            const std::string name = walk_road::RoomName(any, row.room);
            if (!EnterLevel(game, row.room, name)) continue;
            CInstance* prompt = game.Find(row.prompt);
            if (!prompt) {
                game.Check(false, name + ": its prompt is there");
                continue;
            }
            Cell_Set(Self_Cell(prompt, slot::alpha), 1.0);
            menu_test::Picture picture(any, RoomBand(any).right, RoomBand(any).bottom);
            picture.Draw([&] { row.draw(prompt, prompt); });
            const std::vector<menu_test::Band> squares = WallSquares(game);
            for (const menu_test::Band& square : squares)
                game.CheckEqual(picture.Lit(square), 0, name + ": pixels of the prompt over the wall at " + Where(square));
            const int walls = int(squares.size());
            game.Check(walls > 0, name + ": its walls are read");
            const int lit = picture.Lit(RoomBand(any));
            game.Check(lit > 0, name + ": the prompt draws");
            // The view the room opens with shows the whole prompt: words cut by the window's edge read wrong.
            const int left = int(Builtin_Real(any, game_variable::view_xview, Element(0)));
            const int top = int(Builtin_Real(any, game_variable::view_yview, Element(0)));
            game.CheckEqual(picture.Lit({left, top, left + int(Builtin_Real(any, game_variable::view_wview, Element(0))),
                                         top + int(Builtin_Real(any, game_variable::view_hview, Element(0)))}),
                            lit, name + ": pixels of the prompt inside the view");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

// The hint is drawn by the head's own draw script, with the head moved to each sampled place of its
// rail, as it stands once the hint shows and no body has touched it.
TEST(TutorialPrompts, TheUseTheGhostHintIsDrawnClearOfEveryWallAlongItsRail)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        for (int32_t room : kHintedRails) {
            const std::string name = walk_road::RoomName(any, room);
            if (!EnterLevel(game, room, name)) continue;
            // The rails come with their layer's walls, which grow in after the level starts.
            for (int frame = 0; frame < kFramesToStart && !game.Find(obj::obj_path_multi); ++frame) game.RunFrames(1);
            int rails = 0;
            const std::vector<menu_test::Band> squares = WallSquares(game);
            for (CInstance* rail : autoplayer_kit::InstancesOf(game, obj::obj_path_multi)) {
                if (Self_Real(rail, slot::path_type) != kDetachRail) continue;
                ++rails;
                const double path = Self_Real(rail, slot::path_main);
                menu_test::Picture picture(any, RoomBand(any).right, RoomBand(any).bottom);
                picture.Draw([&] {
                    for (double along = 0; along <= 1.0; along += kRailStep) {
                        Builtin_SetReal(rail, game_variable::x, autoplayer_kit::Call(rail, "path_get_x", path, along).Real());
                        Builtin_SetReal(rail, game_variable::y, autoplayer_kit::Call(rail, "path_get_y", path, along).Real());
                        Cell_Set(Self_Cell(rail, slot::touched), 0.0);
                        Cell_Set(Self_Cell(rail, slot::touchCounter),
                                 Builtin_Real(rail, game_variable::room_speed) * kStepsBeforeTheHint + 1.0);
                        ScriptValue result;
                        ksl_Script_path_detachghost_text(rail, rail, result, 0, nullptr);
                    }
                });
                game.Check(picture.Lit(RoomBand(any)) > 0, name + ": the hint draws");
                for (const menu_test::Band& square : squares)
                    game.CheckEqual(picture.Lit(square), 0, name + ": pixels of the hint over the wall at " + Where(square));
            }
            game.Check(rails > 0, name + ": its detach rail is there");
            game.Check(!squares.empty(), name + ": its walls are read");
        }
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
