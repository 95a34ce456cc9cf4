#pragma once
// The level file of a Level: the INI text the game's level editor would save for it from an empty
// file (wall editor, then enemy editor, then the up/down and left/right triangle editors, then the
// path editor), so that the game reads it and the editor opens it.
#include <string>

#include "level_writer/level_model.h"

namespace level_writer {

std::string LevelIni_Text(const Level& level);

}  // namespace level_writer
