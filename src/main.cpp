/*
 * Hands the command line and the compiled game's link record to the runner.
 */
#include "runner/load/game_link_record.h"
#include "runner/app/runner_main.h"

int main(int argc, char** argv) { Runner_Run(argc, argv, CompiledGame_LinkRecord()); }
