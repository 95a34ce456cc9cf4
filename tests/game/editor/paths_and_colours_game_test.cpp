// The path, colour and gradient editors in the running game: from the title's N key through a
// dragged palette colour and a drawn path, both saved, to the restarted room; the path editor's
// keys and clicks; the colour editor's handles, drags and blend-mode button; the gradient editor's
// F11 and F12; and the drawing of the path and colour editors read back from a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/instance.h"
#include "core/instance_id_map.h"
#include "editor_test_kit.h"
#include "game/editor/color_editor.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/menus/menu_test_kit.h"
#include "game/path_enemies/enemy_world.h"
#include "runner/input/input_messages.h"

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
namespace var = game_variable;
using Keys = std::map<std::string, std::string>;
using Points = std::vector<std::pair<double, double>>;

// Plays the path, colour and gradient editors in one running game by sending pointer, button and
// key input, running frames and reading back instance variables, globals, files and pixels.
// Measure finds how window positions map to room positions, and MoveTo, Step and Click aim with
// that mapping, so it has to be measured again whenever the view moves. The scenarios run in order
// inside one child game. Each makes its own SaveFolder before it enters the editor, since the
// editors read their files when they are created. Expected colours are packed numbers with red in
// the lowest byte.
constexpr int32_t kF2 = 113, kF3 = 114, kF4 = 115, kF9 = 120, kF10 = 121, kF11 = 122, kF12 = 123;
// All three channels at 255: 255 + 256 * 255 + 65536 * 255.
constexpr double kWhite = 16777215.0;

// The window position that shows a room position in view 0 at (0, 0), measured once with no
// button held (the measuring moves the pointer).
struct Mapping {
    // x0 and y0 are the room position under window position (0, 0). The scales are room units per
    // window pixel.
    double x0, y0, scaleX, scaleY;
};
// Takes two samples 1000 window pixels apart and treats the mapping as linear: room = x0 + window
// * scaleX. A frame runs after each move because mouse_x and mouse_y change only with the next
// step.
Mapping Measure(GameChild& game)
{
    CInstance* any = game.Find(obj::obj_globalvars);
    IO_OnMouseMove(0, 0);
    game.RunFrames(1);
    const double x0 = Builtin_Real(any, var::mouse_x), y0 = Builtin_Real(any, var::mouse_y);
    IO_OnMouseMove(1000, 1000);
    game.RunFrames(1);
    return {x0, y0, (Builtin_Real(any, var::mouse_x) - x0) / 1000.0, (Builtin_Real(any, var::mouse_y) - y0) / 1000.0};
}
// Moves the pointer; mouse_x and mouse_y read the position from the next step on.
void MoveTo(const Mapping& map, double x, double y)
{
    // The inverse of the measured mapping. Adding 0.5 before the cast rounds to the nearest window
    // pixel, for the cast alone would cut 79.99 to 79.
    IO_OnMouseMove(int32_t((x - map.x0) / map.scaleX + 0.5), int32_t((y - map.y0) / map.scaleY + 0.5));
}
// Moves the pointer and runs a step; checks that the room position is read exactly.
void Step(GameChild& game, const Mapping& map, double x, double y)
{
    MoveTo(map, x, y);
    // The frame has to run before the reads, which would otherwise give the previous position.
    // Exact equality matters because the slider tests calculate their expected values from the
    // room position.
    game.RunFrames(1);
    CInstance* any = game.Find(obj::obj_globalvars);
    game.CheckEqual(Builtin_Real(any, var::mouse_x), x, "mouse_x");
    game.CheckEqual(Builtin_Real(any, var::mouse_y), y, "mouse_y");
}
// The press and the release get a frame each, so the game sees the button go down in one step and
// up in another. The move comes before the press so that the press step already reads the new
// position.
void Click(GameChild& game, const Mapping& map, double x, double y, int32_t button)
{
    MoveTo(map, x, y);
    ButtonDown(button);
    game.RunFrames(1);
    ButtonUp(button);
    game.RunFrames(1);
}

double ListSize(CInstance* any, double list) { return CallNamed(any, "ds_list_size", list).Real(); }
// Pairs the two parallel lists by index. The length comes from the x list alone.
Points PointsOf(CInstance* editor, int k, int g)
{
    const double group = GroupOf(editor, k, g);
    const double xs = Target_Real(group, slot::path_point_x), ys = Target_Real(group, slot::path_point_y);
    Points points;
    for (double n = 0; n < ListSize(editor, xs); ++n)
        points.emplace_back(CallNamed(editor, "ds_list_find_value", xs, n).Real(), CallNamed(editor, "ds_list_find_value", ys, n).Real());
    return points;
}
double GroupVar(CInstance* editor, int k, int g, int32_t variable) { return Target_Real(GroupOf(editor, k, g), variable); }

double Colour(CInstance* editor, int32_t array, int entry) { return Target_Get(editor->id, array, ArrayIndex_Pack(0, entry)).Real(); }
// Channels and packed colour are stored apart, so all four arrays are written together to keep
// them in agreement.
void SetColour(CInstance* editor, int entry, double red, double green, double blue)
{
    Target_SetReal(editor->id, slot::color_r, red, ArrayIndex_Pack(0, entry));
    Target_SetReal(editor->id, slot::color_g, green, ArrayIndex_Pack(0, entry));
    Target_SetReal(editor->id, slot::color_b, blue, ArrayIndex_Pack(0, entry));
    // Channels may hold fractions, but the packed colour takes whole parts: a red of 127.5 adds
    // 127. Without the truncation a fraction of green or blue would spill into the channel below
    // it.
    Target_SetReal(editor->id, slot::color, std::trunc(red) + 256 * std::trunc(green) + 65536 * std::trunc(blue), ArrayIndex_Pack(0, entry));
}
// Packs without truncating, so callers pass whole numbers. Rgb(64, 64, 64) is 4210752.
double Rgb(double red, double green, double blue) { return red + 256 * green + 65536 * blue; }
// Reads the colour the rest of the game uses, not the colour editor's own array. The tests use the
// difference to tell a colour that was published from one that was only edited.
double Player1Colour() { return Global(global::first_colour + palette::player1Color); }
std::string SliderText(CInstance* editor)
{
    const HeldValue text(Self_Cell(editor, slot::slider_rgb));
    // A std::string must not be built from a null pointer, so a slot without text gives a marker
    // that shows up in the failure message.
    return text.Text() ? text.Text() : "<no text>";
}

