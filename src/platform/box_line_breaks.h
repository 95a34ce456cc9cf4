#pragma once
// The texts of the runner's boxes break their lines at carriage returns (and CR LF pairs, as an edit
// box lays them out); SDL's message boxes break at line feeds only.
#include <string>

// The text with every CR, and every CR LF pair, turned into one LF.
std::string BoxText_LineFeeds(const std::string& text);
