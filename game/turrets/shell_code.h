#pragma once
// What the two shell turrets share: element access to their point arrays, the start of a volley,
// the mark pacing and the release.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace turret_code {

double ElementAt(GameCode& code, int32_t array, double index);
void SetElementAt(GameCode& code, int32_t array, double index, double value);

// The variables both shells set at creation beside their own.
void ShellWarningTone(GameCode& code);
// Whether the watched body is nearer than `range` (between boxes) while no volley is prepared.
bool VolleyDue(GameCode& code);
// fire 1, alarm 1 at warning_timer, alarm 2 at reload_timer.
void StartVolley(GameCode& code);
// Whether this step marks the next point: counter a multiple of time_between_draw, points left.
bool MarkDue(GameCode& code);
// The reset both releases share; the fire alpha restored to `fireAlpha`.
void ResetVolley(GameCode& code, double fireAlpha);
// The warning tone's slide while `warning` is set.
void WarningSlide(GameCode& code);

}  // namespace turret_code
