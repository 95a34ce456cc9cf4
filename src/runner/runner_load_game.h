#pragma once
// Choosing where the game-data container comes from: embedded in the program through the
// link record, the game-data path ("-game" or "data.win" beside the program), or a dialog.
#include "runner/game_link_record.h"

// Prints what it chose on DebugConsole and answers true when the container is ready for the
// header scan. Without any game it reports "Unable to find game!!: %s" and ends the process with
// exit code 1 (or, on a pass started by another game, asks for the game's end and answers false).
bool RunnerLoadGame(const GameLinkRecord* compiledGame);
