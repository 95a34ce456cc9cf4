#include "runner/game_library/game_registrar.h"

void Motion_RegisterBuiltins() {}
void Containment_RegisterBuiltins() {}
