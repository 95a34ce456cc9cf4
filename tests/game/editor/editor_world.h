#pragma once
// The five editors that read the level file (the wall editor, the enemy editor it makes, both
// triangle editors and the path editor) and the colour editor with the gradient editor it makes,
// made by their own create events in a 1280 x 720 playing room with the game's object indices,
// the built-ins registered and the editor globals as the game's set-up gives them; no level or
// palette file is found, so each starts empty (the palette with its defaults). Load runs the
// loaders over a text (the colour editor's over the same text as its palette file); Reset undoes
// what a load changed, so that one world can read many texts as a new world would. Everything is
// put back when the world goes.
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/game_calls.h"
#include "game/level_reader/level_world.h"
#include "runner/room_test_support.h"

class CInstance;

namespace editor_kit {

class EditorWorld {
public:
    // The editors' layers and groups come from the game's globals editor_maxlayers and
    // editor_maxgroups, which the game sets to 16; a smaller world runs the same code over fewer
    // holders. The editors size their grids to the room; a smaller room makes smaller grids.
    explicit EditorWorld(int32_t layers = 16, int32_t groups = 16, int32_t roomWidth = 1280, int32_t roomHeight = 720);
    ~EditorWorld();
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Opens the text as the INI file and runs the five loaders and the palette's reading (with its
    // fallback to the defaults) over it, then closes it.
    void Load(const std::string& levelText);
    // True when every cell array of every group holder of the four grid editors holds no cell
    // outside its editor's grid.
    bool CellsWithinGrids() const;
    // True when every group holder of the path editor holds two point lists of the same length, at
    // most the loader's bound, with origin 1 exactly when they are not empty.
    bool PathsWellFormed() const;
    // Undoes a load: the cells it switched on go off (wall types back to 0), and every room type,
    // group setting, count and loop counter it wrote takes its value from before.
    void Reset();
    // Every variable of the five editors and of all their layer and group holders, arrays
    // element by element, and the path editor's point lists, as text, one line per instance: equal
    // lines mean equal worlds.
    std::vector<std::string> StateText() const;

    CInstance* rectangle = nullptr;
    CInstance* enemies = nullptr;
    CInstance* triangle = nullptr;
    CInstance* rotated = nullptr;
    CInstance* paths = nullptr;
    CInstance* colours = nullptr;
    CInstance* gradient = nullptr;

private:
    // A variable as the world was made, to be written back by Reset. Its cell, found by the first
    // reset, stays where it is while its instance lives (the world's instances live as long as it).
    struct Saved {
        CInstance* instance;
        int32_t variable;
        HeldValue value;
        ScriptValue* cell = nullptr;
    };
    // A cell array that loading switches cells on in, and the variable's cell.
    struct CellArray {
        CInstance* holder;
        int32_t variable;
        ScriptValue* cell;
    };
    void Remember();

    level_kit::LevelWorldGuard m_guard;
    room_test::RoomWorld m_world;
    std::vector<Saved> m_saved;
    std::vector<CellArray> m_cellArrays;
    std::vector<ScriptValue> m_emptyRow;
    // Each grid editor's layer holders, each followed by its group holders; the path editor's groups.
    std::vector<CInstance*> m_rectangleHolders, m_enemyHolders, m_triangleHolders, m_rotatedHolders, m_pathGroups;
};

}  // namespace editor_kit
