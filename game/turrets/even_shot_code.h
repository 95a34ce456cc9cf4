#pragma once
// The two even-shot turrets' events, which differ only in the wrap of their step count and the
// speed of their bullets.
#include "game/foundation/game_calls.h"

namespace turret_code {

struct EvenShotKind {
    double wrapSeconds;   // count wraps at room_speed x this, back to room_speed x 4
    double shotSpeed;
};

void EvenShotCreate(GameCode& code);
void EvenShotStartFiring(GameCode& code);
void EvenShotStopFiring(GameCode& code);
void EvenShotStep(GameCode& code, const EvenShotKind& kind);
void EvenShotDraw(GameCode& code);

}  // namespace turret_code
