#pragma once
// Which file an external library name loads from. Code is loaded only from where the player's
// game put it: a relative name must be one of the game's own files, an absolute name may lie
// anywhere but in the save area. The save area is refused whatever the name, because scripts can
// write files there. Built-in libraries (built_in_libraries.h) are matched before any file.
#include <string>

// The path to load, or "" when the name is refused (a line on DebugConsole says why).
std::string ExternalLibrary_Path(const char* file);