// N on the title, F4 at once, a dragged red, a drawn path saved, the room restarted.
void FromTheTitle(GameChild& game)
{
    // Made before the game is led into the editor, so that the files read and written there are
    // this test's own.
    SaveFolder folder("paths_colours_end_to_end");
    CInstance* globals = game_test::EnterIntro(game);
    if (!globals) return;
    EditorFromTheTitle(game, globals);
    CInstance* colours = game.Find(obj::obj_color_editor);
    CInstance* paths = game.Find(obj::obj_path_editor);
    if (!colours || !paths) return game.Check(false, "the colour and path editors");
    game.CheckEqual(Builtin_Real(colours, var::visible), 0.0, "the colour editor is hidden");
    game.CheckEqual(game.CountOf(color_editor::obj_gradient_editor), 1, "one gradient editor");

    // One F4 reaches several editors at once: both the palette file and the level file are checked
    // after this single press.
    Press(game, kF4);
    IniMap palette = IniSections(SaveFolder::Read(folder.PaletteFile()));
    game.Check(palette["color 0,0"] == Keys{{"red", "234.000000"}, {"green", "233.000000"}, {"blue", "45.000000"}}, "color 0,0");
    game.CheckEqual(palette["color 1,0"]["red"], std::string("0.000000"), "color 1,0 red");
    game.CheckEqual(palette["gradient"]["gradient active"], std::string("0.000000"), "gradient active");
    game.CheckEqual(palette.size(), size_t(57), "56 colour sections and the gradient");
    game.Check(folder.HasLevel(), "the level file");
    // The level file exists without any path section, because no group has a path yet.
    game.CheckEqual(IniSections(folder.ReadLevel()).count("max path"), size_t(0), "with no max path");

    // The red handle of "Gel Shape" (red 234: from 475.3 to 485.3, rows 0 to 10), dragged.
    const Mapping map = Measure(game);
    // A channel's handle starts at 200 + value / 255 * 300 and is 10 wide, so 234 puts it at
    // 475.3. The pointer is brought there a step before the button goes down.
    Step(game, map, 480, 5);
    ButtonDown(1);
    game.RunFrames(1);
    game.CheckEqual(SliderText(colours), std::string("red"), "the red handle is held");
    game.CheckEqual(Var(colours, slot::slider_active), 1.0, "slider_active");
    // The press alone already moves the value, since red is taken from the pointer: (480 - 200) /
    // 300 * 255 = 238.
    game.CheckEqual(Player1Colour(), Rgb(238, 233, 45), "player1Color follows in the frame of the press");
    Step(game, map, 350, 5);
    // (350 - 200) / 300 * 255 = 127.5. The channel keeps its fraction, and only the packed colour
    // drops it.
    game.CheckEqual(Colour(colours, slot::color_r, 0), 127.5, "red at 350");
    game.CheckEqual(Player1Colour(), Rgb(127, 233, 45), "the colour uses 127");
    game.CheckEqual(Builtin_Real(colours, var::background_color), Global(global::first_colour + palette::bgColor),
                    "background_color follows bgColor");
    ButtonUp(1);
    game.RunFrames(1);
    game.CheckEqual(SliderText(colours), std::string("na"), "released");
    Press(game, kF4);
    palette = IniSections(SaveFolder::Read(folder.PaletteFile()));
    // The file takes the channel value with its fraction, not the 127 of the packed colour, so a
    // saved palette reads back without loss.
    game.CheckEqual(palette["color 0,0"]["red"], std::string("127.500000"), "the dragged red saved");
    game.CheckEqual(palette["color 0,1"]["red"], std::string("128.000000"), "an untouched default saved");

    // The path editor is editor 3.
    for (int n = 0; n < 3; ++n) Press(game, kF2);
    game.CheckEqual(Var(paths, slot::active), 1.0, "F2 three times makes the path editor active");
    // Points snap to the corner of their cell of 16: 40 becomes 2 * 16 = 32, 100 becomes 6 * 16 =
    // 96 and 50 becomes 3 * 16 = 48.
    Click(game, map, 40, 40, 1);
    Click(game, map, 100, 50, 1);
    Press(game, 'P');
    Press(game, kF4);
    const IniMap level = IniSections(folder.ReadLevel());
    // The map is const, so at is used, and it throws on a missing section. The count in front
    // turns that into an ordinary failed check.
    game.Check(level.count("x path 0,0") && level.at("x path 0,0") == Keys{{"0", "32.000000"}, {"1", "96.000000"}}, "x path 0,0");
    game.Check(level.count("y path 0,0") && level.at("y path 0,0") == Keys{{"0", "32.000000"}, {"1", "48.000000"}}, "y path 0,0");
    game.Check(level.count("max path") && level.at("max path") == Keys{{"max path 0,0", "2.000000"}}, "max path");
    game.Check(level.count("path type 0,0") && level.at("path type 0,0") == Keys{{"0", "1.000000"}}, "path type 0,0");
    game.Check(level.count("path subgroup 0,0") && level.at("path subgroup 0,0") == Keys{{"0", "0.000000"}}, "path subgroup 0,0");
    game.Check(level.count("path subgroup master 0,0") && level.at("path subgroup master 0,0") == Keys{{"0", "0.000000"}},
               "path subgroup master 0,0");

    // The room starts again: the new editors read both files back.
    CallNamed(globals, "room_restart");
    // A room restart takes effect at the end of a step, so a frame must pass before the new
    // instances can be found.
    game.RunFrames(1);
    // Looked up again because the earlier pointers belong to instances of the room that has ended.
    // From here on the old one serves just for comparing addresses.
    CInstance* restarted = game.Find(obj::obj_path_editor);
    if (!restarted) return game.Check(false, "a path editor after the restart");
    game.Check(restarted != paths, "a new path editor");
    game.Check(PointsOf(restarted, 0, 0) == Points{{32, 32}, {96, 48}}, "the same points");
    game.CheckEqual(GroupVar(restarted, 0, 0, slot::path_type), 1.0, "the same type");
    game.CheckEqual(GroupVar(restarted, 0, 0, slot::origin), 1.0, "origin");
    game.CheckEqual(Var(restarted, slot::active), 0.0, "inactive");
    CInstance* recoloured = game.Find(obj::obj_color_editor);
    // The -1 makes a missing colour editor fail the comparison instead of being read through a
    // null pointer.
    game.CheckEqual(recoloured ? Colour(recoloured, slot::color_r, 0) : -1.0, 127.5, "the saved red read back");
    game.CheckEqual(Player1Colour(), Rgb(127, 233, 45), "and published");
}

