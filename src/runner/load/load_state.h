#pragma once
// Everything a container's reading leaves behind, back to its state at process start: the game
// data and its debug side file, the header, the languages and "options.ini".
void Load_ResetState();
