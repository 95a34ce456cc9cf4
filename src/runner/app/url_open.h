#pragma once
// Opening a web address for the game, with the failure reported as the runner reports errors.
#include <string>

// Opens the address with the desktop's opener; 0 on success. On failure prints
// "OpenURL: Failed to launch the opener." on DebugConsole, reports the non-fatal runtime error
// "Could not launch openUrl" and answers 1.
int Runner_OpenURL(const char* address);
// The same with another opener program (tests).
int Runner_OpenURLWith(const std::string& opener, const char* address);