// The path editor's keys and buttons, in a room entered anew (the level file of FromTheTitle is
// gone with its folder).
void PathKeysAndClicks(GameChild& game)
{
    SaveFolder folder("path_editor_editing");
    if (!EnterEditor(game)) return;
    CInstance* editor = game.Find(obj::obj_path_editor);
    if (!editor) return game.Check(false, "the path editor");
    const Mapping map = Measure(game);
    // 1280 / 16 = 80 columns and 720 / 16 = 45 rows.
    game.CheckEqual(Var(editor, slot::num_of_rect_wide), 80.0, "80 columns");
    game.CheckEqual(Var(editor, slot::num_of_rect_high), 45.0, "45 rows");

    // Inactive: keys and buttons but F3 and F4 do nothing.
    Press(game, {'H', 'P'});
    Click(game, map, 40, 40, 1);
    game.CheckEqual(GroupVar(editor, 0, 0, slot::subgroup), 0.0, "H while inactive");
    game.CheckEqual(Var(editor, slot::current_path), 0.0, "P while inactive");
    game.Check(PointsOf(editor, 0, 0).empty(), "a left press while inactive");
    Press(game, kF3);
    game.CheckEqual(Var(editor, slot::grid), 0.0, "F3 while inactive");
    // The second press puts the grid back to 1, so the later steps start from the state after
    // set-up.
    Press(game, kF3);
    game.CheckEqual(Var(editor, slot::grid), 1.0, "F3 again");
    for (int n = 0; n < 3; ++n) Press(game, kF2);
    game.CheckEqual(Var(editor, slot::active), 1.0, "active");

    // Clicks on group 2 of layer 1, then the keys. Each row: the input, then the group's points,
    // origin, type, subgroup and master, and current_path.
    SetGlobal(global::editor_currentlayer, 1);
    // A pair other than (0, 0), so that points landing in the default group would show up in the
    // count of other groups below.
    SetGlobal(global::editor_currentgroup, 2);
    struct Input {
        int32_t key;   // 0 for a click
        double x, y;
        int32_t button;
    };
    // The rows build on one another: each starts from the state the row before it left, so they
    // cannot be reordered or removed singly.
    const struct {
        Input input;
        Points points;
        // current_path and the group's type are separate. P always steps current_path (0, 1, 2, 3,
        // then 0), but the group takes the value only while it has a path. The first P therefore
        // leaves type 0 with current_path 1, and the next, after points were added, gives 2 to
        // both.
        double origin, type, subgroup, master, currentPath;
        const char* what;
    } rows[] = {
        {{0, 5, 5, 2}, {}, 0, 0, 0, 0, 0, "a right press on an empty path"},
        {{'P', 0, 0, 0}, {}, 0, 0, 0, 0, 1, "P on a group without a path"},
        {{0, 40, 40, 1}, {{32, 32}}, 1, 0, 0, 0, 1, "a left press: the cell's top-left corner"},
        {{0, 47, 47, 1}, {{32, 32}, {32, 32}}, 1, 0, 0, 0, 1, "again on the same point"},
        {{0, 1270, 710, 1}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 0, 0, 1, "the last cell"},
        {{0, 0, 16, 1}, {{32, 32}, {32, 32}, {1264, 704}, {0, 16}}, 1, 0, 0, 0, 1, "a cell's corner is in the cell"},
        {{'P', 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}, {0, 16}}, 1, 2, 0, 0, 2, "P gives the type"},
        {{0, 300, 300, 2}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 2, 0, 0, 2, "a right press anywhere removes the last"},
        {{'P', 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 3, 0, 0, 3, "P to 3"},
        {{'P', 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 0, 0, 0, "P wraps to 0"},
        {{'H', 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 1, 0, 0, "H makes a subgroup"},
        {{kF9, 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 1, 0, 0, "F9 at 0 holds 0"},
        {{kF10, 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 1, 1, 0, "F10"},
        {{'H', 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 0, 1, 0, "H again keeps the master"},
        {{kF10, 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 0, 1, 0, "F10 on a normal group"},
        {{kF9, 0, 0, 0}, {{32, 32}, {32, 32}, {1264, 704}}, 1, 0, 0, 1, 0, "F9 on a normal group"},
        {{0, 1, 1, 2}, {{32, 32}, {32, 32}}, 1, 0, 0, 1, 0, "right"},
        {{0, 1, 1, 2}, {{32, 32}}, 1, 0, 0, 1, 0, "right"},
        {{0, 1, 1, 2}, {}, 0, 0, 0, 1, 0, "removing the last point clears origin"},
        {{'P', 0, 0, 0}, {}, 0, 0, 0, 1, 1, "P after the path is gone keeps the type"},
    };
    for (const auto& row : rows) {
        if (row.input.key)
            Press(game, row.input.key);
        else
            Click(game, map, row.input.x, row.input.y, row.input.button);
        const std::string what = row.what;
        game.Check(PointsOf(editor, 1, 2) == row.points, what + ": the points");
        game.CheckEqual(GroupVar(editor, 1, 2, slot::origin), row.origin, what + ": origin");
        game.CheckEqual(GroupVar(editor, 1, 2, slot::path_type), row.type, what + ": type");
        game.CheckEqual(GroupVar(editor, 1, 2, slot::subgroup), row.subgroup, what + ": subgroup");
        game.CheckEqual(GroupVar(editor, 1, 2, slot::subgroup_master), row.master, what + ": master");
        game.CheckEqual(Var(editor, slot::current_path), row.currentPath, what + ": current_path");
    }
    // Adds up the other 255 groups into one number, so that a stray point gives one failure.
    int elsewhere = 0;
    for (int k = 0; k < 16; ++k)
        for (int g = 0; g < 16; ++g) elsewhere += (k != 1 || g != 2) && !PointsOf(editor, k, g).empty() ? 1 : 0;
    game.CheckEqual(elsewhere, 0, "no other group took a point");

    // F10 up to the last master group; the master reaches editor_current_subgroup in the next step.
    Press(game, 'H');
    // More presses than there are groups: the master stands at 1 from the rows above, reaches 15
    // after 14 presses and must hold there for the other six.
    for (int n = 0; n < 20; ++n) Press(game, kF10);
    game.CheckEqual(GroupVar(editor, 1, 2, slot::subgroup_master), 15.0, "F10 holds 15");
    game.CheckEqual(Global(global::editor_current_subgroup), 15.0, "editor_current_subgroup");
    CInstance* any = game.Find(obj::obj_globalvars);
    // Pressed and released by hand, because the two frames must be looked at separately: the
    // editor's own value changes in the first, and the global follows in the second.
    CallNamed(any, "keyboard_key_press", kF9);
    game.RunFrames(1);
    CallNamed(any, "keyboard_key_release", kF9);
    game.CheckEqual(Var(editor, slot::current_subgroup_master), 14.0, "F9's step");
    game.RunFrames(1);
    game.CheckEqual(Global(global::editor_current_subgroup), 14.0, "the next step");
    // Turns the subgroup off again for the steps that follow.
    Press(game, 'H');

    // Clicks whose cell lies outside the grid tables add nothing: view 0 shows room positions left
    // of, above, right of and below the room.
    const struct {
        // The cells these presses would hit are one outside the tables: -10 / 16 rounds down to
        // -1, 1290 / 16 gives column 80 of 0 to 79, and 730 / 16 gives row 45 of 0 to 44.
        double viewX, viewY, x, y;
    } outside[] = {{-64, -64, -10, 100}, {-64, -64, 100, -10}, {64, 64, 1290, 100}, {64, 64, 100, 730}};
    for (const auto& press : outside) {
        Builtin_SetReal(editor, var::view_xview, press.viewX, ArrayIndex_Pack(0, 0));
        Builtin_SetReal(editor, var::view_yview, press.viewY, ArrayIndex_Pack(0, 0));
        // The earlier mapping holds only for a view at (0, 0), so each view position needs its
        // own.
        const Mapping moved = Measure(game);
        Click(game, moved, press.x, press.y, 1);
        game.Check(PointsOf(editor, 1, 2).empty(),
                   "a left press at (" + std::to_string(int(press.x)) + ", " + std::to_string(int(press.y)) + ")");
    }
    // The view goes back to (0, 0) because the clicks below use the first mapping again.
    Builtin_SetReal(editor, var::view_xview, 0, ArrayIndex_Pack(0, 0));
    Builtin_SetReal(editor, var::view_yview, 0, ArrayIndex_Pack(0, 0));

    // Inactive again (F2 wraps to the wall editor): F4 still saves, the buttons do nothing.
    Click(game, map, 40, 40, 1);
    Press(game, kF2);
    game.CheckEqual(Var(editor, slot::active), 0.0, "inactive");
    // This press must add nothing. The count of 1 in the saved file shows that only the point
    // placed while active was kept.
    Click(game, map, 100, 100, 1);
    Press(game, kF4);
    const IniMap level = IniSections(folder.ReadLevel());
    game.Check(level.count("max path") && level.at("max path") == Keys{{"max path 1,2", "1.000000"}}, "F4 while inactive saves");

    // A second editor in a room 1000 pixels wide has 63 columns; its destroy frees its lists.
    const double width = Builtin_Real(editor, var::room_width);
    // The new editor takes its column count from the room width while it is created, so the width
    // is changed before that: 1000 / 16 = 62.5, and the part column still gets a table column,
    // which makes 63.
    Builtin_SetReal(editor, var::room_width, 1000);
    CInstance* narrow = Instance_FindById(int32_t(CallNamed(any, "instance_create", 0, 0, obj::obj_path_editor).Real()));
    // Restored before another frame runs, so nothing else works with the narrow width.
    Builtin_SetReal(editor, var::room_width, width);
    if (!narrow) return game.Check(false, "a second path editor");
    game.CheckEqual(Var(narrow, slot::num_of_rect_wide), 62.5, "62.5 columns");
    const ScriptValue& table = Self_Cell(narrow, slot::xx);
    game.CheckEqual(table.Is(ValueKind::Array) ? table.arr->rowCount : -1, 63, "63 columns in the tables");
    game.Check(PointsOf(narrow, 1, 2) == Points{{32, 32}}, "it reads the saved path");
    // The list's id is kept now, because the group's variables cannot be relied on once the editor
    // is destroyed.
    const double list = GroupVar(narrow, 15, 15, slot::path_point_y);
    game.Check(CallNamed(any, "ds_exists", list, 2).True(), "its lists exist");
    CallNamed(narrow, "instance_destroy");
    game.RunFrames(1);
    game.Check(!CallNamed(any, "ds_exists", list, 2).True(), "its destroy frees them");
    // List ids are shared by the whole game, so the destroy must free only the lists of its own
    // groups.
    game.Check(PointsOf(editor, 1, 2) == Points{{32, 32}}, "the first editor's lists stay");
}

// Works the sliders by mouse alone, without an F2 press first: the colour editor answers the
// pointer without being picked as the current editor.
void ColourSliders(GameChild& game)
{
    SaveFolder folder("colour_editor_sliders");
    if (!EnterEditor(game)) return;
    CInstance* editor = game.Find(obj::obj_color_editor);
    if (!editor) return game.Check(false, "the colour editor");
    const Mapping map = Measure(game);

    // Presses on and around the handles of entries 0 (red 234, green 233, blue 45) and 7 (red
    // 160, row at 430.8); each restores the palette after it.
    const struct {
        // The points sit just inside and just outside the edges. Entry 0's red handle spans 475.3
        // to 485.3, so 476 and 485 hit while 475 and 486 miss. A row excludes its top and includes
        // its bottom: y 0 misses, 10 is still red and 11 is green. Entry 7 starts at 7 / 13 * 800
        // = 430.8, so 430 misses and 435 hits.
        double x, y;
        const char* held;
        // A press that hits nothing leaves entry 0 selected, even right after the press that
        // picked entry 7.
        double selection;
    } presses[] = {
        {475, 5, "na", 0},   {476, 5, "red", 0},    {485, 5, "red", 0},    {486, 5, "na", 0},
        {480, 0, "na", 0},   {480, 1, "red", 0},    {480, 10, "red", 0},   {480, 11, "green", 0},
        {480, 20, "green", 0}, {260, 21, "blue", 0}, {260, 31, "na", 0},   {390, 435, "red", 7},
        {390, 430, "na", 0},
    };
    for (const auto& press : presses) {
        MoveTo(map, press.x, press.y);
        ButtonDown(1);
        game.RunFrames(1);
        const std::string where = "a press at (" + std::to_string(int(press.x)) + ", " + std::to_string(int(press.y)) + ")";
        const bool hit = std::string(press.held) != "na";
        game.CheckEqual(Var(editor, slot::slider_active), hit ? 1.0 : 0.0, where + ": held");
        if (hit) game.CheckEqual(SliderText(editor), std::string(press.held), where);
        game.CheckEqual(Var(editor, slot::slider_selection), press.selection, where + ": the entry");
        ButtonUp(1);
        game.RunFrames(1);
        // A press on a handle also moves its value, for example red from 234 to 238 at x 480.
        // Handle positions depend on the values, so both entries used here are put back before the
        // next row.
        SetColour(editor, 0, 234, 233, 45);
        SetColour(editor, 7, 160, 0, 119);
    }
    game.CheckEqual(Builtin_Real(editor, var::background_color), Global(global::first_colour + palette::bgColor),
                    "a held handle sets background_color");

    // Green of entry 0 along its track: the left end (inclusive) gives 0, beyond the ends the
    // value stays, the right end gives 255, and the release step moves it but publishes nothing.
    Step(game, map, 478, 15);
    ButtonDown(1);
    game.RunFrames(1);
    game.CheckEqual(SliderText(editor), std::string("green"), "green held");
    // The order matters: 150 follows 200 and must keep the 0, and 700 follows 500 and must keep
    // the 255. At 275 green is 75 / 300 * 255 = 63.75.
    const struct {
        double x, green;
    } drags[] = {{200, 0}, {150, 0}, {500, 255}, {700, 255}, {275, 63.75}};
    for (const auto& drag : drags) {
        Step(game, map, drag.x, 15);
        game.CheckEqual(Colour(editor, slot::color_g, 0), drag.green, "green at " + std::to_string(int(drag.x)));
    }
    // Green is published as 63, the whole part of 63.75.
    game.CheckEqual(Player1Colour(), Rgb(234, 63, 45), "published while held");
    // The move and the release fall into the same step. That step still takes the value from the
    // pointer, (300 - 200) / 300 * 255 = 85, but the published colour stays that of the last held
    // step.
    MoveTo(map, 300, 15);
    ButtonUp(1);
    game.RunFrames(1);
    game.CheckEqual(Colour(editor, slot::color_g, 0), 85.0, "the release step still drags");
    game.CheckEqual(Colour(editor, slot::color, 0), Rgb(234, 85, 45), "and builds the colour");
    game.Check(Player1Colour() != Rgb(234, 85, 45), "but publishes nothing");
    game.CheckEqual(SliderText(editor), std::string("na"), "released");
    SetColour(editor, 0, 234, 233, 45);

    // Red of entry 2 (255, 0, 100): its handle lies past the track, so the press changes nothing;
    // at the track's left end red does not change, at 350 it is 127.5.
    Step(game, map, 505, 128);
    // Entry 2 starts at 2 / 13 * 800 = 123.1, so y 128 is on its red handle. With red at 255 the
    // handle reaches from 500 to 510 while the track ends at 500, which is how 505 can hold the
    // handle and still be off the track.
    ButtonDown(1);
    game.RunFrames(1);
    game.CheckEqual(SliderText(editor), std::string("red"), "entry 2's red held");
    game.CheckEqual(Var(editor, slot::slider_selection), 2.0, "entry 2");
    game.CheckEqual(Colour(editor, slot::color_r, 2), 255.0, "at 505");
    // Red excludes the left end of its track, whereas green above took 0 at the same x.
    Step(game, map, 200, 128);
    game.CheckEqual(Colour(editor, slot::color_r, 2), 255.0, "at the left end exactly");
    Step(game, map, 201, 128);
    game.CheckEqual(Colour(editor, slot::color_r, 2), (201.0 - 200.0) / 300.0 * 255.0, "one unit in");
    // One unit in gives 1 / 300 * 255 = 0.85, which the packed colour cuts to 0.
    game.CheckEqual(Global(global::first_colour + palette::player2Color), Rgb(0, 0, 100), "entry 2 is published as player2Color");
    ButtonUp(1);
    game.RunFrames(1);

    // Five presses of the blend-mode button.
    const double modes[] = {1, 3, 2, 0, 1};
    for (double mode : modes) {
        Click(game, map, 950, 650, 1);
        // blend_mode_num is an index, and the mode is the array's element there. The modes follow
        // the order of the array, so they do not count upwards.
        const double shown = Target_Get(editor->id, slot::blend_mode, ArrayIndex_Pack(0, int(Var(editor, slot::blend_mode_num)))).Real();
        game.CheckEqual(shown, mode, "the blend mode after a press");
    }
    Click(game, map, 900, 650, 1);
    Click(game, map, 950, 600, 1);
    // Five presses through a cycle of four leave index 1. A press counted on either edge would
    // have moved it on to 2.
    game.CheckEqual(Var(editor, slot::blend_mode_num), 1.0, "presses on the button's left and top edges");
}

// The gradient editor from a palette file with kind 3 and "gradient active" 0.
void Gradient(GameChild& game)
{
    SaveFolder folder("gradient_editor");
    // Written before the editor is entered, because the gradient editor takes its kind and flag
    // from this file when it is created.
    SaveFolder::Write(folder.PaletteFile(), "[gradient]\r\ngradient active=\"0.000000\"\r\ngradient type=\"3.000000\"\r\n");
    if (!EnterEditor(game)) return;
    CInstance* gradient = game.Find(color_editor::obj_gradient_editor);
    if (!gradient) return game.Check(false, "the gradient editor");
    CInstance* any = game.Find(obj::obj_globalvars);
    // Functions rather than values, since the keys below change both settings and each check needs
    // the current one.
    const auto shown = [&] { return Builtin_Real(any, var::background_index, ArrayIndex_Pack(0, 0)); };
    const auto showsColour = [&] { return Builtin_Real(any, var::background_showcolor); };
    const double firstShown = shown(), firstShowsColour = showsColour();
    game.CheckEqual(Var(gradient, slot::color1), 1605760.0, "color1");
    game.CheckEqual(Var(gradient, slot::color2), 3473692.0, "color2");
    game.CheckEqual(Var(gradient, slot::gradient_num), 3.0, "the loaded kind");
    game.CheckEqual(Var(gradient, slot::gradient_active), 0.0, "the loaded flag");

    Press(game, kF12);
    // The id is kept because the next F11 replaces this background, and the test then asks whether
    // it still exists.
    const double first = Var(gradient, slot::t_back);
    game.CheckEqual(shown(), first, "F12 shows the loaded kind");
    game.CheckEqual(CallNamed(any, "background_get_width", first).Real(), 1280.0, "room-sized");
    game.CheckEqual(Var(gradient, slot::gradient_active), 0.0, "F12 keeps gradient_active");
    game.CheckEqual(showsColour(), firstShowsColour, "and background_showcolor");
    game.Check(first != firstShown, "a new background");

    Press(game, kF11);
    // The first F11 after loading leaves the kind at 3 and only switches the gradient on. The
    // presses after it step the kind.
    game.CheckEqual(Var(gradient, slot::gradient_num), 3.0, "the first F11 applies the loaded kind");
    game.CheckEqual(Var(gradient, slot::gradient_active), 1.0, "gradient_active");
    game.CheckEqual(showsColour(), 0.0, "no background colour");
    game.CheckEqual(shown(), Var(gradient, slot::t_back), "the new gradient shown");
    game.Check(!CallNamed(any, "background_exists", first).True(), "the replaced gradient is freed");
    // From 3 the kinds run on to 6 and wrap to 0. Kind 6 stands for a plain colour instead of a
    // gradient, so the flag goes off there, the background colour is shown and background 0 is
    // left as it was.
    const double kinds[] = {4, 5, 6, 0};
    for (double kind : kinds) {
        // Read before the key so that kind 6 can be checked for leaving the background alone.
        const double before = shown();
        Press(game, kF11);
        game.CheckEqual(Var(gradient, slot::gradient_num), kind, "F11 steps the kind");
        game.CheckEqual(Var(gradient, slot::gradient_active), kind == 6 ? 0.0 : 1.0, "gradient_active");
        game.CheckEqual(showsColour(), kind == 6 ? 1.0 : 0.0, "background_showcolor");
        if (kind == 6) {
            game.CheckEqual(shown(), before, "kind 6 leaves background 0");
            game.CheckEqual(Builtin_Real(any, var::background_color), 3473692.0, "and shows color2");
        }
    }
    // F12 with kind 6 builds it too and leaves gradient_active.
    SetVar(gradient, slot::gradient_num, 6);
    // The loop ended at kind 0 with the flag set, so both are set by hand to put F12 in front of
    // an inactive kind 6.
    SetVar(gradient, slot::gradient_active, 0);
    const double before = shown();
    Press(game, kF12);
    game.Check(shown() != before, "F12 with kind 6 shows a new background");
    game.CheckEqual(Var(gradient, slot::gradient_active), 0.0, "and keeps gradient_active");
    game.CheckEqual(Var(gradient, slot::color_switch), 0.0, "the second F12 flips color_switch back");

    // What the gradient is made of: room-sized, from color1 to color2, of the kind in force (F12),
    // then of the next kind (F11).
    SetVar(gradient, slot::gradient_num, 2);
    // Installed after the earlier presses, so it records just the two gradients made below.
    enemy_test::BuiltinSpy spy({"background_create_gradient"});
    Press(game, kF12);
    Press(game, kF11);
    const double width = Builtin_Real(any, var::room_width), height = Builtin_Real(any, var::room_height);
    std::vector<std::vector<double>> made;
    // The calls are reduced to their arguments, so one comparison checks their number, their order
    // and the values passed.
    for (const auto& call : spy.calls) made.push_back(call.arguments);
    game.Check(made == std::vector<std::vector<double>>{{width, height, 1605760, 3473692, 2}, {width, height, 1605760, 3473692, 3}},
               "F12 makes kind 2, F11 kind 3, each from color1 to color2 at the room's size");
}

// Two grey squares, one over the other, from (x, y) to (x + 10, y + 10): they add up to a brighter
// grey when the blend mode in force is bm_add.
void BlendProbe(CInstance* any, double x, double y)
{
    // Full opacity makes the two outcomes distinct: adding gives 64 + 64 = 128 per channel, while
    // ordinary drawing just covers the first square and stays at 64.
    CallNamed(any, "draw_set_alpha", 1);
    CallNamed(any, "draw_set_colour", Rgb(64, 64, 64));
    CallNamed(any, "draw_rectangle", x, y, x + 10, y + 10, 0);
    CallNamed(any, "draw_rectangle", x, y, x + 10, y + 10, 0);
}

// Pixels of this colour in the band, every one.
int Exactly(const Picture& picture, const Band& band, double colour)
{
    int count = 0;
    // The right and bottom ends are excluded, so a band from cx - 6 to cx + 7 covers 13 columns
    // with cx in the middle.
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x) count += picture.Pixel(x, y) == colour ? 1 : 0;
    return count;
}

// Calls the draw events directly into pictures, so a picture holds what one editor draws and
// nothing from the rest of the room.
void Drawing(GameChild& game)
{
    SaveFolder folder("paths_colours_drawing");
    if (!EnterEditor(game)) return;
    CInstance* paths = game.Find(obj::obj_path_editor);
    CInstance* colours = game.Find(obj::obj_color_editor);
    if (!paths || !colours) return game.Check(false, "the editors");
    const Mapping map = Measure(game);
    // Taken from the published palette instead of a fixed number, so the grid checks follow
    // whatever wall colour is in force.
    const double wall = Global(global::first_colour + palette::wallColor);
    const auto drawPaths = [&] {
        auto picture = std::make_unique<Picture>(paths, 1280, 720);
        picture->Draw([&] {
            // The alpha is drawing state that outlives a call, so it is set before the event to
            // make pixel colours comparable.
            CallNamed(paths, "draw_set_alpha", 1);
            ksl_Object_obj_path_editor_Draw_0(paths, paths);
        });
        return picture;
    };
    // Group 0: a path of three points; group 5: one point; layer 1: a path.
    const auto add = [&](int k, int g, double x, double y) {
        CallNamed(paths, "ds_list_add", GroupVar(paths, k, g, slot::path_point_x), x);
        CallNamed(paths, "ds_list_add", GroupVar(paths, k, g, slot::path_point_y), y);
        // The flag has to be set along with the points, as a left press in the editor does; it
        // marks the group as having a path.
        Target_SetReal(GroupOf(paths, k, g), slot::origin, 1);
    };
    add(0, 0, 400, 304);
    add(0, 0, 600, 304);
    add(0, 0, 600, 504);
    add(0, 5, 800, 104);
    add(1, 0, 200, 600);

    // Inactive: the paths of layer 0 only, no grid, cursor or text.
    auto picture = drawPaths();
    game.CheckEqual(picture->Pixel(500, 304), kWhite, "a segment");
    // Halfway down the line from (600, 304) to (600, 504).
    game.CheckEqual(picture->Pixel(600, 400), kWhite, "the second segment");
    // Three pixels to the right of the last point, where no segment passes, so only the dot can
    // light it.
    game.CheckEqual(picture->Pixel(603, 504), kWhite, "the dot of the last point");
    game.CheckEqual(picture->Lit({396, 290, 399, 318}), 0, "no dot before the first point");
    game.CheckEqual(picture->Lit({780, 90, 820, 120}), 0, "a path of one point draws nothing");
    game.CheckEqual(picture->Lit({190, 590, 210, 610}), 0, "another layer's path");
    game.CheckEqual(picture->Lit({0, 0, 300, 200}), 0, "no grid, cursor or text while inactive");

    // Active: the grid in wallColor, the cursor circle at the grid point under the pointer, the
    // path type number and, on a subgroup, its texts.
    SetVar(paths, slot::active, 1);
    SetVar(paths, slot::current_path, 2);
    MoveTo(map, 1004, 650);
    // The draw event reads the pointer, so the move needs a step before the picture is taken.
    game.RunFrames(1);
    // The grid point a left press would add.
    const int cx = int(std::floor(Builtin_Real(paths, var::mouse_x) / 16.0)) * 16;
    const int cy = int(std::floor(Builtin_Real(paths, var::mouse_y) / 16.0)) * 16;
    // 1004 / 16 is 62.75, so the column is 62 and its corner 62 * 16 = 992.
    game.CheckEqual(cx, 992, "the pointer's column");
    picture = drawPaths();
    // 80 is 5 * 16 and lies on a column line, while row 300 is no multiple of 16, so only the
    // column line can colour this pixel. The next check swaps the two.
    game.CheckEqual(picture->Pixel(80, 300), wall, "a column line");
    game.CheckEqual(picture->Pixel(300, 80), wall, "a row line");
    game.CheckEqual(picture->Pixel(1272, 300), 0.0, "between the lines");
    // Counts exact white rather than lit pixels, because the grid lines crossing this area are lit
    // too.
    game.Check(Exactly(*picture, {cx - 6, cy - 6, cx + 7, cy + 7}, kWhite) > 0, "the cursor circle at the grid point");
    game.Check(picture->Pixel(cx, cy) != kWhite, "its middle is not filled");
    game.CheckEqual(Exactly(*picture, {cx - 22, cy - 20, cx - 8, cy + 20}, kWhite), 0, "nothing white beside it");
    game.Check(Exactly(*picture, {100, 100, 112, 114}, kWhite) > 0, "the path type at (100, 100)");
    game.CheckEqual(Exactly(*picture, {25, 40, 200, 54}, kWhite), 0, "no subgroup text");
    Target_SetReal(GroupOf(paths, 0, 0), slot::subgroup, 1);
    SetVar(paths, slot::current_subgroup_master, 7);
    picture = drawPaths();
    game.Check(Exactly(*picture, {25, 40, 200, 54}, kWhite) > 0, "SUBGROUP ACTIVE");
    game.Check(Exactly(*picture, {25, 55, 200, 70}, kWhite) > 0, "MASTER GROUP: 7");
    SetVar(paths, slot::grid, 0);
    picture = drawPaths();
    game.CheckEqual(picture->Pixel(80, 300), 0.0, "no grid with grid 0");
    SetGlobal(global::global_blend_mode, 1);
    // A new small picture, so that the squares of the probe land on pixels nothing was drawn on
    // before.
    Picture check(paths, 64, 64);
    check.Draw([&] {
        ksl_Object_obj_path_editor_Draw_0(paths, paths);
        // Has to run in the same drawing block straight after the event, because it tests the
        // blend mode the event left set.
        BlendProbe(paths, 20, 20);
    });
    game.CheckEqual(check.Pixel(25, 25), Rgb(128, 128, 128), "the blend mode ends as global_blend_mode (add)");
    // Put back so that the colour panel below is not drawn with the mode from this check.
    SetGlobal(global::global_blend_mode, 0);
    SetVar(paths, slot::active, 0);

    // The colour editor's panel with its view at (0, 0), drawn though hidden.
    SetVar(colours, slot::blend_mode_num, 1);
    Picture panel(colours, 1280, 720);
    panel.Draw([&] {
        ksl_Object_obj_color_editor_Draw_0(colours, colours);
        // Drawn far from the panel's swatches, sliders and button, so that neither disturbs the
        // other's pixels.
        BlendProbe(colours, 1200, 680);
    });
    game.CheckEqual(panel.Pixel(1205, 685), Rgb(128, 128, 128), "the swatches' blend mode (add) stays set");
    // Entries are 800 / 13 apart, which puts entry 7 at 430.8. Its swatch is sampled 25 below
    // that, as entry 0's is at y 25.
    const double y7 = 7.0 / 13.0 * 800.0;
    game.CheckEqual(panel.Pixel(75, 25), Rgb(234, 233, 45), "entry 0's swatch");
    game.CheckEqual(panel.Pixel(75, int(y7) + 25), Rgb(160, 0, 119), "entry 7's swatch");
    game.CheckEqual(panel.Pixel(480, 5), kWhite, "entry 0's red handle");
    game.CheckEqual(panel.Pixel(350, 5), kWhite, "the red track");
    // Blue 45 puts the handle at 200 + 45 / 255 * 300 = 252.9, reaching to 262.9, so x 260 is on
    // it.
    game.CheckEqual(panel.Pixel(260, 25), kWhite, "the blue handle");
    game.Check(Exactly(panel, {530, 0, 560, 10}, 255.0) > 0, "the red value in red");
    // 32768 is 128 * 256, a green of half strength, whereas the red and blue values are drawn at
    // the full 255 of their channel.
    game.Check(Exactly(panel, {530, 10, 560, 20}, 32768.0) > 0, "the green value in green");
    game.Check(Exactly(panel, {530, 20, 560, 30}, 16711680.0) > 0, "the blue value in blue");
    game.Check(panel.Lit({120, 0, 200, 10}) > 0, "the label");
    game.CheckEqual(panel.Pixel(950, 650), kWhite, "the blend-mode button");
    game.Check(panel.Lit({900, 570, 1000, 590}) > 0, "its caption");
}

// One game started for all of them.
TEST(PathsAndColoursGame, FromTheTitleKeysMouseGradientAndDrawing)
{
    // The scenarios share the game, and FromTheTitle has to come first because it is the one that
    // starts from the intro. The later ones enter the editor room anew, so edits made by one do
    // not reach the next.
    ExpectInGameChild([](GameChild& game) {
        FromTheTitle(game);
        PathKeysAndClicks(game);
        ColourSliders(game);
        Gradient(game);
        Drawing(game);
    });
}

}  // namespace
