#include "runner/game_library/game_registrar.h"

void Game_RegisterBuiltins()
{
    Motion_RegisterBuiltins();
    Containment_RegisterBuiltins();
}
