#pragma once
// The process's surroundings: environment variables, its own path, whether a display exists.
#include <optional>
#include <string>

std::optional<std::string> Platform_GetEnv(const char* name);
// The user's home folder: HOME when it is an absolute path other than the file system's root, else
// the home the password database gives the user; none when neither names such a folder.
std::optional<std::string> Platform_UserHome();
// Full path of the running executable ("" when it cannot be read).
std::string Platform_ExecutablePath();
// True when a window can be shown (a display server or an explicit SDL video driver).
bool Platform_HasDisplay();
// True when the environment asks for drawing without a display (SDL's offscreen or dummy video
// driver), as tests and the headless runs do.
bool Platform_OffscreenAsked();
