/*
 * Drives the running level editor the way a player would and reads back what it did. SaveFolder
 * gives a test its own save root, and EnterEditor or EditorFromTheTitle brings the game into the
 * editor room. Press, PointAt and Click then feed input and run the frames in which the game
 * reacts to it. The remaining helpers go from an editor to its layer holder, to a group holder and
 * to single cells, or turn saved INI text into maps that can be compared.
 */
#include "editor_test_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/counted_array.h"
#include "core/value_elements.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "io/save_area.h"
#include "runner/input/input_messages.h"

namespace editor_test {

namespace fs = std::filesystem;
namespace slot = instance_slot;
namespace global = global_slot;
using game_test::CallNamed;
using game_test::GameChild;

// The process id in the name keeps test processes that run side by side apart. What an earlier
// process with the same id left behind is removed before the save root is set.
SaveFolder::SaveFolder(const std::string& name)
    : m_root(fs::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid())))
{
    fs::remove_all(m_root);
    fs::create_directories(m_root);
    SaveArea_SetSaveRoot(m_root.string());
}

SaveFolder::~SaveFolder() { fs::remove_all(m_root); }

void SaveFolder::Write(const fs::path& file, const char* text)
{
    // Null and empty text differ: null removes the file, which is no error when there is none,
    // while "" leaves an empty file.
    if (text == nullptr) {
        fs::remove(file);
        return;
    }
    // Binary mode keeps the CR LF line ends of IniText as they are.
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives "", the same as an empty file; HasLevel tells the two apart
// for the level.
std::string SaveFolder::Read(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

void SaveFolder::WriteLevel(const char* text) const { Write(LevelFile(), text); }

std::string SaveFolder::ReadLevel() const { return Read(LevelFile()); }

bool EnterEditor(GameChild& game)
{
    // room_intro is entered once: it places a second set-up object at every visit.
    if (game.CurrentRoom() == game_room::room_load_save) game_test::EnterIntro(game);
    // Starting from the editor room, the game goes out to another room first, so that the entry
    // below is a real room change and makes new editors.
    if (game.CurrentRoom() == game_room::room_level_editor) game.EnterRoom(game_room::room_level_editor_build);
    // The globals are set before the room is entered, so the create events of its instances
    // already find layer, group and subgroup 0.
    SetGlobal(global::editor_currentlayer, 0.0);
    SetGlobal(global::editor_currentgroup, 0.0);
    SetGlobal(global::editor_current_subgroup, 0.0);
    if (!game.EnterRoom(game_room::room_level_editor)) {
        game.Check(false, "room_level_editor is entered");
        return false;
    }
    CInstance* controller = game.Find(game_object::obj_editor_controller);
    if (!controller) {
        game.Check(false, "the editor controller is in the editor room");
        return false;
    }
    // The size is read after the entry, when the room variables describe the editor room.
    const double width = Builtin_Real(controller, game_variable::room_width);
    const double height = Builtin_Real(controller, game_variable::room_height);
    if (game.CountOf(game_object::obj_player) == 0)
        CallNamed(controller, "instance_create", width / 2.0, height / 2.0, game_object::obj_player);
    SetGlobal(global::editor_room_width, width);
    SetGlobal(global::editor_room_height, height);
    return true;
}

Editors FindEditors(GameChild& game)
{
    Editors editors;
    editors.controller = game.Find(game_object::obj_editor_controller);
    editors.rectangle = game.Find(game_object::obj_rectangle_editor);
    editors.triangle = game.Find(game_object::obj_triangle_editor);
    editors.rotated = game.Find(game_object::obj_triangle_editor_90rotate);
    // A missing editor is reported here, but the struct is still returned with a null in it, so a
    // caller must test a pointer before using it.
    game.Check(editors.controller && editors.rectangle && editors.triangle && editors.rotated, "the editors exist");
    return editors;
}

void Press(GameChild& game, std::initializer_list<int32_t> keys)
{
    CInstance* any = game.Find(game_object::obj_globalvars);
    for (int32_t key : keys) CallNamed(any, "keyboard_key_press", key);
    // The frame between press and release lets one step see all the keys down together. The second
    // frame lets the release be seen, so the next Press of the same key counts as a new one.
    game.RunFrames(1);
    for (int32_t key : keys) CallNamed(any, "keyboard_key_release", key);
    game.RunFrames(1);
}

bool EditorFromTheTitle(GameChild& game, CInstance* any)
{
    // The key code of a letter key is its capital's character code, so 'N' can be passed as it is.
    game_test::CallNamed(any, "keyboard_key_press", 'N');
    game.RunFrames(1);
    game_test::CallNamed(any, "keyboard_key_release", 'N');
    game.RunFrames(1);
    game.CheckEqual(game.CurrentRoom(), int32_t(game_room::room_level_editor), "N on the title");
    return game.CurrentRoom() == game_room::room_level_editor;
}

void Click(GameChild& game, double x, double y, int32_t button)
{
    // PointAt runs frames of its own, so it comes before the button goes down; the button is then
    // pressed at the target.
    PointAt(game, x, y);
    ButtonDown(button);
    game.RunFrames(1);
    ButtonUp(button);
    game.RunFrames(1);
}

void PointAt(GameChild& game, double x, double y)
{
    // The window maps linearly onto view 0: two probes give the scale and offset of each axis.
    CInstance* any = game.Find(game_object::obj_globalvars);
    // The pointer really visits both probe positions, a frame at each, because mouse_x and mouse_y
    // are read after a frame has run. With a button held, the game would see it held there too.
    IO_OnMouseMove(0, 0);
    game.RunFrames(1);
    const double x0 = Builtin_Real(any, game_variable::mouse_x), y0 = Builtin_Real(any, game_variable::mouse_y);
    IO_OnMouseMove(1000, 1000);
    game.RunFrames(1);
    const double x1 = Builtin_Real(any, game_variable::mouse_x), y1 = Builtin_Real(any, game_variable::mouse_y);
    const double scaleX = (x1 - x0) / 1000.0, scaleY = (y1 - y0) / 1000.0;
    // The mapping is solved for the window pixel and rounded to the nearest one. If mouse_x reads
    // 0 and then 500 at the probes, the scale is 0.5, and x = 100 gives 100 / 0.5 + 0.5 = 200.5,
    // cut to pixel 200.
    IO_OnMouseMove(int32_t((x - x0) / scaleX + 0.5), int32_t((y - y0) / scaleY + 0.5));
    game.RunFrames(1);
    // A window pixel may cover more than one room unit.
    game.CheckNear(Builtin_Real(any, game_variable::mouse_x), x, std::ceil(std::abs(scaleX)) + 1.0, "mouse_x after pointing");
    // With a scale of 1.5 the reading may be off by ceil(1.5) + 1 = 3 units, with 0.5 by 2.
    game.CheckNear(Builtin_Real(any, game_variable::mouse_y), y, std::ceil(std::abs(scaleY)) + 1.0, "mouse_y after pointing");
}

// Hands over the button message without running a frame; the caller runs one so that the game can
// react.
void ButtonDown(int32_t button) { IO_OnMouseDown(button, 0, 0); }
void ButtonUp(int32_t button) { IO_OnMouseUp(button, 0, 0); }

double Var(CInstance* self, int32_t variable) { return Cell_Real(Self_Cell(self, variable)); }
void SetVar(CInstance* self, int32_t variable, double value) { Cell_Set(Self_Cell(self, variable), value); }
double Element(CInstance* self, int32_t variable, int index)
{
    // A one-dimensional array lives in row 0 of the two-dimensional storage, hence the 0 in front
    // of the index.
    return Cell_ElementReal(Self_Cell(self, variable), ArrayIndex_Pack(0, index));
}
double Global(int32_t variable) { return Global_Real(variable); }
void SetGlobal(int32_t variable, double value) { Cell_Set(Global_Cell(variable), value); }

double LayerOf(CInstance* editor, int k) { return Element(editor, slot::layer, k); }
double GroupOf(CInstance* editor, int k, int g)
{
    // Two steps: element k of the editor's layer array is the id of a layer holder, and element g
    // of that holder's group array is the id of the group holder.
    return Target_Get(LayerOf(editor, k), slot::group, ArrayIndex_Pack(0, g)).Real();
}

double CellOf(double holder, int32_t variable, int column, int row)
{
    // The column is the first index and the row the second, so one storage row holds one column of
    // the grid. Swapping them would read another cell.
    return Target_Get(holder, variable, ArrayIndex_Pack(column, row)).Real();
}

void SetCell(double holder, int32_t variable, int column, int row, double value)
{
    Target_SetReal(holder, variable, value, ArrayIndex_Pack(column, row));
}

int CountTrue(double holder, int32_t variable)
{
    int count = 0;
    // The bounds are fixed and not taken from the array. Cells past its end read 0 and add
    // nothing; a true cell at column or row 100 or beyond would not be counted. Above 0.5 is the
    // game's own test for true.
    for (int column = 0; column < 100; ++column)
        for (int row = 0; row < 100; ++row) count += CellOf(holder, variable, column, row) > 0.5 ? 1 : 0;
    return count;
}

IniMap IniSections(const std::string& text)
{
    IniMap sections;
    std::map<std::string, std::string>* current = nullptr;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            // The pointer stays valid while further sections are added, since std::map does not
            // move its entries. A section name that appears twice continues the first one.
            current = &sections[line.substr(1, line.size() - 2)];
        } else if (const size_t equals = line.find('='); current && equals != std::string::npos) {
            // The line is split at its first '=', so a value may contain more of them. Lines
            // before the first section are dropped, and the last of two equal keys wins.
            std::string value = line.substr(equals + 1);
            // The length test keeps a value that is a single quote mark from being taken for a
            // quoted one.
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            (*current)[line.substr(0, equals)] = value;
        }
    }
    return sections;
}

std::string IniText(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

}  // namespace editor_test
