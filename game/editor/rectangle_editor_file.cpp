// The wall editor's save: every wall section of the level file is deleted first, then the walls of
// each group are written in scan order (rows from the top, columns from the left), each wall
// followed by its group's count and settings and its layer's room type. Sections of the other
// editors, and of layers or groups beyond the editor's counts, are left as they were.
#include "game/editor/editor_holders.h"
#include "game/editor/rectangle_editor.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using namespace editor_holders;

// One section name built by PairName from the prefix, the layer and group numbers and the suffix.
// An empty suffix leaves the name ending at the numbers.
struct GroupSection {
    const char* prefix;
    const char* suffix;
};
// The sections of a group deleted by a save, in order (the layer's room type between them).
constexpr GroupSection kDeletedFirst[] = {{"x wall ", ""},
                                          {"y wall ", ""},
                                          {"width wall ", " active"},
                                          {"height wall ", " active"},
                                          {"wall type ", ""},
                                          {"wall delay ", ""},
                                          {"wall delay sound ", ""},
                                          {"wall delay leadup ", ""},
                                          {"wall delay leadup sound ", ""},
                                          {"wall animation type ", ""}};
constexpr GroupSection kDeletedLast[] = {{"subgroup ", ""}, {"subgroup master ", ""}};

// A group-wide value, stored once in its own section under key "0", unlike the wall sections,
// which have one key per wall.
struct Setting {
    const char* prefix;
    // The instance slot read from the group's holder, not the editor's working value.
    int32_t source;
};
// The group settings written after every wall, in order.
constexpr Setting kSettings[] = {{"subgroup ", slot::subgroup},
                                 {"subgroup master ", slot::subgroup_master},
                                 {"wall delay ", slot::delay},
                                 {"wall delay sound ", slot::delay_sound},
                                 {"wall delay leadup ", slot::delay_leadup},
                                 {"wall delay leadup sound ", slot::delay_leadup_sound},
                                 {"wall animation type ", slot::animation_type}};

// The name may be a temporary from PairName: it lives until this call returns, so the pointer
// handed on stays valid.
void Delete(GameCode& code, const std::string& section) { code.Call(fn::ini_section_delete, section.c_str()); }

void Write(GameCode& code, const std::string& section, const std::string& key, double value)
{
    code.Call(fn::ini_write_real, section.c_str(), key.c_str(), value);
}

}  // namespace

// The step event calls this after the editing code, so a cell painted in the same step is already
// in the grid when it is saved. The loops count in the instance's own k, g, i and j, which hold
// their end values afterwards.
void RectangleEditor_Save(GameCode& code)
{
    code.Call(fn::ini_open, kLevelFile);
    // One section holds the counts of all groups, so it goes once, ahead of the loops.
    Delete(code, "max wall");
    // Walls are stored under running numbers, so writing alone would leave old entries behind: a
    // group cut from five walls to three would rewrite keys 0 to 2 and keep 3 and 4.
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        const double k = code.Real(slot::k);
        const std::string roomType = "room type " + Game_NumberText(k);
        Delete(code, roomType);
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double g = code.Real(slot::g);
            for (const GroupSection& section : kDeletedFirst) Delete(code, PairName(section.prefix, k, g, section.suffix));
            Delete(code, roomType);
            for (const GroupSection& section : kDeletedLast) Delete(code, PairName(section.prefix, k, g, section.suffix));
        }
    }
    for (code.Set(slot::k, 0.0); Real_Less(code.Real(slot::k), code.Real(slot::max_layers)); Advance(code, slot::k)) {
        const double k = code.Real(slot::k);
        const std::string roomType = "room type " + Game_NumberText(k);
        const Holder layer(LayerOf(code, k));
        for (code.Set(slot::g, 0.0); Real_Less(code.Real(slot::g), code.Real(slot::max_groups)); Advance(code, slot::g)) {
            const double g = code.Real(slot::g);
            const Holder group(GroupOf(code, k, g));
            double wall = 0.0;
            // Written before the cells are scanned, so a layer without walls still keeps its room
            // type. The group's count and settings are written only inside the scan, so a group
            // without walls gets neither.
            Write(code, roomType, "0", layer.Real(slot::room_type));
            for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::num_of_rect_high)); Advance(code, slot::i)) {
                for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), code.Real(slot::num_of_rect_wide)); Advance(code, slot::j)) {
                    const double column = code.Real(slot::j), row = code.Real(slot::i);
                    // Cell arrays take the column first, although the rows are the outer loop.
                    if (!group.CellTrue(slot::rect_active, column, row)) continue;
                    // The key is taken before the increment and the count after it: the third wall
                    // goes under key "2" and sets the count to 3.
                    const std::string key = Game_NumberText(wall);
                    // These two sections hold the cell's grid position, column and row, not a
                    // size.
                    Write(code, PairName("width wall ", k, g, " active"), key, column);
                    Write(code, PairName("height wall ", k, g, " active"), key, row);
                    Write(code, PairName("x wall ", k, g), key, group.Cell(slot::xx, column, row));
                    Write(code, PairName("y wall ", k, g), key, group.Cell(slot::qm, column, row));
                    Write(code, PairName("wall type ", k, g), key, group.Cell(slot::type, column, row));
                    wall += 1.0;
                    // Overwritten with each wall, so the last one leaves the group's total.
                    Write(code, "max wall", PairName("max wall ", k, g), wall);
                    for (const Setting& setting : kSettings) Write(code, PairName(setting.prefix, k, g), "0", group.Real(setting.source));
                    Write(code, roomType, "0", layer.Real(slot::room_type));
                }
            }
        }
    }
    // The edits are made to the opened file's copy in memory; closing it is what puts them on
    // disk.
    code.Call(fn::ini_close);
}
