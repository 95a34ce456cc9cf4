#pragma once
// What the art bodies share: the start of their set-up, the step of obj_body_art and
// obj_body2_art, and their disc.
#include "game/foundation/game_calls.h"

namespace player_bodies {

// The set-up every art body begins with, in its order: charge 4, the growth and shrink amounts,
// the flags, randomSpeed, the built-in alarm 2 two seconds on, dying, dyingCharge, bulletMode,
// count and the two delays.
struct ArtTiming {
    double chargeAmount;
    double shrinkAmount;   // negCharge and dyingCharge
    double alarm1Time;
    double alarm0Time;
};
void ArtSetUp(GameCode& code, const ArtTiming& timing);

// The rest of obj_body_art's and obj_body2_art's set-up: colour, dead, rand, player_dead, active.
void ArtSetUpEnd(GameCode& code);

// The step of obj_body_art and obj_body2_art.
void ArtStep(GameCode& code);

// action_draw_ellipse of a filled disc of radius |charge| on self.
void ArtDisc(GameCode& code);

// While the game is lost the disc shrinks slowly: dyingCharge -0.1, negCharge -0.6.
void ArtSlowWhenLost(GameCode& code);

}  // namespace player_bodies
