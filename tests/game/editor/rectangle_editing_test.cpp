// The wall editor's keys and mouse in the running game: one step at a time, and several keys in
// one step.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr int32_t kF1 = 112, kF3 = 114, kF4 = 115, kF8 = 119, kF9 = 120, kF10 = 121;
constexpr int32_t kHome = 36, kPageUp = 33, kEnd = 35, kPageDown = 34, kDelete = 46, kMultiply = 106;

void ItsKeysEditTheCurrentGroupAndLayerInAFixedOrder(GameChild& game)
{
    SaveFolder folder("rectangle_editing_keys");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance* editor = editors.rectangle;
    if (!editor) return;
    auto group = [&](int g) { return GroupOf(editor, 0, g); };

    // Inactive, the editor takes no key but F4.
    Press(game, 'O');
    game.CheckEqual(Var(editor, slot::current_id), 0.0, "O while inactive");
    Press(game, kF1);
    // The first active step brings the layer's room type (99 without a file) into force.
    game.CheckEqual(Global(global::room_type), 99.0, "room_type follows the layer");

    const struct {
        std::initializer_list<int32_t> keys;
        int32_t variable;   // on group 0, or on the editor when onEditor
        bool onEditor;
        double expected;
        const char* what;
    } rows[] = {
        {{'H'}, slot::subgroup, false, 1, "H makes group 0 a subgroup"},
        {{'H'}, slot::subgroup, false, 0, "H again"},
        {{'H', kF10}, slot::subgroup_master, false, 1, "H and F10 in one step raise the new subgroup's master"},
        {{kF9}, slot::subgroup_master, false, 0, "F9"},
        {{kF9}, slot::subgroup_master, false, 0, "F9 at 0"},
        {{kDelete}, slot::animation_type, false, 1, "Delete"},
        {{kDelete}, slot::animation_type, false, 0, "Delete again"},
        {{'D'}, slot::delay, false, -100, "D"},
        {{'D'}, slot::delay, false, -200, "D below 0"},
        {{'F'}, slot::delay, false, -100, "F"},
        {{'V'}, slot::delay_leadup, false, 100, "V"},
        {{'C'}, slot::delay_leadup, false, 0, "C"},
        {{kHome}, slot::delay_sound, false, 66, "Home at 0"},
        {{kPageUp}, slot::delay_sound, false, 0, "Page Up at 66"},
        {{kEnd}, slot::delay_leadup_sound, false, 66, "End at 0"},
        {{kPageDown}, slot::delay_leadup_sound, false, 0, "Page Down at 66"},
        {{'P'}, slot::current_id, true, 18, "P at 0"},
        {{'O'}, slot::current_id, true, 0, "O at 18"},
        {{'O', 'O'}, slot::current_id, true, 1, "a key held twice in one step counts once"},
        {{kF3}, slot::grid, true, 0, "F3"},
        {{kF3}, slot::grid, true, 1, "F3 again"},
        {{'5'}, slot::current_room_type, true, 0, "5 at 99"},
    };
    for (const auto& row : rows) {
        Press(game, row.keys);
        const double actual = row.onEditor ? Var(editor, row.variable) : Target_Real(group(0), row.variable);
        game.CheckEqual(actual, row.expected, row.what);
    }
    game.CheckEqual(Target_Real(LayerOf(editor, 0), slot::room_type), 0.0, "5 stores into the layer");
    game.CheckEqual(Global(global::room_type), 0.0, "and the global follows in the next step");
    for (int n = 1; n <= 9; ++n) Press(game, '5');
    game.CheckEqual(Var(editor, slot::current_room_type), 9.0, "room type 9 is reached");
    Press(game, '5');
    game.CheckEqual(Var(editor, slot::current_room_type), 0.0, "above 9 it is 0");

    // The master's bounds, and a group that is no subgroup.
    Target_SetReal(group(0), slot::subgroup, 1);
    Target_SetReal(group(0), slot::subgroup_master, 15);
    Press(game, kF10);
    game.CheckEqual(Target_Real(group(0), slot::subgroup_master), 15.0, "F10 at 15");
    game.CheckEqual(Global(global::editor_current_subgroup), 15.0, "the master shows as the current subgroup");
    Target_SetReal(group(0), slot::subgroup, 0);
    Press(game, {kF9, kF9});
    game.CheckEqual(Target_Real(group(0), slot::subgroup_master), 15.0, "F9 on a group that is no subgroup");
    game.CheckEqual(Global(global::editor_current_subgroup), 15.0, "the controller's F9 is overwritten in the same step");

    // The working values belong to the editor: a newly current group gets the working value.
    Press(game, kF8);
    Press(game, 'D');
    game.CheckEqual(Target_Real(group(1), slot::delay), -200.0, "D in group 1 stores the working delay - 100");
    game.CheckEqual(Target_Real(group(0), slot::delay), -100.0, "group 0 keeps its delay");

    // C toggles the controller's centre frame in the same step as it lowers the lead-up.
    const double frame = Var(editors.controller, slot::center_screen);
    Press(game, 'C');
    game.CheckEqual(Var(editors.controller, slot::center_screen), frame > 0.5 ? 0.0 : 1.0, "C toggles the centre frame");
    game.CheckEqual(Target_Real(group(1), slot::delay_leadup), -100.0, "C lowers group 1's lead-up from the working value");

    // The first delay preview stops every voice of the sound held before, then plays the new one.
    auto sound = [](int index) { return Cell_ElementReal(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, index)); };
    game.Check(sound(5) != sound(66), "two different delay sounds");
    SetVar(editor, slot::audio_delay, sound(5));
    CallNamed(editor, "audio_play_sound", sound(5), 0, 1);
    CallNamed(editor, "audio_play_sound", sound(5), 0, 1);
    game.RunFrames(1);
    game.Check(CallNamed(editor, "audio_is_playing", sound(5)).True(), "voices of the held sound play");
    Press(game, kHome);
    game.Check(!CallNamed(editor, "audio_is_playing", sound(5)).True(), "the preview stopped them");
    game.Check(CallNamed(editor, "audio_is_playing", sound(66)).True(), "and plays the chosen sound");
}

