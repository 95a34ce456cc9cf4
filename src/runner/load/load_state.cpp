#include "runner/load/load_state.h"

#include "runner/load/game_data.h"
#include "runner/load/game_header.h"
#include "runner/load/language_table.h"
#include "runner/load/runner_load_game.h"

void Load_ResetState()
{
    Runner_FreeGameData();
    GameHeader_Reset();
    Language_Clear();
    Runner_FreeOptionsIni();
}
