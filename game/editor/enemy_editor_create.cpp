// obj_enemy_editor_grid's create event: the grid of the wall editor (its columns, rows and side
// length), a layer holder per layer and a group holder per group with every cell's corner and
// empty enemy, the catalogue of 37 enemy kinds, the selection (the mobile row's first kind), and
// the enemies of the level file when there is one.
#include <cmath>
#include <iterator>

#include "game/editor/editor_holders.h"
#include "game/editor/enemy_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace enemy_editor {

namespace {

namespace fn = game_function;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
namespace spr = game_sprite;
using namespace editor_holders;

// The catalogue's pictures that the shared index list does not carry (indices of the container).
namespace picture {
// These are plain integers that reach draw_sprite as they stand, so a change in the container's
// sprite order would show other pictures without a compile error.
constexpr int32_t spr_bigTurtlespr = 154;
constexpr int32_t spr_cross_mask_540 = 167;
constexpr int32_t spr_cross_mask_540_other = 168;
constexpr int32_t spr_eleccircle = 184;
constexpr int32_t spr_enemyOrange = 187;
constexpr int32_t spr_line_mask_540 = 196;
constexpr int32_t spr_line_mask_540_other = 197;
constexpr int32_t spr_line_mask_90 = 198;
constexpr int32_t spr_line_mask = 17;
constexpr int32_t spr_turrent = 37;
constexpr int32_t spr_turret4way = 38;
constexpr int32_t spr_pathEnemy_30deg = 10;
constexpr int32_t spr_orb32 = 94;
}  // namespace picture

// Row and id are also the two subscripts of the instance arrays enemy_id, enemy_name and
// enemy_image, so a pair must be unique and ids must run without gaps within a row. A kind added
// at the end of a row also needs kEndMobile or kEndTurret raised, since SpriteOf and the key
// wrap-around go by those bounds and not by this table. Level files store row and id, so
// renumbering a kind changes what saved levels show.
constexpr CatalogueEntry kCatalogue[] = {
    {0, 0, "orange", picture::spr_enemyOrange},
    {0, 1, "turtle", spr::spr_turtlespr},
    {0, 2, "bigTurtle", picture::spr_bigTurtlespr},
    {0, 3, "circleBurst", spr::spr_circleBurst},
    {0, 4, "triangle prince", spr::spr_triangle_prince},
    {0, 5, "ord 64", spr::spr_circle64},
    {0, 6, "ord 128", spr::spr_circle128},
    {0, 7, "straight shot", picture::spr_enemyOrange},
    {0, 8, "triangle goon", spr::spr_circle64},
    {0, 9, "rotating line", picture::spr_line_mask_540},
    {0, 10, "tracks player1", picture::spr_orb32},
    {0, 11, "tracks player2", picture::spr_orb32},
    {0, 12, "tracks anything", picture::spr_orb32},
    {0, 13, "rot line clockwise", picture::spr_line_mask_540_other},
    {0, 14, "cross 540", picture::spr_cross_mask_540},
    {0, 15, "cross 540 clockwise", picture::spr_cross_mask_540_other},
    {0, 16, "long line", picture::spr_line_mask},
    {0, 17, "elec fence horiz", picture::spr_line_mask_540},
    {0, 18, "elec fence vert", picture::spr_line_mask_90},
    {0, 19, "elec circle", picture::spr_eleccircle},
    {0, 20, "shmup snake", picture::spr_orb32},
    {1, 100, "aimed turret", spr::spr_circle64},
    {1, 101, "spin turret", picture::spr_turrent},
    {1, 102, "3sec simul spread", picture::spr_turrent},
    {1, 103, "path enemy", spr::spr_pathEnemy},
    {1, 104, "charge simul spread", picture::spr_turrent},
    {1, 105, "spread ring", picture::spr_turrent},
    {1, 106, "full circle", picture::spr_turrent},
    {1, 107, "path enemy 30 deg", picture::spr_pathEnemy_30deg},
    {1, 108, "even shot", picture::spr_turrent},
    {1, 109, "4way", picture::spr_turret4way},
    {1, 110, "big shell", picture::spr_turrent},
    {1, 111, "sea shell", picture::spr_turrent},
    {1, 112, "spin burst", picture::spr_turrent},
    {1, 113, "aim orb", picture::spr_turrent},
    {1, 114, "even shot quicker", picture::spr_turrent},
    {1, 115, "spin burst infinite", picture::spr_turrent},
};

// The wall editor's variable, read from its first instance.
double FromWallEditor(int32_t variable) { return Target_Real(obj::obj_rectangle_editor, variable); }

}  // namespace

