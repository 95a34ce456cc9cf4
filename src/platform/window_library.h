#pragma once
// The library behind the window, message boxes, the clipboard and input devices (SDL2) is loaded
// when one of them is first needed. These are its two controls that the layers above may use
// without seeing SDL itself.
#include <string>

// Starts loading it on a thread of its own, so that its first use waits only for what is left.
void WindowLibrary_LoadInBackground();
// Why it cannot be loaded (the library's run-time name and the loader's reason); empty when it can.
// Loads it when that has not been tried yet.
std::string WindowLibrary_Error();
