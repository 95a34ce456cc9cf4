#pragma once
// The font files the game's manifest rasterises its fonts from, by font name, so that a test can
// render the same face itself, and a game text's characters as the font reader takes them.
#include <map>
#include <string>

namespace manifest_fonts {

// The "file" line of each font block of the game's manifest.
std::map<std::string, std::string> FontFiles();

// The UTF-8 text's characters (those of one to three bytes; a malformed byte stands for itself).
std::u16string Characters(const std::string& utf8);

}  // namespace manifest_fonts
