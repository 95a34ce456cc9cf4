#pragma once
// What the level editor's tests share, in the game child: a save area of the test's own with an
// optional level file, the editor room entered (with what its creation code sets up), keys pressed
// for one step (several in the same step), the mouse placed at a room position and its buttons,
// and the editors' holders and cells.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>

#include "core/instance.h"
#include "game/foundation/game_calls.h"
#include "game/game_child.h"

namespace editor_test {

// A fresh save-area folder of the test's own (removed when the kit goes).
class SaveFolder {
public:
    explicit SaveFolder(const std::string& name);
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    std::filesystem::path LevelFile() const { return m_root / "room_test_group.ini"; }
    std::filesystem::path PaletteFile() const { return m_root / "room_new_work.ini"; }
    // Writes a file of the folder (or removes it when the text is null); its text, empty when absent.
    static void Write(const std::filesystem::path& file, const char* text);
    static std::string Read(const std::filesystem::path& file);
    // Writes the level file (or removes it when the text is null).
    void WriteLevel(const char* text) const;
    std::string ReadLevel() const;
    bool HasLevel() const { return std::filesystem::exists(LevelFile()); }

private:
    std::filesystem::path m_root;
};

// Enters room_level_editor (from the first room through room_intro, from the editor room through
// room_level_editor_build, which holds nothing until its creation code is written) and does what the room's creation code does: an
// obj_player in the middle of the room and the room's size in editor_room_width and
// editor_room_height. Puts the editor globals back to their start values first (layer, group and
// subgroup 0). False with a failure when the room or its editors are missing.
bool EnterEditor(game_test::GameChild& game);
// N held for one frame on the title, as a designer reaches the editor; whether room_level_editor is
// then the room (a failure when it is not).
bool EditorFromTheTitle(game_test::GameChild& game, CInstance* any);

// The instances of the editor room.
struct Editors {
    CInstance* controller = nullptr;
    CInstance* rectangle = nullptr;
    CInstance* triangle = nullptr;
    CInstance* rotated = nullptr;
};
Editors FindEditors(game_test::GameChild& game);

// The keys held down together for one step, then released for one step.
void Press(game_test::GameChild& game, std::initializer_list<int32_t> keys);
inline void Press(game_test::GameChild& game, int32_t key) { Press(game, {key}); }

// Moves the pointer so that mouse_x and mouse_y read this room position (in view 0).
void PointAt(game_test::GameChild& game, double x, double y);
void ButtonDown(int32_t button);
void ButtonUp(int32_t button);
// The pointer at the room position, then the button down for one step and up for one.
void Click(game_test::GameChild& game, double x, double y, int32_t button);

double Var(CInstance* self, int32_t slot);
void SetVar(CInstance* self, int32_t slot, double value);
double Element(CInstance* self, int32_t slot, int index);
double Global(int32_t slot);
void SetGlobal(int32_t slot, double value);

// A holder of an editor: its layer k and group g of that layer.
double LayerOf(CInstance* editor, int k);
double GroupOf(CInstance* editor, int k, int g);
// Cell [column, row] of a holder's array (0 when the array does not hold it).
double CellOf(double holder, int32_t slot, int column, int row);
void SetCell(double holder, int32_t slot, int column, int row, double value);
// The number of true cells of a holder's array, over columns and rows 0 to 99.
int CountTrue(double holder, int32_t slot);

// The sections of an INI text, each with its keys and their values (without the quotes).
using IniMap = std::map<std::string, std::map<std::string, std::string>>;
IniMap IniSections(const std::string& text);

// The text of an INI file as ini_close writes it: sections "[name]" and keys name="value",
// each line ended by CR LF. Lines are given without their ends.
std::string IniText(std::initializer_list<const char*> lines);

}  // namespace editor_test
