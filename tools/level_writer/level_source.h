#pragma once
// Reads a level source (the format of game/assets/levels/README.md) into a Level. Every fault is
// reported as "<file>:<line>: <message>", one per line of `errors`; the level is usable only when
// no error was reported.
#include <string>
#include <vector>

#include "level_writer/level_model.h"
#include "level_writer/room_sizes.h"

namespace level_writer {

// `fileName` is used in messages and must end in "<room>.level" for the room check.
bool LevelSource_Parse(const std::string& text, const std::string& fileName, const RoomSizes& sizes, Level& level,
                       std::vector<std::string>& errors);

// The room a source file is named after: its base name without ".level".
std::string LevelSource_RoomOfFile(const std::string& fileName);

}  // namespace level_writer
