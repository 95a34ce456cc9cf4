#pragma once
// The desktop's clipboard as UTF-8 text (SDL's clipboard, which starts SDL's video layer when
// nothing has yet). With no desktop clipboard SDL keeps the text inside the process.
#include <string>

// True when the clipboard holds text that is not empty.
bool Platform_ClipboardHasText();
// The clipboard's text; false (and an empty text) when there is none or it cannot be read.
bool Platform_ClipboardGetText(std::string& text);
// Replaces the clipboard's contents; an empty text leaves it empty. False when it cannot be set.
bool Platform_ClipboardSetText(const char* utf8);
