// The enemy editor in the running game: from the title's N key through a placed and saved turret
// to the restarted room, its catalogue's pictures, its keys and mouse, and its drawing read back
// from a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "game/editor/enemy_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_test_kit.h"
#include "editor_test_kit.h"

namespace {

using namespace editor_test;
using game_test::CallNamed;
using game_test::ExpectInGameChild;
using game_test::GameChild;
using menu_test::Band;
using menu_test::Picture;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using Keys = std::map<std::string, std::string>;

constexpr int32_t kF1 = 112, kF3 = 114, kF4 = 115;
constexpr double kWhite = 16777215.0;

CInstance* EnemyEditor(GameChild& game)
{
    CInstance* walls = game.Find(obj::obj_rectangle_editor);
    CInstance* enemies = walls ? Instance_FindById(int32_t(Var(walls, slot::enemy_editor))) : nullptr;
    game.Check(enemies && enemies->objectIndex == obj::obj_enemy_editor_grid, "the wall editor's enemy editor");
    return enemies;
}

// The placed cells of one group, over columns 0-40 and rows 0-23.
int PlacedIn(CInstance* editor, int k, int g) { return CountTrue(GroupOf(editor, k, g), slot::enemy_active); }

int PlacedAnywhere(CInstance* editor)
{
    int placed = 0;
    for (int k = 0; k < 16; ++k)
        for (int g = 0; g < 16; ++g) placed += PlacedIn(editor, k, g);
    return placed;
}

// The cells a test placed, to be emptied again.
std::vector<std::pair<double, std::pair<int, int>>> g_placed;

void Place(CInstance* editor, int k, int g, int column, int row, double type, double drawImage)
{
    const double group = GroupOf(editor, k, g);
    SetCell(group, slot::enemy_active, column, row, 1.0);
    SetCell(group, slot::enemy_type, column, row, type);
    SetCell(group, slot::enemy_draw_image, column, row, drawImage);
    g_placed.push_back({group, {column, row}});
}

void ClearPlaced()
{
    for (const auto& [group, cell] : g_placed) SetCell(group, slot::enemy_active, cell.first, cell.second, 0.0);
    g_placed.clear();
}

// N on the title, a turret placed with the keys and the mouse and saved, the room restarted.
void FromTheTitleToASavedTurret(GameChild& game)
{
    SaveFolder folder("enemy_editor_end_to_end");
    CInstance* globals = game_test::EnterIntro(game);
    if (!globals) return;
    if (!EditorFromTheTitle(game, globals)) return;
    CInstance* editor = EnemyEditor(game);
    if (!editor) return;

    Press(game, kF4);
    game.Check(folder.HasLevel(), "F4 writes the level file");
    game.CheckEqual(IniSections(folder.ReadLevel()).count("max enemy"), size_t(0), "with no max enemy section");

    Press(game, kF1);
    Press(game, 'J');
    Press(game, 'K');
    for (int n = 0; n < 3; ++n) Press(game, 'O');
    game.CheckEqual(Var(editor, slot::current_id), 103.0, "K and O three times select the path enemy");
    Click(game, 100, 70, 1);
    Press(game, kF4);
    IniMap saved = IniSections(folder.ReadLevel());
    game.Check(saved["enemy type 0,0"] == Keys{{"0", "103.000000"}}, "enemy type 0,0");
    game.Check(saved["enemy draw image 0,0"] == Keys{{"0", "1.000000"}}, "enemy draw image 0,0");
    game.Check(saved["x enemy 0,0"] == Keys{{"0", "96.000000"}}, "x enemy 0,0");
    game.Check(saved["y enemy 0,0"] == Keys{{"0", "64.000000"}}, "y enemy 0,0");
    game.Check(saved["max enemy"] == Keys{{"max enemy 0,0", "1.000000"}}, "max enemy");

    // The room starts again: the new enemy editor reads the turret back.
    CallNamed(globals, "room_restart");
    game.RunFrames(1);
    CInstance* restarted = EnemyEditor(game);
    if (!restarted) return;
    game.Check(restarted != editor, "a new enemy editor");
    game.CheckEqual(PlacedAnywhere(restarted), 1, "one enemy");
    const double group = GroupOf(restarted, 0, 0);
    game.CheckEqual(CellOf(group, slot::enemy_active, 3, 2), 1.0, "at [3, 2]");
    game.CheckEqual(CellOf(group, slot::enemy_type, 3, 2), 103.0, "its type");
    game.CheckEqual(CellOf(group, slot::enemy_draw_image, 3, 2), 1.0, "its draw image");
    game.CheckEqual(Var(restarted, slot::active), 0.0, "inactive");
}

// The catalogue's sprite indices name the container's sprites of the catalogue.
void TheCatalogueShowsItsSprites(GameChild& game, CInstance* editor)
{
    const enemy_editor::CatalogueEntry* kinds = enemy_editor::Catalogue();
    const char* const sprites[] = {
        "spr_enemyOrange", "spr_turtlespr", "spr_bigTurtlespr", "spr_circleBurst", "spr_triangle_prince", "spr_circle64",
        "spr_circle128", "spr_enemyOrange", "spr_circle64", "spr_line_mask_540", "spr_orb32", "spr_orb32", "spr_orb32",
        "spr_line_mask_540_other", "spr_cross_mask_540", "spr_cross_mask_540_other", "spr_line_mask", "spr_line_mask_540",
        "spr_line_mask_90", "spr_eleccircle", "spr_orb32", "spr_circle64", "spr_turrent", "spr_turrent", "spr_pathEnemy",
        "spr_turrent", "spr_turrent", "spr_turrent", "spr_pathEnemy_30deg", "spr_turrent", "spr_turret4way", "spr_turrent",
        "spr_turrent", "spr_turrent", "spr_turrent", "spr_turrent", "spr_turrent"};
    game.CheckEqual(enemy_editor::CatalogueSize(), int(std::size(sprites)), "37 kinds");
    for (int n = 0; n < enemy_editor::CatalogueSize() && n < int(std::size(sprites)); ++n) {
        const double sprite = Target_Get(editor->id, slot::enemy_image, ArrayIndex_Pack(kinds[n].row, kinds[n].id)).Real();
        const HeldValue name = CallNamed(editor, "sprite_get_name", sprite);
        game.CheckEqual(std::string(name.Text() ? name.Text() : ""), std::string(sprites[n]),
                        std::string("the picture of ") + kinds[n].name);
    }
}

void KeysAndMouse(GameChild& game)
{
    SaveFolder folder("enemy_editor_editing");
    if (!EnterEditor(game)) return;
    CInstance* editor = EnemyEditor(game);
    if (!editor) return;
    TheCatalogueShowsItsSprites(game, editor);
    const double group0 = GroupOf(editor, 0, 0);

    // Inactive: K, O, P and the buttons do nothing; F4 saves.
    Press(game, {'K', 'O', 'P'});
    Click(game, 100, 70, 1);
    game.CheckEqual(Var(editor, slot::turret_mobile_selector), 0.0, "K while inactive");
    game.CheckEqual(Var(editor, slot::current_id), 0.0, "O and P while inactive");
    game.CheckEqual(PlacedIn(editor, 0, 0), 0, "the left button while inactive");
    Place(editor, 0, 0, 7, 7, 3, 0);
    Click(game, 7 * 32 + 5, 7 * 32 + 5, 2);
    game.CheckEqual(CellOf(group0, slot::enemy_active, 7, 7), 1.0, "the right button while inactive");
    Press(game, kF4);
    game.Check(IniSections(folder.ReadLevel())["max enemy"] == Keys{{"max enemy 0,0", "1.000000"}}, "F4 while inactive saves");
    SetCell(group0, slot::enemy_active, 7, 7, 0.0);

    // J switches it only while the wall editor is active; the wall editor's end switches it off.
    Press(game, 'J');
    game.CheckEqual(Var(editor, slot::active), 0.0, "J with the wall editor inactive");
    Press(game, kF1);
    Press(game, 'J');
    game.CheckEqual(Var(editor, slot::active), 1.0, "J");
    Press(game, 'J');
    game.CheckEqual(Var(editor, slot::active), 0.0, "J again");
    Press(game, 'J');
    Press(game, kF1);
    game.CheckEqual(Var(editor, slot::active), 0.0, "the wall editor switched off");
    Press(game, kF1);
    Press(game, 'J');
    game.CheckEqual(Var(editor, slot::active), 1.0, "on again");

    // O pressed 21 times after creation gives the first kind again.
    for (int n = 1; n <= 21; ++n) {
        Press(game, 'O');
        if (n == 20) game.CheckEqual(Var(editor, slot::current_id), 20.0, "O 20 times");
    }
    game.CheckEqual(Var(editor, slot::current_id), 0.0, "O 21 times");
    const struct {
        std::initializer_list<int32_t> keys;
        double startId;   // current_id before the keys, or -1 to keep it
        double selector, id, minId, maxId;
        const char* what;
    } rows[] = {
        {{'P'}, 0, 0, 20, 0, 21, "P from 0"},
        {{'O'}, 20, 0, 0, 0, 21, "O from 20"},
        {{'K'}, 7, 1, 100, 100, 116, "K from the mobile row"},
        {{'P'}, -1, 1, 115, 100, 116, "P from 100"},
        {{'O'}, -1, 1, 100, 100, 116, "O from 115"},
        {{'O', 'P'}, 104, 1, 104, 100, 116, "O and P in one step"},
        {{'K'}, -1, 0, 0, 0, 21, "K from the turret row"},
        {{'K', 'O'}, 5, 1, 101, 100, 116, "K then O in one step"},
        {{'K', 'P'}, -1, 0, 20, 0, 21, "K then P in one step"},
        {{kF3}, -1, 0, 20, 0, 21, "F3 leaves the selection"},
    };
    for (const auto& row : rows) {
        if (row.startId >= 0) SetVar(editor, slot::current_id, row.startId);
        Press(game, row.keys);
        game.CheckEqual(Var(editor, slot::turret_mobile_selector), row.selector, std::string(row.what) + ": the row");
        game.CheckEqual(Var(editor, slot::current_id), row.id, std::string(row.what) + ": the id");
        game.CheckEqual(Var(editor, slot::current_min_id), row.minId, std::string(row.what) + ": the first id");
        game.CheckEqual(Var(editor, slot::current_max_id), row.maxId, std::string(row.what) + ": the end");
    }
    game.CheckEqual(Var(editor, slot::grid), 0.0, "F3 switches the grid flag");
    Press(game, kF3);
    game.CheckEqual(Var(editor, slot::grid), 1.0, "F3 again");
    SetVar(editor, slot::current_id, 5);
    Press(game, 'K');
    Press(game, 'K');
    game.CheckEqual(Var(editor, slot::current_id), 0.0, "K twice from 5 gives the mobile row's first kind");

    // Left presses place the selected kind in the cell under the pointer.
    SetVar(editor, slot::current_id, 9);
    // The pointer lands on the pixel asked for near the top left corner; elsewhere the window's
    // scale may put it a pixel off, so the last cell is pointed at away from its edges.
    const struct {
        double x, y;
        int column, row;
    } cells[] = {{100, 70, 3, 2}, {31, 0, 0, 0}, {32, 0, 1, 0}, {1264, 710, 39, 22}, {0, 31, 0, 0}, {0, 32, 0, 1}};
    for (const auto& cell : cells) {
        Click(game, cell.x, cell.y, 1);
        const std::string where = "(" + std::to_string(int(cell.x)) + ", " + std::to_string(int(cell.y)) + ")";
        if (cell.x < 100 && cell.y < 100) {
            game.CheckEqual(Builtin_Real(editor, game_variable::mouse_x), cell.x, where + ": mouse_x");
            game.CheckEqual(Builtin_Real(editor, game_variable::mouse_y), cell.y, where + ": mouse_y");
        }
        game.CheckEqual(CellOf(group0, slot::enemy_active, cell.column, cell.row), 1.0, where + " places");
        game.CheckEqual(CellOf(group0, slot::enemy_type, cell.column, cell.row), 9.0, where + ": its type");
    }
    game.CheckEqual(PlacedIn(editor, 0, 0), 5, "five cells");
    // A pointer outside the grid places nothing: view 0 is moved so that the window shows room
    // positions left of and above the grid, then right of and below it.
    const struct {
        double viewX, viewY, x, y;
    } outside[] = {{-64, -64, -10, 100}, {-64, -64, 100, -10}, {64, 64, 1290, 100}, {64, 64, 100, 740}};
    // The cells a truncating right press left of or above the grid would empty.
    Place(editor, 0, 0, 0, 3, 9, 0);
    Place(editor, 0, 0, 3, 0, 9, 0);
    for (const auto& press : outside) {
        Builtin_SetReal(editor, game_variable::view_xview, press.viewX, ArrayIndex_Pack(0, 0));
        Builtin_SetReal(editor, game_variable::view_yview, press.viewY, ArrayIndex_Pack(0, 0));
        Click(game, press.x, press.y, 1);
        game.CheckEqual(PlacedAnywhere(editor), 7, "a left press at (" + std::to_string(int(press.x)) + ", " + std::to_string(int(press.y)) + ")");
        Click(game, press.x, press.y, 2);
    }
    Builtin_SetReal(editor, game_variable::view_xview, 0, ArrayIndex_Pack(0, 0));
    Builtin_SetReal(editor, game_variable::view_yview, 0, ArrayIndex_Pack(0, 0));
    ClearPlaced();
    game.CheckEqual(PlacedAnywhere(editor), 5, "right presses outside the grid");
    for (const auto& cell : cells) SetCell(group0, slot::enemy_active, cell.column, cell.row, 0.0);

    // The turret row's path enemy; the right button empties the cell and keeps the selected row.
    Press(game, 'K');
    SetVar(editor, slot::current_id, 103);
    Click(game, 100, 70, 1);
    game.CheckEqual(CellOf(group0, slot::enemy_active, 3, 2), 1.0, "the path enemy placed");
    game.CheckEqual(CellOf(group0, slot::enemy_type, 3, 2), 103.0, "type 103");
    game.CheckEqual(CellOf(group0, slot::enemy_draw_image, 3, 2), 1.0, "draw image 1");
    Press(game, 'K');
    Click(game, 100, 70, 2);
    game.CheckEqual(CellOf(group0, slot::enemy_active, 3, 2), 0.0, "the right button empties it");
    game.CheckEqual(CellOf(group0, slot::enemy_type, 3, 2), 0.0, "type 0");
    game.CheckEqual(CellOf(group0, slot::enemy_draw_image, 3, 2), 0.0, "draw image of the mobile row now selected");
    Press(game, 'K');
    Click(game, 100, 70, 2);
    game.CheckEqual(CellOf(group0, slot::enemy_draw_image, 3, 2), 1.0, "and of the turret row");
    // Both buttons: placed, then emptied.
    PointAt(game, 200, 200);
    ButtonDown(1);
    ButtonDown(2);
    game.RunFrames(1);
    ButtonUp(1);
    ButtonUp(2);
    game.RunFrames(1);
    game.CheckEqual(CellOf(group0, slot::enemy_active, 6, 6), 0.0, "both buttons leave the cell empty");
    // A key pressed with the button held places the newly selected kind.
    PointAt(game, 200, 200);
    ButtonDown(1);
    CallNamed(editor, "keyboard_key_press", 'O');
    game.RunFrames(1);
    CallNamed(editor, "keyboard_key_release", 'O');
    ButtonUp(1);
    game.RunFrames(1);
    game.CheckEqual(CellOf(group0, slot::enemy_type, 6, 6), 101.0, "O's step places the next kind");

    // Only the current group of the current layer, from the next press on.
    SetGlobal(global::editor_currentlayer, 2);
    SetGlobal(global::editor_currentgroup, 3);
    Click(game, 300, 300, 1);
    game.CheckEqual(CellOf(GroupOf(editor, 2, 3), slot::enemy_active, 9, 9), 1.0, "layer 2, group 3");
    game.CheckEqual(PlacedAnywhere(editor), 2, "and nowhere else");
    SetGlobal(global::editor_currentgroup, 16);
    Click(game, 300, 300, 2);
    game.CheckEqual(CellOf(GroupOf(editor, 2, 3), slot::enemy_active, 9, 9), 1.0, "no group 16: the right button does nothing");
    SetGlobal(global::editor_currentgroup, 0);
    SetGlobal(global::editor_currentlayer, 0);
}

// Draws the editor's draw event (or a reference) into a fresh picture, with left and top text
// alignment, the colour red, alpha 0.5 and font_arial16 set before it.
std::unique_ptr<Picture> Drawn(CInstance* editor, const std::function<void()>& draw)
{
    auto picture = std::make_unique<Picture>(editor, 1400, 800);
    picture->Draw([&] {
        CallNamed(editor, "draw_set_halign", 0);
        CallNamed(editor, "draw_set_valign", 0);
        CallNamed(editor, "draw_set_colour", 255);
        CallNamed(editor, "draw_set_alpha", 0.5);
        CallNamed(editor, "draw_set_font", game_font::font_arial16);
        draw();
    });
    return picture;
}

// Pixels that differ between two pictures in the band, every second one in each direction.
int Differing(const Picture& a, const Picture& b, const Band& band)
{
    int differing = 0;
    for (int y = band.top; y < band.bottom; y += 2)
        for (int x = band.left; x < band.right; x += 2) differing += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return differing;
}

void Drawing(GameChild& game)
{
    SaveFolder folder("enemy_editor_drawing");
    if (!EnterEditor(game)) return;
    CInstance* editor = EnemyEditor(game);
    if (!editor) return;
    const auto draw = [&] { return Drawn(editor, [&] { ksl_Object_obj_enemy_editor_grid_Draw_0(editor, editor); }); };
    // A reference: the sprites and texts as the editor should draw them, in white at alpha 1.
    const auto reference = [&](const std::function<void()>& calls) {
        return Drawn(editor, [&] {
            CallNamed(editor, "draw_set_alpha", 1);
            CallNamed(editor, "draw_set_colour", kWhite);
            CallNamed(editor, "draw_set_font", game_font::font_arial10);
            calls();
        });
    };
    const auto sprite = [&](double row, double id, double x, double y) {
        CallNamed(editor, "draw_sprite", Target_Get(editor->id, slot::enemy_image, ArrayIndex_Pack(int(row), int(id))).Real(), 0, x, y);
    };
    const auto text = [&](double x, double y, const char* what) { CallNamed(editor, "draw_text", x, y, what); };

    // Active, layer 0: group 3's rotating line (a thin line through the cell's corner, so that
    // the number below it shows) at [3, 2] with its number; layer 1's enemy not drawn.
    Press(game, kF1);
    Press(game, 'J');
    game.CheckEqual(Var(editor, slot::active), 1.0, "the enemy editor is active");
    PointAt(game, 600, 600);
    Place(editor, 0, 3, 3, 2, 9, 0);
    Place(editor, 1, 0, 20, 5, 5, 0);
    auto shown = draw();
    auto expected = reference([&] {
        sprite(0, 9, 96, 64);
        text(96, 64, "3");
        text(620, 600, "orange");
    });
    game.Check(shown->Lit({300, 62, 360, 66}) > 0, "the line through (96, 64)");
    game.Check(shown->Lit({96, 68, 110, 80}) > 0, "the number below it");
    game.CheckEqual(Differing(*shown, *expected, {0, 50, 400, 100}), 0, "the line and its group number");
    game.CheckEqual(Differing(*shown, *expected, {600, 590, 720, 630}), 0, "the selected kind's name beside the pointer");
    game.CheckEqual(shown->Lit({600, 120, 700, 220}), 0, "layer 1's enemy is not drawn");
    // After the event: alpha 1, font_arial10 and white.
    game.CheckEqual(CallNamed(editor, "draw_get_alpha").Real(), 1.0, "the alpha left");
    game.CheckEqual(CallNamed(editor, "draw_get_colour").Real(), kWhite, "the colour left");
    const double width = CallNamed(editor, "string_width", "4way spin burst").Real();
    CallNamed(editor, "draw_set_font", game_font::font_arial10);
    game.CheckEqual(CallNamed(editor, "string_width", "4way spin burst").Real(), width, "the font left is font_arial10");
    CallNamed(editor, "draw_set_font", game_font::font_arial16);
    game.Check(CallNamed(editor, "string_width", "4way spin burst").Real() != width, "which font_arial16 is not");
    ClearPlaced();

    // The selected turret's name.
    Press(game, 'K');
    SetVar(editor, slot::current_id, 109);
    shown = draw();
    expected = reference([&] { text(620, 600, "4way"); });
    game.Check(shown->Lit({620, 600, 660, 616}) > 0, "4way is drawn");
    game.CheckEqual(Differing(*shown, *expected, {600, 590, 720, 630}), 0, "4way at (mouse_x + 20, mouse_y)");

    // Inactive, current layer 2: the turrets of layers 0-2 in every group, nothing else, no text.
    SetVar(editor, slot::active, 0.0);
    SetGlobal(global::editor_currentlayer, 2);
    Place(editor, 0, 15, 2, 2, 109, 1);
    Place(editor, 2, 0, 10, 2, 101, 1);
    Place(editor, 3, 0, 18, 2, 101, 1);
    Place(editor, 1, 0, 26, 2, 5, 0);
    SetCell(GroupOf(editor, 2, 4), slot::enemy_type, 34, 2, 109);
    SetCell(GroupOf(editor, 2, 4), slot::enemy_draw_image, 34, 2, 1);
    shown = draw();
    expected = reference([&] {
        sprite(1, 109, 64, 64);
        sprite(1, 101, 320, 64);
    });
    game.CheckEqual(Differing(*shown, *expected, {0, 24, 1280, 108}), 0, "layer 0's and layer 2's turrets, and nothing else");
    game.Check(shown->Lit({64, 64, 128, 128}) > 0 && shown->Lit({320, 64, 384, 128}) > 0, "both turrets are seen");
    ClearPlaced();

    // Active, current layer 5: a turret of layer 7 is not drawn, one of layer 4 without a number,
    // one of layer 5 with its number and again over it.
    SetVar(editor, slot::active, 1.0);
    SetGlobal(global::editor_currentlayer, 5);
    Place(editor, 7, 2, 2, 10, 101, 1);
    Place(editor, 4, 2, 10, 10, 101, 1);
    Place(editor, 5, 2, 18, 10, 101, 1);
    shown = draw();
    expected = reference([&] {
        sprite(1, 101, 320, 320);
        sprite(1, 101, 576, 320);
        text(576, 320, "2");
        sprite(1, 101, 576, 320);
    });
    game.CheckEqual(Differing(*shown, *expected, {0, 280, 1280, 360}), 0, "layers 4 and 5 drawn, layer 7 not");
    game.CheckEqual(shown->Lit({64, 320, 128, 384}), 0, "layer 7's turret");
    // Above the last layer: every layer's turret, no enemy marked; below 0: nothing.
    SetGlobal(global::editor_currentlayer, 16);
    shown = draw();
    expected = reference([&] {
        sprite(1, 101, 64, 320);
        sprite(1, 101, 320, 320);
        sprite(1, 101, 576, 320);
    });
    game.CheckEqual(Differing(*shown, *expected, {0, 280, 1280, 360}), 0, "current layer 16");
    SetGlobal(global::editor_currentlayer, -1);
    shown = draw();
    game.CheckEqual(shown->Lit({0, 280, 1280, 360}), 0, "current layer -1");
    ClearPlaced();

    // Kinds no catalogue entry names (a hand-edited file) draw nothing, nor do empty cells.
    SetGlobal(global::editor_currentlayer, 0);
    Place(editor, 0, 0, 2, 15, 50, 0);
    Place(editor, 0, 0, 6, 15, 5, 1);
    Place(editor, 0, 0, 10, 15, 100, 2);
    Place(editor, 0, 0, 14, 15, 1e300, -7.5);
    Place(editor, 0, 0, 18, 15, 5, 0);
    SetCell(GroupOf(editor, 0, 0), slot::enemy_active, 18, 15, 0.0);
    shown = draw();
    game.CheckEqual(shown->Lit({0, 440, 700, 540}), 0, "nothing for kinds outside the catalogue or empty cells");
    ClearPlaced();
    SetVar(editor, slot::active, 0.0);
}

// One game started for all of them.
TEST(EnemyEditorGame, FromTheTitleKeysMouseAndDrawing)
{
    ExpectInGameChild([](GameChild& game) {
        FromTheTitleToASavedTurret(game);
        KeysAndMouse(game);
        Drawing(game);
    });
}

}  // namespace
