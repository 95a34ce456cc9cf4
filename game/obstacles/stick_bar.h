#pragma once
// The bar through the room centre that a stick of gamepad 0 turns: 540 pixels each side, turned by
// the stick's horizontal axis × 0.5 × room_speed × dt_steady degrees a step (clockwise for a push
// to the right) once the stick's deflection passes the left-stick dead zone.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace stick_bar {

void Create(GameCode& code);
void Step(GameCode& code, int32_t horizontalAxis, int32_t verticalAxis);
void Draw(GameCode& code, int32_t colour);

}  // namespace stick_bar
