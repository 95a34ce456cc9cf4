#pragma once
// The two lethal lines 540 pixels long: centred where they were made, they start turning half a
// degree a step once the level timer has passed 60. obj_line_enemy_540 adds its rot of -0.5 to
// direction (clockwise on screen); obj_line_enemy_540_clockwise subtracts it (counter-clockwise).
#include "game/foundation/game_calls.h"

namespace line_540 {

void Create(GameCode& code);
// sense +1 adds rot to direction, -1 subtracts it.
void Step(GameCode& code, double sense);
void Draw(GameCode& code);

}  // namespace line_540
