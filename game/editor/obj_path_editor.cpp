// obj_path_editor: one enemy path per layer and group on a 16-pixel grid. While active: H makes
// the current group a subgroup or a normal group again, F9 and F10 step a subgroup's master group
// (0 to max_subgroup_master - 1), P steps the path type (0-3) and gives it to the current group
// when it has a path, the left button appends the grid corner under the pointer and the right
// button removes the last point. F3 (grid) and F4 (save) work whether or not it is active. It
// draws the grid, the cursor and its texts while active, and the paths of the current layer always.
#include <cmath>
#include <string>

#include "core/instance.h"
#include "game/editor/editor_holders.h"
#include "game/editor/path_editor.h"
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

constexpr int32_t kToggleSubgroup = 'H', kNextPathType = 'P';
constexpr double kPathTypes = 4.0;
constexpr const char* kPathDescriptions[] = {"normal", "heavy", "spitter", "tutorial"};

// Runs act(group holder) for the group editor_currentgroup of the layer editor_currentlayer, found
// by walking every layer and group with the counters k and g.
template <typename Act>
void WithCurrentGroup(GameCode& code, Act act)
{
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        // The return leaves this pass only, so the walk goes on to the next layer. A layer or
        // group global outside the range matches nothing, and then act does not run.
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            if (Real_Equal(g, Global_Real(global::editor_currentgroup))) act(Holder(GroupOf(code, k, g)));
        });
    });
}

bool ButtonPressed(GameCode& code, int32_t button) { return code.Call(fn::mouse_check_button_pressed, button).True(); }

double ListSize(GameCode& code, double list) { return code.Call(fn::ds_list_size, list).Real(); }
double ListValue(GameCode& code, double list, double position) { return code.Call(fn::ds_list_find_value, list, position).Real(); }

void SubgroupKeys(GameCode& code)
{
    code.Line(11);
    // Group 0 can become a subgroup only when there are other groups: with a maximum of 1 both
    // tests are false and H does nothing.
    if (Pressed(code, kToggleSubgroup) &&
        (Real_IsTrue(Global_Real(global::editor_currentgroup)) || Real_IsTrue(Global_Real(global::editor_maxgroups) - 1.0))) {
        const Holder current(CurrentGroup(code));
        current.Set(slot::subgroup, Real_Equal(current.Real(slot::subgroup), 0.0) ? 1.0 : 0.0);
    }
    code.Line(12);
    // Read again in each active step, since the controller's keys may have changed the current
    // layer or group. Writing the global lets the controller's SUBGROUP line show this group's
    // master.
    code.Set(slot::current_subgroup_master, Holder(CurrentGroup(code)).Real(slot::subgroup_master));
    Cell_Set(Global_Cell(global::editor_current_subgroup), code.Real(slot::current_subgroup_master));
    code.Line(13);
    const Holder current(CurrentGroup(code));
    if (!Real_Equal(current.Real(slot::subgroup), 1.0)) return;
    // Both copies must change together: the editor's copy is reloaded from the group at each
    // active step, so a change made to that copy alone would be lost.
    const auto storeMaster = [&](double master) {
        code.Set(slot::current_subgroup_master, master);
        current.Set(slot::subgroup_master, master);
    };
    if (Pressed(code, key::f9)) {
        storeMaster(code.Real(slot::current_subgroup_master) - 1.0);
        if (Real_Less(code.Real(slot::current_subgroup_master), 0.0)) storeMaster(0.0);
    }
    if (Pressed(code, key::f10)) {
        storeMaster(code.Real(slot::current_subgroup_master) + 1.0);
        const double masters = code.Real(slot::max_subgroup_master);
        // The step is stored first and then corrected: with 4 masters, 3 becomes 4 and is set back
        // to 3, just as F9 at 0 stores -1 and then 0.
        if (!Real_Less(code.Real(slot::current_subgroup_master), masters)) storeMaster(masters - 1.0);
    }
}

