// A designer's way through the editor in the running game: N on the title reaches the editor room,
// a wall is painted and saved, the room starts again with the wall, and the level reader builds the
// saved level's wall.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/counted_array.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_test_kit.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;

// Virtual key codes for keyboard_key_press. The level file is read straight after kF4 is pressed,
// so that key press has to write the file.
constexpr int32_t kF1 = 112, kF4 = 115;

// Reads the list through the game's own ds_list calls; `any` just lends them an instance to run
// on. The size is taken once, before the loop. Callers compare the whole vector with ==, so an
// extra or missing entry fails as well as a wrong one.
std::vector<double> ListOf(CInstance* any, double list)
{
    std::vector<double> values;
    const int size = int(CallNamed(any, "ds_list_size", list).Real());
    for (int n = 0; n < size; ++n) values.push_back(CallNamed(any, "ds_list_find_value", list, n).Real());
    return values;
}

TEST(EditorEndToEnd, AWallPaintedAndSavedInTheEditorIsReadBackByTheEditorAndTheLevelReader)
{
    // A return inside this lambda ends the scenario early. That is done where a later step would
    // use a null instance or run in the wrong room.
    ExpectInGameChild([](GameChild& game) {
        // The folder comes before EnterIntro because its constructor empties the directory and
        // points the save root at it. The game then starts without a level left by an earlier run.
        SaveFolder folder("editor_end_to_end");
        CInstance* globals = game_test::EnterIntro(game);
        if (!globals) return;
        if (!EditorFromTheTitle(game, globals)) return;
        if (game.CountOf(obj::obj_player) == 0) CallNamed(globals, "instance_create", 640, 360, obj::obj_player);

        // Press returns with the key up again and two frames gone, so the editor has handled the
        // key before the pointer moves.
        Press(game, kF1);
        // The cells are 32 units wide and high. 100 / 32 = 3.125 and 170 / 32 = 5.3125, so the
        // point lies inside column 3, row 5, whose corner is 3 * 32 = 96 and 5 * 32 = 160.
        PointAt(game, 100, 170);
        ButtonDown(1);
        game.RunFrames(1);
        // The button stays down over a whole frame before it goes up, so a step of the game sees
        // it held.
        ButtonUp(1);
        game.RunFrames(1);
        Press(game, kF4);
        // IniSections strips the quotes, so the expected values below are written bare. Whole maps
        // are compared: a second wall in a section would fail the check too.
        const IniMap saved = IniSections(folder.ReadLevel());
        const std::map<std::string, std::string> column{{"0", "3.000000"}}, row{{"0", "5.000000"}}, x{{"0", "96.000000"}},
            y{{"0", "160.000000"}}, count{{"max wall 0,0", "1.000000"}};
        game.Check(saved.count("width wall 0,0 active") && saved.at("width wall 0,0 active") == column, "saved column 3");
        game.Check(saved.count("height wall 0,0 active") && saved.at("height wall 0,0 active") == row, "saved row 5");
        game.Check(saved.count("x wall 0,0") && saved.at("x wall 0,0") == x, "saved x 96");
        game.Check(saved.count("y wall 0,0") && saved.at("y wall 0,0") == y, "saved y 160");
        game.Check(saved.count("max wall") && saved.at("max wall") == count, "saved count");

        // The room starts again: the new wall editor has the wall and draws it.
        CInstance* before = game.Find(obj::obj_rectangle_editor);
        CallNamed(globals, "room_restart");
        // room_restart only asks for the restart; the room changes while a frame runs.
        game.RunFrames(1);
        CInstance* editor = game.Find(obj::obj_rectangle_editor);
        // `before` serves as an address to compare with and is not read, since its instance
        // belongs to the room that was left.
        game.Check(editor && editor != before, "a new wall editor");
        if (!editor) return;
        game.CheckEqual(CellOf(GroupOf(editor, 0, 0), slot::rect_active, 3, 5), 1.0, "the wall read back");
        menu_test::Picture picture(editor, 1280, 720);
        picture.Draw([&] { ksl_Object_obj_rectangle_editor_Draw_0(editor, editor); });
        // The four numbers are the cell's left, top, right and bottom: 96 + 32 = 128 and 160 + 32
        // = 192.
        game.Check(picture.Lit({96, 160, 128, 192}) > 0, "the wall is drawn at (96, 160)");

        // The level played from the editor: the reader builds the wall in its layer's wall controller.
        game.Check(game.EnterRoom(game_room::room_level_editor_build), "room_level_editor_build");
        CInstance* controller = game.Find(obj::obj_level_controller);
        // The room may hold no controller of its own; then one is created outside the visible
        // area.
        if (!controller) controller = Instance_FindById(int32_t(CallNamed(globals, "instance_create", -500, -500, obj::obj_level_controller).Real()));
        if (!controller) return game.Check(false, "a level controller");
        // The reader gets the level's text itself in temp_ini, not a file name.
        Cell_Set(Self_Cell(controller, slot::temp_ini), folder.ReadLevel().c_str());
        Cell_Set(Self_Cell(controller, slot::max_layers), 16.0);
        for (int k = 0; k < 16; ++k) {
            // Every layer starts with 0 in current_wall, so an instance id found in element 0
            // afterwards was put there by the reader.
            Cell_SetElement(Self_Cell(controller, slot::current_wall), ArrayIndex_Pack(0, k), 0.0);
            Cell_SetElement(Self_Cell(controller, slot::wall_check), ArrayIndex_Pack(0, k), 0.0);
        }
        const HeldValue wallList = CallNamed(globals, "ds_list_create");
        ScriptValue list = ScriptValue::MakeReal(wallList.Real());
        ScriptValue result = ScriptValue::MakeUndefined();
        // The script takes pointers to its arguments, so `list` has to outlive the call.
        // `wallList` keeps the created value for the rest of the scenario.
        ScriptValue* arguments[] = {&list};
        ksl_Script_level_controller_read_level(controller, controller, result, 1, arguments);
        // A plain ScriptValue is released by hand, unlike the HeldValue above.
        result.Release();
        const double wallController = Cell_ElementReal(Self_Cell(controller, slot::current_wall), ArrayIndex_Pack(0, 0));
        CInstance* walls = Instance_FindById(int32_t(wallController));
        game.Check(walls && walls->objectIndex == obj::obj_wall_controller, "layer 0's wall controller");
        if (!walls) return;
        // The slot holds a list's id, not a coordinate, so the list behind it is read. One painted
        // wall means exactly one entry.
        game.Check(ListOf(globals, Self_Real(walls, slot::xx)) == std::vector<double>{96.0}, "xx holds 96");
        game.Check(ListOf(globals, Self_Real(walls, slot::qm)) == std::vector<double>{160.0}, "qm holds 160");
    });
}

}  // namespace
