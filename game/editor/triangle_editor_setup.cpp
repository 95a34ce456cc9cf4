// The triangle editors' create event: the triangle size from one side length (law of sines with
// the single-precision dsin), the grid's pitch and extent, a layer holder per layer and a group
// holder per group with every cell's apex point and empty flags, then the triangles of the level
// file when there is one.
#include <cmath>

#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "io/ini_builtins.h"
#include "script/with_iterator.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
using namespace editor_holders;

// Each kind has two pairs of angles with a sign, one pair for drawing and one for the pointer
// test; they lead from the apex to the other two corners, side_length away. With screen y growing
// downwards, 296.56 degrees at length 45 gives about (20.1, 40.2) and 243.44 gives (-20.1, 40.2),
// so this apex is on top. Save and Load share the section names, so renaming one loses the entries
// of existing level files.
constexpr Kind kUp{slot::triangle_pointup_xx, slot::triangle_pointup_qm, slot::triangle_pointup_active,
                   slot::triangle_pointup_clicked, "width tri up active ", "height tri up active ", "x tri up ",
                   "y tri up ", "max tri up ", slot::num_up, slot::max_tri_up, {296.56f, 243.44f}, 1.0,
                   {296.56f, 243.44f}, 1.0, true};
constexpr Kind kDown{slot::triangle_pointdown_xx, slot::triangle_pointdown_qm, slot::triangle_pointdown_active,
                     slot::triangle_pointdown_clicked, "width tri down active ", "height tri down active ", "x tri down ",
                     "y tri down ", "max tri down ", slot::num_down, slot::max_tri_down, {63.44f, 116.56f}, 1.0,
                     {63.44f, 116.56f}, 1.0, true};
constexpr Kind kLeft{slot::triangle_left_xx, slot::triangle_left_qm, slot::triangle_left_active,
                     slot::triangle_left_clicked, "width tri left active ", "height tri left active ", "x tri left ",
                     "y tri left ", "max tri left ", slot::num_left, slot::max_tri_left, {30.0f, 330.0f}, 1.0,
                     {26.56f, 333.44f}, 1.0, false};
// The same angles as for left with a sign of -1, which turns both offsets around the apex: (39.0,
// -22.5) becomes (-39.0, 22.5), so the corners lie to its left.
constexpr Kind kRight{slot::triangle_right_xx, slot::triangle_right_qm, slot::triangle_right_active,
                      slot::triangle_right_clicked, "width tri right active ", "height tri right active ", "x tri right ",
                      "y tri right ", "max tri right ", slot::num_right, slot::max_tri_right, {30.0f, 330.0f}, -1.0,
                      {26.56f, 333.44f}, -1.0, true};

double ReadReal(GameCode&, const std::string& section, const std::string& key)
{
    // ini_read_real's own reading, without making script strings of the names for the call.
    return ini_read_real_typed(section.c_str(), key.c_str(), 0.0);
}

double Dsin(GameCode& code, int32_t angle) { return code.Call(fn::dsin, code.Var(angle)).Real(); }

// The whole columns times whole rows of the grid, a part column or row counted.
double GridCells(GameCode& code)
{
    // Counts up as the grid loops do, since multiplying the fractional sizes would give too few:
    // 25.4 by 19.1 has 26 columns and 20 rows, so 520 cells, where the product is about 485.
    double columns = 0.0, rows = 0.0;
    while (Real_Less(columns, code.Real(slot::num_of_triangles_wide))) columns += 1.0;
    while (Real_Less(rows, code.Real(slot::num_of_triangles_high))) rows += 1.0;
    return columns * rows;
}

bool InGrid(GameCode& code, double column, double row)
{
    // The sign is tested before truncation, because -0.5 would otherwise become 0 and pass. After
    // that the whole part decides: with 25.4 columns, 25.9 counts as 25 and is in the grid, 26 is
    // not.
    return column >= 0.0 && row >= 0.0 && Real_Less(std::trunc(column), code.Real(slot::num_of_triangles_wide)) &&
           Real_Less(std::trunc(row), code.Real(slot::num_of_triangles_high));
}

