// The triangle editors' draw event: every placed triangle of the current layer, of all groups,
// each followed by its group number in white at its apex point; while the editor is active with
// its grid on, the grid lines (rows for the up/down twin, columns for the rotated one) and the
// current group's subgroup note. The rotated twin gives the blend mode back to the game's.
#include "core/value_string.h"
#include "core/value_convert.h"
#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr int32_t pr_trianglestrip = 5;
constexpr double kWhite = -1.0;   // draw_set_colour keeps the low 24 bits

void Vertex(GameCode& code, double x, double y) { code.Call(fn::draw_vertex, x, y); }

void DrawTriangle(GameCode& code, const Kind& kind, const Holder& group, double column, double row, double g)
{
    const double x = group.Cell(kind.xx, column, row), y = group.Cell(kind.qm, column, row);
    const double side = code.Real(slot::side_length);
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_primitive_begin, pr_trianglestrip);
    if (kind.apexFirst) Vertex(code, x, y);
    for (float angle : kind.drawAngles)
        Vertex(code, x + kind.drawSign * code.Call(fn::lengthdir_x, side, angle).Real(),
               y + kind.drawSign * code.Call(fn::lengthdir_y, side, angle).Real());
    if (!kind.apexFirst) Vertex(code, x, y);
    code.Call(fn::draw_primitive_end);
    code.Call(fn::draw_set_colour, kWhite);
    HeldValue scratch;
    code.Call(fn::draw_text, x, y, GroupNumberText(g, scratch));
}

void DrawTriangles(GameCode& code, const Twin& twin)
{
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::num_of_triangles_high), columns = code.Real(slot::num_of_triangles_wide);
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!Real_Equal(k, Global_Real(global::editor_currentlayer))) return;
        CountLoop(code, slot::g, groups, [&](double g) {
            const Holder group(GroupOf(code, k, g));
            CountLoop(code, slot::i, rows, [&](double row) {
                CountLoop(code, slot::j, columns, [&](double column) {
                    if (group.CellTrue(twin.drawFirst.active, column, row)) DrawTriangle(code, twin.drawFirst, group, column, row, g);
                    if (group.CellTrue(twin.drawSecond.active, column, row)) DrawTriangle(code, twin.drawSecond, group, column, row, g);
                });
            });
        });
    });
}

void DrawGrid(GameCode& code, const Twin& twin)
{
    if (twin.rotated) {
        CountLoop(code, slot::j, code.Real(slot::num_of_triangles_wide), [&](double column) {
            const double x = code.Real(slot::xx_size) * column;
            code.Call(fn::draw_line, x, 0, x, code.BuiltinReal(var::room_height));
        });
        return;
    }
    CountLoop(code, slot::i, code.Real(slot::num_of_triangles_high), [&](double row) {
        const double y = code.Real(slot::qm_size) * row;
        code.Call(fn::draw_line, 0, y, code.BuiltinReal(var::room_width), y);
    });
}

}  // namespace

void Draw(GameCode& code, const Twin& twin)
{
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, WallColour());
    code.Call(fn::draw_set_blend_mode, 0);
    code.Call(fn::draw_set_font, game_font::font_arial10);
    code.Line(2);
    DrawTriangles(code, twin);
    code.Line(3);
    if (Real_TruncateToInt32(code.Real(slot::grid)) > 0 && Real_TruncateToInt32(code.Real(slot::active)) > 0) {
        DrawGrid(code, twin);
        code.Line(4);
        code.Call(fn::draw_set_colour, kWhite);
        if (Real_Equal(Holder(CurrentGroup(code)).Real(slot::subgroup), 1.0)) {
            code.Call(fn::draw_text, 25, 40, "SUBGROUP ACTIVE");
            code.Call(fn::draw_text, 25, 55, ("MASTER GROUP: " + Game_NumberText(code.Real(slot::current_subgroup_master))).c_str());
        }
    }
    code.Line(5);
    if (twin.rotated) code.Call(fn::draw_set_blend_mode, Real_TruncateToInt32(Global_Real(global::global_blend_mode)));
}

}  // namespace triangle_editor
