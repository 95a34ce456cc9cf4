#include "runner/load/load_state.h"

#include "io/ini_file.h"
#include "runner/load/runner_load_game.h"

namespace {
LoadState g_state;
}  // namespace

LoadState& LoadState_Get() { return g_state; }

void Load_ResetState()
{
    Runner_FreeGameData();
    Runner_FreeOptionsIni();
    g_state = LoadState{};
}