void PathTypeKey(GameCode& code)
{
    code.Line(14);
    if (!Pressed(code, kNextPathType)) return;
    code.Set(slot::current_path, code.Real(slot::current_path) + 1.0);
    if (!Real_Less(code.Real(slot::current_path), kPathTypes)) code.Set(slot::current_path, 0.0);
    WithCurrentGroup(code, [&](const Holder& group) {
        // A nonzero origin marks a group that has points. An empty group keeps its type, and
        // adding its first point later does not hand it current_path, so P has to be pressed once
        // the path exists.
        if (Real_IsTrue(group.Real(slot::origin))) group.Set(slot::path_type, code.Real(slot::current_path));
    });
}

// A left press appends the corner of the cell under the pointer; a right press removes the last
// point. A pointer whose cell lies outside the grid tables (left of or above the room, or past
// its last part column or row) adds nothing.
void Buttons(GameCode& code)
{
    code.Line(15);
    const double side = code.Real(slot::side_length);
    const double mx = code.BuiltinReal(var::mouse_x) / side, my = code.BuiltinReal(var::mouse_y) / side;
    code.Line(16);
    if (ButtonPressed(code, mb_left)) {
        const double column = std::trunc(mx), row = std::trunc(my);
        // Truncation goes toward zero, so a pointer at -8 gives -0.5 and then column 0. The sign
        // is therefore tested on the untruncated value, or presses just outside the room would
        // land in its first column or row.
        const bool inTables = mx >= 0.0 && my >= 0.0 && Real_Less(column, code.Real(slot::num_of_rect_wide)) &&
                              Real_Less(row, code.Real(slot::num_of_rect_high));
        // The tables xx and qm belong to the editor, so they are read through its own holder and
        // not the group's.
        const Holder editor(code.self->id);
        if (inTables) {
            WithCurrentGroup(code, [&](const Holder& group) {
                // The two lists run in parallel: point i is position i in both. Each add and
                // delete must touch both, or later points would pair the wrong coordinates.
                code.Call(fn::ds_list_add, group.Real(slot::path_point_x), editor.Cell(slot::xx, column, row));
                code.Call(fn::ds_list_add, group.Real(slot::path_point_y), editor.Cell(slot::qm, column, row));
                if (!Real_IsTrue(group.Real(slot::origin))) group.Set(slot::origin, 1.0);
            });
        }
    }
    code.Line(17);
    if (ButtonPressed(code, mb_right)) {
        WithCurrentGroup(code, [&](const Holder& group) {
            const double xs = group.Real(slot::path_point_x), ys = group.Real(slot::path_point_y);
            // The x list's length stands for both lists. Positions count from 0, so with 5 points
            // the last is 4; an empty list returns before anything is deleted at -1.
            const double size = ListSize(code, xs);
            if (!Real_Above(size, 0.0)) return;
            code.Call(fn::ds_list_delete, xs, size - 1.0);
            code.Call(fn::ds_list_delete, ys, size - 1.0);
            if (Real_IsZero(ListSize(code, xs))) group.Set(slot::origin, 0.0);
        });
    }
}

}  // namespace

