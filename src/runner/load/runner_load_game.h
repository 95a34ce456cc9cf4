#pragma once
// Choosing where the game-data container comes from and reading it: embedded in the program
// through the link record, the game-data path ("-game" or "data.win" beside the program), or a
// dialog; then "options.ini" (the runner's own keys; start-up gives the input layer's virtual
// buttons theirs from it afterwards) and the debug side file beside it, and the container itself.
#include "runner/load/game_link_record.h"

class IniFile;

// Prints what it does on DebugConsole and answers true when a container was read into the game
// data. Without a game, or with a path that is missing, a directory, an empty file, unreadable or
// not a container, it reports "Unable to find game!!: %s" with the reason on the next line (in a
// box, or on standard error when headless or without a display) and ends the process with exit
// code 1 (or, on a pass started by another game, asks for the game's end and answers false).
bool RunnerLoadGame(const GameLinkRecord* compiledGame);

// "options.ini" as read by the last RunnerLoadGame; null when there was none.
const IniFile* Runner_OptionsIni();
void Runner_FreeOptionsIni();
