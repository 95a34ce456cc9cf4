// The triangle editors' save: the count section and the ten sections of every group are deleted
// first, then the triangles of each group are written in scan order (rows from the top, columns
// from the left), numbered per kind, each followed by its kind's count and the group's subgroup
// entries. The other twin's sections and those of other editors are left as they were.
#include "game/editor/editor_holders.h"
#include "game/editor/triangle_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace triangle_editor {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

void Delete(GameCode& code, const std::string& section) { code.Call(fn::ini_section_delete, section.c_str()); }

void Write(GameCode& code, const std::string& section, const std::string& key, double value)
{
    code.Call(fn::ini_write_real, section.c_str(), key.c_str(), value);
}

// The kinds as the twin deletes them: the up/down twin names up first, the rotated one left first.
const Kind& DeletedFirst(const Twin& twin) { return twin.rotated ? twin.fileSecond : twin.fileFirst; }
const Kind& DeletedSecond(const Twin& twin) { return twin.rotated ? twin.fileFirst : twin.fileSecond; }

void SaveTriangle(GameCode& code, const Twin& twin, const Kind& kind, const Holder& group, double k, double g)
{
    const double column = code.Real(slot::j), row = code.Real(slot::i);
    const std::string key = Game_NumberText(code.Real(kind.counter));
    Write(code, PairName(kind.widthSection, k, g), key, column);
    Write(code, PairName(kind.heightSection, k, g), key, row);
    Write(code, PairName(kind.xSection, k, g), key, group.Cell(kind.xx, column, row));
    Write(code, PairName(kind.ySection, k, g), key, group.Cell(kind.qm, column, row));
    Advance(code, kind.counter);
    // The up/down twin writes the count before the subgroup entries, the rotated one after them.
    if (!twin.rotated) Write(code, twin.countSection, PairName(kind.countKey, k, g), code.Real(kind.counter));
    Write(code, PairName(twin.subgroupSection, k, g), "0", group.Real(slot::subgroup));
    Write(code, PairName(twin.masterSection, k, g), "0", group.Real(slot::subgroup_master));
    if (twin.rotated) Write(code, twin.countSection, PairName(kind.countKey, k, g), code.Real(kind.counter));
}

}  // namespace

void Save(GameCode& code, const Twin& twin)
{
    code.Line(8);
    code.Set(twin.fileSecond.counter, 0.0);
    code.Set(twin.fileFirst.counter, 0.0);
    code.Call(fn::ini_open, kLevelFile);
    Delete(code, twin.countSection);
    const Kind& first = DeletedFirst(twin);
    const Kind& second = DeletedSecond(twin);
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double k = code.Real(slot::k), g = code.Real(slot::g);
            for (const char* prefix : {first.widthSection, second.widthSection, first.heightSection, second.heightSection,
                                       first.xSection, first.ySection, second.xSection, second.ySection,
                                       twin.subgroupSection, twin.masterSection})
                Delete(code, PairName(prefix, k, g));
        }
    }
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double k = code.Real(slot::k), g = code.Real(slot::g);
            const Holder group(GroupOf(code, k, g));
            code.Set(first.counter, 0.0);
            code.Set(second.counter, 0.0);
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num_of_triangles_high)); Advance(code, slot::i)) {
                for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::num_of_triangles_wide)); Advance(code, slot::j)) {
                    if (group.CellTrue(twin.fileFirst.active, code.Real(slot::j), code.Real(slot::i)))
                        SaveTriangle(code, twin, twin.fileFirst, group, k, g);
                    if (group.CellTrue(twin.fileSecond.active, code.Real(slot::j), code.Real(slot::i)))
                        SaveTriangle(code, twin, twin.fileSecond, group, k, g);
                }
            }
        }
    }
    code.Call(fn::ini_close);
}

}  // namespace triangle_editor