// Sets flags and clears none, so the cells have to be empty beforehand; Create fills them with 0
// before it calls Load. The saved x and y sections are not read: the apex points are those
// computed from the grid.
void LoadKind(GameCode& code, const Kind& kind, const Holder& group, double k, double g, double cells, const char* countSection)
{
    code.Set(kind.count, ReadReal(code, countSection, PairName(kind.countKey, k, g)));
    const std::string columns = PairName(kind.widthSection, k, g);
    const std::string rows = PairName(kind.heightSection, k, g);
    // The count comes from the file and can be anything, so the number of cells caps it: a count
    // of a million in a grid of 520 cells stops after 520 entries. An absent count reads as 0 and
    // loads nothing.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(kind.count)) && Real_Less(code.Real(slot::i), cells);
         Advance(code, slot::i)) {
        const std::string entry = Game_NumberText(code.Real(slot::i));
        code.Set(slot::a, ReadReal(code, columns, entry));
        code.Set(slot::b, ReadReal(code, rows, entry));
        if (InGrid(code, code.Real(slot::a), code.Real(slot::b))) group.SetCell(kind.active, code.Real(slot::a), code.Real(slot::b), 1.0);
    }
}

}  // namespace

// The four kinds are one pair given twice, the second time reversed, because the file and the
// screen take them in opposite order.
const Twin kUpDown{kUp, kDown, kDown, kUp, false, "max triangle vert", "tri subgroup ", "tri subgroup master "};
const Twin kLeftRight{kRight, kLeft, kLeft, kRight, true, "max triangle hor", "tri90 subgroup ", "tri90 subgroup master "};

// Needs the grid size and the layer and group limits in their slots and the group holders made, so
// Create calls it last. The loops count in the editor's own k and g, which LoadKind must leave
// alone.
void Load(GameCode& code, const Twin& twin)
{
    const double cells = GridCells(code);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double k = code.Real(slot::k), g = code.Real(slot::g);
            const Holder group(GroupOf(code, k, g));
            group.Set(slot::subgroup, ReadReal(code, PairName(twin.subgroupSection, k, g), "0"));
            group.Set(slot::subgroup_master, ReadReal(code, PairName(twin.masterSection, k, g), "0"));
            LoadKind(code, twin.fileFirst, group, k, g, cells, twin.countSection);
            LoadKind(code, twin.fileSecond, group, k, g, cells, twin.countSection);
        }
    }
}

