#pragma once
// The font files the game's manifest rasterises its fonts from, by font name, so that a test can
// render the same face itself.
#include <map>
#include <string>

namespace manifest_fonts {

// The "file" line of each font block of the game's manifest.
std::map<std::string, std::string> FontFiles();

}  // namespace manifest_fonts
