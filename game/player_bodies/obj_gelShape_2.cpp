// obj_gelShape_2: the hard body, a third body steered on its own (the right stick in one-player
// games, gamepad 1's left stick in co-op play, else the arrow keys). A hit ends the level one step
// later, or outside the "normal" difficulty mode knocks it off the room for a second.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "game/player_bodies/input_codes.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace pb = player_bodies;

// Asks for the held state, so it stays true on each step while the key is down, not just on the
// step of the press.
bool KeyHeld(GameCode& code, int32_t key) { return code.Call(fn::keyboard_check, key).True(); }

// Moves the body by one step's distance. The gamepad branch returns on each of its paths, so the
// keyboard part below runs just when neither gamepad 0 nor gamepad 1 is connected.
void Steer(GameCode& code)
{
    const HeldValue pad(code.Var(slot::controller_id));
    code.Line(3);
    const double h = code.Call(fn::gamepad_axis_value, pad, code.Var(slot::hor_axis)).Real();
    const double v = code.Call(fn::gamepad_axis_value, pad, code.Var(slot::vert_axis)).Real();
    // The distance from the origin to the two axis values is how far the stick is pushed. An h of
    // -0.6 and a v of 0.8 give 1.0; the sign is dropped here because direction is read again from
    // the axes when the body moves.
    code.Set(slot::stickInput, code.Call(fn::point_distance, 0, 0, code.Call(fn::abs, h), code.Call(fn::abs, v)).value);
    code.Line(4);
    // The analogue trigger takes off up to half the speed. With moveSpeed 4, a trigger at 0.5
    // gives a slow of 1.0 and one fully pressed gives 2.0.
    double slow = code.Call(fn::gamepad_button_value, pad, pb::gp_shoulderrb).Real() * code.Real(slot::moveSpeed) * 0.5;
    // The shoulder button replaces the trigger's amount instead of adding to it, so speed 4
    // becomes 3 even while the trigger is fully pressed.
    if (code.Call(fn::gamepad_button_check, 0, pb::gp_shoulderr).True()) slow = 1.0;
    code.Line(5);
    // Scales the distance to the time step. When dt_steady equals one over room_speed the product
    // is 1 and moveSpeed counts pixels per step; a dt_steady twice as large doubles the distance.
    const double f = code.BuiltinReal(var::room_speed) * Global_Real(global::dt_steady);
    code.Line(6);
    if (code.Call(fn::gamepad_is_connected, 0).True() || code.Call(fn::gamepad_is_connected, 1).True()) {
        const int32_t slotNumber = Real_TruncateToInt32(code.Real(slot::controller_id));
        if (slotNumber != 0 && slotNumber != 1) return;
        // The deadzone must belong to the stick that Create chose: controller 0 goes with the
        // right stick axes, controller 1 with the left ones. Changing that pairing means changing
        // both places.
        const double deadzone = Global_Real(slotNumber == 0 ? global::right_stick_deadzone : global::left_stick_deadzone);
        code.Line(7);
        // A push equal to the deadzone still counts as rest; it has to be larger to move the body.
        if (!Real_Above(code.Real(slot::stickInput), deadzone)) return;
        // The axis values multiply this speed, so a half-pushed stick moves half as far. With
        // moveSpeed 4, slow 2 and f 1, a fully pushed axis moves the body 2 pixels.
        const double speed = (code.Real(slot::moveSpeed) - slow) * f;
        code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Call(fn::gamepad_axis_value, pad, code.Var(slot::hor_axis)).Real() * speed);
        code.SetBuiltin(var::y, code.BuiltinReal(var::y) + code.Call(fn::gamepad_axis_value, pad, code.Var(slot::vert_axis)).Real() * speed);
        return;
    }
    code.Line(8);
    // Starts again from moveSpeed on each step, so the halving for a held space or shift key does
    // not build up over time: 4 becomes 2 and is 4 again once the key is released.
    code.Set(slot::_ms, code.Real(slot::moveSpeed));
    if (KeyHeld(code, pb::vk_space) || KeyHeld(code, pb::vk_shift)) code.Set(slot::_ms, code.Real(slot::moveSpeed) * 0.5);
    code.Line(9);
    code.Run(ksl_Script_keyboard_controls_movement, code.Builtin(var::x), code.Builtin(var::y), code.Real(slot::_ms) * f, 0, 1);
}

}  // namespace

// Sets up steering and state, then builds the instances that go with the body. The stick axes and
// the controller number are chosen together, since Steer picks its deadzone by that number.
void ksl_Object_obj_gelShape_2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Create_0");
    code.Line(1);
    code.Set(slot::moveSpeed, 4.0);
    code.Line(2);
    const bool coop = Cell_True(Global_Cell(global::coop_mode));
    code.Set(slot::controller_id, coop ? 1.0 : 0.0);
    code.Set(slot::hor_axis, double(coop ? pb::gp_axislh : pb::gp_axisrh));
    code.Set(slot::vert_axis, double(coop ? pb::gp_axislv : pb::gp_axisrv));
    code.Line(3);
    // Step_0 tests hardbody_dead from its first active step, so these need a value before then.
    for (const int32_t zero : {slot::death_delay, slot::hardbody_dead, slot::stun_x, slot::stun_y}) code.Set(zero, 0.0);
    code.Line(4);
    code.Set(slot::body, code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                   game_object::obj_body_emptiness).value);
    // Gives the drawn body a link back to this instance, so each of the two can find the other.
    Target_SetReal(code.Real(slot::body), slot::ID, code.BuiltinReal(var::id));
    pb::SetTargetText(code.Real(slot::body), slot::color, "player3");
    code.Line(5);
    pb::MakeColliderRing(code);
}

