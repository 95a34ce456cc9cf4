// The enemy editor's sections of the level file. Each group keeps its enemies, numbered in scan
// order (rows from the top, columns from the left), in six sections: the column ("width enemy
// K,G active"), the row ("height enemy K,G active"), the cell's corner ("x enemy K,G", "y enemy
// K,G", for the level reader), the catalogue row ("enemy draw image K,G") and the id ("enemy type
// K,G"); the section "max enemy" holds every group's count. The editor never reads x and y back.
#include <string>

#include "game/editor/editor_holders.h"
#include "game/editor/enemy_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "io/ini_builtins.h"

namespace enemy_editor {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

constexpr const char* kCountSection = "max enemy";
constexpr const char* kCountKey = "max enemy ";

// The six sections of a group in the order the save deletes them.
struct GroupSections {
    GroupSections(double k, double g)
        : x(PairName("x enemy ", k, g)), y(PairName("y enemy ", k, g)), column(PairName("width enemy ", k, g, " active")),
          row(PairName("height enemy ", k, g, " active")), drawImage(PairName("enemy draw image ", k, g)),
          type(PairName("enemy type ", k, g))
    {
    }
    std::string x, y, column, row, drawImage, type;
};

double ReadReal(GameCode&, const std::string& section, const std::string& key)
{
    // ini_read_real's own reading, without making script strings of the names for the call.
    return ini_read_real_typed(section.c_str(), key.c_str(), 0.0);
}

void Write(GameCode& code, const std::string& section, const std::string& key, double value)
{
    code.Call(fn::ini_write_real, section.c_str(), key.c_str(), value);
}

void Delete(GameCode& code, const std::string& section) { code.Call(fn::ini_section_delete, section.c_str()); }

}  // namespace

void Load(GameCode& code)
{
    const double cells = GridCells(code);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double k = code.Real(slot::k), g = code.Real(slot::g);
            code.Set(slot::max_enemy, ReadReal(code, kCountSection, PairName(kCountKey, k, g)));
            const GroupSections sections(k, g);
            const Holder group(GroupOf(code, k, g));
            // The count stops at the grid's number of cells: a save never writes more entries.
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_enemy)) && Real_Less(code.Real(slot::i), cells);
                 Advance(code, slot::i)) {
                const std::string entry = Game_NumberText(code.Real(slot::i));
                code.Set(slot::a, ReadReal(code, sections.column, entry));
                code.Set(slot::b, ReadReal(code, sections.row, entry));
                const double column = code.Real(slot::a), row = code.Real(slot::b);
                if (!InGrid(code, column, row)) continue;
                group.SetCell(slot::enemy_active, column, row, 1.0);
                group.SetCell(slot::enemy_type, column, row, ReadReal(code, sections.type, entry));
                group.SetCell(slot::enemy_draw_image, column, row, ReadReal(code, sections.drawImage, entry));
            }
        }
    }
}

void Save(GameCode& code)
{
    code.Line(20);
    code.Set(slot::num, 0.0);
    code.Call(fn::ini_open, kLevelFile);
    Delete(code, kCountSection);
    code.Line(21);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const GroupSections sections(code.Real(slot::k), code.Real(slot::g));
            for (const std::string* section : {&sections.x, &sections.y, &sections.column, &sections.row, &sections.drawImage, &sections.type})
                Delete(code, *section);
        }
    }
    code.Line(22);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double k = code.Real(slot::k), g = code.Real(slot::g);
            const GroupSections sections(k, g);
            const std::string countKey = PairName(kCountKey, k, g);
            const Holder group(GroupOf(code, k, g));
            code.Set(slot::num, 0.0);
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::grid_h)); Advance(code, slot::i)) {
                for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::grid_w)); Advance(code, slot::j)) {
                    const double column = code.Real(slot::j), row = code.Real(slot::i);
                    if (!group.CellTrue(slot::enemy_active, column, row)) continue;
                    const std::string entry = Game_NumberText(code.Real(slot::num));
                    Write(code, sections.column, entry, column);
                    Write(code, sections.row, entry, row);
                    Write(code, sections.x, entry, group.Cell(slot::xx, column, row));
                    Write(code, sections.y, entry, group.Cell(slot::qm, column, row));
                    Write(code, sections.drawImage, entry, group.Cell(slot::enemy_draw_image, column, row));
                    Write(code, sections.type, entry, group.Cell(slot::enemy_type, column, row));
                    Advance(code, slot::num);
                    Write(code, kCountSection, countKey, code.Real(slot::num));
                }
            }
        }
    }
    code.Line(23);
    code.Call(fn::ini_close);
}

}  // namespace enemy_editor
