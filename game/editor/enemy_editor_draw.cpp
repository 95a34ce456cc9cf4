// obj_enemy_editor_grid's draw event: while the editor is active, every enemy of the current layer
// (of all groups) with its group number; in every frame the turret-row enemies of the current layer
// and of every layer below it, without numbers; while active, the selected kind's name beside the
// pointer. A cell whose kind is not in the catalogue is not drawn. Alpha 1, font_arial10 and white
// stay set after the event.
#include "game/editor/editor_holders.h"
#include "game/editor/enemy_editor.h"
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

constexpr double kTurretRow = 1.0;

// Runs cell(group holder, g, column, row) over every placed cell of the layers `drawn` accepts.
template <typename Drawn, typename Cell>
void EachPlaced(GameCode& code, Drawn drawn, Cell cell)
{
    const double layers = code.Real(slot::max_layers), groups = code.Real(slot::max_groups);
    const double rows = code.Real(slot::grid_h), columns = code.Real(slot::grid_w);
    CountLoop(code, slot::k, layers, [&](double k) {
        if (!drawn(k)) return;
        CountLoop(code, slot::g, groups, [&](double g) {
            const Holder group(GroupOf(code, k, g));
            group.EachTrueCell(slot::enemy_active, columns, rows, [&](double column, double row) { cell(group, g, column, row); });
            // The counters as the loops over rows and columns leave them.
            code.Set(slot::i, double(Holder::WholeCount(rows)));
            code.Set(slot::j, double(Holder::WholeCount(columns)));
        });
    });
}

// Draws the cell's kind at its corner; false when the kind is not in the catalogue.
bool DrawEnemy(GameCode& code, const Holder& group, double column, double row)
{
    const double sprite =
        enemy_editor::SpriteOf(code, group.Cell(slot::enemy_draw_image, column, row), group.Cell(slot::enemy_type, column, row));
    if (sprite < 0.0) return false;
    code.Call(fn::draw_sprite, sprite, 0, group.Cell(slot::xx, column, row), group.Cell(slot::qm, column, row));
    return true;
}

}  // namespace

void ksl_Object_obj_enemy_editor_grid_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_enemy_editor_grid_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_font, game_font::font_arial10);
    code.Call(fn::draw_set_colour, c_white);
    code.Line(2);
    if (code.True(slot::active)) {
        EachPlaced(
            code, [](double k) { return Real_Equal(k, Global_Real(global::editor_currentlayer)); },
            [&](const Holder& group, double g, double column, double row) {
                if (!DrawEnemy(code, group, column, row)) return;
                HeldValue scratch;
                code.Call(fn::draw_text, group.Cell(slot::xx, column, row), group.Cell(slot::qm, column, row),
                          GroupNumberText(g, scratch));
            });
    }
    code.Line(3);
    EachPlaced(
        code, [](double k) { return !Real_Above(k, Global_Real(global::editor_currentlayer)); },
        [&](const Holder& group, double, double column, double row) {
            if (Real_Equal(group.Cell(slot::enemy_draw_image, column, row), kTurretRow)) DrawEnemy(code, group, column, row);
        });
    code.Line(4);
    if (code.True(slot::active)) {
        code.Call(fn::draw_set_font, game_font::font_arial10);
        const ScriptValue& name = Cell_Element(code.Var(slot::enemy_name),
                                               Element2(code.Real(slot::turret_mobile_selector), code.Real(slot::current_id)));
        code.Call(fn::draw_text, code.BuiltinReal(var::mouse_x) + 20.0, code.BuiltinReal(var::mouse_y), name);
    }
}
