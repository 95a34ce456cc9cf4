#pragma once
// The seeking lethal circles: they grow from radius 64 by 1.5 a step, then chase the hard body at
// a speed rising to their cap, pop it when its mask touches the disc, and hurt a head whose position
// leaves the circle. At "complete" they shrink and stop.
#include "game/foundation/game_calls.h"

namespace seekers {

// Create up to alpha (rad, rad_max, rad_shrink, the sound, active, move_speed[, max_speed], alpha).
void CreateCircle(GameCode& code, bool slow);
// The tick ring's start (rot, rot_grow, max_lines and the fixed radii 186 to 195).
void CreateTicks(GameCode& code);
// Step 1 (speed, chase, view limits, hard-body test and, with `ticks`, the tick ring), 2 (the head)
// and 3 (the radius). The slow seeker caps its speed at max_speed, the others at 3. True when destroyed.
bool Step(GameCode& code, bool ticks, bool slow);
// Draw step 1 and the outline.
void DrawCircle(GameCode& code);

}  // namespace seekers
