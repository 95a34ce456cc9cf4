// The two triangle editors in the running game: their grids and apex points, keys, mouse latches,
// the sections of the level file they write and what they read back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/instance.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
namespace slot = instance_slot;
namespace global = global_slot;
using Keys = std::map<std::string, std::string>;

// These are the Windows virtual key codes, which run upward from F1 at 112. Letter keys such as
// 'H' are passed as their capital character, which is their code as well.
constexpr int32_t kF2 = 113, kF3 = 114, kF4 = 115, kF9 = 120, kF10 = 121;
// kPitch is twice kSideB: 2 * 20.121 = 40.242. An upright triangle is therefore kPitch wide and
// kSideA high, with its apex kSideB from either side. Width and height differ by less than 0.01,
// so swapped values are easy to overlook.
constexpr double kSideB = 20.121062994003296, kSideA = 40.25099605321884, kPitch = 40.24212598800659;

// Up triangle of column 3, row 2 of layer 0, group 1, and nothing else, from no level file.
const std::string kOneUpTriangle = IniText({"[tri subgroup master 0,1]", "0=\"0.000000\"", "[tri subgroup 0,1]", "0=\"0.000000\"",
                                            "[max triangle vert]", "max tri up 0,1=\"1.000000\"", "[y tri up 0,1]",
                                            "0=\"80.501992\"", "[x tri up 0,1]", "0=\"120.726378\"",
                                            "[height tri up active 0,1]", "0=\"2.000000\"", "[width tri up active 0,1]",
                                            "0=\"3.000000\""});

// Up entries 0 to 2 give cells (2, 1), (4, 1) and (6, 0), the last one for want of a row. Entry 3
// is complete but lies past the count. The sections written "0, 1" hold a full triangle that must
// stay unread, and the last three lines belong to the rotated editor.
const char* const kTriangleFixture =
    "[max triangle vert]\r\nmax tri up 0,0=\"2.5\"\r\nmax tri down 0,0=\"2\"\r\nmax tri up 0, 1=\"1\"\r\n"
    "[width tri up active 0,0]\r\n0=\"2.7\"\r\n1=\"4\"\r\n2=\"6\"\r\n3=\"8\"\r\n"
    "[height tri up active 0,0]\r\n0=\"1\"\r\n1=\"1\"\r\n3=\"1\"\r\n"
    "[width tri down active 0,0]\r\n0=\"5\"\r\n"
    "[height tri down active 0,0]\r\n0=\"3\"\r\n"
    "[width tri up active 0, 1]\r\n0=\"9\"\r\n[height tri up active 0, 1]\r\n0=\"9\"\r\n"
    "[tri subgroup 0,0]\r\n0=\"1\"\r\n[tri subgroup master 0,0]\r\n0=\"4\"\r\n"
    "[max triangle hor]\r\nmax tri right 0,0=\"1\"\r\n"
    "[width tri right active 0,0]\r\n0=\"7\"\r\n[height tri right active 0,0]\r\n0=\"7\"\r\n"
    "[tri90 subgroup 0,0]\r\n0=\"1\"\r\n[tri90 subgroup master 0,0]\r\n0=\"9\"\r\n";

// The array chooses the kind of triangle, up, down, left or right, so a total for a group is the
// sum of two calls.
int Placed(CInstance* editor, int k, int g, int32_t array) { return CountTrue(GroupOf(editor, k, g), array); }

