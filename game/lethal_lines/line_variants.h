#pragma once
// The rotating line's variants: they turn from their first step by a fixed `rot` (no wait for the
// level timer) and have no reaction to the second body.
#include "game/foundation/game_calls.h"

namespace line_variants {

struct Variant {
    double rot;
    double direction;
    // False keeps the position the instance was placed at.
    bool centred;
    // Above 0: the half length in place of room_width.
    double length = 0.0;
};

// Create: rot, direction, the room's centre, length room_width (or the variant's own), alpha 0, player obj_player.
void Create(GameCode& code, const Variant& variant);
// Step: direction += rot, image_angle := direction, then the fade.
void TurnAndFade(GameCode& code);
// Draw of the long members: the hazard colour and alpha, a band 4 wide reaching length each way.
void DrawLongLine(GameCode& code);

}  // namespace line_variants
