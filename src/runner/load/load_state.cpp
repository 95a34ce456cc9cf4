#include "runner/load/load_state.h"

#include "io/ini_file.h"
#include "runner/load/runner_load_game.h"

LoadState g_LoadState;

void Load_ResetState()
{
    Runner_FreeGameData();
    Runner_FreeOptionsIni();
    g_LoadState = LoadState{};
}