void ksl_Object_obj_path_editor_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_editor_Create_0");
    code.Line(1);
    code.Set(slot::side_length, 16.0);
    code.Set(slot::grid, 1.0);
    code.Set(slot::active, 0.0);
    // These are copies taken once. WithCurrentGroup compares against the globals instead, so the
    // controller's later layer and group keys take effect without reaching the copies.
    code.Set(slot::currentlayer, Global_Cell(global::editor_currentlayer));
    code.Set(slot::max_layers, Global_Cell(global::editor_maxlayers));
    code.Set(slot::current_group, Global_Cell(global::editor_currentgroup));
    code.Set(slot::max_groups, Global_Cell(global::editor_maxgroups));
    code.Set(slot::current_subgroup_master, Global_Cell(global::editor_current_subgroup));
    code.Set(slot::max_subgroup_master, Global_Cell(global::editor_max_subgroups));
    // The division may leave a fraction: a room 1000 wide gives 62.5, and the bounds test in
    // Buttons then still accepts column 62, the half cell at the edge.
    code.Set(slot::num_of_rect_wide, code.BuiltinReal(var::room_width) / code.Real(slot::side_length));
    code.Set(slot::num_of_rect_high, code.BuiltinReal(var::room_height) / code.Real(slot::side_length));
    code.Set(slot::current_path, 0.0);
    code.Set(slot::max_path, 4.0);
    code.Set(slot::path_type, 3.0);
    for (int32_t type = 0; type < 4; ++type) Cell_SetElement(code.Var(slot::path_description), Element(type), kPathDescriptions[type]);
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_layers)); Advance(code, slot::i)) {
        Cell_SetElement(code.Var(slot::layer), Element(code.Real(slot::i)), code.Call(fn::instance_create, 0, 0, obj::obj_layer).value);
        // The groups are made as the layer: the counter is the layer's own.
        for (WithBlock with(int32_t(LayerOf(code, code.Real(slot::i))), code.self, code.other); with.Active(); with.Next()) {
            // Inside the block the script acts as the layer, so the count comes from the global:
            // the max_groups set above belongs to the editor. For the same reason the group array
            // filled here is the layer's.
            for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), Global_Real(global::editor_maxgroups)); Advance(code, slot::g)) {
                const HeldValue group = code.Call(fn::instance_create, 0, 0, obj::obj_group);
                Cell_SetElement(code.Var(slot::group), Element(code.Real(slot::g)), group.value);
                // Lists are not freed along with the instance that holds their numbers, so the two
                // made here for each group last until the destroy event frees them.
                const HeldValue xs = code.Call(fn::ds_list_create);
                Target_Set(group.Real(), slot::path_point_x, xs.value);
                const HeldValue ys = code.Call(fn::ds_list_create);
                Target_Set(group.Real(), slot::path_point_y, ys.value);
                for (int32_t setting : {slot::origin, slot::path_type, slot::subgroup, slot::subgroup_master})
                    Target_SetReal(group.Real(), setting, 0.0);
            }
        }
    }
    code.Line(3);
    const double side = code.Real(slot::side_length);
    const Holder editor(self->id);
    // Each cell holds its corner in room pixels: column 3, row 2 gives 48 in xx and 32 in qm.
    // Buttons takes points from these tables, which is what keeps them on the grid.
    editor.FillCells(slot::xx, code.Real(slot::num_of_rect_wide), code.Real(slot::num_of_rect_high),
                     [&](double column, double) { return side * column; });
    editor.FillCells(slot::qm, code.Real(slot::num_of_rect_wide), code.Real(slot::num_of_rect_high),
                     [&](double, double row) { return side * row; });
    code.Line(4);
    path_editor::Load(code);
    code.Line(5);
    // Read after Load, so that the editor's copy matches the current group and not the global
    // copied at the start.
    code.Set(slot::current_subgroup_master, Holder(CurrentGroup(code)).Real(slot::subgroup_master));
}

void ksl_Object_obj_path_editor_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_editor_Step_0");
    code.Line(10);
    if (code.True(slot::active)) {
        SubgroupKeys(code);
        PathTypeKey(code);
        Buttons(code);
    }
    code.Line(18);
    if (Pressed(code, key::f3)) code.Set(slot::grid, code.True(slot::grid) ? 0.0 : 1.0);
    code.Line(19);
    if (Pressed(code, key::f4)) path_editor::Save(code);
}

