#pragma once
// Opening a web address with the desktop's opener. The address is passed as one argument of a
// directly started program, never through a shell, so no character of it is interpreted.
#include <string>
#include <vector>

// The address as the opener gets it: every '\' becomes '/', and every "//" not directly after
// ':' loses one '/' ("//" at the very start too).
std::string Platform_NormaliseURL(const std::string& address);

// Starts `program` (looked up on PATH when it has no '/') with `arguments` as its argument vector
// and waits for it. True when it started and exited with status 0.
bool Platform_RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens the address with "xdg-open". 0 on success, 1 on failure (no opener, or it failed). An
// address beginning with '-' is refused, since the opener would read it as an option.
int Platform_OpenURL(const std::string& address);
// The same with another opener program (tests).
int Platform_OpenURLWith(const std::string& opener, const std::string& address);
