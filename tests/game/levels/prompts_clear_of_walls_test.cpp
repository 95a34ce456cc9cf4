// The tutorials' prompts (a line of text, the keys to press) are drawn clear of every wall the
// shipped level brings in any of its layers: a wall under a prompt would be hidden by it, or the
// prompt by the wall. Each prompt's own draw event runs, fully faded in, into a surface the size of
// the room, and no pixel of it may fall inside a wall's square. So is the use-the-ghost hint that a
// detach rail's head carries below it, wherever along its rail the head stands. The level titles
// ("Chapter 1, level 2") that a chapter's level shows as it starts are drawn clear of the walls of
// its first layer the same way, each level entered as its chapter's select enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/error_report.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/chapters.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/game_child.h"
#include "game/levels/autoplayer_kit.h"
#include "game/levels/level_autoplayer.h"
#include "game/levels/walk_road.h"
#include "game/levels/wall_areas.h"
#include "game/menus/menu_test_kit.h"

namespace {

using game_test::GameChild;
namespace obj = game_object;
namespace room = game_room;
namespace slot = instance_slot;
namespace global = global_slot;

// The frames a level may take to start (gameState "active").
constexpr int kFramesToStart = 240;
// The frames a following view takes to come to its place about the body.
constexpr int kFramesForTheViewToSettle = 60;
constexpr double kWhite = 16777215.0;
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

// The room area a wall the controller draws covers, as a band of the picture.
std::optional<menu_test::Band> WallArea(int type, double x, double y)
{
    if (!wall_areas::DrawnByTheController(type)) return std::nullopt;
    const wall_areas::Area area = wall_areas::AreaOf(type, x, y);
    return menu_test::Band{int(std::floor(area.left)), int(std::floor(area.top)), int(std::ceil(area.right)),
                           int(std::ceil(area.bottom))};
}

// The chapter and level each chapter level's room is played as: the rooms each chapter's select
// enters, by its level (the hard game's select: chapter 4, and 5 with new game plus).
std::map<int32_t, std::pair<int, int>> ChapterLevels(GameChild& game, CInstance* any)
{
    struct Select {
        const char* object;
        int32_t rooms;
        int chapter;
    };
    const Select selects[] = {{"obj_softgame_chapter1_select", slot::level, 1},
                              {"obj_softgame_chapter2_select", slot::level, 2},
                              {"obj_softgame_chapter3_select", slot::level, 3},
                              {"obj_hardgame_select", slot::level, 4},
                              {"obj_hardgame_select", slot::level_ngp, 5}};
    std::map<int32_t, std::pair<int, int>> levels;
    for (const Select& select : selects) {
        const double object = autoplayer_kit::Call(any, "asset_get_index", select.object).Real();
        CInstance* made = Instance_FindById(int32_t(game_test::CallNamed(any, "instance_create", 0, 0, object).Real()));
        if (!made) {
            game.Check(false, std::string(select.object) + " is made");
            continue;
        }
        for (int level = 0; level < chapters::kChapters[select.chapter - 1].levels; ++level)
            levels[int32_t(Cell_ElementReal(Self_Cell(made, select.rooms), Element(level)))] = {select.chapter, level};
        game_test::CallNamed(made, "instance_destroy");
    }
    return levels;
}

// The rooms that hold a chapter's title, which draw no level title over it.
const int32_t kRoomsWithoutALevelTitle[] = {room::room_art, room::room_art2, room::room_art3};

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

TEST(LevelTitles, EachIsDrawnClearOfTheWallsOfItsLevelsFirstLayer)
{
    game_test::ExpectInGameChild([](GameChild& game) {
        std::map<int32_t, std::string> levels;
        CInstance* any = walk_road::FreshGameWithShippedLevels(game, levels);
        if (!any) return;
        const std::map<int32_t, std::pair<int, int>> chapterLevels = ChapterLevels(game, any);
        int titled = 0;
        for (const auto& [which, place] : chapterLevels) {
            if (!levels.count(which) ||
                std::find(std::begin(kRoomsWithoutALevelTitle), std::end(kRoomsWithoutALevelTitle), which) !=
                    std::end(kRoomsWithoutALevelTitle))
                continue;
            const std::string name = walk_road::RoomName(any, which) + " (chapter " + std::to_string(place.first) + ", level " +
                                     std::to_string(place.second) + ")";
            Cell_Set(Global_Cell(global::current_chapter), double(place.first));
            Cell_Set(Global_Cell(global::current_level), double(place.second));
            if (!game.EnterRoom(which) || !level_play::WaitForActive(game, kFramesToStart)) {
                game.Check(false, name + " comes into play");
                continue;
            }
            CInstance* globals = game.Find(obj::obj_globalvars);
            CInstance* layer = level_play::RunningLayer(game);
            if (!globals || !layer) {
                game.Check(false, name + ": its set-up object and its first layer are there");
                continue;
            }
            // The title as it stands fully faded in, where the view stands as the level starts and
            // where it has come to about the body a second later (the title shows for four).
            int walls = 0;
            bool drawn = true;
            std::set<int> overlapped;
            for (const int frames : {0, kFramesForTheViewToSettle}) {
                game.RunFrames(frames);
                Cell_Set(Self_Cell(globals, slot::draw_level_title), 1.0);
                Cell_Set(Self_Cell(globals, slot::alpha_title), 1.0);
                const int width = int(Builtin_Real(any, game_variable::room_width));
                const int height = int(Builtin_Real(any, game_variable::room_height));
                menu_test::Picture picture(any, width, height);
                // Drawn in white: the picture's black ground would hide a title drawn in black.
                ScriptValue& colour = Global_Cell(global::first_colour + palette::player1Color);
                const double drawnIn = Cell_Real(colour);
                Cell_Set(colour, kWhite);
                picture.Draw([&] { ksl_Object_obj_globalvars_Draw_0(globals, globals); });
                Cell_Set(colour, drawnIn);
                const menu_test::Band title = picture.Read({0, 0, width, height}).LitBounds();
                drawn = drawn && title.top >= 0;
                const std::string where = " (the title drawn over " + std::to_string(title.left) + "," + std::to_string(title.top) +
                                          " to " + std::to_string(title.right) + "," + std::to_string(title.bottom) + ", " +
                                          std::to_string(frames) + " frames after the start)";
                const int count = int(autoplayer_kit::Call(layer, "ds_list_size", Self_Real(layer, slot::xx)).Real());
                for (int i = 0; i < count; ++i) {
                    const double type = ListValue(layer, slot::wall_type, i);
                    const double x = ListValue(layer, slot::xx, i), y = ListValue(layer, slot::qm, i);
                    const std::optional<menu_test::Band> area = type < kFirstUncountedType ? WallArea(int(type), x, y) : std::nullopt;
                    if (!area) continue;
                    ++walls;
                    const int lit = picture.Lit(*area);
                    if (lit > 0 && overlapped.insert(i).second)
                        game.Check(false, name + ": " + std::to_string(lit) + " pixels of the title over the wall (type " +
                                              std::to_string(int(type)) + ") at " + std::to_string(int(x)) + "," +
                                              std::to_string(int(y)) + where);
                }
            }
            game.Check(drawn, name + ": its title draws");
            game.Check(walls > 0, name + ": its walls are read");
            titled += drawn ? 1 : 0;
        }
        game.Check(titled > 0, "the levels' titles are drawn");
        std::printf("%d level titles drawn and looked at\n", titled);
        game.Check(!Error_Occurred(), "no runtime error: " + Error_LastText());
    });
}

}  // namespace
