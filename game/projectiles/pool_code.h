#pragma once
// What the pool controller's events and the scripts it runs for one slot share: reading and
// writing element k of one of its per-slot arrays, and the palette colours.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace pool_code {

// Element k of a per-slot array of the controller the code runs on.
inline double At(GameCode& code, int32_t array, double k) { return Cell_ElementReal(code.Var(array), Element(k)); }
inline void Put(GameCode& code, int32_t array, double k, double value) { Cell_SetElement(code.Var(array), Element(k), value); }
inline bool IsSet(GameCode& code, int32_t array, double k) { return Real_IsTrue(At(code, array, k)); }

inline double Colour(int32_t position) { return Global_Real(global_slot::first_colour + position); }

// room_speed x global.dt_steady: 1 in a room of speed 60, 2 at 120.
inline double StepDelta(GameCode& code)
{
    return code.BuiltinReal(game_variable::room_speed) * Global_Real(global_slot::dt_steady);
}

// Clears active and draw of trail `trail` on the instance trail_controller names. Nothing happens
// when that instance is gone or was never made by this controller.
inline void EndTrail(GameCode& code, double trail)
{
    const ScriptValue& trails = code.Var(instance_slot::trail_controller);
    if (trails.Is(ValueKind::Unset)) return;
    const double id = Cell_Real(trails);
    Target_SetReal(id, instance_slot::active, 0.0, Element(trail));
    Target_SetReal(id, instance_slot::draw, 0.0, Element(trail));
}

}  // namespace pool_code
