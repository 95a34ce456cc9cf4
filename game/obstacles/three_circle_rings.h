#pragma once
// The small clockwise ring and the large anticlockwise ring of the three-circle rooms: the hard
// body stays inside the small ring and the head out of it; the head stays inside the large ring
// and the hard body out of it. The large ring counts two laps.
#include "game/foundation/game_calls.h"

namespace three_circle_rings {

// Create up to the orbit position (the new-game-plus small ring sets up its inner circle after it),
// and the rest (active, alpha, alarm 0).
void SmallStart(GameCode& code);
void SmallFinish(GameCode& code);
// Step 1 (the turn); the inner circle turns at a quarter of the rate when `innerCircle`.
void SmallMove(GameCode& code, bool innerCircle);
// Step 2: hard body outside, then head inside.
void SmallContact(GameCode& code);

void LargeCreate(GameCode& code);
// Step 2: hard body inside, then head outside.
void LargeContact(GameCode& code);

}  // namespace three_circle_rings
