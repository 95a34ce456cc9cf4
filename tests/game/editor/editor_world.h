#pragma once
// The three editors that read the level file (the wall editor and both triangle editors), made by
// their own create events in a 1280 x 720 playing room with the game's object indices, the
// built-ins registered and the editor globals as the game's set-up gives them; no level file is
// found, so each starts empty. Load runs their loaders over a level text. Everything is put back
// when the world goes.
#include <cstdint>
#include <string>

#include "runner/room_test_support.h"

class CInstance;

namespace editor_kit {

class EditorWorldGuard {
public:
    EditorWorldGuard();
    ~EditorWorldGuard();
    EditorWorldGuard(const EditorWorldGuard&) = delete;
    EditorWorldGuard& operator=(const EditorWorldGuard&) = delete;
};

class EditorWorld {
public:
    EditorWorld();
    ~EditorWorld();
    EditorWorld(const EditorWorld&) = delete;
    EditorWorld& operator=(const EditorWorld&) = delete;

    // Opens the text as the INI file and runs the three loaders over it, then closes it.
    void Load(const std::string& levelText);
    // True when every cell array of every group holder of the three editors holds no cell outside
    // its editor's grid.
    bool CellsWithinGrids() const;

    CInstance* rectangle = nullptr;
    CInstance* triangle = nullptr;
    CInstance* rotated = nullptr;

private:
    EditorWorldGuard m_guard;
    room_test::RoomWorld m_world;
};

}  // namespace editor_kit
