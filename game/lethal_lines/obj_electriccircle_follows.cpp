// obj_electriccircle_follows: an electric ring of radial ticks that chases the head. Its size and
// speed come from how many of them exist when it is made (the first is large and slow). A body
// within rad + 8 sets it off; after a second's warm-up it discharges for an eighth of a second and
// hits every body closer than rad. One with `follows` 0 stands still until first touched; one with
// `player_speed` set takes its speed from gamepad 0's left stick.
#include <cmath>
#include <initializer_list>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/lethal_lines/electric_family.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/player_bodies/input_codes.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

// Lays the ticks out about the current position, turned by dir_rot; i and dir are the instance's.
void LayOutRing(GameCode& code, double rotation)
{
    const electric_family::RingArrays ring = electric_family::FollowerRing();
    // The counter is the instance's own i, so it keeps the value max_lines after the loop. With
    // max_lines at 0 no tick is laid out.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_lines));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        // Spaces the ticks evenly round the circle: with 80 ticks they stand 4.5 degrees apart, so
        // tick 20 lies at rotation + 90.
        code.Set(slot::dir, rotation + (code.Real(slot::i) / code.Real(slot::max_lines)) * 360.0);
        electric_family::LayOutTick(code, ring, code.Real(slot::i), code.Real(slot::dir));
    }
}

// Gives how far the stick is pushed, whatever the direction: axes of 0.6 and -0.8 give a distance
// of 1.0.
double StickDeflection(GameCode& code)
{
    const double h = std::fabs(code.Call(fn::gamepad_axis_value, 0, player_bodies::gp_axislh).Real());
    const double v = std::fabs(code.Call(fn::gamepad_axis_value, 0, player_bodies::gp_axislv).Real());
    return code.Call(fn::point_distance, 0, 0, h, v).Real();
}

// One step of the hunt: build up speed, steer at the head, set the speed, then arm or discharge.
// Step calls it after checking that the head exists, which the DirectionTo call here relies on.
void Chase(GameCode& code)
{
    code.Line(4);
    if (code.True(slot::follows)) {
        code.Line(5);
        // Gains 1.0 of speed per second, 1/60 a step at a room_speed of 60, so a limit of 3.5
        // takes about 210 steps. The last addition can overshoot slightly; the other branch then
        // sets the exact limit.
        if (Real_Less(code.Real(slot::move_speed), code.Real(slot::move_speed_max)))
            code.Set(slot::move_speed, code.Real(slot::move_speed) + 1.0 / code.BuiltinReal(var::room_speed));
        else
            code.Set(slot::move_speed, code.Var(slot::move_speed_max));
    }
    code.Line(9);
    code.Run(ksl_Script_turn_towards_direction, DirectionTo(code, obj::obj_player), code.Var(slot::turn_speed));
    code.Line(10);
    if (code.True(slot::player_speed)) {
        code.Line(11);
        code.Set(slot::stickInput, StickDeflection(code));
        code.Line(12);
        const double top = code.Real(slot::move_speed_max);
        // Moves speed a tenth of the way to a goal between top (stick centred) and twice top (one
        // axis fully pushed). From rest with top 2, that is 0.2 or 0.4 in the first step. The cap
        // below holds the result to top, so the stick hastens the build-up without raising the
        // limit.
        code.SetBuiltin(var::speed, code.Call(fn::lerp, code.BuiltinReal(var::speed),
                                              top + code.Real(slot::stickInput) * top, 0.1)
                                        .Real());
        code.Line(13);
        if (Real_Above(code.BuiltinReal(var::speed), top)) code.SetBuiltin(var::speed, top);
    } else {
        code.Line(15);
        // With follows at 0 the ring stands still, though the turn above has already aimed it at
        // the head.
        code.SetBuiltin(var::speed, Real_Equal(code.Real(slot::follows), 1.0) ? code.Real(slot::move_speed) : 0.0);
    }
    code.Line(17);
    for (const int32_t body : {obj::obj_player, obj::obj_player2, obj::obj_gelShape_2}) {
        // Arming reaches 8 pixels beyond the ring, so rad 96 reacts below 104. The state is read
        // again for each body, so a change made by the script for one body counts for the next.
        if (Exists(code, body) && Real_Less(DistanceTo(code, body), code.Real(slot::rad) + 8.0) &&
            Cell_TextIs(code.Var(slot::state), "active")) {
            // A touch by any of the three bodies also wakes a ring that was standing still; its
            // speed follows from the next step.
            code.Set(slot::follows, 1.0);
            code.Run(ksl_Script_electricfence_playercollision);
        }
    }
    code.Line(25);
    if (Cell_TextIs(code.Var(slot::state), "firing")) electric_family::HitBodiesInside(code);
}

}  // namespace

