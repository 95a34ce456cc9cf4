// The wall editor's state after its create event: its grid, its 16 layers of 16 groups, and what
// it reads of the level file "room_test_group.ini" (hand-written fixtures in the save area).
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

// Walls of several groups of layer 0, one case per group; layer 1 has no room type section; layer
// 1, group 2 holds the settings the working copies are taken from; sections of layer 16 and group
// 16 are never read.
const char* const kFixture =
    "[room type 0]\r\n0=\"4.000000\"\r\n"
    "[room type 16]\r\n0=\"6.000000\"\r\n"
    "[max wall]\r\n"
    "max wall 0,2=\"2.000000\"\r\n"
    "max wall 0,3=\"1.000000\"\r\n"
    "max wall 0,4=\"2.000000\"\r\n"
    "max wall 0,5=\"1.000000\"\r\n"
    "max wall 1,2=\"1.000000\"\r\n"
    "max wall 0,16=\"1.000000\"\r\n"
    "max wall 16,0=\"1.000000\"\r\n"
    // Group 2: the example of two walls in row 5.
    "[width wall 0,2 active]\r\n0=\"3.000000\"\r\n1=\"4.000000\"\r\n"
    "[height wall 0,2 active]\r\n0=\"5.000000\"\r\n1=\"5.000000\"\r\n"
    "[wall type 0,2]\r\n0=\"7.000000\"\r\n1=\"0.000000\"\r\n"
    "[x wall 0,2]\r\n0=\"999.000000\"\r\n"
    "[y wall 0,2]\r\n0=\"999.000000\"\r\n"
    // Group 3: a count of 1 over six entries.
    "[width wall 0,3 active]\r\n0=\"1.000000\"\r\n1=\"2.000000\"\r\n2=\"3.000000\"\r\n3=\"4.000000\"\r\n4=\"5.000000\"\r\n5=\"6.000000\"\r\n"
    "[height wall 0,3 active]\r\n0=\"1.000000\"\r\n1=\"1.000000\"\r\n2=\"1.000000\"\r\n3=\"1.000000\"\r\n4=\"1.000000\"\r\n5=\"1.000000\"\r\n"
    // Group 4: two entries naming one cell; the later type holds.
    "[width wall 0,4 active]\r\n0=\"8.000000\"\r\n1=\"8.000000\"\r\n"
    "[height wall 0,4 active]\r\n0=\"2.000000\"\r\n1=\"2.000000\"\r\n"
    "[wall type 0,4]\r\n0=\"3.000000\"\r\n1=\"12.000000\"\r\n"
    // Group 5: a column of 3.7 marks column 3.
    "[width wall 0,5 active]\r\n0=\"3.700000\"\r\n"
    "[height wall 0,5 active]\r\n0=\"22.000000\"\r\n"
    // Walls of group 16 and layer 16.
    "[width wall 0,16 active]\r\n0=\"1.000000\"\r\n"
    "[height wall 0,16 active]\r\n0=\"1.000000\"\r\n"
    "[width wall 16,0 active]\r\n0=\"1.000000\"\r\n"
    "[height wall 16,0 active]\r\n0=\"1.000000\"\r\n"
    // Layer 1, group 2: one wall and every setting.
    "[width wall 1,2 active]\r\n0=\"0.000000\"\r\n"
    "[height wall 1,2 active]\r\n0=\"0.000000\"\r\n"
    "[subgroup 1,2]\r\n0=\"1.000000\"\r\n"
    "[subgroup master 1,2]\r\n0=\"6.000000\"\r\n"
    "[wall delay 1,2]\r\n0=\"300.000000\"\r\n"
    "[wall delay sound 1,2]\r\n0=\"5.000000\"\r\n"
    "[wall delay leadup 1,2]\r\n0=\"-200.000000\"\r\n"
    "[wall delay leadup sound 1,2]\r\n0=\"66.000000\"\r\n"
    "[wall animation type 1,2]\r\n0=\"1.000000\"\r\n";

