#pragma once
#include "runner/load/game_link_record.h"

// The process entry of the runner: runs passes of the restart loop; answers the exit code.
int Runner_Main(int argc, char** argv, const GameLinkRecord* compiledGame);