void ksl_Object_obj_path_editor_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_editor_Draw_0");
    const double side = code.Real(slot::side_length);
    code.Line(1);
    if (code.True(slot::active)) {
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_set_colour, WallColour());
        code.Call(fn::draw_set_blend_mode, 0);
        code.Line(2);
        if (code.True(slot::grid)) {
            const double width = code.BuiltinReal(var::room_width), height = code.BuiltinReal(var::room_height);
            // Each line marks a column's left edge: a room 1280 wide has 80 columns, so lines run
            // from 0 to 1264 and none is drawn at the right edge.
            for (double c = 0.0; Real_Less(c, code.Real(slot::num_of_rect_wide)); c += 1.0)
                code.Call(fn::draw_line, side * c, 0, side * c, height);
            for (double r = 0.0; Real_Less(r, code.Real(slot::num_of_rect_high)); r += 1.0)
                code.Call(fn::draw_line, 0, side * r, width, side * r);
        }
        code.Line(3);
        code.Call(fn::draw_set_colour, c_white);
        // For a pointer inside the room, floor gives the same cell as the truncation in Buttons,
        // so the circle sits on the corner a left press would add. The fixed 16 must match
        // side_length.
        code.Call(fn::draw_circle, std::floor(code.BuiltinReal(var::mouse_x) / side) * 16.0,
                  std::floor(code.BuiltinReal(var::mouse_y) / side) * 16.0, 4, 1);
    }
    code.Line(4);
    const double layer = LayerOf(code, Global_Real(global::editor_currentlayer));
    for (double g = 0.0; Real_Less(g, code.Real(slot::max_groups)); g += 1.0) {
        const Holder group(GroupOf(layer, g));
        if (!group.Exists()) continue;
        const double xs = group.Real(slot::path_point_x), ys = group.Real(slot::path_point_y);
        const double size = ListSize(code, xs);
        // Starts at 1 because each pass joins point i - 1 to point i and puts a dot on i. The
        // first point gets no dot, so a path of one point draws nothing.
        for (double i = 1.0; Real_Less(i, size); i += 1.0) {
            code.Call(fn::draw_set_colour, c_white);
            code.Call(fn::draw_line_width, ListValue(code, xs, i - 1.0), ListValue(code, ys, i - 1.0), ListValue(code, xs, i),
                      ListValue(code, ys, i), 3);
            code.Call(fn::draw_circle, ListValue(code, xs, i), ListValue(code, ys, i), 4, 0);
        }
    }
    code.Line(5);
    if (code.True(slot::active)) {
        code.Call(fn::draw_set_colour, c_white);
        code.Call(fn::draw_set_font, game_font::font_arial10);
        code.Call(fn::draw_set_alpha, 1);
        // The text positions are room coordinates, so the texts do not move with the view.
        code.Call(fn::draw_text, 100, 100, Game_NumberText(code.Real(slot::current_path)).c_str());
        if (Real_Equal(Holder(CurrentGroup(code)).Real(slot::subgroup), 1.0)) {
            code.Call(fn::draw_text, 25, 40, "SUBGROUP ACTIVE");
            code.Call(fn::draw_text, 25, 55, ("MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master))).c_str());
        }
    }
    code.Line(6);
    // Set whether or not the editor is active, so the mode 0 used for the active drawing does not
    // carry over into what is drawn next.
    code.Call(fn::draw_set_blend_mode, Global_Real(global::global_blend_mode));
}

void ksl_Object_obj_path_editor_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_path_editor_Destroy_0");
    code.Line(1);
    for (double i = 0.0; Real_Less(i, code.Real(slot::max_layers)); i += 1.0) {
        // The block makes the layer current again, so group is the layer's array and the count has
        // to come from the global. Only the lists are destroyed here; the layer and group
        // instances are left alone.
        for (WithBlock with(int32_t(LayerOf(code, i)), code.self, code.other); with.Active(); with.Next()) {
            for (double g = 0.0; Real_Less(g, Global_Real(global::editor_maxgroups)); g += 1.0) {
                const double group = Cell_ElementReal(code.Var(slot::group), Element(g));
                code.Call(fn::ds_list_destroy, Target_Real(group, slot::path_point_x));
                code.Call(fn::ds_list_destroy, Target_Real(group, slot::path_point_y));
            }
        }
    }
}