void ksl_Object_obj_electriccircle_follows_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electriccircle_follows_Create_0");
    code.Line(1);
    code.Set(slot::move_speed, 0.0);
    code.Set(slot::player_speed, 0.0);
    code.Set(slot::follows, 1.0);
    code.Line(2);
    code.Set(slot::num, code.Call(fn::instance_number, obj::obj_electriccircle_follows).value);
    // The count includes the instance being created. Counts 2 and 3 have their own values; 1 and
    // anything from 4 up keep the defaults.
    const double num = code.Real(slot::num);
    double top = 2.0, turn = 5.0, rad = 160.0;
    if (Real_Equal(num, 2.0)) {
        top = 3.5, turn = 2.0, rad = 96.0;
    } else if (Real_Equal(num, 3.0)) {
        top = 3.0, turn = 2.0, rad = 128.0;
    }
    code.Set(slot::move_speed_max, top);
    code.Set(slot::turn_speed, turn);
    code.Set(slot::rad, rad);
    code.Line(3);
    code.Set(slot::state, "active");
    code.Set(slot::line_length, 6.0);
    code.Set(slot::line_spacing, 2.0);
    // One tick for every 2 of radius, rounded down: 80, 48 or 64 for rad 160, 96 or 128. It has to
    // be set before LayOutRing, which loops up to it.
    code.Set(slot::max_lines, std::floor(code.Real(slot::rad) / code.Real(slot::line_spacing)));
    code.Line(4);
    code.SetBuiltin(var::direction, code.Call(fn::random, 360).Real());
    code.Set(slot::dir, 0.0);
    code.Set(slot::dir_rot, 0.0);
    code.Line(5);
    LayOutRing(code, 0.0);
    code.Line(6);
    // An eighth of a second in steps, 7.5 at a room_speed of 60.
    code.Set(slot::firing_active_timer, code.BuiltinReal(var::room_speed) / 8.0);
    code.Set(slot::alpha, 0.3);
}

void ksl_Object_obj_electriccircle_follows_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electriccircle_follows_Alarm_0");
    electric_family::StartFiringWithFlashCircle(code);
}

void ksl_Object_obj_electriccircle_follows_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electriccircle_follows_Alarm_1");
    electric_family::Rearm(code);
}

void ksl_Object_obj_electriccircle_follows_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electriccircle_follows_Step_0");
    code.Line(1);
    // With no head to chase the ring stops, and the return leaves the ticks as they were last laid
    // out.
    if (!Exists(code, obj::obj_player)) {
        code.SetBuiltin(var::speed, 0.0);
        return;
    }
    code.Line(3);
    // Outside the "active" game state the chase is skipped but speed is left alone, so the ring
    // drifts on and the layout below keeps the ticks with it.
    if (GameStateIs("active")) Chase(code);
    code.Line(30);
    // The spin is proportional to speed: 0.25 degrees a step at full speed, none at rest. Create
    // sets move_speed_max to 2.0 or more, which keeps the divisor above zero.
    code.Set(slot::dir_rot,
             code.Real(slot::dir_rot) + 0.25 * code.BuiltinReal(var::speed) / code.Real(slot::move_speed_max));
    code.Line(31);
    LayOutRing(code, code.Real(slot::dir_rot));
    code.Line(32);
    // Subtracting a full turn keeps the fraction, so 360.2 becomes 0.2 and the ring shows no jump.
    if (Real_Above(code.Real(slot::dir_rot), 360.0)) code.Set(slot::dir_rot, code.Real(slot::dir_rot) - 360.0);
}

void ksl_Object_obj_electriccircle_follows_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electriccircle_follows_Draw_0");
    electric_family::DrawRingByState(code, electric_family::FollowerRing());
}