// Columns and rows that are negative, huge, fractional or beyond the grid, sound indices outside the
// table, a wall type outside the pictures, counts of 1e9 and lines that are no INI.
const char* const kBadFixture =
    "this is not an INI file\r\n= = =\r\n"
    "[max wall]\r\nmax wall 0,0=\"1000000000\"\r\nmax wall 0,1=\"1e9\"\r\n"
    "[width wall 0,0 active]\r\n0=\"-1\"\r\n1=\"1e9\"\r\n2=\"45\"\r\n3=\"2.5\"\r\n4=\"-0.5\"\r\n5=\"39.9\"\r\n6=\"nonsense\"\r\n"
    "[height wall 0,0 active]\r\n0=\"3\"\r\n1=\"3\"\r\n2=\"3\"\r\n3=\"1e300\"\r\n4=\"3\"\r\n5=\"22.9\"\r\n6=\"4\"\r\n"
    "[wall type 0,0]\r\n5=\"500\"\r\n"
    "[wall delay sound 0,0]\r\n0=\"-1\"\r\n"
    "[wall delay leadup sound 0,0]\r\n0=\"500\"\r\n"
    "[room type 0\r\n"
    "[width wall 0,1 active]\r\n0=\"2\"\r\n"
    "[height wall 0,1 active]\r\n0=\"2\"\r\n"
    "[[[\r\n=\r\n]]]\r\n";

// k is the layer and g the group, in the order of the section names, so CountWalls(editor, 1, 2)
// counts what "1,2" stands for in the level file. A count beside checks of single cells catches a
// stray wall that those checks would not look at.
int CountWalls(CInstance* editor, int k, int g) { return CountTrue(GroupOf(editor, k, g), slot::rect_active); }

// Everything checked here comes from the create event alone, since no level is written beforehand.
// The part pins the starting value of the editor's variables, the number of holders made, and the
// content of the first and last cells.
void WithoutALevelFileEveryGroupIsEmptyAndEveryLayerOfRoomType99(GameChild& game)
{
    SaveFolder folder("rectangle_loading_none");
    // A part that cannot enter the room or find its editor stops here. The parts after it still
    // run, because each one enters the room by itself.
    if (!EnterEditor(game)) return;
    CInstance* editor = FindEditors(game).rectangle;
    if (!editor) return;
    // The sizes belong together: 40 columns of 32 make 1280 and 22.5 rows of 32 make 720. The half
    // row means that a row 22 exists, from 704 to 736. The current room type of 99 lies above
    // max_room_type, so it is a starting value outside the range up to 9.
    const struct {
        int32_t variable;
        double value;
        const char* name;
    } values[] = {{slot::side_length, 32, "side_length"},        {slot::num_of_rect_wide, 40, "num_of_rect_wide"},
                  {slot::num_of_rect_high, 22.5, "num_of_rect_high"}, {slot::grid, 1, "grid"},
                  {slot::active, 0, "active"},                  {slot::max_layers, 16, "max_layers"},
                  {slot::max_groups, 16, "max_groups"},          {slot::max_subgroup_master, 16, "max_subgroup_master"},
                  {slot::max_room_type, 9, "max_room_type"},     {slot::max_animation_type, 2, "max_animation_type"},
                  {slot::delay_ms_increment, 100, "delay_ms_increment"}, {slot::current_id, 0, "current_id"},
                  {slot::max_id, 19, "max_id"},                  {slot::current_room_type, 99, "current_room_type"},
                  {slot::current_animation_type, 0, "current_animation_type"}, {slot::current_delay, 0, "current_delay"},
                  {slot::current_leadup, 0, "current_leadup"},   {slot::current_delay_sound, 0, "current_delay_sound"},
                  {slot::current_leadup_sound, 0, "current_leadup_sound"},
                  {slot::current_subgroup_master, 0, "current_subgroup_master"}};
    // The name goes along as the label of the check, so a failure in this loop tells which
    // variable differs.
    for (const auto& value : values) game.CheckEqual(Var(editor, value.variable), value.value, value.name);
    // The expected sound is read from the game's own table instead of being written as a number,
    // so the check follows the table. Both current sound indices are 0 at the start, which is why
    // the two audio variables share one expected value.
    const double firstSound = Cell_ElementReal(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, 0));
    game.CheckEqual(Var(editor, slot::audio_delay), firstSound, "audio_delay is delay_sound[0]");
    game.CheckEqual(Var(editor, slot::audio_leadup), firstSound, "audio_leadup is delay_sound[0]");
    // The counts cover the whole room. Five editors with 16 layers each make 80 layer holders, and
    // 16 x 16 groups each make 1280 group holders. Editors sharing their holders, or one making
    // its set twice, would change the totals.
    game.CheckEqual(game.CountOf(game_object::obj_layer), 16 * 5, "layer holders of the five editors with a level file");
    game.CheckEqual(game.CountOf(game_object::obj_group), 256 * 5, "group holders of the five editors with a level file");
    game.CheckEqual(game.CountOf(game_object::obj_enemy_editor_grid), 1, "the enemy editor");
    // The editor keeps a reference to the enemy editor. Reading x through that reference checks
    // two things at once: that it leads to an instance, and that this instance stands left of the
    // room's edge at 0.
    const double enemyEditor = Var(editor, slot::enemy_editor);
    game.CheckEqual(Target_GetBuiltin(enemyEditor, game_variable::x).Real(), -200.0, "the enemy editor's x");
    // The loops add up differences so that one check speaks for the whole editor: 16 room types,
    // 256 groups and 256 x 7 = 1792 settings.
    int walls = 0, roomTypes99 = 0, settings = 0;
    for (int k = 0; k < 16; ++k) {
        roomTypes99 += Target_Real(LayerOf(editor, k), slot::room_type) == 99.0 ? 1 : 0;
        for (int g = 0; g < 16; ++g) {
            walls += CountWalls(editor, k, g);
            // A setting that is not 0 adds one whatever its sign, so a -200 in one group and a 200
            // in another cannot cancel out.
            const double group = GroupOf(editor, k, g);
            for (int32_t setting : {slot::subgroup, slot::subgroup_master, slot::delay, slot::delay_sound, slot::delay_leadup,
                                    slot::delay_leadup_sound, slot::animation_type})
                settings += Target_Real(group, setting) != 0.0 ? 1 : 0;
        }
    }
    game.CheckEqual(walls, 0, "walls");
    game.CheckEqual(roomTypes99, 16, "layers of room type 99");
    game.CheckEqual(settings, 0, "settings that are not 0");
    // Every cell of the grid knows its position; the last row is half outside the room.
    const double group = GroupOf(editor, 15, 15);
    // Layer 15, group 15, column 39, row 22 is the last cell of the last group, so the loops that
    // fill the grids must have run to their ends. The values are 39 * 32 = 1248 and 22 * 32 = 704.
    game.CheckEqual(CellOf(group, slot::xx, 39, 22), 39.0 * 32, "xx[39, 22]");
    game.CheckEqual(CellOf(group, slot::qm, 39, 22), 22.0 * 32, "qm[39, 22]");
    // A filled column 40 would hold 40 * 32 = 1280 here, so the 0 shows that filling stopped after
    // column 39.
    game.CheckEqual(CellOf(group, slot::xx, 40, 22), 0.0, "no column 40");
    game.CheckEqual(Element(editor, slot::wall_image, 0), double(game_sprite::spr_wall), "wall_image[0]");
    game.CheckEqual(Element(editor, slot::wall_image, 18), double(game_sprite::spr_smileybullet), "wall_image[18]");
    game.CheckEqual(Element(editor, slot::wall_image, 13), double(game_sprite::spr_pathEnemy), "wall_image[13]");
}

