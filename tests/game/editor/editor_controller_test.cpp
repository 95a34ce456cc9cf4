// The editor controller in the editor room of the running game: which editors its keys switch on,
// the current layer, group and subgroup it keeps, the view sizes, the room size, centring, the
// game state, and its status block.
#include <gtest/gtest.h>

#include <array>
#include <string>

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
namespace var = game_variable;
namespace obj = game_object;

constexpr int32_t kF1 = 112, kF2 = 113, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119, kF9 = 120, kF10 = 121;
constexpr int32_t kUp = 38, kDown = 40, kLeft = 37, kRight = 39, kSpace = 32;

std::string ActiveFlags(CInstance* controller)
{
    std::string flags;
    for (int n = 0; n < 4; ++n) flags += Target_Real(Element(controller, slot::editor, n), slot::active) > 0.5 ? '1' : '0';
    return flags;
}

void ItsKeysSwitchTheEditorsAndKeepLayerGroupAndSubgroupInRange(GameChild& game)
{
    SaveFolder folder("editor_controller_keys");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance* controller = editors.controller;
    if (!controller) return;

    // The four editors in order, the colour editor hidden, none active.
    const int32_t expected[] = {obj::obj_rectangle_editor, obj::obj_triangle_editor, obj::obj_triangle_editor_90rotate,
                                obj::obj_path_editor};
    for (int n = 0; n < 4; ++n) {
        CInstance* editor = Instance_FindById(int32_t(Element(controller, slot::editor, n)));
        game.Check(editor && editor->objectIndex == expected[n], "editor " + std::to_string(n) + " is of its object");
    }
    CInstance* colours = Instance_FindById(int32_t(Var(controller, slot::color_control)));
    game.Check(colours && colours->objectIndex == obj::obj_color_editor, "the colour editor is made");
    game.CheckEqual(Target_GetBuiltin(Var(controller, slot::color_control), var::visible).Real(), 0.0, "colour editor visible");
    game.CheckEqual(ActiveFlags(controller), std::string("0000"), "after the create event");
    game.CheckEqual(Var(controller, slot::editor_max), 4.0, "editor_max");

    const struct {
        std::initializer_list<int32_t> keys;
        const char* flags;
    } switching[] = {{{kF1}, "1000"},        {{kF1}, "0000"},        {{kF2}, "0100"}, {{kF2}, "0010"},
                     {{kF2}, "0001"},        {{kF2}, "1000"},        {{kF1, kF2}, "0100"},
                     {{kF1}, "0000"},        {{kF1, kF2}, "0010"},   {{kF2}, "0001"}, {{kF2}, "1000"}};
    int row = 0;
    for (const auto& step : switching) {
        Press(game, step.keys);
        game.CheckEqual(ActiveFlags(controller), std::string(step.flags), "switching row " + std::to_string(row++));
    }
    // The rectangle editor overwrites the subgroup while it is active: switch it off.
    Press(game, kF1);
    game.CheckEqual(ActiveFlags(controller), std::string("0000"), "all off");

    const struct {
        int32_t key;
        int32_t global;
        double from;
        double to;
    } counters[] = {{kF5, global::editor_currentlayer, 0, 15},    {kF6, global::editor_currentlayer, 15, 0},
                    {kF6, global::editor_currentlayer, 7, 8},     {kF5, global::editor_currentlayer, 8, 7},
                    {kF7, global::editor_currentgroup, 0, 15},    {kF8, global::editor_currentgroup, 15, 0},
                    {kF8, global::editor_currentgroup, 3, 4},     {kF9, global::editor_current_subgroup, 0, 0},
                    {kF9, global::editor_current_subgroup, 5, 4}, {kF10, global::editor_current_subgroup, 15, 15},
                    {kF10, global::editor_current_subgroup, 14, 15}};
    for (const auto& counter : counters) {
        SetGlobal(counter.global, counter.from);
        Press(game, counter.key);
        game.CheckEqual(Global(counter.global), counter.to, "key " + std::to_string(counter.key) + " from " + std::to_string(counter.from));
    }
    // Every layer is reached in both directions.
    SetGlobal(global::editor_currentlayer, 0);
    std::array<int, 16> seen{};
    for (int n = 0; n < 16; ++n) {
        Press(game, kF6);
        ++seen[int(Global(global::editor_currentlayer))];
    }
    for (int n = 0; n < 16; ++n) {
        Press(game, kF5);
        ++seen[int(Global(global::editor_currentlayer))];
    }
    for (int layer = 0; layer < 16; ++layer) game.CheckEqual(seen[layer], 2, "layer " + std::to_string(layer) + " reached");
    SetGlobal(global::editor_currentlayer, 0);
    SetGlobal(global::editor_currentgroup, 0);
}

