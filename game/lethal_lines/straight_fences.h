#pragma once
// The straight electric fences across the room: a row of ticks every 5 pixels along a line through
// the instance, armed by touching its thin bar (half a second's warm-up), lethal while firing in a
// band 32 pixels wide along the whole line. The vertical fence is the horizontal one turned upright.
#include "game/foundation/game_calls.h"

namespace straight_fences {

enum class Axis { Horizontal, Vertical };

void Create(GameCode& code, Axis axis);
void Arm(GameCode& code);
void StartFiring(GameCode& code, Axis axis);
void Rearm(GameCode& code);
void Step(GameCode& code, Axis axis);
void Draw(GameCode& code, Axis axis);

}  // namespace straight_fences
