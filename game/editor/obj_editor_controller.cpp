// obj_editor_controller: the level editor's top object. Its create event makes the four editors
// and the hidden colour editor at its own position and leaves every editor inactive; its step
// reads the editor keys in a fixed order (every key pressed in a step takes effect, one after
// another), keeps the current layer, group and subgroup in the editor globals, sizes the room and
// the view, and keeps the game "active"; its draw event shows the status block in the lower right
// of view 0.
#include "game/editor/editor_holders.h"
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
namespace obj = game_object;
using namespace editor_holders;

// The order here fixes each editor's number and so the order in which F2 walks them. Create's loop
// bound and editor_max are both 4 and must match this length.
constexpr int32_t kEditorObjects[] = {obj::obj_rectangle_editor, obj::obj_triangle_editor,
                                      obj::obj_triangle_editor_90rotate, obj::obj_path_editor};
constexpr double kResizeStep = 32.0;

double EditorAt(GameCode& code, double index) { return Cell_ElementReal(code.Var(slot::editor), Element(index)); }

// The flag is a variable of the editor instance itself. The path editor's step and draw test it,
// so a write here takes effect the next time they run.
void SetEditorActive(GameCode& code, double index, double active)
{
    Target_SetReal(EditorAt(code, index), slot::active, active);
}

// A counter one down (below 0 it wraps to count - 1) or one up (at count it wraps to 0).
double WrapDown(double value, double count) { return Real_Less(value - 1.0, 0.0) ? count - 1.0 : value - 1.0; }
// With a count of 4, 2 goes to 3 and 3 to 0. A value already past the count also returns to 0, so
// a lowered maximum brings the counter back into range.
double WrapUp(double value, double count) { return Real_Less(value + 1.0, count) ? value + 1.0 : 0.0; }

void StepGlobal(int32_t global, double value) { Cell_Set(Global_Cell(global), value); }

}  // namespace

void ksl_Object_obj_editor_controller_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_editor_controller_Create_0");
    code.Line(1);
    for (int32_t index = 0; index < 4; ++index) {
        const HeldValue editor =
            code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), kEditorObjects[index]);
        Cell_SetElement(code.Var(slot::editor), Element(index), editor.value);
    }
    code.Line(2);
    code.Set(slot::editor_max, 4.0);
    // Editor 0 is chosen but switched off by the loop at the end, so a first F1 turns on editor 0,
    // while a first F2 moves to editor 1 and turns that on.
    code.Set(slot::editor_num, 0.0);
    code.Line(3);
    code.Set(slot::color_control,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_color_editor).value);
    // Inside the block the script acts as the colour editor, so visible is that instance's. An
    // invisible instance is not drawn but still runs its step, so its sliders and its F4 go on
    // working.
    for (WithBlock with(int32_t(code.Real(slot::color_control)), code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(var::visible, 0.0);
    code.Line(4);
    code.Set(slot::center_screen, 1.0);
    Cell_SetElement(code.Var(slot::screen_view), Element(0), 1280.0);
    Cell_SetElement(code.Var(slot::screen_view), Element(1), 1920.0);
    // The third width is the room's at this moment; resizing the room later with the arrow keys
    // leaves it as it is.
    Cell_SetElement(code.Var(slot::screen_view), Element(2), code.BuiltinReal(var::room_width));
    code.Set(slot::screen_num, 0.0);
    code.Line(5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::editor_max)); code.Set(slot::i, code.Real(slot::i) + 1.0))
        SetEditorActive(code, code.Real(slot::i), 0.0);
}