void ItsKeysSizeTheViewAndTheRoomAndItKeepsTheGameActive(GameChild& game)
{
    SaveFolder folder("editor_controller_view");
    if (!EnterEditor(game)) return;
    CInstance* controller = FindEditors(game).controller;
    CInstance* player = game.Find(obj::obj_player);
    if (!controller || !player) return game.Check(false, "the controller and the player exist");
    auto view = [&](const GameLinkName& variable) { return Builtin_Real(controller, variable, ArrayIndex_Pack(0, 0)); };

    // From its second frame the controller draws above everything of greater depth.
    game.RunFrames(1);
    game.CheckEqual(Builtin_Real(controller, var::depth), -1000.0, "depth after the first frame");

    Press(game, 'Z');
    game.CheckEqual(view(var::view_wview), 1920.0, "first Z: width");
    game.CheckEqual(view(var::view_hview), 1080.0, "first Z: height");
    Press(game, kRight);   // the third size is the width the room had when the controller was made
    game.CheckEqual(Builtin_Real(controller, var::room_width), 1312.0, "room width after right");
    game.CheckEqual(Global(global::editor_room_width), 1312.0, "editor_room_width after right");
    Press(game, 'Z');
    game.CheckEqual(view(var::view_wview), 1280.0, "second Z: width");
    game.CheckEqual(view(var::view_hview), 720.0, "second Z: height");
    Press(game, 'Z');
    game.CheckEqual(view(var::view_wview), 1280.0, "third Z: width");
    game.CheckEqual(view(var::view_hview), 720.0, "third Z: height");

    Press(game, kDown);
    game.CheckEqual(Builtin_Real(controller, var::room_height), 752.0, "room height after down");
    game.CheckEqual(Global(global::editor_room_height), 752.0, "editor_room_height after down");
    Press(game, kSpace);
    game.CheckEqual(Builtin_Real(player, var::x), 656.0, "player centred: x");
    game.CheckEqual(Builtin_Real(player, var::y), 376.0, "player centred: y");
    game.CheckEqual(view(var::view_xview), 16.0, "view centred: x");
    game.CheckEqual(view(var::view_yview), 16.0, "view centred: y");
    Press(game, kLeft);
    game.CheckEqual(Builtin_Real(controller, var::room_width), 1280.0, "room width after left");

    // The game is kept active, and press-A prompts are removed.
    Cell_Set(Global_Cell(global::gameState), "dead");
    CallNamed(controller, "instance_create", 0, 0, obj::obj_pressA);
    CallNamed(controller, "instance_create", 10, 10, obj::obj_pressA);
    game.RunFrames(1);
    game.Check(Cell_TextIs(Global_Cell(global::gameState), "active"), "gameState is active");
    game.CheckEqual(game.CountOf(obj::obj_pressA), 0, "press-A prompts left");

    // No bound on the room size: 23 presses of up from 752 - 32 leave a room the runner survives.
    Press(game, kUp);
    for (int n = 0; n < 23; ++n) Press(game, kUp);
    game.CheckEqual(Builtin_Real(controller, var::room_height), -16.0, "room height after 23 more ups");
    game.CheckEqual(Global(global::editor_room_height), -16.0, "editor_room_height");
    game.RunFrames(3);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_level_editor), "still in the editor room");

    // C toggles the centre frame, whichever editor is active.
    game.CheckEqual(Var(controller, slot::center_screen), 1.0, "centre frame at first");
    Press(game, 'C');
    game.CheckEqual(Var(controller, slot::center_screen), 0.0, "centre frame after C");
}

void TheStatusBlockStandsInTheLowerRightOfTheView(GameChild& game)
{
    SaveFolder folder("editor_controller_draw");
    if (!EnterEditor(game)) return;
    CInstance* controller = FindEditors(game).controller;
    if (!controller) return;
    // The controller sets no text alignment: the test sets left and top.
    auto drawStatus = [&](menu_test::Picture& picture) {
        picture.Draw([&] {
            CallNamed(controller, "draw_set_halign", 0);
            CallNamed(controller, "draw_set_valign", 0);
            ksl_Object_obj_editor_controller_Draw_0(controller, controller);
        });
    };
    SetVar(controller, slot::center_screen, 0.0);
    menu_test::Picture picture(controller, 1600, 900);
    drawStatus(picture);
    // Three lines of text at 600, 630 and 660 below the view's top, from 1000 right of its left.
    for (int line = 0; line < 3; ++line) {
        const int top = 600 + 30 * line;
        game.Check(picture.Lit({1000, top, 1200, top + 20}) > 0, "status line " + std::to_string(line) + " is drawn");
        game.CheckEqual(picture.Lit({1000, top + 22, 1200, top + 28}), 0, "nothing between the lines " + std::to_string(line));
    }
    game.CheckEqual(picture.Lit({0, 0, 990, 900}), 0, "nothing left of the block");
    game.CheckEqual(picture.Lit({1000, 690, 1300, 720}), 0, "no typed text yet");
    // The white text is drawn at alpha 0.25.
    double brightest = 0;
    for (int y = 600; y < 620; ++y)
        for (int x = 1000; x < 1100; ++x) brightest = std::max(brightest, double(int64_t(picture.Pixel(x, y)) & 0xFF));
    game.CheckNear(brightest, 64.0, 2.0, "the text's brightness at alpha 0.25");

    // The centre frame: the outline of a view-sized rectangle around the room's middle.
    SetVar(controller, slot::center_screen, 1.0);
    menu_test::Picture framed(controller, 1600, 900);
    drawStatus(framed);
    game.Check(framed.Pixel(0, 300) != 0 || framed.Pixel(1, 300) != 0, "the frame's left edge");
    game.CheckEqual(framed.Pixel(640, 300), 0.0, "the frame is not filled");
}

// One game started for all of them: each part enters the editor room afresh.
TEST(EditorController, TheControllerInTheEditorRoom)
{
    ExpectInGameChild([](GameChild& game) {
        ItsKeysSwitchTheEditorsAndKeepLayerGroupAndSubgroupInRange(game);
        ItsKeysSizeTheViewAndTheRoomAndItKeepsTheGameActive(game);
        TheStatusBlockStandsInTheLowerRightOfTheView(game);
    }, {.drawsFrames = true});   // the controller sets its depth in its draw event
}

}  // namespace
