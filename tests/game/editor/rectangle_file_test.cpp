// The wall editor's save: the level file it writes (compared with files written by hand from the
// layout of the level file), what it leaves alone, and what a new editor reads back.
#include <gtest/gtest.h>

#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace slot = instance_slot;
namespace global = global_slot;

constexpr int32_t kF1 = 112, kF4 = 115, kF8 = 119;

// One wall at column 3, row 5 of group 2 of layer 0, no level file before: every section is new,
// and a new section stands before those made earlier.
std::string OneWallFile()
{
    std::string text;
    for (int k = 15; k >= 1; --k) text += "[room type " + std::to_string(k) + "]\r\n0=\"99.000000\"\r\n";
    return text + IniText({"[wall animation type 0,2]", "0=\"0.000000\"", "[wall delay leadup sound 0,2]", "0=\"0.000000\"",
                           "[wall delay leadup 0,2]", "0=\"0.000000\"", "[wall delay sound 0,2]", "0=\"0.000000\"",
                           "[wall delay 0,2]", "0=\"0.000000\"", "[subgroup master 0,2]", "0=\"0.000000\"",
                           "[subgroup 0,2]", "0=\"0.000000\"", "[max wall]", "max wall 0,2=\"1.000000\"",
                           "[wall type 0,2]", "0=\"0.000000\"", "[y wall 0,2]", "0=\"160.000000\"", "[x wall 0,2]",
                           "0=\"96.000000\"", "[height wall 0,2 active]", "0=\"5.000000\"", "[width wall 0,2 active]",
                           "0=\"3.000000\"", "[room type 0]", "0=\"99.000000\""});
}

std::string RoomTypesOnly()
{
    std::string text;
    for (int k = 15; k >= 0; --k) text += "[room type " + std::to_string(k) + "]\r\n0=\"99.000000\"\r\n";
    return text;
}

