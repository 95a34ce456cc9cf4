// obj_rectangle_editor's step event. While the editor is active its keys edit the current group's
// settings and the current layer's room type (a key changes the editor's working value and then
// copies it into the group or layer), play the chosen delay and lead-up sounds, choose the wall
// type, and the mouse paints (left) and clears (right) the cells under the pointer; every key test
// runs in every step in a fixed order. While it is inactive the enemy editor is kept off. F4
// saves the level file in every step, active or not.
#include "game/editor/editor_holders.h"
#include "game/editor/rectangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

// The working value one step up or down, stored into the holder's setting.
void StoreWorking(GameCode& code, int32_t working, double value, const Holder& holder, int32_t setting)
{
    code.Set(working, value);
    holder.Set(setting, value);
}

double SoundOf(double index) { return Cell_ElementReal(Global_Cell(global::delay_sound), Element(index)); }

// Stops the voices of the last preview of this kind and plays the chosen sound once.
void Preview(GameCode& code, int32_t voice, int32_t chosen)
{
    code.Call(fn::audio_stop_sound, code.Var(voice));
    code.Set(voice, code.Call(fn::audio_play_sound, SoundOf(code.Real(chosen)), 0, 0).value);
}

// One sound index down (below 0 it wraps to the last) or up (past the last it wraps to 0).
double SoundDown(double index)
{
    return Real_Less(index - 1.0, 0.0) ? Global_Real(global::delay_sound_max) - 1.0 : index - 1.0;
}
double SoundUp(double index)
{
    return Real_Less(index + 1.0, Global_Real(global::delay_sound_max)) ? index + 1.0 : 0.0;
}

// The cell under the pointer of the current group becomes a wall of the chosen type (left
// button), then no wall (right button). A pointer left of or above the room names no cell.
void Paint(GameCode& code)
{
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        if (!Real_Equal(code.Real(slot::k), Global_Real(global::editor_currentlayer))) continue;
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            if (!Real_Equal(code.Real(slot::g), Global_Real(global::editor_currentgroup))) continue;
            const Holder group(GroupOf(code, code.Real(slot::k), code.Real(slot::g)));
            const double side = code.Real(slot::side_length);
            if (Held(code, mb_left)) {
                const double column = code.BuiltinReal(var::mouse_x) / side, row = code.BuiltinReal(var::mouse_y) / side;
                group.SetCell(slot::rect_active, column, row, 1.0);
                group.SetCell(slot::type, column, row, code.Real(slot::current_id));
            }
            if (Held(code, mb_right)) {
                const double column = code.BuiltinReal(var::mouse_x) / side, row = code.BuiltinReal(var::mouse_y) / side;
                group.SetCell(slot::rect_active, column, row, 0.0);
                group.SetCell(slot::type, column, row, 0.0);
            }
        }
    }
}

void ToggleEnemyEditor(GameCode& code)
{
    const double enemyEditor = code.Real(slot::enemy_editor);
    Target_SetReal(enemyEditor, slot::active, EditorActive(enemyEditor) ? 0.0 : 1.0);
}

