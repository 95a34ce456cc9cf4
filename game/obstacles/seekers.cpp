/*
 * Runs a lethal circle that grows, hunts the hard body and shrinks away when the level is
 * complete. CreateCircle comes first, and CreateTicks after it where a tick ring is wanted, as it
 * reads rad_max. Step uses active to separate growing from chasing, and rad serves the head test,
 * the view limits and the outline alike.
 */
#include "game/obstacles/seekers.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/lethal_circles.h"
#include "game/obstacles/obstacle_code.h"

namespace seekers {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

void CreateCircle(GameCode& code, bool slow)
{
    code.Line(1);
    code.Set(slot::rad, 64.0);
    code.Set(slot::rad_max, 192.0);
    code.Line(3);
    lethal_circles::SetShrinkRate(code);
    code.Line(4);
    lethal_circles::PlayGrowSound(code);
    code.Line(5);
    code.Set(slot::active, 0.0);
    code.Set(slot::move_speed, 1.0);
    // Step reads max_speed only when slow, so both calls must be given the same flag.
    if (slow) code.Set(slot::max_speed, 1.5);
    code.Set(slot::alpha, 1.0);
}

void CreateTicks(GameCode& code)
{
    code.Line(9);
    code.Set(slot::rot, 0.0);
    // A tenth of a degree a step makes a full turn in 3600 steps.
    code.Set(slot::rot_grow, 0.1);
    code.Set(slot::max_lines, 30.0);
    code.Set(slot::length_start, code.Real(slot::rad_max) - 6.0);
    code.Set(slot::length_end, code.Real(slot::rad_max) + 3.0);
}

namespace {

void Chase(GameCode& code, bool slow)
{
    code.Line(2);
    const double cap = slow ? code.Real(slot::max_speed) : 3.0;
    // Starting from 1, the speed gains 1 each second: the cap of 3 is reached after two seconds,
    // the slow cap of 1.5 after half a second.
    if (Real_Less(code.Real(slot::move_speed), cap))
        code.Set(slot::move_speed, code.Real(slot::move_speed) + 1.0 / code.BuiltinReal(var::room_speed));
    else
        code.Set(slot::move_speed, cap);
    code.Line(5);
    // Without a hard body there is nothing to chase, and its position would be no number.
    if (hazard_code::Exists(code, obj::obj_gelShape_2))
        code.Call(fn::move_towards_point, hazard_code::BodyX(obj::obj_gelShape_2), hazard_code::BodyY(obj::obj_gelShape_2),
                  code.Var(slot::move_speed));
    else
        code.SetBuiltin(var::speed, 0.0);
}

}  // namespace

bool Step(GameCode& code, bool ticks, bool slow)
{
    code.Line(1);
    if (code.True(slot::active)) {
        Chase(code, slow);
        code.Line(6);
        KeepInsideView(code, code.Real(slot::rad));
        code.Line(10);
        lethal_circles::PopHardBodyInDisc(code);
        if (ticks) {
            code.Line(12);
            TurnTicks(code);
        }
    }
    code.Line(15);
    if (hazard_code::Exists(code, obj::obj_player)) {
        code.Line(16);
        code.Set(slot::player, double(obj::obj_player));
        code.Line(17);
        // Runs in every phase, also while the circle grows or shrinks, and against rad before this
        // step changes it.
        if (Real_Above(DistanceFrom(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player),
                       code.Real(slot::rad)))
            code.Run(ksl_Script_player_death);
    }
    code.Line(20);
    if (hazard_code::GameStateIs("complete")) {
        code.Line(21);
        code.Set(slot::rad, code.Real(slot::rad) - code.Real(slot::rad_shrink));
        // Chase still runs while active is set and adds one increment first, so later steps use a
        // speed of at most 1 / room_speed.
        code.Set(slot::move_speed, 0.0);
        code.Line(23);
        if (slow) {
            // The slow circle stays alive at radius 0; the others are destroyed once below 0, and
            // the caller learns it from the result.
            if (!Real_Above(code.Real(slot::rad), 0.0)) code.Set(slot::rad, 0.0);
        } else if (Real_Less(code.Real(slot::rad), 0.0)) {
            code.Call(fn::instance_destroy);
            return true;
        }
    } else if (Real_Less(code.Real(slot::rad), code.Real(slot::rad_max))) {
        code.Line(26);
        code.Set(slot::rad, code.Real(slot::rad) + 1.5);
    } else {
        code.Line(28);
        // Repeats the rad_max given in CreateCircle, so the two values must change together.
        code.Set(slot::rad, 192.0);
        code.Set(slot::active, 1.0);
    }
    return false;
}

void DrawCircle(GameCode& code)
{
    lethal_circles::SetSeekerDrawState(code);
    code.Line(4);
    DrawCircleWidth(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::rad), 3.0, 120.0);
}

}  // namespace seekers
