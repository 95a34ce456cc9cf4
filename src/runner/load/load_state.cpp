/*
 * Hands the release of a pass's data to the functions owning it.
 */
#include "runner/load/load_state.h"

#include "runner/load/runner_load_game.h"

void LoadState_Release()
{
    Runner_FreeGameData();
    Runner_FreeOptionsIni();
}
