#pragma once
// The runner's side of what the core asks of the layers above it: the error host (names of what
// runs, the running code's line, the game's reactions to an error) and a sleep that keeps the
// window's messages flowing. Installed by the wiring.
void CoreServices_Install();
