#pragma once
// What the growing and the seeking lethal circles share: the creation sound, the hard-body test of
// the disc against the hard body's precise mask, the head's position tests and the drawing of the
// outline and its tick ring.
#include "game/foundation/game_calls.h"

namespace lethal_circles {

void PlayGrowSound(GameCode& code);
// rad_shrink = rad_max / (room_speed × 4).
void SetShrinkRate(GameCode& code);
// Alarm 0 of the growing circles: ID = obj_player, onto the head, active = 1.
void JumpOntoHead(GameCode& code);
// collision_circle at self with radius rad against obj_gelShape_2 (precise, self excluded), when a
// hard body exists: hardbody_popcollision on a hit.
void PopHardBodyInDisc(GameCode& code);
// True when a head exists and its position is farther than `limit` from self.
bool HeadBeyond(GameCode& code, double limit);
// The growing circles' radius step: shrink (and go below 0 to be destroyed) at "complete", grow by
// 3, or hold at `full`; the ticks follow the radius except while shrinking. True when destroyed.
bool GrowOrShrink(GameCode& code, double full);
// Draw: the blend mode every frame; while active, alpha 1, bulletColor, the outline of `radius`
// and the tick ring.
void DrawGrowingCircle(GameCode& code, double radius);
// The seekers' Draw step 1: the blend mode, their own alpha, bulletColor.
void SetSeekerDrawState(GameCode& code);

}  // namespace lethal_circles
