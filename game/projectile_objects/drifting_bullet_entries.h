#pragma once
// The include block and names the drifting bullets' entry files share.
#include "core/value_convert.h"
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/projectile_objects/projectile_code.h"

namespace drifting_bullet {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// lifeTimer = room_speed * 8, alarm[0] = lifeTimer, alarm[2] = lifeTimer * 0.95.
inline void StartLife(GameCode& code)
{
    code.Set(slot::lifeTimer, code.BuiltinReal(var::room_speed) * 8);
    code.SetBuiltin(var::alarm, code.Real(slot::lifeTimer), Element(0));
    code.SetBuiltin(var::alarm, code.Real(slot::lifeTimer) * 0.95, Element(2));
}

// bulletTrail = 1, image_speed = 0, lerpAmt = 0.3, partMax = 8 and the trail points gathered.
inline void StartTrail(GameCode& code)
{
    code.Set(slot::bulletTrail, 1.0);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::lerpAmt, 0.3);
    code.Set(slot::partMax, 8.0);
    projectile_code::GatherTrailPoints(code);
}

}  // namespace drifting_bullet
