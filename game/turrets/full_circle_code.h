#pragma once
// What the two full-circle turrets share: their create with its rings, emitter and growls, the
// charge start, the growl, the shot's common part and the shared pitch alarm.
#include "game/foundation/game_calls.h"

namespace turret_code {

struct FullCircleKind {
    double growSize;
    double reloadSeconds;
    double warningSeconds;
};
// Steps 1 to 6 of the create: the timings, the shared pitch, alarm 3 and pitch_modifier.
void FullCircleCreateStart(GameCode& code, const FullCircleKind& kind);
// Steps 8 to 11: alpha2, the two rings and the growls.
void FullCircleCreateEnd(GameCode& code);
// attack, the three alarms, the outer ring at full strength and the charge sound.
void FullCircleChargeStart(GameCode& code);
// The charge's growth and the growl's pitch slide while its sound plays (an active step).
void FullCircleCharging(GameCode& code);
// A random growl on the emitter at a random pitch and the given gain.
void Growl(GameCode& code, double gain);
// warning 0, the outer ring faded and the small ring's spin reversed.
void FullCircleShotStart(GameCode& code);
// The screen shake, attack 0 and grow 0.
void FullCircleShotEnd(GameCode& code);
// Re-rolls the shared pitch while this turret's creation count is the current count.
void SharedPitch(GameCode& code);

}  // namespace turret_code