void ksl_Object_obj_editor_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_editor_controller_Step_0");
    code.Line(1);
    if (Pressed(code, key::f1)) {
        const double current = EditorAt(code, code.Real(slot::editor_num));
        Target_SetReal(current, slot::active, EditorActive(current) ? 0.0 : 1.0);
    }
    code.Line(2);
    // F1 above flips the current editor alone, while F2 ends with just the newly chosen one
    // active, even if all were off before. When both are pressed in one step, F2 has the last
    // word.
    if (Pressed(code, key::f2)) {
        code.Set(slot::editor_num, WrapUp(code.Real(slot::editor_num), code.Real(slot::editor_max)));
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::editor_max)); code.Set(slot::i, code.Real(slot::i) + 1.0))
            SetEditorActive(code, code.Real(slot::i), Real_Equal(code.Real(slot::i), code.Real(slot::editor_num)) ? 1.0 : 0.0);
    }
    code.Line(3);
    if (Pressed(code, key::f5))
        StepGlobal(global::editor_currentlayer, WrapDown(Global_Real(global::editor_currentlayer), Global_Real(global::editor_maxlayers)));
    code.Line(4);
    if (Pressed(code, key::f6))
        StepGlobal(global::editor_currentlayer, WrapUp(Global_Real(global::editor_currentlayer), Global_Real(global::editor_maxlayers)));
    code.Line(5);
    if (Pressed(code, key::f7))
        StepGlobal(global::editor_currentgroup, WrapDown(Global_Real(global::editor_currentgroup), Global_Real(global::editor_maxgroups)));
    code.Line(6);
    if (Pressed(code, key::f8))
        StepGlobal(global::editor_currentgroup, WrapUp(Global_Real(global::editor_currentgroup), Global_Real(global::editor_maxgroups)));
    code.Line(7);
    // Unlike layers and groups, the subgroup stops at its ends instead of wrapping. While the path
    // editor is active, its step overwrites this global with the current group's master.
    if (Pressed(code, key::f9)) {
        StepGlobal(global::editor_current_subgroup, Global_Real(global::editor_current_subgroup) - 1.0);
        if (Real_Less(Global_Real(global::editor_current_subgroup), 0.0)) StepGlobal(global::editor_current_subgroup, 0.0);
    }
    code.Line(8);
    if (Pressed(code, key::f10)) {
        StepGlobal(global::editor_current_subgroup, Global_Real(global::editor_current_subgroup) + 1.0);
        const double count = Global_Real(global::editor_max_subgroups);
        if (!Real_Less(Global_Real(global::editor_current_subgroup), count)) StepGlobal(global::editor_current_subgroup, count - 1.0);
    }
    code.Line(9);
    if (Pressed(code, 'Z')) {
        // Create leaves the view's size alone and starts at position 0, so the first Z gives 1920
        // by 1080, the second the stored room width, and the third 1280 by 720.
        code.Set(slot::screen_num, Real_Less(code.Real(slot::screen_num), 2.0) ? code.Real(slot::screen_num) + 1.0 : 0.0);
        const double width = Cell_ElementReal(code.Var(slot::screen_view), Element(code.Real(slot::screen_num)));
        code.SetBuiltin(var::view_wview, width, Element(0));
        code.SetBuiltin(var::view_hview, width * 9.0 / 16.0, Element(0));
    }
    code.Line(10);
    if (Pressed(code, 'C')) code.Set(slot::center_screen, code.True(slot::center_screen) ? 0.0 : 1.0);
    code.Line(11);
    if (Pressed(code, key::up)) {
        code.SetBuiltin(var::room_height, code.BuiltinReal(var::room_height) - kResizeStep);
        // The global takes the value read back from the room, so it follows what the room now has.
        // The path editor's cell tables keep the size they had when it was created, so space added
        // beyond them takes no points.
        StepGlobal(global::editor_room_height, code.BuiltinReal(var::room_height));
    }
    code.Line(12);
    if (Pressed(code, key::down)) {
        code.SetBuiltin(var::room_height, code.BuiltinReal(var::room_height) + kResizeStep);
        StepGlobal(global::editor_room_height, code.BuiltinReal(var::room_height));
    }
    code.Line(13);
    if (Pressed(code, key::left)) {
        code.SetBuiltin(var::room_width, code.BuiltinReal(var::room_width) - kResizeStep);
        StepGlobal(global::editor_room_width, code.BuiltinReal(var::room_width));
    }
    code.Line(14);
    if (Pressed(code, key::right)) {
        code.SetBuiltin(var::room_width, code.BuiltinReal(var::room_width) + kResizeStep);
        StepGlobal(global::editor_room_width, code.BuiltinReal(var::room_width));
    }
    code.Line(15);
    if (Pressed(code, key::space)) {
        // Given an object rather than an instance, the block visits each player there is, and x
        // and y inside it are the player's, not the controller's.
        for (WithBlock with(obj::obj_player, code.self, code.other); with.Active(); with.Next()) {
            code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
            code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
        }
        // Half the room less half the view puts the two centres together: a 1920 room and a 1280
        // view give 960 - 640 = 320. Z is handled earlier, so a size changed in the same step is
        // already used.
        code.SetBuiltin(var::view_xview, code.BuiltinReal(var::room_width) / 2.0 - code.BuiltinReal(var::view_wview, Element(0)) / 2.0,
                        Element(0));
        code.SetBuiltin(var::view_yview, code.BuiltinReal(var::room_height) / 2.0 - code.BuiltinReal(var::view_hview, Element(0)) / 2.0,
                        Element(0));
    }
    code.Line(16);
    Cell_Set(Global_Cell(global::gameState), "active");
    code.Line(17);
    if (code.Call(fn::instance_exists, obj::obj_pressA).True()) {
        // instance_destroy removes the instance the block has made current; called outside the
        // block it would remove the controller.
        for (WithBlock with(obj::obj_pressA, code.self, code.other); with.Active(); with.Next()) code.Call(fn::instance_destroy);
    }
}