const CatalogueEntry* Catalogue() { return kCatalogue; }
// Taken from the array itself, so the fill loops of the create event follow when a kind is added.
int32_t CatalogueSize() { return int32_t(std::size(kCatalogue)); }

double SpriteOf(GameCode& code, double row, double id)
{
    // Comparisons first, so that no number outside an int is converted (NaN fails them all).
    if (!(row > -1.0 && row < 2.0) || !(id > -1.0 && id < kEndTurret)) return -1.0;
    // From here on only whole numbers count: row 1.9 with id 103.5 becomes row 1, id 103. A row of
    // -0.5 becomes zero and names the mobile row.
    const double wholeRow = std::trunc(row), wholeId = std::trunc(id);
    // The first test lets through ids between the rows and ids of the other row; this one ties the
    // id to its row. Row 0 with id 50 and row 1 with id 5 both fail here.
    const bool named = wholeRow == 0.0 ? wholeId >= kFirstMobile && wholeId < kEndMobile
                                       : wholeId >= kFirstTurret && wholeId < kEndTurret;
    if (!named) return -1.0;
    // Read from the running instance's array, not from kCatalogue, so this works only in the
    // editor's own events and after its create event has filled enemy_image.
    return Cell_ElementReal(code.Var(slot::enemy_image), Element2(wholeRow, wholeId));
}

double GridCells(GameCode& code)
{
    // Counting up instead of multiplying the sizes makes a part column count as a whole one: a
    // grid_w of 10.5 gives 11. A size of zero or less gives 0, and Load then reads no entries.
    double columns = 0.0, rows = 0.0;
    while (Real_Less(columns, code.Real(slot::grid_w))) columns += 1.0;
    while (Real_Less(rows, code.Real(slot::grid_h))) rows += 1.0;
    return columns * rows;
}

bool InGrid(GameCode& code, double column, double row)
{
    // The sign is tested before truncation, as -0.3 would otherwise become column 0. The upper
    // bound is tested after it: with a grid_w of 10.5, column 10.7 is accepted as cell 10, the
    // part column that GridCells counts too. NaN fails the first comparison.
    return column >= 0.0 && row >= 0.0 && Real_Less(std::trunc(column), code.Real(slot::grid_w)) &&
           Real_Less(std::trunc(row), code.Real(slot::grid_h));
}

}  // namespace enemy_editor