void Create(GameCode& code, const Twin& twin)
{
    code.Line(1);
    code.Set(slot::side_length, 45.0);
    code.Set(slot::active, 0.0);
    code.Set(slot::grid, 1.0);
    code.Set(slot::max_layers, Global_Cell(global::editor_maxlayers));
    code.Set(slot::max_groups, Global_Cell(global::editor_maxgroups));
    code.Set(slot::max_subgroup_master, Global_Cell(global::editor_max_subgroups));
    code.Line(2);
    // Half of the triangle is right-angled: 63.44 + 26.56 + 90 = 180, with side_c, the slope of
    // length 45, opposite the right angle.
    code.Set(slot::angle_a, 63.44);
    code.Set(slot::side_c, code.Real(slot::side_length));
    code.Set(slot::angle_c, 90.0);
    code.Set(slot::angle_b, 26.56);
    code.Line(3);
    // side_b comes first because side_a is derived from it: 45 / 1 * 0.447 is about 20.1, then
    // 20.1 / 0.447 * 0.894 is about 40.2.
    code.Set(slot::side_b, code.Real(slot::side_c) / Dsin(code, slot::angle_c) * Dsin(code, slot::angle_b));
    code.Set(slot::side_a, code.Real(slot::side_b) / Dsin(code, slot::angle_b) * Dsin(code, slot::angle_a));
    code.Line(4);
    code.Set(slot::xx_size, twin.rotated ? code.Real(slot::side_a) : code.Real(slot::side_b) * 2.0);
    code.Set(slot::qm_size, twin.rotated ? code.Real(slot::side_b) * 2.0 : code.Real(slot::side_a));
    code.Line(5);
    const double width = code.BuiltinReal(var::room_width);
    // The counts stay fractional, and loops run while the index is below them, so a part column at
    // the edge still gets a cell. The rotated twin covers a fifth more than the room's width: 1000
    // becomes 1200, about 29.8 columns, so 30 are made.
    code.Set(slot::num_of_triangles_wide, (twin.rotated ? width + width * 0.2 : width) / code.Real(slot::xx_size));
    code.Set(slot::num_of_triangles_high, code.BuiltinReal(var::room_height) / code.Real(slot::qm_size));
    code.Line(6);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        Cell_SetElement(code.Var(slot::layer), Element(code.Real(slot::k)),
                        code.Call(fn::instance_create, 0, 0, game_object::obj_layer).value);
        // The groups are made as the layer: the counter is the layer's own.
        for (WithBlock with(int32_t(LayerOf(code, code.Real(slot::k))), code.self, code.other); with.Active(); with.Next()) {
            // Inside the with block code.self is the layer. The limit is read from the global
            // because max_groups was set on the editor, not on the layer.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), Global_Real(global::editor_maxgroups)); Advance(code, slot::i))
                Cell_SetElement(code.Var(slot::group), Element(code.Real(slot::i)),
                                code.Call(fn::instance_create, 0, 0, game_object::obj_group).value);
        }
    }
    code.Line(7);
    const double across = code.Real(slot::xx_size), down = code.Real(slot::qm_size);
    const double rows = code.Real(slot::num_of_triangles_high), columns = code.Real(slot::num_of_triangles_wide);
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            const Holder group(GroupOf(code, k, g));
            group.Set(slot::subgroup, 0.0);
            group.Set(slot::subgroup_master, 0.0);
            // Odd rows (odd columns in the rotated twin) are shifted by half a pitch.
            const auto shifted = [&](double column, double row) {
                return !Real_IsZero(std::fmod(twin.rotated ? column : row, 2.0));
            };
            const auto x = [&](double column, double row) {
                // Row 3, column 2 at a pitch of 40.2 gives 80.4 plus half a pitch, so 100.5. The
                // rotated twin never shifts x; its odd columns move down in y instead.
                return across * column + (shifted(column, row) && !twin.rotated ? across / 2.0 : 0.0);
            };
            const auto y = [&](double column, double row) {
                return down * row + (shifted(column, row) && twin.rotated ? down / 2.0 : 0.0);
            };
            // Both kinds get the same points, as x and y do not depend on the kind, so an up and a
            // down triangle of one cell meet at their tips. The flags must be filled before Load
            // sets some of them.
            for (const Kind* kind : {&twin.drawFirst, &twin.drawSecond}) {
                group.FillCells(kind->xx, columns, rows, x);
                group.FillCells(kind->qm, columns, rows, y);
                group.FillCells(kind->active, columns, rows, [](double, double) { return 0.0; });
                group.FillCells(kind->clicked, columns, rows, [](double, double) { return 0.0; });
            }
            // The counters as the loops over rows and columns leave them.
            code.Set(slot::i, double(Holder::WholeCount(rows)));
            code.Set(slot::j, double(Holder::WholeCount(columns)));
        });
    });
    code.Line(8);
    // Without the file the grid stays empty. Load has to run between ini_open and ini_close, as
    // its reads go to the open file.
    if (code.Call(fn::file_exists, kLevelFile).True()) {
        code.Call(fn::ini_open, kLevelFile);
        Load(code, twin);
        code.Call(fn::ini_close);
    }
}

}  // namespace triangle_editor
