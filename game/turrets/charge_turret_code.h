#pragma once
// What the charge turret and the spread ring share: their create, the start of a charge, and the
// fan of their shot.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace turret_code {

// rad, reloadTime (room_speed x seconds), growSize, grow, attack, alpha2, range and pitch.
void ChargeCreate(GameCode& code, double reloadSeconds, double range);
// The gunshot's pitch back to 1 and the range ring (obj_dots_range) of the given radius and marks.
void RangeRing(GameCode& code, double radius, double marks);

// attack 1, alarm 0 at reloadTime, a random pitch, the charge sound at that pitch (at gain 0.5 when
// `quiet`) and the range ring at full strength.
void StartCharge(GameCode& code, bool quiet);
// The shot sound at the charge's pitch (gain 0.5 when `quiet`) and the range ring faded to 0.17.
void ShotSoundAndRing(GameCode& code, bool quiet);

// The fan's N directions `direction` − S × i / N + H, each passed to `spawn` with the rim point.
template <typename Spawn>
void Fan(GameCode& code, double count, double spread, double half, Spawn spawn);

}  // namespace turret_code

#include "game/foundation/instance_slots.h"

template <typename Spawn>
void turret_code::Fan(GameCode& code, double count, double spread, double half, Spawn spawn)
{
    const double direction = code.BuiltinReal(game_variable::direction);
    const double x0 = code.BuiltinReal(game_variable::x) + code.Call(game_function::lengthdir_x, 32, direction).Real();
    const double y0 = code.BuiltinReal(game_variable::y) + code.Call(game_function::lengthdir_y, 32, direction).Real();
    for (code.Set(instance_slot::i, 0.0); Real_Less(code.Real(instance_slot::i), count);
         code.Set(instance_slot::i, code.Real(instance_slot::i) + 1)) {
        const double d = code.BuiltinReal(game_variable::direction) - spread * code.Real(instance_slot::i) / count + half;
        spawn(x0, y0, d);
    }
}