// Ends a knock-out. Clearing hardbody_dead lets Step_0 steer again, and the body is put at stun_x,
// stun_y. Create leaves both at 0, so whoever starts this alarm must have stored a position first
// or the body lands at the room's origin.
void ksl_Object_obj_gelShape_2_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Alarm_1");
    code.Line(1);
    code.Set(slot::hardbody_dead, 0.0);
    code.Set(slot::death_delay, 0.0);
    code.Line(2);
    code.SetBuiltin(var::x, code.Real(slot::stun_x));
    code.SetBuiltin(var::y, code.Real(slot::stun_y));
}

// Ends the level. Once gameState is no longer "active", Step_0 returns at its first test and the
// body stands still.
void ksl_Object_obj_gelShape_2_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Alarm_0");
    code.Line(1);
    Cell_Set(Global_Cell(global::gameState), "dead");
}

// Begin-step event: GameMaker runs it ahead of the Step_0 events of the same step.
void ksl_Object_obj_gelShape_2_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_gelShape_2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Step_0");
    code.Line(1);
    if (!Cell_TextIs(Global_Cell(global::gameState), "active")) return;
    code.Line(2);
    // A knocked-out body is neither steered nor run through the collider script, but the turret,
    // projectile and wall scripts below still run for it.
    if (!code.True(slot::hardbody_dead)) {
        Steer(code);
        code.Line(10);
        code.Run(ksl_Script_body2_collision_controller);
    }
    code.Line(11);
    code.Run(ksl_Script_player2_turrets_collision);
    code.Run(ksl_Script_hardbody_collision_projectiles);
    code.Run(ksl_Script_hardbody_collision_walls);
    // moveSpeed doubles as the margin kept from the edges in both clamps below.
    const double m = code.Real(slot::moveSpeed);
    code.Line(12);
    // Keeps the body inside view 0 unless a screen-wrap controller is present, in which case it
    // may cross the edges. With a view at x 100, 640 wide, and a margin of 4, x stays between 104
    // and 736. This comes after steering and the collision scripts, so it also corrects where they
    // put the body.
    if (!code.Call(fn::instance_exists, game_object::obj_screenwrap_controller).True()) {
        const double vx = code.BuiltinReal(var::view_xview, Element(0));
        const double vy = code.BuiltinReal(var::view_yview, Element(0));
        const double vw = code.BuiltinReal(var::view_wview, Element(0));
        const double vh = code.BuiltinReal(var::view_hview, Element(0));
        if (Real_Less(code.BuiltinReal(var::x), vx + m)) code.SetBuiltin(var::x, vx + m);
        if (Real_Above(code.BuiltinReal(var::x), vx + vw - m)) code.SetBuiltin(var::x, vx + vw - m);
        if (Real_Less(code.BuiltinReal(var::y), vy + m)) code.SetBuiltin(var::y, vy + m);
        if (Real_Above(code.BuiltinReal(var::y), vy + vh - m)) code.SetBuiltin(var::y, vy + vh - m);
    }
    code.Line(13);
    // The drawn bound applies with or without screen wrap. Being the last clamp, it wins where it
    // and the view disagree.
    if (!Cell_True(Global_Cell(global::drawn_bound))) return;
    const double left = Global_Real(global::x1_bound) + m, right = Global_Real(global::x2_bound) - m;
    const double top = Global_Real(global::y1_bound) + m, bottom = Global_Real(global::y2_bound) - m;
    if (Real_Less(code.BuiltinReal(var::x), left)) code.SetBuiltin(var::x, left);
    if (Real_Above(code.BuiltinReal(var::x), right)) code.SetBuiltin(var::x, right);
    if (Real_Less(code.BuiltinReal(var::y), top)) code.SetBuiltin(var::y, top);
    if (Real_Above(code.BuiltinReal(var::y), bottom)) code.SetBuiltin(var::y, bottom);
}

// The three collision events differ just in the object touched. All of them hand over to one
// script, so a change there alters the response to all three.
void ksl_Object_obj_gelShape_2_Collision_178(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Collision_178");
    code.Line(1);
    code.Run(ksl_Script_hardbody_popcollision);
}

void ksl_Object_obj_gelShape_2_Collision_179(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Collision_179");
    code.Line(1);
    code.Run(ksl_Script_hardbody_popcollision);
}

void ksl_Object_obj_gelShape_2_Collision_231(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_gelShape_2_Collision_231");
    code.Line(1);
    code.Run(ksl_Script_hardbody_popcollision);
}