// The checks build on each other. Group 0 of the vertical editor serves for the keys, group 1 for
// the mouse, and the rotated editor comes last, after another F2.
void GeometryKeysAndMouse(GameChild& game)
{
    SaveFolder folder("triangle_editors");
    if (!EnterEditor(game)) return;
    const Editors editors = FindEditors(game);
    CInstance* vertical = editors.triangle;
    CInstance* rotated = editors.rotated;
    if (!vertical || !rotated) return;

    game.CheckEqual(Var(vertical, slot::side_b), kSideB, "side_b");
    game.CheckEqual(Var(vertical, slot::side_a), kSideA, "side_a");
    game.CheckEqual(Var(vertical, slot::xx_size), kPitch, "xx_size");
    game.CheckEqual(Var(vertical, slot::qm_size), kSideA, "qm_size");
    // The rotated grid swaps the two distances: 40.251 from column to column and 40.242 from row
    // to row.
    game.CheckEqual(Var(rotated, slot::xx_size), kSideA, "rotated xx_size");
    game.CheckEqual(Var(rotated, slot::qm_size), kPitch, "rotated qm_size");
    // The stored numbers need not be whole, so the check takes their ceiling, which counts a
    // started column or row as a full one.
    game.CheckEqual(std::ceil(Var(vertical, slot::num_of_triangles_wide)), 32.0, "columns");
    game.CheckEqual(std::ceil(Var(vertical, slot::num_of_triangles_high)), 18.0, "rows");
    game.CheckEqual(std::ceil(Var(rotated, slot::num_of_triangles_wide)), 39.0, "rotated columns");
    game.CheckEqual(std::ceil(Var(rotated, slot::num_of_triangles_high)), 18.0, "rotated rows");
    const double g = GroupOf(vertical, 0, 0), r = GroupOf(rotated, 0, 0);
    // Each kind of triangle has its own arrays of apex points. Taking x from the up array and y
    // from the down array lets one pair of checks touch both.
    game.CheckEqual(CellOf(g, slot::triangle_pointup_xx, 1, 0), kPitch, "[1, 0] x");
    game.CheckEqual(CellOf(g, slot::triangle_pointdown_qm, 1, 0), 0.0, "[1, 0] y");
    // Odd rows are shifted to the right by half a pitch, so [0, 1] starts at 20.121 and not at 0.
    // The apexes of one row thus stand over the middles between those of the next.
    game.CheckEqual(CellOf(g, slot::triangle_pointup_xx, 0, 1), kSideB, "[0, 1] x");
    game.CheckEqual(CellOf(g, slot::triangle_pointup_qm, 0, 1), kSideA, "[0, 1] y");
    // In the rotated grid the shift belongs to odd columns and goes downward: [1, 0] lies at y
    // 20.121, while [0, 1] has no shift in x.
    game.CheckEqual(CellOf(r, slot::triangle_left_xx, 1, 0), kSideA, "rotated [1, 0] x");
    game.CheckEqual(CellOf(r, slot::triangle_right_qm, 1, 0), kSideB, "rotated [1, 0] y");
    game.CheckEqual(CellOf(r, slot::triangle_left_xx, 0, 1), 0.0, "rotated [0, 1] x");
    game.CheckEqual(CellOf(r, slot::triangle_left_qm, 0, 1), kPitch, "rotated [0, 1] y");
    game.Check(LayerOf(vertical, 0) != LayerOf(rotated, 0) && g != r && g != GroupOf(editors.rectangle, 0, 0),
               "the editors never share holders");

    // Keys of the vertical editor, made the only active one with F2.
    Press(game, kF2);
    game.CheckEqual(Var(vertical, slot::active), 1.0, "the triangle editor is active");
    // F10 does nothing on a group that is no subgroup, as a check below shows. A master of 1 after
    // this single press therefore means that H is handled before F10 within the step.
    Press(game, {'H', kF10});
    game.CheckEqual(Target_Real(g, slot::subgroup), 1.0, "H");
    game.CheckEqual(Target_Real(g, slot::subgroup_master), 1.0, "F10 in the same step");
    game.CheckEqual(Global(global::editor_current_subgroup), 1.0, "the new master in the next active step");
    // The master is 1 here, so both orders end at 1: down to 0 and up again, or up to 2 and down
    // again. Starting from 0, the lower limit could hide one of the two keys.
    Press(game, {kF9, kF10});
    game.CheckEqual(Target_Real(g, slot::subgroup_master), 1.0, "F9 and F10 in one step");
    // The first F9 takes the master from 1 to 0, and the second has to stop at that limit instead
    // of reaching -1.
    Press(game, kF9);
    Press(game, kF9);
    game.CheckEqual(Target_Real(g, slot::subgroup_master), 0.0, "F9 holds 0");
    // H cannot produce a 2, so it is set by hand. The result of 0 shows that H negates the value
    // as true or false; computing 1 - 2 would give -1.
    Target_SetReal(g, slot::subgroup, 2.0);
    Press(game, 'H');
    game.CheckEqual(Target_Real(g, slot::subgroup), 0.0, "H on a subgroup of 2 gives 0");
    // The H before this left the subgroup at 0, which is the state in which F10 has to be without
    // effect.
    Press(game, kF10);
    game.CheckEqual(Target_Real(g, slot::subgroup_master), 0.0, "F10 on a group that is no subgroup");
    Press(game, kF3);
    game.CheckEqual(Var(vertical, slot::grid), 0.0, "F3");
    Press(game, kF3);

    // The mouse: the up triangle below the apex of [3, 2] of group 1.
    SetGlobal(global::editor_currentgroup, 1);
    const double g1 = GroupOf(vertical, 0, 1);
    // The apex of [3, 2] is at (120.7, 80.5). The point (121, 100) is about 19.5 below it and
    // almost on the middle line, so it is well inside the up triangle and away from its
    // neighbours.
    Click(game, 121, 100, 1);
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_active, 3, 2), 1.0, "a left click places the triangle");
    // Both kinds are counted, because a down triangle of a neighbouring cell could be hit by the
    // same click if the hit triangles overlapped there.
    game.CheckEqual(Placed(vertical, 0, 1, slot::triangle_pointup_active) + Placed(vertical, 0, 1, slot::triangle_pointdown_active),
                    1, "one triangle placed");
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_clicked, 3, 2), 0.0, "the release cleared its latch");
    // Just placed, it stays placed under the right button until a button is released.
    SetCell(g1, slot::triangle_pointup_active, 3, 2, 0.0);
    // The buttons are driven by hand from here on. Click includes the release, which would clear
    // the latch before it could be observed.
    PointAt(game, 121, 100);
    ButtonDown(1);
    game.RunFrames(1);
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_active, 3, 2), 1.0, "placed by this press");
    // The left button stays down while the right one joins it. Two steps give the right button a
    // chance to remove the triangle, and the latch has to hold through both.
    ButtonDown(2);
    game.RunFrames(2);
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_active, 3, 2), 1.0, "latched: the right button leaves it");
    ButtonUp(1);
    // The first step sees the release and clears the latch. The right button is still down, so the
    // second step can remove the triangle without a new press.
    game.RunFrames(1);
    game.RunFrames(1);
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_active, 3, 2), 0.0, "after the release the right button removes it");
    ButtonUp(2);
    game.RunFrames(1);
    // A release clears every latch of the current group only.
    SetCell(g1, slot::triangle_pointdown_clicked, 20, 10, 1.0);
    SetCell(GroupOf(vertical, 0, 2), slot::triangle_pointdown_clicked, 20, 10, 1.0);
    // The point is far from the apex of [20, 10] at about (805, 402.5), so the latch goes because
    // of the release and not because its triangle was touched. The right button is used so that
    // nothing new is placed in group 1.
    Click(game, 600, 600, 2);
    game.CheckEqual(CellOf(g1, slot::triangle_pointdown_clicked, 20, 10), 0.0, "latch of the current group cleared");
    game.CheckEqual(CellOf(GroupOf(vertical, 0, 2), slot::triangle_pointdown_clicked, 20, 10), 1.0,
                    "latch of another group kept");
    // A left drag places each empty triangle it touches once; both buttons flip a touched one once.
    PointAt(game, 121, 100);
    ButtonDown(1);
    game.RunFrames(1);
    // The new point lies under the apex of [5, 2] at x 201.2, two pitches further on. No step is
    // run between the move and the release, so the second triangle has to be placed in the very
    // step that sees the release.
    PointAt(game, 201, 100);
    ButtonUp(1);
    game.RunFrames(1);
    const int dragged = Placed(vertical, 0, 1, slot::triangle_pointup_active) + Placed(vertical, 0, 1, slot::triangle_pointdown_active);
    // The two ends of the drag alone give 2. The exact number is left open and goes into the
    // message instead.
    game.Check(dragged >= 2, "the drag placed the triangles it touched: " + std::to_string(dragged));
    PointAt(game, 121, 100);
    ButtonDown(1);
    ButtonDown(2);
    // The drag left [3, 2] placed. Two steps run with both buttons down, so a flip in each would
    // bring the triangle back to 1; the expected 0 needs exactly one flip, which the latch
    // ensures.
    game.RunFrames(2);
    ButtonUp(1);
    ButtonUp(2);
    game.RunFrames(1);
    game.CheckEqual(CellOf(g1, slot::triangle_pointup_active, 3, 2), 0.0, "both buttons flip a placed triangle once");

    // The rotated editor's hit triangle is equilateral: (x + 38, y) of the left triangle of
    // [2, 2] hits it, (x + 40, y) does not.
    SetGlobal(global::editor_currentgroup, 0);
    // This second F2 moves on from the vertical to the rotated editor. Group 0 is made current
    // first, because r is the holder of that group and the clicks below are read from it.
    Press(game, kF2);
    game.CheckEqual(Var(rotated, slot::active), 1.0, "the rotated editor is active");
    const double apexX = CellOf(r, slot::triangle_left_xx, 2, 2), apexY = CellOf(r, slot::triangle_left_qm, 2, 2);
    // The apex is at (80.502, 80.484), so the pointer goes to (120, 80), about 39.5 to its right.
    // That is still within the column distance of 40.251 but already outside the hit triangle.
    PointAt(game, std::floor(apexX + 39.5), std::round(apexY));
    // The next check expects that nothing happens. Without this one, a pointer that had not moved
    // at all would pass it too.
    game.CheckEqual(Builtin_Real(rotated, game_variable::mouse_x), std::floor(apexX + 39.5), "the pointer's x");
    Click(game, std::floor(apexX + 39.5), std::round(apexY), 1);
    game.CheckEqual(Placed(rotated, 0, 0, slot::triangle_left_active) + Placed(rotated, 0, 0, slot::triangle_right_active), 0,
                    "(x + 39.5, y) is outside the hit triangle");
    // Here the pointer goes to x 118, about 37.5 from the apex. Together with the miss at 120 this
    // fixes the depth of the hit triangle to within two pixels.
    Click(game, std::floor(apexX + 38), std::round(apexY), 1);
    game.CheckEqual(CellOf(r, slot::triangle_left_active, 2, 2), 1.0, "(x + 38, y) is inside");
    Press(game, kF2);
}

