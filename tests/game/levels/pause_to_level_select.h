#pragma once
// A level that cannot be won is left as a player leaves it: the pause menu's "Level Select" line
// goes back to the title room, which opens the level select of the chapter last played; there the
// player moves to the level wanted and confirms it.
#include <cstdint>

#include "game/game_child.h"

class CInstance;

namespace pause_to_level_select {

// From a level of the hard game (chapter 4 or 5): Escape, the pause menu's third line, then in the
// hard-game select the entry `entry` (0 to 24) confirmed. True once a room other than the title
// room has been entered; `any` is an instance to call through (it may be deactivated by the pause).
bool GoToHardGameEntry(game_test::GameChild& game, CInstance* any, int entry);

}  // namespace pause_to_level_select
