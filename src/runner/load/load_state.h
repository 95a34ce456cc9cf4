#pragma once
// The load area's mutable state: the game data and its debug side file, the loaded game's header
// and whether it uses the layer model, its languages and "options.ini"; owned by the game pass.
#include <memory>

#include "core/pass_slot.h"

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

// The game pass's member; the accessor is inline because event passes read it for every instance.
extern constinit PassSlot<LoadState> LoadPass;
inline LoadState& LoadState_Get() { return LoadPass.Get(); }
// The end of a pass: frees the game data, the debug side file and "options.ini".
void LoadState_Release();