void EditActive(GameCode& code)
{
    code.Line(2);
    if (Pressed(code, 'H') &&
        (Real_IsTrue(Global_Real(global::editor_currentgroup)) || Real_IsTrue(Global_Real(global::editor_maxgroups) - 1.0))) {
        const Holder group(CurrentGroup(code));
        group.Set(slot::subgroup, Real_IsZero(group.Real(slot::subgroup)) ? 1.0 : 0.0);
    }
    code.Line(3);
    code.Set(slot::current_subgroup_master, Holder(CurrentGroup(code)).Real(slot::subgroup_master));
    Cell_Set(Global_Cell(global::editor_current_subgroup), code.Real(slot::current_subgroup_master));
    code.Line(4);
    if (Pressed(code, key::f9)) {
        const Holder group(CurrentGroup(code));
        if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
            StoreWorking(code, slot::current_subgroup_master, code.Real(slot::current_subgroup_master) - 1.0, group, slot::subgroup_master);
            if (Real_Less(code.Real(slot::current_subgroup_master), 0.0))
                StoreWorking(code, slot::current_subgroup_master, 0.0, group, slot::subgroup_master);
        }
    }
    code.Line(5);
    if (Pressed(code, key::f10)) {
        const Holder group(CurrentGroup(code));
        if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
            StoreWorking(code, slot::current_subgroup_master, code.Real(slot::current_subgroup_master) + 1.0, group, slot::subgroup_master);
            const double count = code.Real(slot::max_subgroup_master);
            if (!Real_Less(code.Real(slot::current_subgroup_master), count))
                StoreWorking(code, slot::current_subgroup_master, count - 1.0, group, slot::subgroup_master);
        }
    }
    code.Line(6);
    if (Pressed(code, key::del)) {
        double type = code.Real(slot::current_animation_type) + 1.0;
        if (!Real_Less(type, code.Real(slot::max_animation_type))) type = 0.0;
        StoreWorking(code, slot::current_animation_type, type, Holder(CurrentGroup(code)), slot::animation_type);
    }
    code.Line(7);
    if (Pressed(code, key::digit5)) {
        double type = code.Real(slot::current_room_type) + 1.0;
        if (Real_Above(type, code.Real(slot::max_room_type))) type = 0.0;
        StoreWorking(code, slot::current_room_type, type, Holder(CurrentLayer(code)), slot::room_type);
    }
    code.Line(8);
    {
        const HeldValue layerType = Target_Get(CurrentLayer(code), slot::room_type);
        if (!Cell_Equal(Global_Cell(global::room_type), layerType.value)) {
            Cell_Set(Global_Cell(global::room_type), layerType.value);
            for (WithBlock with(game_object::obj_globalvars, code.self, code.other); with.Active(); with.Next())
                code.Run(ksl_Script_color_palettes);
        }
    }
    const double increment = code.Real(slot::delay_ms_increment);
    code.Line(9);
    if (Pressed(code, 'D'))
        StoreWorking(code, slot::current_delay, code.Real(slot::current_delay) - increment, Holder(CurrentGroup(code)), slot::delay);
    code.Line(10);
    if (Pressed(code, 'F'))
        StoreWorking(code, slot::current_delay, code.Real(slot::current_delay) + increment, Holder(CurrentGroup(code)), slot::delay);
    code.Line(11);
    if (Pressed(code, 'C'))
        StoreWorking(code, slot::current_leadup, code.Real(slot::current_leadup) - increment, Holder(CurrentGroup(code)), slot::delay_leadup);
    code.Line(12);
    if (Pressed(code, 'V'))
        StoreWorking(code, slot::current_leadup, code.Real(slot::current_leadup) + increment, Holder(CurrentGroup(code)), slot::delay_leadup);
    code.Line(13);
    if (Pressed(code, key::home)) {
        StoreWorking(code, slot::current_delay_sound, SoundDown(code.Real(slot::current_delay_sound)), Holder(CurrentGroup(code)),
                     slot::delay_sound);
        Preview(code, slot::audio_delay, slot::current_delay_sound);
    }
    code.Line(14);
    if (Pressed(code, key::pageup)) {
        StoreWorking(code, slot::current_delay_sound, SoundUp(code.Real(slot::current_delay_sound)), Holder(CurrentGroup(code)),
                     slot::delay_sound);
        Preview(code, slot::audio_delay, slot::current_delay_sound);
    }
    code.Line(15);
    if (Pressed(code, key::end)) {
        StoreWorking(code, slot::current_leadup_sound, SoundDown(code.Real(slot::current_leadup_sound)), Holder(CurrentGroup(code)),
                     slot::delay_leadup_sound);
        Preview(code, slot::audio_leadup, slot::current_leadup_sound);
    }
    code.Line(16);
    if (Pressed(code, key::pagedown)) {
        StoreWorking(code, slot::current_leadup_sound, SoundUp(code.Real(slot::current_leadup_sound)), Holder(CurrentGroup(code)),
                     slot::delay_leadup_sound);
        Preview(code, slot::audio_leadup, slot::current_leadup_sound);
    }
    code.Line(17);
    if (Pressed(code, key::multiply)) Preview(code, slot::audio_delay, slot::current_delay_sound);
    code.Line(18);
    if (Pressed(code, key::subtract)) Preview(code, slot::audio_leadup, slot::current_leadup_sound);
    code.Line(19);
    if (Pressed(code, 'O')) code.Set(slot::current_id, Real_Less(code.Real(slot::current_id) + 1.0, code.Real(slot::max_id)) ? code.Real(slot::current_id) + 1.0 : 0.0);
    code.Line(20);
    if (Pressed(code, 'P')) code.Set(slot::current_id, Real_Less(code.Real(slot::current_id) - 1.0, 0.0) ? code.Real(slot::max_id) - 1.0 : code.Real(slot::current_id) - 1.0);
    code.Line(21);
    if (!EditorActive(code.Real(slot::enemy_editor))) Paint(code);
    code.Line(22);
    if (Pressed(code, key::f3)) code.Set(slot::grid, code.True(slot::grid) ? 0.0 : 1.0);
    code.Line(23);
    if (Pressed(code, 'J')) ToggleEnemyEditor(code);
}

}  // namespace

void ksl_Object_obj_rectangle_editor_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rectangle_editor_Step_0");
    code.Line(1);
    if (code.True(slot::active)) {
        EditActive(code);
    } else {
        code.Line(24);
        const double enemyEditor = code.Real(slot::enemy_editor);
        if (EditorActive(enemyEditor)) Target_SetReal(enemyEditor, slot::active, 0.0);
    }
    code.Line(25);
    if (Pressed(code, key::f4)) RectangleEditor_Save(code);
}
