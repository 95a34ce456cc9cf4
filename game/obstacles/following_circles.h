#pragma once
// The following circles about a fixed point: an outer circle of twice rad that the head's box must
// not enter, and an inner circle of rad touching it from inside, turned towards the head (or away
// from it), that the hard body's position must stay inside. Children of obj_obstacle_parent.
#include "game/foundation/game_calls.h"

namespace following_circles {

void Create(GameCode& code);
// `turn` is added to the direction to the head (0 or 180).
void Step(GameCode& code, double turn);
void Draw(GameCode& code);

}  // namespace following_circles