// Each group of the fixture holds one case, so a failure points at one reading rule. The second
// half enters the room again with another current layer and group, to show where the working
// copies are taken from.
void TheLevelFileGivesBackItsWallsAndSettingsAsThePartsSay(GameChild& game)
{
    SaveFolder folder("rectangle_loading_file");
    // The file has to be in place before the room is entered, because the editor reads it in its
    // create event.
    folder.WriteLevel(kFixture);
    if (!EnterEditor(game)) return;
    CInstance* editor = FindEditors(game).rectangle;
    if (!editor) return;

    // Both helpers look at layer 0 and take the column before the row, as the arrays do. They hold
    // editor by reference, so after the assignment further down they would read the new editor and
    // not this one.
    auto wallAt = [&](int g, int column, int row) { return CellOf(GroupOf(editor, 0, g), slot::rect_active, column, row); };
    auto typeAt = [&](int g, int column, int row) { return CellOf(GroupOf(editor, 0, g), slot::type, column, row); };
    // Two walls in total and two named cells below leave no room for a wall anywhere else in the
    // group.
    game.CheckEqual(CountWalls(editor, 0, 2), 2, "group 2: walls");
    game.CheckEqual(wallAt(2, 3, 5), 1.0, "group 2: wall at (3, 5)");
    game.CheckEqual(wallAt(2, 4, 5), 1.0, "group 2: wall at (4, 5)");
    game.CheckEqual(typeAt(2, 3, 5), 7.0, "group 2: type at (3, 5)");
    game.CheckEqual(typeAt(2, 4, 5), 0.0, "group 2: type at (4, 5)");
    // The file says 999 for both positions of entry 0. The cell still holds 3 * 32 = 96 and 5 * 32
    // = 160, so positions come from the grid, and editing them in the file moves nothing.
    game.CheckEqual(CellOf(GroupOf(editor, 0, 2), slot::xx, 3, 5), 96.0, "x wall is not read: xx");
    game.CheckEqual(CellOf(GroupOf(editor, 0, 2), slot::qm, 3, 5), 160.0, "y wall is not read: qm");
    // Six complete entries stand in the file, but the count in [max wall] decides how many are
    // read. With a count of 1 the reading ends after entry 0, which is cell (1, 1).
    game.CheckEqual(CountWalls(editor, 0, 3), 1, "group 3: a count of 1 loads one wall");
    game.CheckEqual(wallAt(3, 1, 1), 1.0, "group 3: entry 0 only");
    // The count in the file is 2, yet both entries mark cell (8, 2), so one wall results. The
    // entries are applied in rising order, which is why type 12 replaces type 3.
    game.CheckEqual(CountWalls(editor, 0, 4), 1, "group 4: one cell named twice");
    game.CheckEqual(typeAt(4, 8, 2), 12.0, "group 4: the later type");
    // Row 22 is accepted because it lies below the 22.5 rows of the grid.
    game.CheckEqual(wallAt(5, 3, 22), 1.0, "group 5: column 3.7 is column 3, row 22 is in the grid");
    game.CheckEqual(CountWalls(editor, 0, 0) + CountWalls(editor, 0, 1) + CountWalls(editor, 0, 6), 0, "other groups of layer 0");
    game.CheckEqual(Target_Real(LayerOf(editor, 0), slot::room_type), 4.0, "layer 0's room type");
    // Compare the part without a file, where this value is 99. Once a level file exists, a layer
    // whose section is missing gets 0 instead of keeping the starting value.
    game.CheckEqual(Target_Real(LayerOf(editor, 1), slot::room_type), 0.0, "a missing room type reads 0, not 99");
    const double group = GroupOf(editor, 1, 2);
    game.CheckEqual(CellOf(group, slot::rect_active, 0, 0), 1.0, "layer 1, group 2: its wall");
    const struct {
        int32_t variable;
        double value;
        const char* name;
    } settings[] = {{slot::subgroup, 1, "subgroup"},          {slot::subgroup_master, 6, "subgroup_master"},
                    {slot::delay, 300, "delay"},              {slot::delay_sound, 5, "delay_sound"},
                    {slot::delay_leadup, -200, "delay_leadup"}, {slot::delay_leadup_sound, 66, "delay_leadup_sound"},
                    {slot::animation_type, 1, "animation_type"}};
    // The negative lead-up shows that the sign survives the reading, and the two different sound
    // numbers, 5 and 66, would reveal a mix-up of the two sound sections.
    for (const auto& setting : settings) game.CheckEqual(Target_Real(group, setting.variable), setting.value, setting.name);
    // The working copies come from layer 0, group 0: nothing there but the room type.
    game.CheckEqual(Var(editor, slot::current_room_type), 4.0, "current_room_type of layer 0");
    // Layer 1, group 2 has a delay of 300, so a 0 here also shows that the copies are not taken
    // from the last group read.
    game.CheckEqual(Var(editor, slot::current_delay), 0.0, "current_delay of group 0");

    // The current layer and group outlive the room: made current here, they give the working
    // copies of the next editor.
    game.Check(game.EnterRoom(game_room::room_level_editor_build), "another room");
    // Both globals are set between the two rooms, before the create event that reads them. Setting
    // them after the room is entered would come too late for the working copies.
    SetGlobal(global::editor_currentlayer, 1);
    SetGlobal(global::editor_currentgroup, 2);
    game.Check(game.EnterRoom(game_room::room_level_editor), "the editor room again");
    // Entering the room made new editors, so the pointer from the first visit must not be used any
    // longer.
    editor = FindEditors(game).rectangle;
    if (!editor) return;
    // Elements 5 and 66 are the delay sound and lead-up sound that the fixture gives layer 1,
    // group 2. The audio variables hold the table's element, while the current sound variables
    // hold the index.
    const double sounds[] = {Cell_ElementReal(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, 5)),
                             Cell_ElementReal(Global_Cell(global::delay_sound), ArrayIndex_Pack(0, 66))};
    // All copies come from layer 1, group 2, except the room type, which belongs to the layer. It
    // is 0 because the fixture has no section for layer 1.
    const struct {
        int32_t variable;
        double value;
        const char* name;
    } copies[] = {{slot::current_room_type, 0, "current_room_type"},   {slot::current_animation_type, 1, "current_animation_type"},
                  {slot::current_delay, 300, "current_delay"},         {slot::current_delay_sound, 5, "current_delay_sound"},
                  {slot::audio_delay, sounds[0], "audio_delay"},       {slot::current_leadup, -200, "current_leadup"},
                  {slot::current_leadup_sound, 66, "current_leadup_sound"}, {slot::audio_leadup, sounds[1], "audio_leadup"},
                  {slot::current_subgroup_master, 6, "current_subgroup_master"}};
    for (const auto& copy : copies) game.CheckEqual(Var(editor, copy.variable), copy.value, copy.name);
    // The globals outlive this part, and the next part runs in the same game, so the current layer
    // and group are put back to 0.
    SetGlobal(global::editor_currentlayer, 0);
    SetGlobal(global::editor_currentgroup, 0);
}

