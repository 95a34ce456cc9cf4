#pragma once
// The two crosses spawned as walls (types 114 and 115): still for seven seconds, then turning 0.3
// degrees a step; they fade in by 1 / (room_speed × 40) a step while the level runs, with no cap,
// and out by 0.01 a step once it is complete. The head passes through them.
#include "game/foundation/game_calls.h"

namespace rotating_cross {

void Create(GameCode& code, double rot);
void StartTurning(GameCode& code);
void Step(GameCode& code);
void Draw(GameCode& code);

}  // namespace rotating_cross
