#pragma once
// What the four spinning trail turrets share: their create, the volley clock, the turn and fade of
// their step and their drawing.
#include "game/foundation/game_calls.h"

namespace turret_code {

// alarm 0 at two seconds, alarm 1 at fifteen, a random starting barrel, alpha 0 and draw set;
// `between` runs after the barrel is set (the spin turret's block).
template <typename Between>
void SpinTrailCreate(GameCode& code, Between between);
void SpinTrailCreateStart(GameCode& code);
void SpinTrailCreateEnd(GameCode& code);
// The volley clock: room_speed x `seconds` steps to the next volley.
void NextVolley(GameCode& code, double seconds);
// The turn by `turn` degrees and the fade (0.02 up below 1, 0.04 down while complete).
void SpinTrailTurnAndFade(GameCode& code, double turn);
// Body and barrel, the barrel from (fromX, fromY) to the muzzle; nothing while complete or undrawn.
void SpinTrailDraw(GameCode& code, bool twoBarrels);
// alarm 1: draw := false.
void HideUntilChecked(GameCode& code);

}  // namespace turret_code

template <typename Between>
void turret_code::SpinTrailCreate(GameCode& code, Between between)
{
    SpinTrailCreateStart(code);
    between();
    SpinTrailCreateEnd(code);
}
