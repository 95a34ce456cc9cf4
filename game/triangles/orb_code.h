#pragma once
// What the orbs share: the bounds they bounce in, the four edge bounces, the cool-down count and
// fade-in of their steps, and the contact kill through the head's death routine.
#include <cstdint>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

namespace orb_code {

// The motion an orb reflects: the built-in hspeed and vspeed, or its own h_speed and v_speed.
enum class Motion { Builtin, Own };

double Horizontal(GameCode& code, Motion motion);
double Vertical(GameCode& code, Motion motion);
void ReverseHorizontal(GameCode& code, Motion motion);
void ReverseVertical(GameCode& code, Motion motion);

struct Bounds {
    double left, top, right, bottom;
};
// The room while view 0 follows obj_player or obj_player_camera, else view 0's rectangle.
Bounds OrbBounds(GameCode& code);

// The edge tests in their order (bottom, top, right, left), each on the position the tests before
// it left: pushed back by `push`, the component reversed and the hit action run. `firstLine` is
// the line of the first test; the others follow it.
void EdgeBounces(GameCode& code, double push, Motion motion, GameScriptEntry action, int32_t firstLine);

// count += 1 and, at room_speed x 15, back to room_speed x 4.
void CountUp(GameCode& code);
void CapCount(GameCode& code);
// While alpha < 1, alpha += 1 / time_to_alpha.
void FadeIn(GameCode& code);

// player_death run as each instance the target designates, each pointing its own `player` at
// itself first.
void KillAs(GameCode& code, double target);

// The pitched orb sound of the small orb and the orb projectile: snd_orb64 at priority 5, its
// pitch random_range(0.5, 1.5) x pitch.
void PlayOrbSound(GameCode& code);
// The small orb's ring: six small pooled projectiles 32 pixels out at 0, 60, ..., 300 degrees.
void SmallRing(GameCode& code);

}  // namespace orb_code
