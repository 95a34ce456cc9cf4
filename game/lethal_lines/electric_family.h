#pragma once
// What the electric objects share: the ring of short radial ticks, the discharge started by alarm 0
// (a fader sound and a flash), the re-arming alarm 1, the hits on the bodies inside a radius and the
// drawing of the ring by state.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace electric_family {

// The arrays one ring's ticks are kept in: inner ends (x, y) and outer ends (x, y).
struct RingArrays {
    int32_t innerX, innerY, outerX, outerY;
};
// The fences' arrays and the following circle's.
RingArrays FenceRing();
RingArrays FollowerRing();

// Tick i of a ring at angle `dir`: from rad along dir to line_length further.
void LayOutTick(GameCode& code, const RingArrays& ring, double i, double dir);

// The circle fence's create with its radius: state "active", the 80 or 128 ticks, the firing time
// of an eighth of a second and alpha 0.3.
void CreateFenceRing(GameCode& code, double rad);

// Alarm 0: the discharge of firing_active_timer steps, a fader sound and an obj_flashCircle of size
// rad + 2 kept in circ.
void StartFiringWithFlashCircle(GameCode& code);
// Alarm 1.
void Rearm(GameCode& code);

// The discharge's hits on the bodies closer than rad: the head, the hard body, and every second
// body once the first one read is inside.
void HitBodiesInside(GameCode& code);

// Draw: colour, then by state ("firing": alpha 1 and the outline of radius rad drawn at the alpha
// in force; "warmup": 1; otherwise 0.3), the alpha and the ticks.
void DrawRingByState(GameCode& code, const RingArrays& ring);
// Its last two steps: draw_set_alpha(alpha), then the ticks as one-pixel lines.
void DrawTicksAtAlpha(GameCode& code, const RingArrays& ring);

}  // namespace electric_family