TEST(RectangleEditorFile, TheSaveWritesTheWallSectionsInTheLevelFilesLayout)
{
    ExpectInGameChild([](GameChild& game) {
        SaveFolder folder("rectangle_file");
        if (!EnterEditor(game)) return;
        CInstance* editor = FindEditors(game).rectangle;
        if (!editor) return;

        // F4 saves while the editor is inactive; with no wall only the room types are written.
        Press(game, kF4);
        game.CheckEqual(folder.ReadLevel(), RoomTypesOnly(), "no walls: the sixteen room types");

        Press(game, kF1);
        game.CheckEqual(Var(editor, slot::active), 1.0, "the wall editor is active");
        Press(game, kF8);
        Press(game, kF8);
        game.CheckEqual(Global(global::editor_currentgroup), 2.0, "group 2");
        Click(game, 100, 170, 1);
        game.CheckEqual(CellOf(GroupOf(editor, 0, 2), slot::rect_active, 3, 5), 1.0, "the wall at (3, 5)");
        folder.WriteLevel(nullptr);
        Press(game, kF4);
        const std::string first = folder.ReadLevel();
        game.CheckEqual(first, OneWallFile(), "one wall");
        Press(game, kF4);
        game.CheckEqual(folder.ReadLevel(), first, "a second save without changes");

        // The wall comes back, with its type and settings, in a new editor.
        SetCell(GroupOf(editor, 0, 2), slot::type, 3, 5, 7.0);
        Target_SetReal(GroupOf(editor, 0, 2), slot::delay, 300.0);
        Target_SetReal(LayerOf(editor, 0), slot::room_type, 4.0);
        Press(game, kF4);
        if (!EnterEditor(game)) return;
        editor = FindEditors(game).rectangle;
        if (!editor) return;
        const double group = GroupOf(editor, 0, 2);
        game.CheckEqual(CountTrue(group, slot::rect_active), 1, "walls read back");
        game.CheckEqual(CellOf(group, slot::rect_active, 3, 5), 1.0, "the wall read back");
        game.CheckEqual(CellOf(group, slot::type, 3, 5), 7.0, "its type read back");
        game.CheckEqual(Target_Real(group, slot::delay), 300.0, "its group's delay read back");
        game.CheckEqual(Target_Real(LayerOf(editor, 0), slot::room_type), 4.0, "its layer's room type read back");

        // Walls are numbered row by row from the top, left to right; a wall in row 22 is saved; a
        // cell outside the grid is not; a group whose walls are all gone loses its sections.
        Press(game, kF1);
        Click(game, 5 * 32 + 4, 1 * 32 + 4, 1);
        Click(game, 2 * 32 + 4, 1 * 32 + 4, 1);
        Click(game, 7 * 32 + 4, 0 * 32 + 4, 1);
        Click(game, 9 * 32 + 4, 22 * 32 + 4, 1);
        Press(game, 'Z');   // a view of 1920 x 1080 reaches past the grid
        Click(game, 40 * 32 + 4, 2 * 32 + 4, 1);
        Click(game, 10 * 32 + 4, 23 * 32 + 4, 1);
        game.CheckEqual(CellOf(GroupOf(editor, 0, 0), slot::rect_active, 40, 2), 1.0, "column 40 painted");
        game.CheckEqual(CellOf(GroupOf(editor, 0, 0), slot::rect_active, 10, 23), 1.0, "row 23 painted");
        SetGlobal(global::editor_currentgroup, 2);
        Click(game, 100, 170, 2);
        game.CheckEqual(CellOf(GroupOf(editor, 0, 2), slot::rect_active, 3, 5), 0.0, "the wall of group 2 is removed");
        // Sections of other editors, and of layers and groups beyond 15, stay; an entry of a wall
        // section that the save does not write again is gone (the deletes come first).
        std::string before = folder.ReadLevel();
        before += IniText({"[path 0,1]", "0=\"1.000000\"", "[width wall 16,0 active]", "0=\"4.000000\"",
                           "[subgroup 0,16]", "0=\"1.000000\"", "[width wall 0,0 active]", "5=\"9.000000\""});
        folder.WriteLevel(before.c_str());
        Press(game, kF4);
        IniMap saved = IniSections(folder.ReadLevel());
        using Keys = std::map<std::string, std::string>;
        game.Check(saved["width wall 0,0 active"] == Keys{{"0", "7.000000"}, {"1", "2.000000"}, {"2", "5.000000"}, {"3", "9.000000"}},
                   "columns of group 0 by number, row 0 first, left to right");
        game.Check(saved["height wall 0,0 active"] == Keys{{"0", "0.000000"}, {"1", "1.000000"}, {"2", "1.000000"}, {"3", "22.000000"}},
                   "rows of group 0 by number, row 22 last");
        game.Check(saved["x wall 0,0"] == Keys{{"0", "224.000000"}, {"1", "64.000000"}, {"2", "160.000000"}, {"3", "288.000000"}},
                   "x of group 0's walls");
        game.Check(saved["y wall 0,0"] == Keys{{"0", "0.000000"}, {"1", "32.000000"}, {"2", "32.000000"}, {"3", "704.000000"}},
                   "y of group 0's walls");
        game.Check(saved["max wall"] == Keys{{"max wall 0,0", "4.000000"}}, "four walls in group 0 and no other count");
        int groupTwoSections = 0;
        for (const auto& [name, keys] : saved) groupTwoSections += name.find("0,2") != std::string::npos ? 1 : 0;
        game.CheckEqual(groupTwoSections, 0, "sections of group 2, whose wall was removed");
        for (const char* kept : {"path 0,1", "width wall 16,0 active", "subgroup 0,16"})
            game.Check(saved.count(kept) == 1, std::string(kept) + " is kept");
        game.CheckEqual(int(saved.size()), 16 + 13 + 3, "sections: room types, group 0's five wall sections, count and seven settings, the three kept");
        Press(game, kF1);
    });
}

}  // namespace
