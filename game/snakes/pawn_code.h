#pragma once
// What the two pawns of the triangle prince share: their create, step, paint (the collision with
// the player's body segments), alarms and draw. The down pawn's flying outline uses its own fixed
// corner directions.
#include "game/foundation/game_calls.h"

namespace pawn_code {

void Create(GameCode& code);
void Step(GameCode& code);
void Paint(GameCode& code);
void Alarm0(GameCode& code);
void Alarm1(GameCode& code);
// The flying outline's corners are `angle_1`, `angle_2` (up) or `paint_angle_1`, `paint_angle_2`.
void Draw(GameCode& code, int32_t cornerSlot1, int32_t cornerSlot2);

}  // namespace pawn_code
