#include "runner/gamepad_builtins.h"

void Gamepad_RegisterBuiltins() {}