// The file is read without a crash, an endless loop or a cell outside the grid. Entries that name
// no cell are dropped one by one, while usable entries among them still count.
void AHandEditedFileWritesNothingOutsideTheGridAndEnds(GameChild& game)
{
    SaveFolder folder("rectangle_loading_bad");
    folder.WriteLevel(kBadFixture);
    if (!EnterEditor(game)) return;
    CInstance* editor = FindEditors(game).rectangle;
    if (!editor) return;
    const double group = GroupOf(editor, 0, 0);
    // Kept: column 2.5 of row 1e300 is outside; 39.9 of row 22.9 is cell (39, 22); "nonsense"
    // reads 0, so entry 6 is cell (0, 4); the missing entries after it, up to the grid's number
    // of cells, read as cell (0, 0).
    game.CheckEqual(CountTrue(group, slot::rect_active), 3, "walls kept of group 0");
    game.CheckEqual(CellOf(group, slot::rect_active, 0, 0), 1.0, "cell (0, 0) of the missing entries");
    game.CheckEqual(CellOf(group, slot::rect_active, 39, 22), 1.0, "cell (39, 22)");
    // The type of 500 belongs to entry 5, the one at (39, 22). The wall itself is kept, and just
    // its type falls back to 0.
    game.CheckEqual(CellOf(group, slot::type, 39, 22), 0.0, "a wall type outside the pictures reads 0");
    game.CheckEqual(CellOf(group, slot::rect_active, 0, 4), 1.0, "cell (0, 4)");
    game.CheckEqual(CellOf(group, slot::rect_active, 45, 3), 0.0, "column 45 is outside the grid");
    // These two settings serve as indices into delay_sound when their group is the current one.
    // Replacing -1 and 500 with 0 keeps that later lookup inside the table.
    game.CheckEqual(Target_Real(group, slot::delay_sound), 0.0, "a delay sound of -1 reads 0");
    game.CheckEqual(Target_Real(group, slot::delay_leadup_sound), 0.0, "a lead-up sound of 500 reads 0");
    // Entry 0 gives cell (2, 2), and the missing entries after it all give cell (0, 0), so two
    // walls result. The reading ends because the number of entries is capped by the grid's cells,
    // not by the 1e9 in the file.
    game.CheckEqual(CountTrue(GroupOf(editor, 0, 1), slot::rect_active), 2, "group 1: a count of 1e9 over one entry");
    // The array of a group holds the grid and nothing more.
    game.CheckEqual(Target_Get(group, slot::rect_active, ArrayIndex_Pack(40, 0)).Real(), 0.0, "no column 40");
    // Further steps run after the bad file was loaded, with the view changed by Z. Still being in
    // the editor room afterwards shows that the loaded values did no harm to a running step.
    Press(game, 'Z');
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_level_editor), "the game goes on");
}

// One game started for all of them: each part enters the editor room afresh.
TEST(RectangleEditorLoading, WithoutAFileWithTheLevelFileAndWithAHandEditedOne)
{
    ExpectInGameChild([](GameChild& game) {
        // The parts share one game, so globals and key states carry over from one to the next. A
        // new part should leave behind the state it found, as the second one does with the current
        // layer and group.
        WithoutALevelFileEveryGroupIsEmptyAndEveryLayerOfRoomType99(game);
        TheLevelFileGivesBackItsWallsAndSettingsAsThePartsSay(game);
        AHandEditedFileWritesNothingOutsideTheGridAndEnds(game);
    });
}

}  // namespace