void ksl_Object_obj_enemy_editor_grid_Create_0(CInstance* self, CInstance* other)
{
    namespace fn = game_function;
    namespace global = global_slot;
    namespace slot = instance_slot;
    using namespace editor_holders;
    GameCode code(self, other, "ksl_Object_obj_enemy_editor_grid_Create_0");
    code.Line(1);
    // The three sizes are copied from the wall editor, which must have set them before it creates
    // this instance. Everything below, from the cell corners to Load's bounds, depends on them.
    code.Set(slot::grid_w, enemy_editor::FromWallEditor(slot::num_of_rect_wide));
    code.Set(slot::grid_h, enemy_editor::FromWallEditor(slot::num_of_rect_high));
    code.Set(slot::side_length, enemy_editor::FromWallEditor(slot::side_length));
    code.Line(2);
    code.Set(slot::max_layers, Global_Cell(global::editor_maxlayers));
    code.Set(slot::max_groups, Global_Cell(global::editor_maxgroups));
    code.Line(3);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        Cell_SetElement(code.Var(slot::layer), Element(code.Real(slot::k)),
                        code.Call(fn::instance_create, 0, 0, game_object::obj_layer).value);
        // The groups are made as the layer: the counter is the layer's own.
        for (WithBlock with(int32_t(LayerOf(code, code.Real(slot::k))), code.self, code.other); with.Active(); with.Next()) {
            // The bound comes from the global because max_groups was set on the editor, while
            // inside this block the variables are those of the layer.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), Global_Real(global::editor_maxgroups)); Advance(code, slot::i))
                Cell_SetElement(code.Var(slot::group), Element(code.Real(slot::i)),
                                code.Call(fn::instance_create, 0, 0, game_object::obj_group).value);
        }
    }
    code.Line(4);
    const double side = code.Real(slot::side_length);
    const double rows = code.Real(slot::grid_h), columns = code.Real(slot::grid_w);
    CountLoop(code, slot::k, code.Real(slot::max_layers), [&](double k) {
        CountLoop(code, slot::g, code.Real(slot::max_groups), [&](double g) {
            const Holder group(GroupOf(code, k, g));
            // The corner's x goes to xx and its y to qm. With a side of 32, column 3 and row 2
            // give 96 and 64.
            group.FillCells(slot::xx, columns, rows, [&](double column, double) { return side * column; });
            group.FillCells(slot::qm, columns, rows, [&](double, double row) { return side * row; });
            // Type 0 in row 0 is also a real kind, "orange", so only enemy_active tells an empty
            // cell from a filled one.
            for (int32_t empty : {slot::enemy_active, slot::enemy_type, slot::enemy_draw_image})
                group.FillCells(empty, columns, rows, [](double, double) { return 0.0; });
            // The counters as the loops over rows and columns leave them.
            code.Set(slot::i, double(Holder::WholeCount(rows)));
            code.Set(slot::j, double(Holder::WholeCount(columns)));
        });
    });
    const enemy_editor::CatalogueEntry* catalogue = enemy_editor::Catalogue();
    const int32_t kinds = enemy_editor::CatalogueSize();
    code.Line(5);
    // The step event copies the id from here into the cell it fills, looked up by selector and
    // current_id.
    for (int32_t n = 0; n < kinds; ++n)
        Cell_SetElement(code.Var(slot::enemy_id), Element2(catalogue[n].row, catalogue[n].id), double(catalogue[n].id));
    code.Line(6);
    for (int32_t n = 0; n < kinds; ++n)
        Cell_SetElement(code.Var(slot::enemy_name), Element2(catalogue[n].row, catalogue[n].id), catalogue[n].name);
    code.Line(7);
    // The selection runs from current_min_id up to but not including current_max_id. In the mobile
    // row, O at 20 reaches 21 and wraps to 0; P at 0 reaches -1 and wraps to 21 - 1 = 20.
    code.Set(slot::current_id, enemy_editor::kFirstMobile);
    code.Set(slot::current_max_id, enemy_editor::kEndMobile);
    code.Set(slot::min_id_mobile, enemy_editor::kFirstMobile);
    code.Set(slot::max_id_mobile, enemy_editor::kEndMobile);
    code.Set(slot::min_id_turret, enemy_editor::kFirstTurret);
    code.Set(slot::max_id_turret, enemy_editor::kEndTurret);
    // The selector is the catalogue row itself: it is the first subscript of the catalogue arrays
    // and is stored in a placed cell as enemy_draw_image.
    code.Set(slot::turret_mobile_selector, 0.0);
    code.Set(slot::current_min_id, enemy_editor::kFirstMobile);
    code.Set(slot::active, 0.0);
    // The grid flag F3 switches; nothing draws from it.
    code.Set(slot::grid, 1.0);
    code.Line(8);
    for (int32_t n = 0; n < kinds; ++n)
        Cell_SetElement(code.Var(slot::enemy_image), Element2(catalogue[n].row, catalogue[n].id), double(catalogue[n].sprite));
    code.Line(9);
    // Without a level file the cells keep the empty values set above.
    if (code.Call(fn::file_exists, kLevelFile).True()) {
        code.Call(fn::ini_open, kLevelFile);
        // Load neither opens nor closes the file, unlike Save. It must come after the holders, the
        // grid size and the empty cells are in place, because filling the cells later would wipe
        // the loaded enemies.
        enemy_editor::Load(code);
        code.Call(fn::ini_close);
    }
}
