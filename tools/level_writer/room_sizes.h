#pragma once
// The rooms' sizes in pixels, read from the game's asset manifest: every "room NAME" line and the
// "size W H" line that follows it in the room's block.
#include <map>
#include <string>

namespace level_writer {

struct RoomSize {
    int width = 0;
    int height = 0;
};

using RoomSizes = std::map<std::string, RoomSize>;

// Fills `sizes` from the manifest's text; false with "<file>:<line>: <message>" in `error` when a
// room has no readable size.
bool RoomSizes_Parse(const std::string& text, const std::string& fileName, RoomSizes& sizes, std::string& error);

}  // namespace level_writer
