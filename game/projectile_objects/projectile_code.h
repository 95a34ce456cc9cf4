#pragma once
// What the instance projectiles share: the room-edge test, the completion burst of loose dots,
// the weave and spin of the drifting bullets, parking, the high blip, the trail points and the
// eased trail of fading ellipses behind a head.
#include "game/foundation/game_calls.h"

namespace projectile_code {

// More than 10 pixels beyond an edge of the room.
bool OutsideTheRoom(GameCode& code);
// global.gameState is the text "complete" (no other kind of value matches).
bool LevelComplete();
// for (i = 0; i < 8; i += 1): a[i] = a dot at (x + sprite_width / 2, y + sprite_height / 2) in
// player1Color, flung at random in both axes, fading by 0.01 per step once it starts.
void CompletionBurst(GameCode& code);
// The weave and spin values every drifting bullet starts with.
void StartWeave(GameCode& code);
// The weave (while sine is set) and then the spin (while spin is set).
void WeaveAndSpin(GameCode& code);
// Alarm 3 of the drifting bullets: turn nine degrees per step from now on.
void StartSpin(GameCode& code);
// x = -200, y = -200, then the instance deactivates itself.
void Park(GameCode& code);
// snd_bullet2 at a pitch from 4 to 8, once.
void Blip(GameCode& code);
// for (i = 0; i < partMax; i += 1): xx[i] = x, qm[i] = y.
void GatherTrailPoints(GameCode& code);

// How one object draws the eased trail.
struct EasedTrail {
    double easing;            // fraction of the gap to the point in front closed per draw
    double insetStep;         // pixels each segment shrinks by on each side, per segment
    double segmentGrowth;     // segment growth: random(segmentGrowth)
    double headLow, headHigh; // head growth: random_range(headLow, headHigh)
    // The basic bullet keeps its fading values in instance variables and rolls a jitter before
    // every growth; the others keep them local.
    bool instanceValues = false;
};
// Steps 2 and 3 of the trail draw: the segments from the back of the head to the tail, then the
// head, leaving the colour at bulletColor and the alpha at 1. xx[0] and qm[0] are set by the caller.
void DrawEasedTrail(GameCode& code, const EasedTrail& trail);

// The draw of the drifting bullets: head point on the instance, then the eased trail with
// lerpAmt, random(1.5) and random_range(1, 3) while bulletTrail is set, or frame 0 of spr_bullet
// at full alpha.
void DrawDriftingBullet(GameCode& code);

}  // namespace projectile_code
