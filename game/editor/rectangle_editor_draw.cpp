// obj_rectangle_editor's draw event: the walls of the current layer, group by group, each with its
// group number in white at its top left corner; while the editor is active also the cell grid
// (a line at the left edge of every column and the top edge of every row) and the current
// group's settings in the upper left of view 0.
#include <string>

#include "game/editor/editor_holders.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

void DrawWalls(GameCode& code)
{
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::num_of_rect_high), columns = code.Real(slot::num_of_rect_wide);
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        CountLoop(code, slot::g, groups, [&](double g) {
            const Holder group(GroupOf(code, k, g));
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    if (!group.CellTrue(slot::rect_active, column, row)) return;
                    const double x = group.Cell(slot::xx, column, row), y = group.Cell(slot::qm, column, row);
                    const double image = Cell_ElementReal(code.Var(slot::wall_image), Element(group.Cell(slot::type, column, row)));
                    code.Call(fn::draw_sprite, image, 0, x, y);
                    code.Call(fn::draw_set_font, game_font::font_arial10);
                    code.Call(fn::draw_set_colour, c_white);
                    HeldValue scratch;
                    code.Call(fn::draw_text, x, y, GroupNumberText(g, scratch));
                });
            });
        });
    });
}

void DrawGrid(GameCode& code)
{
    code.Call(fn::draw_set_colour, WallColour());
    const double side = code.Real(slot::side_length);
    const double columns = code.Real(slot::num_of_rect_wide);
    CountLoop(code, slot::i, code.Real(slot::num_of_rect_high), [&](double row) {
        CountLoop(code, slot::j, columns, [&](double column) {
            code.Call(fn::draw_line, column * side, 0, column * side, code.BuiltinReal(var::room_height));
        });
        code.Call(fn::draw_line, 0, row * side, code.BuiltinReal(var::room_width), row * side);
    });
}

// A sound's name after its label; with the audio system off only the label.
std::string SoundLine(GameCode& code, const char* label, double index)
{
    const HeldValue name =
        code.Call(fn::audio_get_name, Cell_ElementReal(Global_Cell(global::delay_sound), Element(index)));
    return std::string(label) + (name.Text() ? name.Text() : "");
}

void DrawPanel(GameCode& code)
{
    const Holder group(CurrentGroup(code));
    const double left = code.BuiltinReal(var::view_xview, Element(0)) + 25.0;
    const double top = code.BuiltinReal(var::view_yview, Element(0));
    if (Real_Equal(group.Real(slot::subgroup), 1.0)) {
        code.Call(fn::draw_set_colour, c_white);
        code.Call(fn::draw_text, left, top + 40.0, "SUBGROUP ACTIVE");
        code.Call(fn::draw_text, left, top + 55.0, ("MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master))).c_str());
    }
    code.Call(fn::draw_text, left, top + 70.0, ("DELAY: " + Game_NumberText(group.Real(slot::delay))).c_str());
    code.Call(fn::draw_text, left, top + 85.0, SoundLine(code, "DELAY SOUND: ", group.Real(slot::delay_sound)).c_str());
    code.Call(fn::draw_text, left, top + 100.0, ("LEAD UP: " + Game_NumberText(group.Real(slot::delay_leadup))).c_str());
    code.Call(fn::draw_text, left, top + 115.0, SoundLine(code, "LEAD UP SOUND: ", group.Real(slot::delay_leadup_sound)).c_str());
    code.Call(fn::draw_text, left, top + 130.0, ("ANIM TYPE: " + Game_NumberText(group.Real(slot::animation_type))).c_str());
    code.Call(fn::draw_text, left, top + 145.0,
              ("ROOM TYPE: " + Game_NumberText(Target_Real(CurrentLayer(code), slot::room_type))).c_str());
    if (EditorActive(code.Real(slot::enemy_editor))) {
        code.Call(fn::draw_set_colour, c_white);
        code.Call(fn::draw_set_font, game_font::font_arial16);
        code.Call(fn::draw_text, left, top + 25.0, "enemy editor active");
    }
}

}  // namespace

void ksl_Object_obj_rectangle_editor_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_rectangle_editor_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, WallColour());
    code.Line(2);
    DrawWalls(code);
    code.Line(3);
    if (!code.True(slot::active)) return;
    code.Line(4);
    if (code.True(slot::grid)) DrawGrid(code);
    code.Line(5);
    DrawPanel(code);
}
