#pragma once
// The texts of the two credits screens: the credits (shared by the credits roll and the menus'
// credits screen), the tail of dots the menus' screen scrolls after them, and its history page.
// Lines are separated by CR LF; their counts time the screens through the texts' heights.
#include <string>

const std::string& Credits_Text();
const std::string& Credits_DotTail();
const std::string& Credits_HistoryText();
