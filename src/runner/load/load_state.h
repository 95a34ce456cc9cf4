#pragma once
// The load area's mutable state: the game data and its debug side file, the loaded game's header
// and whether it uses the layer model, its languages and "options.ini". Load_ResetState puts all of
// it back to its state at process start.
#include <memory>

#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/language_table.h"

class IniFile;

struct LoadState {
    GameData gameData;
    GameHeader header;
    bool layerModelActive = false;   // major version 2 or more: rooms carry layers
    LanguageTable languages;
    std::unique_ptr<IniFile> optionsIni;   // null when none was read
};

// Defined in the .cpp; the accessor is inline because event passes read it for every instance.
extern LoadState g_LoadState;
inline LoadState& LoadState_Get() { return g_LoadState; }
// Frees the game data, the debug side file and "options.ini", and clears the header and languages.
void Load_ResetState();