// Triangles are set straight in the arrays, without the mouse, because the save works from these
// arrays. The part first checks the written file, then replaces it with the fixture and enters the
// room again to check the reading.
void TheirSectionsOfTheLevelFile(GameChild& game)
{
    SaveFolder folder("triangle_editors_file");
    if (!EnterEditor(game)) return;
    Editors editors = FindEditors(game);
    if (!editors.triangle) return;
    // Without the wall editor, which writes its room types at every save.
    CallNamed(editors.rectangle, "instance_destroy");
    game.RunFrames(1);
    Press(game, kF4);
    // A save with nothing to store must not even create an empty file.
    game.Check(!folder.HasLevel(), "no triangle and no file: no file");
    SetCell(GroupOf(editors.triangle, 0, 1), slot::triangle_pointup_active, 3, 2, 1.0);
    Press(game, kF4);
    // The positions in the expected text are those of the apex: 3 * 40.242126 = 120.726378 and 2 *
    // 40.250996 = 80.501992. Row 2 is even and so has no shift.
    game.CheckEqual(folder.ReadLevel(), kOneUpTriangle, "one up triangle, saved while the editor is inactive");

    // Numbering, both kinds of one cell, and a second save.
    const double g0 = GroupOf(editors.triangle, 0, 0);
    // Column 5 is set before column 1 on purpose. The file numbers them the other way round, so
    // the numbers follow the place in the grid and not the order of placing.
    SetCell(g0, slot::triangle_pointup_active, 5, 0, 1.0);
    SetCell(g0, slot::triangle_pointup_active, 1, 0, 1.0);
    SetCell(g0, slot::triangle_pointup_active, 0, 1, 1.0);
    SetCell(g0, slot::triangle_pointdown_active, 1, 0, 1.0);
    SetCell(GroupOf(editors.rotated, 2, 3), slot::triangle_right_active, 4, 5, 1.0);
    Press(game, kF4);
    // The sections are compared as maps, so their order in the file plays no part. Looking up a
    // missing section with [] gives an empty map, which makes the check fail instead of stopping
    // the test.
    IniMap saved = IniSections(folder.ReadLevel());
    game.Check(saved["width tri up active 0,0"] == Keys{{"0", "1.000000"}, {"1", "5.000000"}, {"2", "0.000000"}},
               "up triangles numbered along row 0, then row 1");
    game.Check(saved["height tri up active 0,0"] == Keys{{"0", "0.000000"}, {"1", "0.000000"}, {"2", "1.000000"}}, "their rows");
    game.Check(saved["width tri down active 0,0"] == Keys{{"0", "1.000000"}}, "the down triangle of the same cell");
    // Group 0,1 has no down triangle, and the file has no "max tri down 0,1" either: a count of 0
    // is left out.
    game.Check(saved["max triangle vert"] == Keys{{"max tri up 0,0", "3.000000"}, {"max tri down 0,0", "1.000000"},
                                                  {"max tri up 0,1", "1.000000"}},
               "the counts");
    game.Check(saved["max triangle hor"] == Keys{{"max tri right 2,3", "1.000000"}}, "the rotated editor's count");
    game.Check(saved["width tri right active 2,3"] == Keys{{"0", "4.000000"}}, "its column");
    // The two editors share the file, and the prefix tri90 keeps their subgroup settings apart.
    // count is used because [] would add the very section whose absence is checked.
    game.Check(saved.count("tri90 subgroup 2,3") == 1 && saved.count("tri subgroup 2,3") == 0, "its subgroup sections");
    const std::string text = folder.ReadLevel();
    Press(game, kF4);
    game.CheckEqual(IniSections(folder.ReadLevel()) == IniSections(text), true, "a second save without changes");

    // Loading: a count of 2.5 reads entries 0, 1 and 2; a missing entry is cell (0, 0); a column
    // of 2.7 is column 2; a key with a blank after the comma is not found; each editor reads its own.
    folder.WriteLevel(kTriangleFixture);
    // The fixture is read by the create events of a new visit. The pointers and holders from
    // before are out of date afterwards and are looked up again below.
    if (!EnterEditor(game)) return;
    editors = FindEditors(game);
    if (!editors.triangle) return;
    const double loaded = GroupOf(editors.triangle, 0, 0);
    // The count of 2.5 is not cut to 2: the reading goes on while the entry number is below it,
    // and 2 is below 2.5.
    game.CheckEqual(Placed(editors.triangle, 0, 0, slot::triangle_pointup_active), 3, "up triangles loaded");
    game.CheckEqual(CellOf(loaded, slot::triangle_pointup_active, 2, 1), 1.0, "column 2.7 is column 2");
    game.CheckEqual(CellOf(loaded, slot::triangle_pointup_active, 4, 1), 1.0, "entry 1");
    game.CheckEqual(CellOf(loaded, slot::triangle_pointup_active, 6, 0), 1.0, "entry 2 without a row");
    game.CheckEqual(CellOf(loaded, slot::triangle_pointup_active, 8, 1), 0.0, "entry 3 is beyond the count");
    game.CheckEqual(CellOf(loaded, slot::triangle_pointdown_active, 5, 3), 1.0, "the down triangle");
    // The down count is 2 but the file has just entry 0, so entry 1 reads 0 for both column and
    // row.
    game.CheckEqual(CellOf(loaded, slot::triangle_pointdown_active, 0, 0), 1.0, "a missing entry is cell (0, 0)");
    game.CheckEqual(Placed(editors.triangle, 0, 1, slot::triangle_pointup_active), 0, "a key with a blank is not found");
    game.CheckEqual(Target_Real(loaded, slot::subgroup), 1.0, "tri subgroup");
    game.CheckEqual(Target_Real(loaded, slot::subgroup_master), 4.0, "tri subgroup master");
    const double loadedRotated = GroupOf(editors.rotated, 0, 0);
    // Both editors have a group 0,0 in this file. The rotated one has to find its single triangle
    // at (7, 7) and take its master of 9, not the 4 of the vertical editor.
    game.CheckEqual(CellOf(loadedRotated, slot::triangle_right_active, 7, 7), 1.0, "the rotated editor's right triangle");
    game.CheckEqual(Placed(editors.rotated, 0, 0, slot::triangle_right_active) + Placed(editors.rotated, 0, 0, slot::triangle_left_active),
                    1, "and nothing of the other editor's");
    game.CheckEqual(Target_Real(loadedRotated, slot::subgroup_master), 9.0, "tri90 subgroup master");
}

// One game started for all of them: each part enters the editor room afresh.
TEST(TriangleEditors, GeometryKeysMouseAndTheLevelFile)
{
    ExpectInGameChild([](GameChild& game) {
        // The first part ends with group 0 current again, and each part uses a save folder name of
        // its own, so the second does not build on the triangles placed in the first.
        GeometryKeysAndMouse(game);
        TheirSectionsOfTheLevelFile(game);
    });
}

}  // namespace