void TheMousePaintsAndClearsTheCurrentGroupsCells(GameChild& game)
{
    SaveFolder folder("rectangle_editing_mouse");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance* editor = editors.rectangle;
    if (!editor) return;
    const double group0 = GroupOf(editor, 0, 0);
    Press(game, kF1);
    Press(game, {'O', 'O', 'O'});   // wall type 1
    Press(game, 'O');
    Press(game, 'O');
    game.CheckEqual(Var(editor, slot::current_id), 3.0, "wall type 3");

    PointAt(game, 100, 170);
    ButtonDown(1);
    game.RunFrames(1);
    game.CheckEqual(CellOf(group0, slot::rect_active, 3, 5), 1.0, "left button paints (3, 5)");
    game.CheckEqual(CellOf(group0, slot::type, 3, 5), 3.0, "with the chosen type");
    PointAt(game, 200, 170);   // held while moving: every cell under the pointer
    game.CheckEqual(CellOf(group0, slot::rect_active, 6, 5), 1.0, "a held button paints (6, 5) too");
    ButtonDown(2);
    PointAt(game, 260, 170);
    game.CheckEqual(CellOf(group0, slot::rect_active, 8, 5), 0.0, "both buttons leave the cell empty");
    game.CheckEqual(CellOf(group0, slot::type, 8, 5), 0.0, "with type 0");
    ButtonUp(2);
    // J with the button held: this step still paints; from the next one the enemy editor has the mouse.
    PointAt(game, 300, 100);
    CallNamed(editor, "keyboard_key_press", 'J');
    game.RunFrames(1);
    CallNamed(editor, "keyboard_key_release", 'J');
    game.CheckEqual(CellOf(group0, slot::rect_active, 9, 3), 1.0, "J's step still paints");
    game.Check(Target_Real(Var(editor, slot::enemy_editor), slot::active) > 0.5, "the enemy editor is on");
    PointAt(game, 340, 100);
    game.CheckEqual(CellOf(group0, slot::rect_active, 10, 3), 0.0, "no painting while the enemy editor is on");
    ButtonUp(1);
    game.RunFrames(1);
    // Switching the wall editor off switches the enemy editor off.
    Press(game, kF1);
    game.CheckEqual(Target_Real(Var(editor, slot::enemy_editor), slot::active), 0.0, "the enemy editor is off");
    // Only the current layer's current group is painted.
    Press(game, kF1);
    SetGlobal(global::editor_currentgroup, 4);
    SetGlobal(global::editor_currentlayer, 2);
    PointAt(game, 40, 40);
    ButtonDown(1);
    game.RunFrames(1);
    ButtonUp(1);
    game.RunFrames(1);
    game.CheckEqual(CellOf(GroupOf(editor, 2, 4), slot::rect_active, 1, 1), 1.0, "layer 2, group 4 painted");
    game.CheckEqual(CellOf(group0, slot::rect_active, 1, 1), 0.0, "layer 0, group 0 not painted");
    SetGlobal(global::editor_currentgroup, 0);
    SetGlobal(global::editor_currentlayer, 0);
}

// One game started for all of them: each part enters the editor room afresh.
TEST(RectangleEditorEditing, KeysAndMouse)
{
    ExpectInGameChild([](GameChild& game) {
        ItsKeysEditTheCurrentGroupAndLayerInAFixedOrder(game);
        TheMousePaintsAndClearsTheCurrentGroupsCells(game);
    });
}

}  // namespace
