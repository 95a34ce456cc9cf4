#pragma once
// What the two spin-burst turrets share: the create up to the room's own setting, the barrel shot,
// the end of the step and the drawing.
#include "game/foundation/game_calls.h"

namespace turret_code {

// alarm 0 at two seconds, draw, a random starting angle (the mask 25 degrees behind it), the fade
// and counters, then the flash and disc 16 pixels below the centre.
void SpinBurstCreate(GameCode& code, bool ownRate);
// One projectile of speed 0.75 from the barrel's tip along it.
void BarrelShot(GameCode& code);
// The fades, the burst shot on every third run and the boundary check.
void SpinBurstStepEnd(GameCode& code);
void SpinBurstDraw(GameCode& code);

}  // namespace turret_code
