#pragma once
#include "runner/load/game_link_record.h"

// The process entry of the runner: runs passes of the restart loop; answers the exit code.
int Runner_Main(int argc, char** argv, const GameLinkRecord* compiledGame);
// Runner_Main, then the end of the process with its code. Every end of the process goes the one
// way of Platform_ExitProcess: the exit flushes run (the temporary folder goes) and no static
// destructor runs, so no engine state is torn down a second time, in an order of its own.
[[noreturn]] void Runner_Run(int argc, char** argv, const GameLinkRecord* compiledGame);

// The subsystems' set-up at the start of each pass, before the game starts: the engine state
// reset, timing, constants, game state, the built-in variable table, the wiring and the choice of
// graphics device (g_RunnerOptions.headless decides it). Tests that start the game call it too.
bool Runner_InitSubsystems();