void ksl_Object_obj_editor_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_editor_controller_Draw_0");
    code.Line(1);
    // Lower depths are drawn later, so -1000 puts the block over anything with a greater depth.
    code.SetBuiltin(var::depth, -1000.0);
    code.Line(2);
    code.Call(fn::draw_set_alpha, 0.25);
    code.Call(fn::draw_set_font, game_font::font_arial16);
    code.Call(fn::draw_set_colour, c_white);
    // The offsets are fixed and do not follow the view's size: in a 1280 by 720 view the last
    // line, at 690, starts 30 above the bottom edge.
    const double left = code.BuiltinReal(var::view_xview, Element(0)) + 1000.0;
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    code.Line(3);
    code.Call(fn::draw_text, left, top + 600.0, ("LAYER: " + Game_NumberText(Global_Real(global::editor_currentlayer))).c_str());
    code.Line(4);
    code.Call(fn::draw_text, left, top + 630.0, ("GROUP: " + Game_NumberText(Global_Real(global::editor_currentgroup))).c_str());
    code.Line(5);
    code.Call(fn::draw_text, left, top + 660.0,
              ("SUBGROUP: " + Game_NumberText(Global_Real(global::editor_current_subgroup))).c_str());
    code.Line(6);
    // The outline has the view's size around the room's centre, which is the area that space moves
    // the view to. The alpha of 0.1 set for it also holds for the keyboard text drawn last.
    if (code.True(slot::center_screen)) {
        code.Call(fn::draw_set_alpha, 0.1);
        const double middleX = code.BuiltinReal(var::room_width) / 2.0;
        const double middleY = code.BuiltinReal(var::room_height) / 2.0;
        const double halfWidth = code.BuiltinReal(var::view_wview, Element(0)) / 2.0;
        const double halfHeight = code.BuiltinReal(var::view_hview, Element(0)) / 2.0;
        code.Call(fn::draw_rectangle, middleX - halfWidth, middleY - halfHeight, middleX + halfWidth, middleY + halfHeight, 1);
    }
    code.Line(7);
    code.Call(fn::draw_text, left, top + 690.0, code.Builtin(var::keyboard_string));
}
